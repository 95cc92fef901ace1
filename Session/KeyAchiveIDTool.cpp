/*
 * Keeps one archived clinic per role and account in the user defaults. Storing, reading and
 * removing each ask keyIsDoctor for the key first and stop when there is none. The id is looked up
 * anew on each call, so the key follows the account stored at that moment.
 */
#include "Session/KeyAchiveIDTool.h"

#include "Models/Base/SessionKeys.h"
#include "Platform/Services.h"
#include "Platform/UserDefaults.h"

using platform::Services;

std::optional<QString> KeyAchiveIDTool::keyIsDoctor(bool isDoctor)
{
    const QString id = Services::defaults().stringForKey(
        QString::fromLatin1(isDoctor ? SessionKeys::doctorId : SessionKeys::managerId));
    // Without an id every account would share one key: store nothing rather than mix accounts.
    if (id.isEmpty())
        return std::nullopt;
    // Doctor id "101" gives "doctor101"; the prefix keeps equal ids of the two roles apart.
    return QString::fromLatin1(isDoctor ? SessionKeys::doctor : SessionKeys::manager) + id;
}

void KeyAchiveIDTool::storeClinicModel(const ClinicModel& clinic, bool isDoctor)
{
    const auto key = keyIsDoctor(isDoctor);
    if (!key)
        return;
    Services::defaults().setObject(*key, clinic.archive());
    Services::defaults().synchronize();
}

std::shared_ptr<ClinicModel> KeyAchiveIDTool::getClinicModelIsDoctor(bool isDoctor)
{
    const auto key = keyIsDoctor(isDoctor);
    if (!key)
        return nullptr;
    return BaseInfo::unarchive<ClinicModel>(Services::defaults().dataForKey(*key));
}

void KeyAchiveIDTool::removeClinicModelIsDoctor(bool isDoctor)
{
    // Needs the id still stored: once it is gone, the entry's key cannot be formed.
    const auto key = keyIsDoctor(isDoctor);
    if (!key)
        return;
    Services::defaults().removeObjectForKey(*key);
    Services::defaults().synchronize();
}
