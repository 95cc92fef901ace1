/*
 * Answers questions about the signed-in role from the stored defaults. Nothing is cached: each
 * call reads them again, so a change of role shows at once. ownId() first picks the key by role,
 * then parses the text stored there.
 */
#include "Models/Base/CurrentRole.h"

#include "Models/Base/SessionKeys.h"
#include "Platform/Services.h"
#include "Platform/UserDefaults.h"

namespace CurrentRole {

QString personType()
{
    return platform::Services::defaults().stringForKey(SessionKeys::personType);
}

bool isDoctor()
{
    return personType() == QLatin1String(SessionKeys::doctor);
}

std::optional<qint64> ownId()
{
    const QString role = personType();
    // Another role, or none, selects no key.
    const char* idKey = role == QLatin1String(SessionKeys::doctor) ? SessionKeys::doctorId
        : role == QLatin1String(SessionKeys::manager)              ? SessionKeys::managerId
                                                                   : nullptr;
    if (!idKey)
        return std::nullopt;
    bool ok = false;
    // The whole text must be a number: "42" gives 42, while "42a" or an empty text gives none
    // rather than 0.
    const qint64 id = platform::Services::defaults().stringForKey(idKey).toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    return id;
}

} // namespace CurrentRole
