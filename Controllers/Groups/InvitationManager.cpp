/*
 * Keeps a list of applications per login name as a compact JSON array in the user defaults.
 * Nothing is cached: adding and removing each read the whole list, change it and write it back
 * through store(). Two such changes must therefore not overlap, or the later write would drop the
 * earlier one.
 */
#include "Controllers/Groups/InvitationManager.h"

#include "Platform/Services.h"
#include "Platform/UserDefaults.h"

#include <QJsonArray>
#include <QJsonDocument>

InvitationManager& InvitationManager::sharedInstance()
{
    static InvitationManager instance;
    return instance;
}

QString InvitationManager::keyOf(const QString& loginUser)
{
    return QStringLiteral("InvitationManager/") + loginUser;
}

std::optional<QList<ApplyEntity>> InvitationManager::applyEmtitiesWithloginUser(const QString& loginUser) const
{
    // The defaults are looked up on each call: the registry hands out a new store after a reset.
    const QByteArray stored = platform::Services::defaults().dataForKey(keyOf(loginUser));
    const QJsonDocument document = QJsonDocument::fromJson(stored);
    // Missing or unreadable data parses to a null document and gives no list, while a stored "[]"
    // gives an empty one. Removing the last application leaves the latter.
    if (!document.isArray())
        return std::nullopt;
    QList<ApplyEntity> list;
    for (const QJsonValue& value : document.array())
        if (value.isObject())
            list << ApplyEntity::initWithCoder(value.toObject());
    return list;
}

void InvitationManager::store(const QList<ApplyEntity>& list, const QString& loginUser)
{
    QJsonArray array;
    for (const ApplyEntity& entity : list)
        array.append(entity.encodeWithCoder());
    platform::Services::defaults().setObject(keyOf(loginUser), QJsonDocument(array).toJson(QJsonDocument::Compact));
}

void InvitationManager::addInvitation(const ApplyEntity& entity, const QString& loginUser)
{
    QList<ApplyEntity> list = applyEmtitiesWithloginUser(loginUser).value_or(QList<ApplyEntity> {});
    // With no readable list this starts from an empty one. Equal applications aren't merged:
    // adding one twice stores it twice, and removeInvitation then takes away only the first.
    list << entity;
    store(list, loginUser);
}

void InvitationManager::removeInvitation(const ApplyEntity& entity, const QString& loginUser)
{
    QList<ApplyEntity> list = applyEmtitiesWithloginUser(loginUser).value_or(QList<ApplyEntity> {});
    // Both must be present, since two absent values would compare equal and remove an unrelated
    // application that lacks them too.
    if (entity.groupId && entity.receiverUsername) {
        for (qsizetype i = 0; i < list.size(); ++i)
            if (list[i].groupId == entity.groupId && list[i].receiverUsername == entity.receiverUsername) {
                list.removeAt(i);
                // One match is enough, and removeAt has shifted the following indexes.
                break;
            }
    }
    store(list, loginUser);
}
