/*
 * Issues one-time codes, checks them, and lets a checked code pay for one account change. The path
 * runs over three requests: smsCode stores a code and hands back its id, verifySmsCode marks the
 * stored entry, and setPasswordWithCode or setNameAndPassword spends it through takeVerifiedCode.
 * The steps share m_smsCodes, which loses its expired entries before it is searched, and the
 * changes land in m_accounts. changePassword stands apart: it asks for the current password
 * instead of a code.
 */
#include "standin/DemoAnswers.h"
#include "standin/DemoService.h"

#include <QDateTime>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTextStream>

// The SMS codes of the demo service, and the password and account changes they allow: a reset or a
// new account needs a code the service has verified for that very number.
namespace standin {

namespace {

// The 400 goes into the JSON body's status field; Answer::envelope leaves the HTTP status alone,
// and the undefined data keeps the data key out of the reply.
Answer refuse(const QString& msg)
{
    return Answer::envelope(QJsonValue::Undefined, 400, msg);
}

bool isMobileNumber(const QString& text)
{
    static const QRegularExpression pattern(QStringLiteral("^1\\d{10}$"));
    return pattern.match(text).hasMatch();
}

// The passwords the app's log-in accepts.
bool isPassword(const QString& text)
{
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z0-9]{6,20}$"));
    return pattern.match(text).hasMatch();
}

const QString kWrongCodeText = QStringLiteral("验证码错误");
const QString kUnverifiedText = QStringLiteral("请先验证手机号码");
const QString kPasswordRuleText = QStringLiteral("密码须为6到20位数字或字母");

} // namespace

// The doctor and clinic paths share their handlers, so both work on the same codes and accounts.
// The handlers keep this, so the service must outlive its routes on the server.
void DemoService::installSms(StandInServer& server)
{
    server.on(QStringLiteral("/api/sms/code"), [this](const RecordedRequest& r) { return smsCode(r); });
    for (const QString& path :
        { QStringLiteral("/api/doctor/verfity-code"), QStringLiteral("/api/clinic/verfity-code") })
        server.on(path, [this](const RecordedRequest& r) { return verifySmsCode(r); });
    for (const QString& path : { QStringLiteral("/api/doctor/set-pwd"), QStringLiteral("/api/clinic/set-pwd") })
        server.on(path, [this](const RecordedRequest& r) { return setPasswordWithCode(r); });
    server.on(
        QStringLiteral("/api/user/set-name-pwd"), [this](const RecordedRequest& r) { return setNameAndPassword(r); });
    route(server, QStringLiteral("/api/user/change-pwd"), &DemoService::changePassword);
}

qint64 DemoService::smsNowMs() const
{
    return m_smsNowMs ? m_smsNowMs() : QDateTime::currentMSecsSinceEpoch();
}

// The bound is inclusive: a code that expires at 5000 is still there at 4999 and gone at 5000.
void DemoService::dropStaleSmsCodes()
{
    const qint64 now = smsNowMs();
    m_smsCodes.removeIf([now](const SmsCode& c) { return c.expiresMs <= now; });
}

// Gives an index into m_accounts, not an id, and the first match wins. An empty number matches
// nothing; otherwise an account without a username, which reads as empty text, would match it.
std::optional<int> DemoService::accountWithUsername(const QString& mobile) const
{
    for (int i = 0; i < m_accounts.size(); ++i)
        if (!mobile.isEmpty() && m_accounts[i].toObject().value(QStringLiteral("username")).toString() == mobile)
            return i;
    return std::nullopt;
}

// `type` "1" (a registration) serves any number, "2" (a forgotten password) only one with an account.
// A new code replaces the number's earlier one.
Answer DemoService::smsCode(const RecordedRequest& request)
{
    const QString mobile = request.field(QStringLiteral("mobile"));
    const QString type = request.field(QStringLiteral("type"));
    if (!isMobileNumber(mobile))
        return refuse(QStringLiteral("手机号码格式不正确"));
    if (type != QLatin1String("1") && type != QLatin1String("2"))
        return refuse(QStringLiteral("验证码类型错误"));
    if (type == QLatin1String("2") && !accountWithUsername(mobile))
        return refuse(QStringLiteral("该手机号尚未注册"));
    // The list changes only after the checks above, so a refused request leaves the number's
    // earlier code usable.
    dropStaleSmsCodes();
    m_smsCodes.removeIf([&](const SmsCode& c) { return c.mobile == mobile; });
    SmsCode sms;
    sms.id = m_nextSmsCodeId++;
    sms.mobile = mobile;
    // bounded gives 0 to 999999, and the padding keeps six digits: 42 becomes 000042. The code
    // stays text, since as a number it would lose its zeros.
    sms.code = QStringLiteral("%1").arg(QRandomGenerator::system()->bounded(1000000), 6, 10, QLatin1Char('0'));
    sms.expiresMs = smsNowMs() + kSmsCodeLifetimeMs;
    m_smsCodes.push_back(sms);
    if (m_smsOutlet)
        m_smsOutlet(mobile, sms.code);
    else
        QTextStream(stdout) << QStringLiteral("短信验证码 %1: %2").arg(mobile, sms.code) << Qt::endl;
    return ok(QJsonObject { { QStringLiteral("id"), sms.id } });
}

// A code may be tried a few times; then it is gone and a new one must be asked for.
Answer DemoService::verifySmsCode(const RecordedRequest& request)
{
    dropStaleSmsCodes();
    const qint64 id = request.field(QStringLiteral("id")).toLongLong();
    const QString mobile = request.field(QStringLiteral("mobile"));
    for (qsizetype i = 0; i < m_smsCodes.size(); ++i) {
        SmsCode& sms = m_smsCodes[i];
        if (sms.id != id || sms.mobile != mobile)
            continue;
        if (sms.code == request.field(QStringLiteral("code"))) {
            // The entry stays in the list, marked, because the change that follows looks it up
            // again by the same id, number and code.
            sms.verified = true;
            return ok();
        }
        if (++sms.failures >= kSmsCodeAttempts)
            m_smsCodes.removeAt(i);
        // removeAt may have destroyed the entry behind sms and shifted the rest, so the loop must
        // not go on.
        break;
    }
    return refuse(kWrongCodeText);
}

namespace {

// The verified code the request carries for its number, used up by the change it allows.
template <class Codes> bool takeVerifiedCode(Codes& codes, const RecordedRequest& request)
{
    const qint64 id = request.field(QStringLiteral("id")).toLongLong();
    const QString mobile = request.field(QStringLiteral("mobile"));
    const QString code = request.field(QStringLiteral("code"));
    for (qsizetype i = 0; i < codes.size(); ++i) {
        const auto& sms = codes[i];
        // The id, number and code must all match an entry that verifySmsCode has marked; a request
        // without a code fails in any case.
        if (sms.id == id && sms.mobile == mobile && sms.verified && !code.isEmpty() && sms.code == code) {
            codes.removeAt(i);
            return true;
        }
    }
    return false;
}

} // namespace

Answer DemoService::setPasswordWithCode(const RecordedRequest& request)
{
    dropStaleSmsCodes();
    const QString password = request.field(QStringLiteral("pwd"));
    if (!isPassword(password))
        return refuse(kPasswordRuleText);
    const std::optional<int> account = accountWithUsername(request.field(QStringLiteral("mobile")));
    if (!account)
        return refuse(QStringLiteral("该手机号尚未注册"));
    // Spending the code comes last, since takeVerifiedCode removes it: a bad password or an
    // unknown number above leaves it for another try.
    if (!takeVerifiedCode(m_smsCodes, request))
        return refuse(kUnverifiedText);
    QJsonObject record = m_accounts[*account].toObject();
    record.insert(QStringLiteral("password"), password);
    m_accounts[*account] = record;
    return ok();
}

// Creates the number's account, or gives an existing one the new name and password.
Answer DemoService::setNameAndPassword(const RecordedRequest& request)
{
    dropStaleSmsCodes();
    const QString mobile = request.field(QStringLiteral("mobile"));
    const QString name = request.field(QStringLiteral("name")).trimmed();
    const QString password = request.field(QStringLiteral("pwd"));
    if (name.isEmpty())
        return refuse(QStringLiteral("姓名不能为空"));
    if (!isPassword(password))
        return refuse(kPasswordRuleText);
    // This also vouches for the number's form: it must equal the number of a stored code, and
    // smsCode stores codes only for numbers that pass isMobileNumber.
    if (!takeVerifiedCode(m_smsCodes, request))
        return refuse(kUnverifiedText);
    const std::optional<int> existing = accountWithUsername(mobile);
    // An existing record keeps its other fields, among them its doctor and manager ids; a new one
    // starts with both at 0.
    QJsonObject record = existing ? m_accounts[*existing].toObject()
                                  : QJsonObject { { QStringLiteral("username"), mobile },
                                        { QStringLiteral("doctor_id"), 0 }, { QStringLiteral("manager_id"), 0 } };
    record.insert(QStringLiteral("name"), name);
    record.insert(QStringLiteral("password"), password);
    if (request.has(QStringLiteral("device_id")))
        record.insert(QStringLiteral("device_id"), request.field(QStringLiteral("device_id")));
    if (existing)
        m_accounts[*existing] = record;
    else
        m_accounts.push_back(record);
    return ok();
}

Answer DemoService::changePassword(const Session& session, const RecordedRequest& request)
{
    QJsonObject record = m_accounts[session.account].toObject();
    const QString current = request.field(QStringLiteral("oldpwd"));
    // An empty old password is refused first, or an account with no stored password would accept
    // it.
    if (current.isEmpty() || record.value(QStringLiteral("password")).toString() != current)
        return refuse(QStringLiteral("原密码错误"));
    const QString password = request.field(QStringLiteral("newpwd"));
    if (!isPassword(password))
        return refuse(kPasswordRuleText);
    record.insert(QStringLiteral("password"), password);
    m_accounts[session.account] = record;
    return ok();
}

} // namespace standin
