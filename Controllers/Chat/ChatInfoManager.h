#pragma once

#include "Models/Contacts/QRVUserModel.h"

#include <QString>
#include <functional>

// Finds the name and picture of a chat peer by their messaging user name.
class ChatInfoManager final {
public:
    // The block runs, on the GUI thread, only for an answer of status 200 that carries the user;
    // a refusal or a failure calls nothing.
    static void userInfoWithEasemobUsername(
        const QString& easemobUsername, std::function<void(const QRVUserModel& user)> result);
};
