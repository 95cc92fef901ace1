/*
 * Unwraps a meeting answer in steps, yielding null at the first one that fails, so callers must
 * test the result.
 */
#include "Models/Consultation/ZoomMod.h"

std::shared_ptr<ZoomMod> ZoomMod::fromAnswer(const std::optional<QJsonObject>& answer)
{
    if (!answer)
        return nullptr;
    const QJsonValue data = answer->value(QStringLiteral("data"));
    if (!data.isObject())
        return nullptr;
    return record_cast<ZoomMod>(BaseInfo::getIdentyInfoByJSONModel(data.toObject(), RecordClass::of<ZoomMod>()));
}
