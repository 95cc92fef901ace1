/*
 * A linear search in list order that returns a copy of the match, so later changes to the list
 * don't reach it.
 */
#include "Models/Account/GetIdentityImageModel.h"

std::optional<GetIdentityImageModel> GetIdentityImageModel::firstOfType(
    const QList<GetIdentityImageModel>& documents, qint64 type)
{
    for (const GetIdentityImageModel& document : documents)
        if (document.type == type)
            return document;
    return std::nullopt;
}
