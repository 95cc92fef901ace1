#pragma once

#include "Models/Account/DoctorInfoModel.h"
#include "Models/Account/ManagerinfoModel.h"
#include "Models/Account/accessToken.h"
#include "Models/Base/BaseInfo.h"

#include <QHash>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>

// The session: the password grant, the token and its expiry, the signed-in user's record, the
// messaging log-in, the device's push id, a manager's current clinic and the main UI.
class AccountTool final {
public:
    using Block = std::function<void()>;
    using TokenBlock = std::function<void(const accessToken& token)>;
    using ErrorBlock = std::function<void(const TransportError& error)>;
    using FlagBlock = std::function<void(bool)>;

    // OAuth password grant. The status is not looked at: a refused grant that still answers reaches
    // `success` with a token whose access_token is null, and the caller tells the user.
    static void accountWithUserName(
        const QString& userName, const QString& passWord, bool isDoc, TokenBlock success, ErrorBlock failure);
    static void saveAccessToken(const accessToken& token);
    // True when the user must log in again: no token, no expiry, or expired.
    static bool checkToken();

    static void loadUserInfoIsDoc(bool isDoc, Block success, Block failure);
    static void upLoadDeviceIDSuccess(Block success, Block failure);
    static void showMainView(bool isProfile, bool isDoc);
    static void loginLog(const std::optional<QString>& clinicId, Block success, Block failure);
    static void selectClinicMangerListSuccess(Block success, Block failure);
    static void loginHX();
    static void LogoffHX();
    static std::optional<QString> getHXUserName();
    static void checkIsDoctor(FlagBlock doctor, FlagBlock manager);
    static void statisticsAppLaunch();

    // The signed-in user's records as stored: the archive holds no messaging password, which is
    // kept in the keychain and put back when the record is read.
    static void storeDoctorInfo(const DoctorInfoModel& record);
    static void storeManagerInfo(const ManagerinfoModel& record);
    static std::shared_ptr<DoctorInfoModel> doctorInfo();
    static std::shared_ptr<ManagerinfoModel> managerInfo();

    // No identity carries over from one account to another: the previous account's ids, records,
    // current clinic and messaging passwords go when a different account signs in, and at log-out.
    static void forgetIdentityUnlessSignedInAs(const QString& userName);
    static void removeStoredIdentity();

    // What a change of role replaces: the token and its expiry, the role, both roles' ids, records
    // and messaging passwords, and the current clinic. Put back, it undoes the change as a whole.
    struct SessionSnapshot {
        QHash<QString, QVariant> defaults;
        QHash<QString, std::optional<QString>> secrets;
    };
    static SessionSnapshot keepSessionAside();
    static void putSessionBack(const SessionSnapshot& snapshot);

    // The stored token as the `access_token` value, or none.
    static std::optional<QVariant> token();
    static QString personType();
    static bool isDoctor();
};
