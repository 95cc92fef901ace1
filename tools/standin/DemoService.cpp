/*
 * Answers the app's requests from JSON fixtures held in memory. The constructor loads accounts,
 * records and their links into arrays, install binds the paths, and grant turns a user name and
 * password into a token. Requests bound through route have that token resolved to a session, which
 * names an account by its index in m_accounts, so accounts must not be removed or reordered while
 * tokens exist. Handlers look rows up by id, join them as copies and write changes back to the
 * arrays. Separately, setSessionStore and saveSessions carry tokens over a restart, and
 * writeAppConfig writes the configuration the app starts with.
 */
#include "standin/DemoService.h"
#include "standin/DemoAnswers.h"
#include "standin/DemoMerchant.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QRandomGenerator>
#include <QSaveFile>
#include <algorithm>

namespace standin {

// Shared by route and the upload handlers, so a missing, an unknown and an ended token are all
// refused in the same words.
const QString DemoService::kExpiredTokenText = QStringLiteral("登录已过期，请重新登录");

namespace {

// The client id decides the role of a session: grant marks a log-in through the doctor client as a
// doctor's, whatever records the account has.
const QString kDoctorClient = QStringLiteral("qrv_doctor");
const QString kManagerClient = QStringLiteral("qrv_manager");

// A refused grant still answers with a JSON object, only without a token: the app reads the grant's
// top-level keys whatever the status, and tells the user when `access_token` is missing.
Answer refuseGrant(int status, const QString& msg)
{
    return Answer::json(QJsonObject { { QStringLiteral("status"), status }, { QStringLiteral("msg"), msg } });
}

// A missing or non-numeric value reads as 0, which is why 0 serves as "no such record" in the
// lookups that use this.
qint64 serviceIdOf(const QJsonObject& o, const QString& key = QStringLiteral("id"))
{
    return o.value(key).toInteger();
}

// Scans from the front and returns a copy of the first match. Changes to the result do not reach
// the array, so a handler that edits a row must write it back by index.
std::optional<QJsonObject> findById(const QJsonArray& rows, qint64 id, const QString& key = QStringLiteral("id"))
{
    for (const QJsonValue& v : rows)
        if (serviceIdOf(v.toObject(), key) == id)
            return v.toObject();
    return std::nullopt;
}

// Serves as the join between the arrays: the links of a clinic, a doctor or a manager are the rows
// whose key holds that id. The rows keep their stored order, and no match gives an empty array.
QJsonArray rowsWhere(const QJsonArray& rows, const QString& key, qint64 id)
{
    QJsonArray out;
    for (const QJsonValue& v : rows)
        if (serviceIdOf(v.toObject(), key) == id)
            out.push_back(v);
    return out;
}

// Copies only the named keys and skips those the source lacks, so the answer has no null entries
// for them.
QJsonObject pick(const QJsonObject& from, const QStringList& keys)
{
    QJsonObject out;
    for (const QString& k : keys)
        if (from.contains(k))
            out.insert(k, from.value(k));
    return out;
}

// Another user's messaging password is never handed out: only the signed-in user's own record carries it.
QJsonObject withoutSecrets(QJsonObject record)
{
    record.remove(QStringLiteral("easemobpassword"));
    return record;
}

// Gives the floor for an empty array and otherwise one more than the highest id: with a floor of
// 301, ids 301 and 302 lead to 303. The separate floors of doctors and managers set where their id
// ranges start.
qint64 nextId(const QJsonArray& rows, qint64 floor)
{
    qint64 next = floor;
    for (const QJsonValue& v : rows)
        next = std::max(next, serviceIdOf(v.toObject()) + 1);
    return next;
}

QString now()
{
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QString htmlEscaped(const QString& text)
{
    return text.toHtmlEscaped();
}

// Joins five random 32-bit numbers from the system's generator into 40 hexadecimal digits, 160
// bits in all.
QString newToken()
{
    QString token;
    // Padding to eight digits keeps the length fixed: 0x2f is written as 0000002f.
    for (int i = 0; i < 5; ++i)
        token += QStringLiteral("%1").arg(QRandomGenerator::system()->generate(), 8, 16, QLatin1Char('0'));
    return token;
}

} // namespace

// m_config is loaded before the body runs because the trial accounts take their names and password
// from it.
DemoService::DemoService()
    : m_config(fixture(QStringLiteral("app_config")))
{
    const QJsonObject accounts = fixture(QStringLiteral("accounts"));
    const QString defaultPassword = accounts.value(QStringLiteral("password")).toString();
    const QJsonObject trial = m_config.value(QStringLiteral("trial")).toObject();
    for (const QJsonValue& v : accounts.value(QStringLiteral("accounts")).toArray()) {
        QJsonObject account = v.toObject();
        // The trial accounts are the ones the app's configuration names, so the two never drift apart.
        if (const QString trialKey = account.value(QStringLiteral("trial")).toString(); !trialKey.isEmpty()) {
            // The account's trial value is a key into the configuration's trial group, which gives
            // the user name; the password is the same for the trial accounts.
            account.insert(QStringLiteral("username"), trial.value(trialKey).toString());
            account.insert(QStringLiteral("password"), trial.value(QStringLiteral("password")).toString());
        }
        // Fills in only a missing password, so an account's own password or the trial password set
        // above is kept.
        if (!account.contains(QStringLiteral("password")))
            account.insert(QStringLiteral("password"), defaultPassword);
        m_accounts.push_back(account);
    }
    m_doctors = fixture(QStringLiteral("doctors")).value(QStringLiteral("doctors")).toArray();
    m_managers = fixture(QStringLiteral("managers")).value(QStringLiteral("managers")).toArray();
    const QJsonObject clinics = fixture(QStringLiteral("clinics"));
    m_clinics = clinics.value(QStringLiteral("clinics")).toArray();
    m_admins = clinics.value(QStringLiteral("admins")).toArray();
    m_members = clinics.value(QStringLiteral("members")).toArray();
    m_clinicDocuments = clinics.value(QStringLiteral("qualifications")).toArray();
    const QJsonObject services = fixture(QStringLiteral("services"));
    m_doctorServices = services.value(QStringLiteral("doctor_services")).toArray();
    m_clinicServices = services.value(QStringLiteral("clinic_services")).toArray();
    m_dividends = services.value(QStringLiteral("dividends")).toArray();
    m_friendRequests = fixture(QStringLiteral("friends")).value(QStringLiteral("requests")).toArray();
    m_newRecords = fixture(QStringLiteral("new_records"));
    m_helpPages = fixture(QStringLiteral("help")).value(QStringLiteral("pages")).toObject();
    // Comes last, once the accounts and records are in place.
    loadOrders(defaultPassword);
}

QJsonObject DemoService::fixture(const QString& name)
{
    QFile f(QStringLiteral(":/fixtures/%1.json").arg(name));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(f.readAll()).object();
}

// The grant is bound directly because it creates the session that route would demand. The paths
// bound with route below need no token check of their own.
void DemoService::install(StandInServer& server)
{
    server.on(QStringLiteral("/oauth/auth"), [this](const RecordedRequest& r) { return grant(r); });
    route(server, QStringLiteral("/api/doctor/info"), &DemoService::doctorInfo);
    route(server, QStringLiteral("/api/manager/info"), &DemoService::managerInfo);
    route(server, QStringLiteral("/api/doctor/info-for-id"), &DemoService::doctorInfoForId);
    route(server, QStringLiteral("/api/doctor/step"), &DemoService::doctorStep);
    route(server, QStringLiteral("/api/user/judge"), &DemoService::roleJudgement);
    route(server, QStringLiteral("/api/user/set-device-id"), &DemoService::setDeviceId);
    route(server, QStringLiteral("/api/manager/clinic-list"), &DemoService::managerClinicList);
    route(server, QStringLiteral("/api/manager/login-log"), &DemoService::managerLoginLog);
    route(server, QStringLiteral("/api/clinic/info"), &DemoService::clinicInfo);
    route(server, QStringLiteral("/api/doctor/invites"), &DemoService::doctorInvites);
    route(server, QStringLiteral("/api/clinic/doctor/list"), &DemoService::clinicDoctorList);
    route(server, QStringLiteral("/api/clinic/admin-list"), &DemoService::clinicAdminList);
    route(server, QStringLiteral("/api/clinic/service/list"), &DemoService::clinicServiceList);
    route(server, QStringLiteral("/api/dividend/list"), &DemoService::dividendList);
    route(server, QStringLiteral("/api/user/qualification"), &DemoService::userQualification);
    route(server, QStringLiteral("/api/clinic/qualification"), &DemoService::clinicQualification);
    route(server, QStringLiteral("/api/friend/invite"), &DemoService::friendInvites);
    route(server, QStringLiteral("/api/friend/pend-invite"), &DemoService::friendPendingInvites);
    route(server, QStringLiteral("/api/doctor/create"), &DemoService::createDoctor);
    route(server, QStringLiteral("/api/clinic/create"), &DemoService::createClinic);
    installSms(server);
    installOrders(server);
    installOrderDetail(server);
    installMap(server);
    installRegistration(server);
    installChat(server);
    installClinicEditors(server);
    installClinicTab(server);
    installQrLogin(server);
    installFriends(server);
    installMeeting(server);
    installMedicines(server);
    installCallOrders(server);
    installCallService(server);
    installReferral(server);
    installServices(server);
    installProfile(server);
    installOnlineState(server);
    installWallet(server);
    installNews(server);
    installDividends(server);
    installChatList(server);
    installPersonInfo(server);
    installClinicDrawers(server);
    installGift(server);
    installMembership(server);
    // This loop has to follow the install calls, since installReferral and installQrLogin add
    // pages to m_helpPages. The help pages need no session, and the name is captured by value
    // because the loop variable ends with its turn.
    for (const QString& page : m_helpPages.keys())
        server.on(QStringLiteral("/help/") + page, [this, page](const RecordedRequest&) { return helpPage(page); });
}

// Wraps a member function so that it runs only with a valid session; otherwise the 401 is sent and
// the handler is not called. The handler receives the session as a resolved value and need not
// read the token.
void DemoService::route(StandInServer& server, const QString& path, SessionHandler handler)
{
    server.on(path, [this, handler](const RecordedRequest& r) {
        const std::optional<Session> session = sessionOf(r);
        if (!session)
            return refused(401, kExpiredTokenText);
        return (this->*handler)(*session, r);
    });
}

// Hashes the token from the request and looks the hash up in m_tokens. An empty token is turned
// away before hashing, and the session is returned as a copy.
std::optional<DemoService::Session> DemoService::sessionOf(const RecordedRequest& request) const
{
    const QString token = request.field(QStringLiteral("access_token"));
    if (token.isEmpty())
        return std::nullopt;
    const auto it = m_tokens.constFind(tokenKey(token));
    if (it == m_tokens.constEnd())
        return std::nullopt;
    return *it;
}

// m_tokens and the session file hold this SHA-256 hash and not the token. The hash of the same
// token is the same each time, so it still works as a lookup key.
QString DemoService::tokenKey(const QString& token)
{
    return QString::fromLatin1(QCryptographicHash::hash(token.toUtf8(), QCryptographicHash::Sha256).toHex());
}

// Restores the sessions of an earlier run from the file. The accounts must be loaded by then,
// because entries are matched to them by user name.
void DemoService::setSessionStore(const QString& path)
{
    // Kept even if the file cannot be opened, so that a first run without a file can still save
    // its sessions later.
    m_sessionStore = path;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QJsonObject stored = QJsonDocument::fromJson(file.readAll()).object();
    for (auto it = stored.constBegin(); it != stored.constEnd(); ++it) {
        const QJsonObject entry = it.value().toObject();
        const QString username = entry.value(QStringLiteral("username")).toString();
        // Accounts are found again by name: one registered during an earlier run is gone.
        for (int i = 0; i < m_accounts.size(); ++i)
            if (!username.isEmpty()
                && m_accounts[i].toObject().value(QStringLiteral("username")).toString() == username) {
                // The stored key is already the token's hash and goes in unchanged. The index i is
                // the account's place in this run, which may differ from the one before.
                m_tokens.insert(it.key(), Session { i, entry.value(QStringLiteral("doctor")).toBool() });
                break;
            }
    }
}

// Rewrites the whole file from m_tokens, so a token removed by a log-out disappears from it too.
// Without a path the sessions live in memory only.
void DemoService::saveSessions() const
{
    if (m_sessionStore.isEmpty())
        return;
    // The user name is stored in place of the account index, since an index means nothing once the
    // accounts are loaded again.
    QJsonObject stored;
    for (auto it = m_tokens.constBegin(); it != m_tokens.constEnd(); ++it)
        stored.insert(it.key(),
            QJsonObject { { QStringLiteral("username"),
                              m_accounts[it->account].toObject().value(QStringLiteral("username")).toString() },
                { QStringLiteral("doctor"), it->asDoctor } });
    QDir().mkpath(QFileInfo(m_sessionStore).absolutePath());
    // QSaveFile writes to a temporary file and replaces the old one on commit, so an interrupted
    // write leaves the previous sessions readable.
    QSaveFile file(m_sessionStore);
    if (!file.open(QIODevice::WriteOnly))
        return;
    // Limits the file to its owner before the content is written.
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    file.write(QJsonDocument(stored).toJson(QJsonDocument::Compact));
    file.commit();
}

// Checks the grant type, the client and then the user, and answers with top-level keys instead of
// the envelope the other handlers use.
Answer DemoService::grant(const RecordedRequest& request)
{
    if (request.field(QStringLiteral("grant_type")) != QLatin1String("password"))
        return refuseGrant(400, QStringLiteral("不支持的授权方式"));
    const QString client = request.field(QStringLiteral("client_id"));
    // Stays empty for an unknown client id, which the test below refuses.
    QString secretKey;
    if (client == kDoctorClient)
        secretKey = QStringLiteral("doctor_client_secret");
    else if (client == kManagerClient)
        secretKey = QStringLiteral("manager_client_secret");
    // A secret missing from the configuration reads as empty and is refused as well; otherwise a
    // request with an empty client_secret would match it.
    const QString secret = m_config.value(QStringLiteral("oauth")).toObject().value(secretKey).toString();
    if (secretKey.isEmpty() || secret.isEmpty() || request.field(QStringLiteral("client_secret")) != secret)
        return refuseGrant(401, QStringLiteral("客户端认证失败"));

    const QString username = request.field(QStringLiteral("username"));
    const QString password = request.field(QStringLiteral("password"));
    for (int i = 0; i < m_accounts.size(); ++i) {
        const QJsonObject account = m_accounts[i].toObject();
        if (username.isEmpty() || account.value(QStringLiteral("username")).toString() != username)
            continue;
        // The name is found, so no other account is tried. Leaving the loop gives the same refusal
        // as an unknown name, which does not reveal whether the account exists.
        if (password.isEmpty() || account.value(QStringLiteral("password")).toString() != password)
            break;
        const QString token = newToken();
        // Only the hash is kept here; the answer below is the one place where the token itself
        // appears. An account may hold several tokens, as earlier ones are left in place.
        m_tokens.insert(tokenKey(token), Session { i, client == kDoctorClient });
        saveSessions();
        return Answer::json(QJsonObject { { QStringLiteral("access_token"), token },
            { QStringLiteral("expires_in"), QString::number(kTokenLifetimeSeconds) },
            { QStringLiteral("token_type"), QStringLiteral("Bearer") } });
    }
    return refuseGrant(401, QStringLiteral("账号或密码错误"));
}

// Read from the account at each call and not kept in the session, so a doctor created during a
// session is found with the same token. The result is 0 when the account has no doctor.
qint64 DemoService::doctorIdOf(const Session& session) const
{
    return serviceIdOf(m_accounts[session.account].toObject(), QStringLiteral("doctor_id"));
}

qint64 DemoService::managerIdOf(const Session& session) const
{
    return serviceIdOf(m_accounts[session.account].toObject(), QStringLiteral("manager_id"));
}

// An id of 0 means that the account lacks the role. It is answered here without a search, because
// a record with no id would also read as 0 and match.
std::optional<QJsonObject> DemoService::doctor(qint64 id) const
{
    return id ? findById(m_doctors, id) : std::nullopt;
}

std::optional<QJsonObject> DemoService::manager(qint64 id) const
{
    return id ? findById(m_managers, id) : std::nullopt;
}

std::optional<QJsonObject> DemoService::clinic(qint64 id) const
{
    return findById(m_clinics, id);
}

// The link between manager and clinic is a row of m_admins, and a clinic may have several. A
// manager id of 0 is refused first, so a row without a manager_id cannot let a non-manager in.
bool DemoService::runsClinic(qint64 managerId, qint64 clinicId) const
{
    if (!managerId)
        return false;
    for (const QJsonValue& v : rowsWhere(m_admins, QStringLiteral("clinic_id"), clinicId))
        if (serviceIdOf(v.toObject(), QStringLiteral("manager_id")) == managerId)
            return true;
    return false;
}

// Adds the number of admins and the name of the first one to a copy of the clinic. With rows for
// managers 201 and 202 the count is 2 and the name is that of 201; without admins the count is 0
// and the name is empty.
QJsonObject DemoService::clinicWithAdmins(const QJsonObject& clinic) const
{
    QJsonObject out = clinic;
    const QJsonArray admins = rowsWhere(m_admins, QStringLiteral("clinic_id"), serviceIdOf(clinic));
    out.insert(QStringLiteral("admin_count"), admins.size());
    QString managerName;
    if (!admins.isEmpty())
        if (const auto first = manager(serviceIdOf(admins.first().toObject(), QStringLiteral("manager_id"))))
            managerName = first->value(QStringLiteral("realname")).toString();
    out.insert(QStringLiteral("manager_name"), managerName);
    return out;
}

// Adds the dividend rows that name this service in doctor_service_id; a service without any gets
// an empty array.
QJsonObject DemoService::doctorService(const QJsonObject& service) const
{
    QJsonObject out = service;
    out.insert(
        QStringLiteral("dividend"), rowsWhere(m_dividends, QStringLiteral("doctor_service_id"), serviceIdOf(service)));
    return out;
}

// Adds a short profile of the sender and of the receiver to a copy of the request. Picking named
// fields keeps the messaging password out of it.
QJsonObject DemoService::friendRequest(const QJsonObject& request) const
{
    // Doctor and manager ids come from separate ranges in the demo data, so an id names one user.
    auto party = [this](qint64 id) -> QJsonValue {
        std::optional<QJsonObject> record = doctor(id);
        if (!record)
            record = manager(id);
        if (!record)
            return QJsonValue::Undefined;
        return pick(*record,
            { QStringLiteral("id"), QStringLiteral("realname"), QStringLiteral("mobile"), QStringLiteral("avatar"),
                QStringLiteral("easemobusername") });
    };
    // A party that cannot be found is left out and its key stays as stored. The undefined value is
    // tested first, because inserting it into a QJsonObject would remove the key.
    QJsonObject out = request;
    if (const QJsonValue user = party(serviceIdOf(request, QStringLiteral("user_id"))); !user.isUndefined())
        out.insert(QStringLiteral("user"), user);
    if (const QJsonValue target = party(serviceIdOf(request, QStringLiteral("target_id"))); !target.isUndefined())
        out.insert(QStringLiteral("target"), target);
    return out;
}

Answer DemoService::doctorInfo(const Session& session, const RecordedRequest&)
{
    // An account without the doctor role has no doctor record; the role judgement tells it so.
    const std::optional<QJsonObject> record = doctor(doctorIdOf(session));
    if (!record)
        return ok();
    return ok(*record);
}

Answer DemoService::managerInfo(const Session& session, const RecordedRequest&)
{
    std::optional<QJsonObject> record = manager(managerIdOf(session));
    if (!record)
        return refused(400, QStringLiteral("该账号不是诊所管理员"));
    // The device id is kept on the account by setDeviceId and not on the manager record, so it is
    // added to the copy that is sent.
    const QJsonObject account = m_accounts[session.account].toObject();
    if (account.contains(QStringLiteral("device_id")))
        record->insert(QStringLiteral("device_id"), account.value(QStringLiteral("device_id")));
    return ok(*record);
}

Answer DemoService::doctorInfoForId(const Session& session, const RecordedRequest& request)
{
    const std::optional<qint64> id = numberField(request, QStringLiteral("id"));
    // An id that is missing or no number is treated like an unknown doctor.
    const std::optional<QJsonObject> record = id ? doctor(*id) : std::nullopt;
    if (!record)
        return refused(400, QStringLiteral("医生不存在"));
    return ok(*id == doctorIdOf(session) ? *record : withoutSecrets(*record));
}

// Reports how far the doctor's registration has come, as kept on the account. The caller may leave
// member_id out, but another doctor's id is refused, as is an account without a doctor.
Answer DemoService::doctorStep(const Session& session, const RecordedRequest& request)
{
    const qint64 own = doctorIdOf(session);
    const std::optional<qint64> member = numberField(request, QStringLiteral("member_id"));
    if (!own || (member && *member != own))
        return refused(403, QStringLiteral("无权查看该医生的注册进度"));
    const int step = m_accounts[session.account].toObject().value(QStringLiteral("step")).toInt();
    return ok(QJsonObject { { QStringLiteral("step"), step } });
}

// Tells the app which roles the account can use, whichever client it logged in with.
Answer DemoService::roleJudgement(const Session& session, const RecordedRequest&)
{
    const std::optional<QJsonObject> asDoctor = doctor(doctorIdOf(session));
    const qint64 managerId = managerIdOf(session);
    const std::optional<QJsonObject> asManager = manager(managerId);
    // A manager record is not enough for the role: a manager whose id appears in no m_admins row
    // is reported as 0.
    const bool runsAClinic = asManager && !rowsWhere(m_admins, QStringLiteral("manager_id"), managerId).isEmpty();
    // The doctor's name is preferred, then the manager's, even if that manager runs no clinic yet.
    // An account with neither record gets null.
    QJsonValue realname = QJsonValue::Null;
    if (asDoctor)
        realname = asDoctor->value(QStringLiteral("realname"));
    else if (asManager)
        realname = asManager->value(QStringLiteral("realname"));
    return ok(QJsonObject { { QStringLiteral("doctor"), asDoctor ? 1 : 0 },
        { QStringLiteral("manager"), runsAClinic ? 1 : 0 }, { QStringLiteral("realname"), realname } });
}

// Keeps one device per account, so a later call replaces the earlier value. managerInfo reports
// it.
Answer DemoService::setDeviceId(const Session& session, const RecordedRequest& request)
{
    QJsonObject account = m_accounts[session.account].toObject();
    account.insert(QStringLiteral("device_id"), request.field(QStringLiteral("device_id")));
    m_accounts[session.account] = account;
    return ok();
}

// Walks the manager's m_admins rows and joins each to its clinic. Login time and counters come
// from the link row, so two managers of one clinic can see different values.
Answer DemoService::managerClinicList(const Session& session, const RecordedRequest&)
{
    QJsonArray list;
    const qint64 managerId = managerIdOf(session);
    if (!managerId)
        return ok(list);
    for (const QJsonValue& v : rowsWhere(m_admins, QStringLiteral("manager_id"), managerId)) {
        const QJsonObject admin = v.toObject();
        // A link to a clinic that does not exist is left out of the list.
        if (const auto c = clinic(serviceIdOf(admin, QStringLiteral("clinic_id")))) {
            QJsonObject row = clinicWithAdmins(*c);
            row.insert(QStringLiteral("last_login"), admin.value(QStringLiteral("last_login")));
            // The manager's counters of the clinic: new messages, new orders and orders to serve.
            for (const char* key : { "messagecount", "ordercount", "waitservicecount" })
                row.insert(QLatin1String(key), admin.value(QLatin1String(key)).toInt());
            list.push_back(row);
        }
    }
    return ok(list);
}

Answer DemoService::managerLoginLog(const Session& session, const RecordedRequest& request)
{
    // A manager without a clinic yet logs in without one; there is nothing to record.
    if (!request.has(QStringLiteral("clinic_id")))
        return ok();
    const qint64 managerId = managerIdOf(session);
    const std::optional<qint64> clinicId = numberField(request, QStringLiteral("clinic_id"));
    // The check covers three cases at once: a clinic_id that is no number, a clinic that does not
    // exist and one run by somebody else.
    if (!clinicId || !runsClinic(managerId, *clinicId))
        return refused(403, QStringLiteral("您不是该诊所的管理员"));
    // Goes by index because the changed row must be written back; a loop over values would change
    // copies only.
    for (qsizetype i = 0; i < m_admins.size(); ++i) {
        QJsonObject admin = m_admins[i].toObject();
        if (serviceIdOf(admin, QStringLiteral("clinic_id")) == *clinicId
            && serviceIdOf(admin, QStringLiteral("manager_id")) == managerId) {
            admin.insert(QStringLiteral("last_login"),
                QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
            m_admins[i] = admin;
        }
    }
    return ok();
}

Answer DemoService::clinicInfo(const Session&, const RecordedRequest& request)
{
    const std::optional<qint64> id = numberField(request, QStringLiteral("clinic_id"));
    const std::optional<QJsonObject> record = id ? clinic(*id) : std::nullopt;
    if (!record)
        return refused(400, QStringLiteral("诊所不存在"));
    return ok(clinicWithAdmins(*record));
}

// Builds one row per m_members link of the doctor, with the clinic nested inside. An account
// without a doctor gets an empty list, not a refusal.
Answer DemoService::doctorInvites(const Session& session, const RecordedRequest&)
{
    // Only these clinic fields are sent. A field added to the clinic records stays out of this
    // answer until it is named here.
    static const QStringList clinicKeys
        = { "address", "avatar", "city", "country", "descriptions", "district", "enabled", "id", "latitude",
              "longitude", "name", "phone", "physical", "project", "province", "verified", "verify_time" };
    static const QStringList rowKeys = { "created_at", "state", "messagecount", "ordercount", "servicecount",
        "waitservicecount", "id", "message_order_id" };
    QJsonArray list;
    const qint64 doctorId = doctorIdOf(session);
    if (!doctorId)
        return ok(list);
    for (const QJsonValue& v : rowsWhere(m_members, QStringLiteral("doctor_id"), doctorId)) {
        const QJsonObject member = v.toObject();
        const auto c = clinic(serviceIdOf(member, QStringLiteral("clinic_id")));
        // The link names a clinic that is not there, so there is nothing to show.
        if (!c)
            continue;
        QJsonObject row = pick(member, rowKeys);
        row.insert(QStringLiteral("clinic"), pick(*c, clinicKeys));
        row.insert(QStringLiteral("manager_name"), clinicWithAdmins(*c).value(QStringLiteral("manager_name")));
        list.push_back(row);
    }
    return ok(list);
}

// Starts from the m_members rows of the clinic and joins each to its doctor. An unknown clinic is
// refused, while a clinic without doctors gives an empty list.
Answer DemoService::clinicDoctorList(const Session&, const RecordedRequest& request)
{
    const std::optional<qint64> clinicId = numberField(request, QStringLiteral("clinic_id"));
    if (!clinicId || !clinic(*clinicId))
        return refused(400, QStringLiteral("诊所不存在"));
    QJsonArray list;
    for (const QJsonValue& v : rowsWhere(m_members, QStringLiteral("clinic_id"), *clinicId)) {
        const QJsonObject member = v.toObject();
        const qint64 doctorId = serviceIdOf(member, QStringLiteral("doctor_id"));
        const auto record = doctor(doctorId);
        if (!record)
            continue;
        // The messaging password is removed even from the caller's own row, since the list is the
        // same for whoever asks.
        QJsonObject row = withoutSecrets(*record);
        row.insert(QStringLiteral("state"), member.value(QStringLiteral("state")));
        // The link's id needs a key of its own because id already holds the doctor's.
        row.insert(QStringLiteral("invite_id"), member.value(QStringLiteral("id")));
        // A doctor can offer services in several clinics, so the doctor's services are narrowed to
        // this clinic before their names are listed.
        QJsonArray names;
        for (const QJsonValue& s : rowsWhere(m_doctorServices, QStringLiteral("doctor_id"), doctorId))
            if (serviceIdOf(s.toObject(), QStringLiteral("clinic_id")) == *clinicId)
                names.push_back(s.toObject().value(QStringLiteral("service_name")));
        row.insert(QStringLiteral("service_list"), names);
        list.push_back(row);
    }
    return ok(list);
}

// Lists the clinic's managers through its m_admins rows. The login time is taken from the link, so
// it is the one for this clinic.
Answer DemoService::clinicAdminList(const Session&, const RecordedRequest& request)
{
    const std::optional<qint64> clinicId = numberField(request, QStringLiteral("clinic_id"));
    if (!clinicId || !clinic(*clinicId))
        return refused(400, QStringLiteral("诊所不存在"));
    QJsonArray list;
    for (const QJsonValue& v : rowsWhere(m_admins, QStringLiteral("clinic_id"), *clinicId)) {
        const QJsonObject admin = v.toObject();
        if (const auto record = manager(serviceIdOf(admin, QStringLiteral("manager_id")))) {
            QJsonObject row = withoutSecrets(*record);
            row.insert(QStringLiteral("last_login"), admin.value(QStringLiteral("last_login")));
            list.push_back(row);
        }
    }
    return ok(list);
}

// Each service is sent with its dividend rows, so the caller needs no further request to
// dividendList for them.
Answer DemoService::clinicServiceList(const Session&, const RecordedRequest& request)
{
    const std::optional<qint64> clinicId = numberField(request, QStringLiteral("clinic_id"));
    if (!clinicId || !clinic(*clinicId))
        return refused(400, QStringLiteral("诊所不存在"));
    QJsonArray list;
    for (const QJsonValue& v : rowsWhere(m_clinicServices, QStringLiteral("clinic_id"), *clinicId))
        list.push_back(doctorService(v.toObject()));
    return ok(list);
}

// Refuses only a missing or malformed number. The service itself is not looked up, so an unknown
// id gives an empty list.
Answer DemoService::dividendList(const Session&, const RecordedRequest& request)
{
    const std::optional<qint64> serviceId = numberField(request, QStringLiteral("doctor_service_id"));
    if (!serviceId)
        return refused(400, QStringLiteral("服务不存在"));
    return ok(rowsWhere(m_dividends, QStringLiteral("doctor_service_id"), *serviceId));
}

// Sends a doctor's documents after two checks: the doctor must exist, and the caller must be
// entitled to see them.
Answer DemoService::userQualification(const Session& session, const RecordedRequest& request)
{
    const qint64 own = doctorIdOf(session);
    // Without a doctor_id the caller's own documents are meant. For an account with no doctor this
    // gives 0, which doctor() does not find, and the request is refused.
    const qint64 doctorId = numberField(request, QStringLiteral("doctor_id")).value_or(own);
    const std::optional<QJsonObject> record = doctor(doctorId);
    if (!record)
        return refused(400, QStringLiteral("医生不存在"));
    // Identity papers are shown to the doctor and to the managers of a clinic the doctor belongs to.
    bool allowed = doctorId == own;
    // One clinic that the caller runs and the doctor is linked to is enough. A caller without a
    // manager record has the manager id 0, for which runsClinic answers no.
    for (const QJsonValue& v : rowsWhere(m_members, QStringLiteral("doctor_id"), doctorId))
        allowed = allowed || runsClinic(managerIdOf(session), serviceIdOf(v.toObject(), QStringLiteral("clinic_id")));
    if (!allowed)
        return refused(403, QStringLiteral("无权查看该医生的资质"));
    return ok(record->value(QStringLiteral("documents")).toArray());
}

// An unknown clinic gets 400 and a clinic the caller does not run gets 403. Unlike the clinic's
// public details, its documents are for its managers only.
Answer DemoService::clinicQualification(const Session& session, const RecordedRequest& request)
{
    const std::optional<qint64> clinicId = numberField(request, QStringLiteral("clinic_id"));
    if (!clinicId || !clinic(*clinicId))
        return refused(400, QStringLiteral("诊所不存在"));
    if (!runsClinic(managerIdOf(session), *clinicId))
        return refused(403, QStringLiteral("您不是该诊所的管理员"));
    QJsonArray list;
    for (const QJsonValue& v : rowsWhere(m_clinicDocuments, QStringLiteral("clinic_id"), *clinicId)) {
        QJsonObject document = v.toObject();
        // The key served only to select the rows, and the caller already named the clinic.
        document.remove(QStringLiteral("clinic_id"));
        list.push_back(document);
    }
    return ok(list);
}

Answer DemoService::friendInvites(const Session& session, const RecordedRequest&)
{
    // Friend requests are between roles: the signed-in role's id is the user's own id.
    const qint64 own = session.asDoctor ? doctorIdOf(session) : managerIdOf(session);
    QJsonArray list;
    // Takes requests the user sent as well as those received. The test of own matters because a
    // request without ids reads as 0 and would otherwise match a user without the role.
    for (const QJsonValue& v : m_friendRequests) {
        const QJsonObject r = v.toObject();
        if (own
            && (serviceIdOf(r, QStringLiteral("user_id")) == own || serviceIdOf(r, QStringLiteral("target_id")) == own))
            list.push_back(friendRequest(r));
    }
    return ok(list);
}

// Narrows friendInvites to what still waits for this user's answer: requests received, not sent,
// with status 0. A request without a status also reads as 0.
Answer DemoService::friendPendingInvites(const Session& session, const RecordedRequest&)
{
    const qint64 own = session.asDoctor ? doctorIdOf(session) : managerIdOf(session);
    QJsonArray list;
    for (const QJsonValue& v : m_friendRequests) {
        const QJsonObject r = v.toObject();
        if (own && serviceIdOf(r, QStringLiteral("target_id")) == own && r.value(QStringLiteral("status")).toInt() == 0)
            list.push_back(friendRequest(r));
    }
    return ok(list);
}

// Uses the name in the request if it is more than blanks, then the doctor's name, then the
// manager's. The result is empty when none is known, and the callers must cope with that.
QString DemoService::realnameFor(const Session& session, const RecordedRequest& request) const
{
    const QString given = request.field(QStringLiteral("realname")).trimmed();
    if (!given.isEmpty())
        return given;
    if (const auto record = doctor(doctorIdOf(session)))
        return record->value(QStringLiteral("realname")).toString();
    if (const auto record = manager(managerIdOf(session)))
        return record->value(QStringLiteral("realname")).toString();
    return {};
}

// Changes one key of the session's account and writes the account back. A session holds only the
// index, so the next lookup sees the new value at once, also through other tokens of the account.
void DemoService::setAccountField(const Session& session, const QString& key, const QJsonValue& value)
{
    QJsonObject account = m_accounts[session.account].toObject();
    account.insert(key, value);
    m_accounts[session.account] = account;
}

// The account becomes a doctor: a new doctor record whose registration is still to be filled in.
Answer DemoService::createDoctor(const Session& session, const RecordedRequest& request)
{
    // Tests for the record and not just the id, so an account whose doctor_id leads nowhere can
    // still become a doctor.
    if (doctor(doctorIdOf(session)))
        return refused(400, QStringLiteral("该账号已是医生"));
    const qint64 id = nextId(m_doctors, 101);
    const QString username = m_accounts[session.account].toObject().value(QStringLiteral("username")).toString();
    // The blank record from the fixture supplies the keys that are not set here.
    QJsonObject record = m_newRecords.value(QStringLiteral("doctor")).toObject();
    record.insert(QStringLiteral("id"), id);
    record.insert(QStringLiteral("realname"), realnameFor(session, request));
    record.insert(QStringLiteral("mobile"), username);
    record.insert(QStringLiteral("easemobusername"), QStringLiteral("doc_%1").arg(id));
    record.insert(QStringLiteral("easemobpassword"), QStringLiteral("hx-demo-%1").arg(id));
    // Must be given the same name and password as the record above, because the app signs in to
    // messaging with what the record says.
    registerMessagingAccount(QStringLiteral("doc_%1").arg(id), QStringLiteral("hx-demo-%1").arg(id));
    record.insert(QStringLiteral("easemobgroupname"), QStringLiteral("fans_%1").arg(id));
    record.insert(QStringLiteral("link"), QStringLiteral("https://quordoctor.example/d/%1").arg(id));
    record.insert(QStringLiteral("publish"), 0);
    m_doctors.push_back(record);
    // This link is what makes the account a doctor: until it is set, the record just added belongs
    // to nobody. Step 0 then starts the registration from the beginning.
    setAccountField(session, QStringLiteral("doctor_id"), id);
    setAccountField(session, QStringLiteral("step"), 0);
    return ok();
}

// The account creates a clinic and becomes its manager; a doctor's own clinic counts the doctor in.
Answer DemoService::createClinic(const Session& session, const RecordedRequest& request)
{
    qint64 managerId = managerIdOf(session);
    // The limit is one clinic per account. A manager record without a clinic passes, and that
    // record is used again below.
    if (manager(managerId) && !rowsWhere(m_admins, QStringLiteral("manager_id"), managerId).isEmpty())
        return refused(400, QStringLiteral("该账号已创建云诊所"));
    const QString realname = realnameFor(session, request);
    const QString username = m_accounts[session.account].toObject().value(QStringLiteral("username")).toString();
    if (!manager(managerId)) {
        // Overwrites the local id so that the clinic's admin row below names the new manager. The
        // first one gets 201 if the list is empty.
        managerId = nextId(m_managers, 201);
        QJsonObject record = m_newRecords.value(QStringLiteral("manager")).toObject();
        record.insert(QStringLiteral("id"), managerId);
        record.insert(QStringLiteral("realname"), realname);
        record.insert(QStringLiteral("mobile"), username);
        record.insert(QStringLiteral("easemobusername"), QStringLiteral("mgr_%1").arg(managerId));
        record.insert(QStringLiteral("easemobpassword"), QStringLiteral("hx-demo-%1").arg(managerId));
        registerMessagingAccount(QStringLiteral("mgr_%1").arg(managerId), QStringLiteral("hx-demo-%1").arg(managerId));
        record.insert(QStringLiteral("link"), QStringLiteral("https://quordoctor.example/m/%1").arg(managerId));
        record.insert(QStringLiteral("last_login"), now());
        m_managers.push_back(record);
        // Without this the account would not lead to the new manager, and the next request would
        // create another one.
        setAccountField(session, QStringLiteral("manager_id"), managerId);
    }
    const qint64 clinicId = nextId(m_clinics, 301);
    // This local variable hides the clinic() lookup for the rest of the method.
    QJsonObject clinic = m_newRecords.value(QStringLiteral("clinic")).toObject();
    clinic.insert(QStringLiteral("id"), clinicId);
    // An account without a known name gets the general clinic name, since the possessive form
    // would start with nothing.
    clinic.insert(QStringLiteral("name"),
        realname.isEmpty() ? QStringLiteral("我的云诊所") : realname + QStringLiteral("的云诊所"));
    clinic.insert(QStringLiteral("phone"), username);
    m_clinics.push_back(clinic);
    // The row gives the manager rights over the clinic, as runsClinic reads it, and makes a second
    // call to this method fail the check at the top.
    m_admins.push_back(QJsonObject { { QStringLiteral("clinic_id"), clinicId },
        { QStringLiteral("manager_id"), managerId }, { QStringLiteral("last_login"), now() } });
    // Only for an account that is also a doctor: the link puts the clinic in the doctor's own list
    // and the doctor in the clinic's. The counters start at 0 because doctorInvites copies them
    // from this row.
    if (const qint64 doctorId = doctorIdOf(session); doctor(doctorId)) {
        m_members.push_back(
            QJsonObject { { QStringLiteral("id"), nextId(m_members, 9001) }, { QStringLiteral("clinic_id"), clinicId },
                { QStringLiteral("doctor_id"), doctorId }, { QStringLiteral("state"), 20 },
                { QStringLiteral("created_at"), now() }, { QStringLiteral("messagecount"), 0 },
                { QStringLiteral("ordercount"), 0 }, { QStringLiteral("servicecount"), 0 },
                { QStringLiteral("waitservicecount"), 0 }, { QStringLiteral("message_order_id"), QString() } });
    }
    return ok();
}

// Builds a small HTML page from the stored title and paragraphs. A name without an entry gives a
// page with an empty title and no text, not an error.
Answer DemoService::helpPage(const QString& name) const
{
    const QJsonObject page = m_helpPages.value(name).toObject();
    // One arg call fills both %1 markers, the title and the heading. Another percent sign followed
    // by a digit in this template would be taken for a marker as well.
    QString html = QStringLiteral("<!DOCTYPE html><html><head><meta charset=\"utf-8\">"
                                  "<meta name=\"viewport\" content=\"width=device-width\"><title>%1</title>"
                                  "<style>body{font-family:sans-serif;margin:16px;color:#333;line-height:1.6}"
                                  "h1{font-size:20px;color:#22ad38}p{font-size:15px}</style></head><body><h1>%1</h1>")
                       .arg(htmlEscaped(page.value(QStringLiteral("title")).toString()));
    // Escaping makes markup characters in the fixture text appear as written.
    for (const QJsonValue& p : page.value(QStringLiteral("paragraphs")).toArray())
        html += QStringLiteral("<p>%1</p>").arg(htmlEscaped(p.toString()));
    html += QStringLiteral("</body></html>");
    return Answer::raw(html.toUtf8(), "text/html; charset=utf-8");
}

// The file names the hosts the app trusts and holds the demo's client secrets: another local user
// must neither read it nor, through a link placed at the path beforehand, choose where it goes.
bool DemoService::writeAppConfig(const QString& path, const QString& baseUrl) const
{
    const QFileInfo target(path);
    // Creates missing parent directories; without them the file could not be opened.
    if (!QDir().mkpath(target.absolutePath()))
        return false;
    // QSaveFile would write to a link's target; the link itself goes first.
    if (target.isSymLink() && !QFile::remove(path))
        return false;
    // The content goes to a temporary file first, so any return before commit leaves an earlier
    // configuration unchanged.
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    // Access is limited while the file is still empty, so the secrets are at no time in a file
    // others can read. If that fails, nothing is written.
    if (!f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        f.cancelWriting();
        return false;
    }
    const QJsonObject app = fixture(QStringLiteral("app_config"));
    QByteArray ini = "[hosts]\napi = " + baseUrl.toUtf8() + "\nsecond = " + secondHostFor(baseUrl).toUtf8()
        + "\nmap = " + baseUrl.toUtf8() + "\n";
    // The configuration names this file, so it is written first; if that fails, the configuration
    // is given up instead of pointing to a file that is not there.
    const QString locationLog = target.absolutePath() + QStringLiteral("/standin-location.nmea");
    if (!writeLocationLog(locationLog)) {
        f.cancelWriting();
        return false;
    }
    ini += "[location]\nnmea = " + locationLog.toUtf8() + "\n";
    // The address book the app reads: the demo contacts, written beside the configuration.
    const QString contacts = target.absolutePath() + QStringLiteral("/standin-contacts.vcf");
    // QFile::copy does not overwrite, so the contacts of an earlier run must go first or the copy
    // would fail.
    QFile::remove(contacts);
    if (!QFile::copy(QStringLiteral(":/demo_contacts.vcf"), contacts)) {
        f.cancelWriting();
        return false;
    }
    // Files in Qt resources are read-only and a copy takes that over; this sets read and write
    // access for the owner alone.
    QFile::setPermissions(contacts, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    ini += "[addressbook]\nfile = " + contacts.toUtf8() + "\n";
    // Turns each group of the fixture into an INI section. Lines belong to the section header
    // before them, so the two payment paths have to be added before the next group begins.
    for (auto group = app.begin(); group != app.end(); ++group) {
        ini += "[" + group.key().toUtf8() + "]\n";
        // Values are written through toString, which gives empty text for anything but a JSON
        // string, so numbers in this fixture have to be quoted.
        const QJsonObject values = group.value().toObject();
        for (auto it = values.begin(); it != values.end(); ++it)
            ini += it.key().toUtf8() + " = " + it.value().toString().toUtf8() + "\n";
        // The merchant's signing service and the payment service are paths of this service.
        if (group.key() == QLatin1String("payment"))
            ini += "signer = " + baseUrl.toUtf8() + DemoMerchant::kSignPath + "\ngateway = " + baseUrl.toUtf8()
                + DemoMerchant::kPayPath + "\n";
    }
    // A short write would leave a configuration cut off in the middle, so it is dropped as a
    // whole.
    if (f.write(ini) != ini.size()) {
        f.cancelWriting();
        return false;
    }
    // Only here does the new file take its place under the real name; the result tells the caller
    // whether it did.
    return f.commit();
}

} // namespace standin
