/*
 * Keeps the account's session in two stores: the defaults hold the token, its expiry, the ids and
 * the user's record, and the keychain holds the messaging password of each role. A sign-in runs in
 * steps that the caller chains through the blocks: accountWithUserName fetches a token,
 * saveAccessToken stores it, loadUserInfoIsDoc stores the record, and loginHX signs in to
 * messaging from that record. The steps pass data through the stores, so their order matters:
 * apart from the sign-in itself and the launch statistics, the requests here read the token back
 * from the defaults. For managers, selectClinicMangerListSuccess stores the clinic id that
 * loginLog falls back on.
 */
#include "Session/AccountTool.h"

#include "Models/Base/CurrentRole.h"
#include "Models/Base/RoleJudgement.h"
#include "Models/Base/SessionKeys.h"
#include "Models/Clinic/ClinicModel.h"
#include "Network/BaseRequest.h"
#include "Network/Endpoints.h"
#include "Network/quordoctorApi.h"
#include "Platform/Config.h"
#include "Platform/Keychain.h"
#include "Platform/Services.h"
#include "Platform/Time.h"
#include "Platform/UserDefaults.h"
#include "Platform/kits/Device.h"
#include "Platform/kits/MessagingKit.h"
#include "Platform/kits/PushKit.h"
#include "Session/AppRoots.h"

using platform::Services;

namespace {

QString key(const char* k)
{
    return QString::fromLatin1(k);
}

// Looked up at each use, so the answer handlers below, which run later, need not capture a
// reference to the store.
platform::UserDefaults& defaults()
{
    return Services::defaults();
}

// The keychain entry of a stored record's messaging password, one per role: a doctor and a manager
// account of one phone have different messaging accounts.
QString messagingPasswordKey(bool isDoc)
{
    return isDoc ? QStringLiteral("easemobpassword") : QStringLiteral("easemobpassword.manager");
}

void noop() { }

} // namespace

// An empty stored token counts as no token, the same as a missing one. The value is wrapped as a
// QVariant because it goes straight into request parameters.
std::optional<QVariant> AccountTool::token()
{
    const QString t = defaults().stringForKey(key(SessionKeys::userToken));
    if (t.isEmpty())
        return std::nullopt;
    return QVariant(t);
}

QString AccountTool::personType()
{
    return CurrentRole::personType();
}

bool AccountTool::isDoctor()
{
    return CurrentRole::isDoctor();
}

// Hands the token to the success block without storing it; the caller does that with
// saveAccessToken. The client id and the client secret are both chosen by isDoc and have to stay a
// matching pair.
void AccountTool::accountWithUserName(
    const QString& userName, const QString& passWord, bool isDoc, TokenBlock success, ErrorBlock failure)
{
    const platform::Config& config = Services::config();
    RequestParams params {
        { "username", QVariant(userName) },
        { "password", QVariant(passWord) },
        { "grant_type", QVariant(QStringLiteral("password")) },
        { "client_id", QVariant(isDoc ? QStringLiteral("qrv_doctor") : QStringLiteral("qrv_manager")) },
        { "client_secret",
            QVariant(config.value(isDoc ? QStringLiteral("oauth/doctor_client_secret")
                                        : QStringLiteral("oauth/manager_client_secret"))) },
    };
    // No record class is given, so the token is parsed from the raw JSON answer; an answer without
    // an object is parsed as an empty one.
    BaseRequest::shared().execute(quordoctorApi::getServerApi(endpoint::oauth::auth), params, nullptr,
        [userName, success = std::move(success), failure = std::move(failure)](
            const BaseInfoPtr& result, int, const auto&, const std::optional<QJsonObject>& answer, const auto&) {
            if (result && result->error) {
                if (failure)
                    failure(*result->error);
                return;
            }
            // Identity is cleared before the success block runs, so whatever that block stores for
            // the new account is not wiped, and a user name it stores cannot hide the change of
            // account. An answer without a token leaves the stored identity alone.
            const accessToken t = accessToken::fromAnswer(answer.value_or(QJsonObject()));
            if (!t.access_token.isEmpty())
                forgetIdentityUnlessSignedInAs(userName);
            if (success)
                success(t);
        });
}

void AccountTool::saveAccessToken(const accessToken& t)
{
    const qint64 now = Services::clock().nowMs();
    const qint64 offsetSecs = QDateTime::fromMSecsSinceEpoch(now).offsetFromUtc();
    const qint64 expiresIn = t.lifetimeSeconds();
    defaults().setObject(key(SessionKeys::userToken), t.access_token);
    // The expiry is written as local wall-clock time labelled UTC, and checkToken shifts the
    // current time by the zone offset in the same way, so the two must change together. At UTC+2
    // with a lifetime of 3600 s, the stored time is now + 7200 + 3600 = now + 10800 s.
    defaults().setObject(key(SessionKeys::userTokenTime),
        QDateTime::fromMSecsSinceEpoch(now + (offsetSecs + expiresIn) * 1000, Qt::UTC));
    defaults().synchronize();
}

// True means the stored session can't be used and a new sign-in is due: there is no token, its
// expiry is missing or unreadable, or the expiry has been reached.
bool AccountTool::checkToken()
{
    if (!defaults().contains(key(SessionKeys::userToken)))
        return true;
    const QVariant stored = defaults().objectForKey(key(SessionKeys::userTokenTime));
    const QDateTime expiry = stored.toDateTime();
    if (!expiry.isValid())
        return true;
    const qint64 now = Services::clock().nowMs();
    const qint64 offsetSecs = QDateTime::fromMSecsSinceEpoch(now).offsetFromUtc();
    // Continuing the UTC+2 example: half an hour after saving, 1800 + 7200 = 9000 is below 10800
    // and the token still holds; after a full hour, 3600 + 7200 = 10800 meets the limit, and
    // equality already counts as expired.
    return now + offsetSecs * 1000 >= expiry.toMSecsSinceEpoch();
}

// Splits the record: the messaging password goes to the keychain and is cleared in a copy, and
// only that copy is archived into the defaults. doctorInfo puts the two halves together again.
void AccountTool::storeDoctorInfo(const DoctorInfoModel& record)
{
    DoctorInfoModel archived = record;
    Services::keychain().write(messagingPasswordKey(true), record.easemobpassword);
    archived.easemobpassword.clear();
    defaults().setObject(key(SessionKeys::doctorId), QString::number(record.id));
    defaults().setObject(key(SessionKeys::doctorInfo), archived.archive());
    defaults().synchronize();
}

void AccountTool::storeManagerInfo(const ManagerinfoModel& record)
{
    ManagerinfoModel archived = record;
    Services::keychain().write(messagingPasswordKey(false), record.easemobpassword);
    archived.easemobpassword.clear();
    defaults().setObject(key(SessionKeys::managerId), QString::number(record.id));
    defaults().setObject(key(SessionKeys::managerInfo), archived.archive());
    defaults().synchronize();
}

// Null when no record can be unarchived. A record whose keychain entry is missing still comes
// back, with an empty password.
std::shared_ptr<DoctorInfoModel> AccountTool::doctorInfo()
{
    auto record = BaseInfo::unarchive<DoctorInfoModel>(defaults().dataForKey(key(SessionKeys::doctorInfo)));
    if (record)
        record->easemobpassword = Services::keychain().read(messagingPasswordKey(true)).value_or(QString());
    return record;
}

std::shared_ptr<ManagerinfoModel> AccountTool::managerInfo()
{
    auto record = BaseInfo::unarchive<ManagerinfoModel>(defaults().dataForKey(key(SessionKeys::managerInfo)));
    if (record)
        record->easemobpassword = Services::keychain().read(messagingPasswordKey(false)).value_or(QString());
    return record;
}

// The mere presence of the isTY key, whatever its value, decides which stored name is compared.
// Signing in again under the same name keeps the record and the clinic; a different name, or none
// stored yet, clears them.
void AccountTool::forgetIdentityUnlessSignedInAs(const QString& userName)
{
    const bool trial = defaults().contains(key(SessionKeys::isTY));
    const QString current = defaults().stringForKey(key(trial ? SessionKeys::TYName : SessionKeys::name));
    if (current == userName)
        return;
    removeStoredIdentity();
}

// Clears both roles, since the earlier account may have been of either one. The token, its expiry
// and personType stay, so this alone does not end a session.
void AccountTool::removeStoredIdentity()
{
    for (const char* k : { SessionKeys::doctorId, SessionKeys::doctorInfo, SessionKeys::managerId,
             SessionKeys::managerInfo, SessionKeys::clinic_ID })
        defaults().removeObjectForKey(key(k));
    Services::keychain().remove(messagingPasswordKey(true));
    Services::keychain().remove(messagingPasswordKey(false));
    defaults().synchronize();
}

// Only copies; the stores are left as they are. Entries that don't exist are recorded too, as an
// invalid value or an empty optional, so that putSessionBack can tell them from stored ones. A key
// added to the session has to be listed here, or it will not be restored.
AccountTool::SessionSnapshot AccountTool::keepSessionAside()
{
    SessionSnapshot snapshot;
    for (const char* k :
        { SessionKeys::userToken, SessionKeys::userTokenTime, SessionKeys::personType, SessionKeys::doctorId,
            SessionKeys::doctorInfo, SessionKeys::managerId, SessionKeys::managerInfo, SessionKeys::clinic_ID })
        snapshot.defaults.insert(key(k), defaults().objectForKey(key(k)));
    for (const bool isDoc : { true, false })
        snapshot.secrets.insert(messagingPasswordKey(isDoc), Services::keychain().read(messagingPasswordKey(isDoc)));
    return snapshot;
}

// Restores absence as well as values: a key that was missing when the snapshot was taken is
// removed, so nothing written under these keys in between survives. For example, a managerId
// stored after a doctor's snapshot without one disappears again.
void AccountTool::putSessionBack(const SessionSnapshot& snapshot)
{
    for (auto it = snapshot.defaults.cbegin(); it != snapshot.defaults.cend(); ++it) {
        if (it.value().isValid())
            defaults().setObject(it.key(), it.value());
        else
            defaults().removeObjectForKey(it.key());
    }
    for (auto it = snapshot.secrets.cbegin(); it != snapshot.secrets.cend(); ++it) {
        if (it.value())
            Services::keychain().write(it.key(), *it.value());
        else
            Services::keychain().remove(it.key());
    }
    defaults().synchronize();
}

void AccountTool::loadUserInfoIsDoc(bool isDoc, Block success, Block failure)
{
    const QString path = isDoc ? endpoint::doctor::info : endpoint::manager::info;
    const RecordClass* cls = isDoc ? RecordClass::of<DoctorInfoModel>() : RecordClass::of<ManagerinfoModel>();
    BaseRequest::shared().execute(path, { { "access_token", token() } }, cls,
        [isDoc, success = std::move(success), failure = std::move(failure)](
            const BaseInfoPtr& result, int status, const auto&, const auto&, const auto&) {
            if (status != 200) {
                if (failure)
                    failure();
                return;
            }
            // The record is stored before the success block runs, so that block can already read
            // it through doctorInfo or managerInfo. A 200 answer without a record of the expected
            // class stores nothing and still ends in success, with any earlier record left in
            // place.
            if (isDoc) {
                if (auto doctor = record_cast<DoctorInfoModel>(result))
                    storeDoctorInfo(*doctor);
            } else if (auto manager = record_cast<ManagerinfoModel>(result)) {
                storeManagerInfo(*manager);
            }
            if (success)
                success();
        });
}

void AccountTool::upLoadDeviceIDSuccess(Block success, Block failure)
{
    platform::Device& device = Services::get<platform::Device>();
    // On a simulator nothing is sent and neither block is called, so no caller may depend on one
    // of them running.
    if (device.isSimulator() || device.model() == QLatin1String(platform::Device::kSimulatorModel))
        return;
    RequestParams params;
    params.add("access_token", token());
    // Without a registration id the request still goes out, just without device_id.
    if (const auto id = Services::get<platform::PushKit>().registrationID())
        params.add("device_id", QVariant(*id));
    params.add("device_type", QVariant(QStringLiteral("1")));

    // The service has always received this one without `ver`.
    BaseRequest::shared().execute(
        quordoctorApi::getServerApi(endpoint::user::setDeviceId), params, nullptr,
        [success = std::move(success), failure = std::move(failure)](
            const auto&, int status, const auto&, const auto&, const auto&) {
            // Both operands are captured blocks, so the reference binds to one of them without a
            // copy. Either may be empty, hence the check before the call.
            const Block& done = status == 200 ? success : failure;
            if (done)
                done();
        },
        BaseRequest::Version::LeftOut);
}

// Does nothing while there is no current AppRoots.
void AccountTool::showMainView(bool isProfile, bool isDoc)
{
    if (AppRoots* roots = AppRoots::current())
        roots->showMainView(isProfile, isDoc);
}

void AccountTool::loginLog(const std::optional<QString>& clinicId, Block success, Block failure)
{
    // The stored clinic is used only when no id is passed at all. An empty string passed in counts
    // as given: it is not replaced by the stored id, and the next step turns it into no value.
    const QString id = clinicId.value_or(defaults().stringForKey(key(SessionKeys::clinic_ID)));
    RequestParams params;
    params.add("access_token", token());
    params.add("clinic_id", id.isEmpty() ? std::nullopt : std::optional<QVariant>(id));
    BaseRequest::shared().execute(endpoint::manager::loginLog, params, nullptr,
        [success = std::move(success), failure = std::move(failure)](
            const auto&, int status, const auto&, const auto&, const auto&) {
            const Block& done = status == 200 ? success : failure;
            if (done)
                done();
        });
}

void AccountTool::selectClinicMangerListSuccess(Block success, Block failure)
{
    BaseRequest::shared().execute(endpoint::manager::clinicList, { { "access_token", token() } },
        RecordClass::of<ClinicModel>(),
        [success = std::move(success), failure = std::move(failure)](
            const auto&, int status, const auto&, const auto&, const std::optional<RecordList>& list) {
            if (status != 200) {
                if (failure)
                    failure();
                return;
            }
            // A missing list is treated as an empty one and takes the same path as a manager
            // without clinics.
            const std::shared_ptr<ClinicModel> clinic = ClinicModel::lastUsed(list.value_or(RecordList()));
            if (!clinic) {
                // A manager without clinics goes on without one, rather than keep another's clinic id.
                defaults().removeObjectForKey(key(SessionKeys::clinic_ID));
                defaults().synchronize();
                if (success)
                    success();
                return;
            }
            // Stored before the success block runs, so a loginLog call made there without an id
            // reports this clinic.
            defaults().setObject(key(SessionKeys::clinic_ID), QString::number(clinic->id));
            defaults().synchronize();
            if (success)
                success();
        });
}

void AccountTool::loginHX()
{
    QString user;
    QString password;
    // Only the current role's record is read: a doctor without a stored record doesn't fall back
    // to the manager's. With no record, login is still called, with an empty name and password.
    if (isDoctor()) {
        if (auto record = doctorInfo()) {
            user = record->easemobusername;
            password = record->easemobpassword;
        }
    } else if (auto record = managerInfo()) {
        user = record->easemobusername;
        password = record->easemobpassword;
    }
    platform::MessagingKit& kit = Services::get<platform::MessagingKit>();
    kit.login(user, password, [](const auto& info, const std::optional<platform::MessagingError>& error) {
        platform::MessagingKit& kit = Services::get<platform::MessagingKit>();
        if (info && !error) {
            kit.setAutoLoginEnabled(true);
            kit.loadAllConversationsFromDatabase(false);
            defaults().setObject(key(SessionKeys::loginEM), true);
        } else {
            defaults().setObject(key(SessionKeys::loginEM), false);
        }
        defaults().synchronize();
        // This error means another sign-in is already running, which counts as signed in. The
        // branch above has just stored false for it, so this correction has to come after.
        if (error && error->code == platform::kMessagingErrorOperationUnderWay) {
            defaults().setObject(key(SessionKeys::loginEM), true);
            defaults().synchronize();
        }
    });
}

// The flag is cleared only once the log-off has succeeded; after an error loginEM keeps its value.
void AccountTool::LogoffHX()
{
    Services::get<platform::MessagingKit>().logoff(true, [](const std::optional<platform::MessagingError>& error) {
        if (error)
            return;
        defaults().setObject(key(SessionKeys::loginEM), false);
        defaults().synchronize();
    });
}

// Answers for doctors only; a manager gets no value even when the stored manager record has a
// messaging name.
std::optional<QString> AccountTool::getHXUserName()
{
    if (!isDoctor())
        return std::nullopt;
    if (auto record = doctorInfo())
        return record->easemobusername;
    return std::nullopt;
}

// The two flags are independent, so one account may be both doctor and manager, or neither. The
// doctor block runs first. With any status but 200 neither block is called.
void AccountTool::checkIsDoctor(FlagBlock doctor, FlagBlock manager)
{
    BaseRequest::shared().execute(endpoint::user::judge, { { "access_token", token() } },
        RecordClass::of<RoleJudgement>(),
        [doctor = std::move(doctor), manager = std::move(manager)](
            const BaseInfoPtr& result, int status, const auto&, const auto&, const auto&) {
            if (status != 200)
                return;
            // A `data` that is not an object judges like one without the keys.
            const auto judged = record_cast<RoleJudgement>(result);
            const RoleJudgement judgement = judged ? *judged : RoleJudgement();
            if (doctor)
                doctor(judgement.doctor != 0);
            if (manager)
                manager(judgement.manager != 0);
        });
}

// Carries no access token, so it doesn't depend on anyone being signed in. The answer is ignored,
// whatever its status.
void AccountTool::statisticsAppLaunch()
{
    RequestParams params { { "client_from", QVariant(QStringLiteral("1")) } };
    const QString vendor = Services::get<platform::Device>().identifierForVendor();
    params.add("device_id", vendor.isEmpty() ? std::nullopt : std::optional<QVariant>(vendor));
    BaseRequest::shared().execute(quordoctorApi::getServerApi(endpoint::link::data), params, nullptr,
        [](const auto&, int, const auto&, const auto&, const auto&) { noop(); });
}
