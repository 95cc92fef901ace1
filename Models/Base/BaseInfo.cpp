/*
 * Creates records through a RecordClass and hands the field work to RecordMapper, which walks the
 * properties named by the record's virtual meta(). Answers take the cleaning path, while archives
 * go through toJson() and fillFromJson(). A null class gives a null record or an empty list.
 */
#include "Models/Base/BaseInfo.h"

#include "Models/Base/RecordMapper.h"

#include <QJsonDocument>

BaseInfoPtr BaseInfo::getIdentyInfoByJSONModel(const QJsonObject& json, const RecordClass* cls)
{
    if (!cls)
        return nullptr;
    BaseInfoPtr record = cls->make();
    // Mapped and cleaned in one pass.
    if (!RecordMapper::fill(record.get(), record->meta(), json, true))
        return nullptr;
    return record;
}

RecordList BaseInfo::getListByJSONModel(const QJsonArray& json, const RecordClass* cls)
{
    RecordList list;
    if (!cls)
        return list;
    list.reserve(json.size());
    // Skipped elements leave no gap, so positions in the result may differ from those in the
    // array.
    for (const QJsonValueConstRef element : json) {
        if (!element.isObject())
            continue;
        // A new record for each element: the list holds shared pointers, and a reused one would
        // make all entries the same object.
        BaseInfoPtr record = cls->make();
        if (RecordMapper::fill(record.get(), record->meta(), QJsonValue(element).toObject(), true))
            list.push_back(std::move(record));
    }
    return list;
}

bool BaseInfo::fillFromJson(const QJsonObject& json)
{
    // meta() is virtual, so a call through a BaseInfo pointer still fills the derived class's
    // properties.
    return RecordMapper::fill(this, meta(), json);
}

QJsonObject BaseInfo::toJson() const
{
    return RecordMapper::toJson(this, meta());
}

QByteArray BaseInfo::archive() const
{
    QJsonObject keyed;
    // The JSON goes in as a string, not as a nested object: {"id":7} is stored as
    // {"json":"{\"id\":7}"}, which is why unarchive() parses twice.
    keyed.insert(QStringLiteral("json"), QString::fromUtf8(QJsonDocument(toJson()).toJson(QJsonDocument::Compact)));
    return QJsonDocument(keyed).toJson(QJsonDocument::Compact);
}

BaseInfoPtr BaseInfo::unarchive(const QByteArray& data, const RecordClass* cls)
{
    if (!cls || data.isEmpty())
        return nullptr;
    const QJsonDocument keyed = QJsonDocument::fromJson(data);
    if (!keyed.isObject())
        return nullptr;
    const QJsonDocument inner
        = QJsonDocument::fromJson(keyed.object().value(QStringLiteral("json")).toString().toUtf8());
    // A missing or non-text "json" gives an empty string, which parses to no object and ends here.
    if (!inner.isObject())
        return nullptr;
    BaseInfoPtr record = cls->make();
    if (!record->fillFromJson(inner.object()))
        return nullptr;
    return record;
}
