/*
 * Plays a call kit by sending form posts to a call service and turning the answers into app
 * notifications. start() must accept a key before login() sends anything, and a successful log-in
 * starts the timer that polls for events. Requests go out through send(), which adds the account
 * and password and hands the decoded status to a callback; call events leave through post().
 * m_loggedIn gates the polling, and m_following keeps polls from overlapping.
 */
#include "Platform/kits/LocalCallKit.h"

#include "Platform/NotificationCenter.h"
#include "Platform/Services.h"
#include "Platform/net/UrlPolicy.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QTimer>
#include <QUrlQuery>

namespace platform {

LocalCallKit::LocalCallKit()
    : m_nam(new QNetworkAccessManager(this))
    , m_followTimer(new QTimer(this))
{
    m_nam->setProxy(QNetworkProxy::NoProxy);
    // A request that moves no data for ten seconds is aborted, and its callback then gets status
    // 0.
    m_nam->setTransferTimeout(10000);
    m_followTimer->setInterval(kFollowIntervalMs);
    connect(m_followTimer, &QTimer::timeout, this, &LocalCallKit::follow);
}

LocalCallKit::~LocalCallKit() = default;

bool LocalCallKit::start(const QString& applicationKey)
{
    static const QRegularExpression key(QStringLiteral("^[0-9A-Fa-f]{24}$"));
    // The key must be 24 hex digits; 23 digits, or a "g" among them, fail. A bad key also undoes
    // an earlier start.
    m_started = key.match(applicationKey).hasMatch();
    return m_started;
}

// True means only that the request went out; the outcome comes later, through the delegate if one
// is set. The address is checked before the credentials are stored, so a refused entry leaves the
// previous ones in place.
bool LocalCallKit::login(const QString& account, const QString& password, const QString& accessEntry)
{
    const QUrl entry(accessEntry);
    if (!m_started || account.isEmpty() || password.isEmpty() || !entry.isValid() || !isAllowedServiceUrl(entry))
        return false;
    m_entry = entry;
    m_account = account;
    m_password = password;
    send(QStringLiteral("/callservice/login"), {}, [this](int status, const QJsonObject&) {
        // Set before the delegate is told, so that its handler already finds isLoggedIn() in the
        // new state.
        m_loggedIn = status == 200;
        if (m_loggedIn)
            m_followTimer->start();
        if (!m_loginDelegate)
            return;
        if (m_loggedIn)
            m_loginDelegate->onLoginSucceeded();
        else
            m_loginDelegate->onLoginFailed(status);
    });
    return true;
}

void LocalCallKit::logout()
{
    m_followTimer->stop();
    m_loggedIn = false;
    // The entry and account stay, but the next login() has to bring the password again.
    m_password.clear();
    if (m_loginDelegate)
        m_loginDelegate->onLogout();
}

void LocalCallKit::setPushPayloadTemplate(const QJsonObject&, int) { }

void LocalCallKit::registerForRemoteNotifications(const QStringList&, const QList<CallNotificationCategory>&) { }

void LocalCallKit::keepAlive()
{
    if (m_loggedIn)
        follow();
}

bool LocalCallKit::callNumber(const QString& number, bool)
{
    // The stand-in plays only patients calling in; a call out has nobody to ring.
    return m_loggedIn && !number.isEmpty();
}

QString LocalCallKit::localized(const QString& key) const
{
    if (key == QLatin1String("Answer"))
        return QStringLiteral("接听");
    if (key == QLatin1String("Decline"))
        return QStringLiteral("拒绝");
    return key;
}

void LocalCallKit::answer(qint64 callId)
{
    // The status is ignored here: a poll follows at once, so that the call's next event need not
    // wait for the timer, up to a second away.
    send(QStringLiteral("/callservice/answer"), { { QStringLiteral("call_id"), QString::number(callId) } },
        [this](int, const QJsonObject&) { follow(); });
}

void LocalCallKit::hangUp(qint64 callId)
{
    send(QStringLiteral("/callservice/hangup"), { { QStringLiteral("call_id"), QString::number(callId) } },
        [this, callId](int status, const QJsonObject&) {
            // The end is announced only once the service confirms it. Only the id is known here,
            // so the peer and user data go out as empty strings.
            if (status == 200)
                post(kCallEndedByMeNotification, QJsonObject { { QStringLiteral("call_id"), callId } });
        });
}

void LocalCallKit::send(const QString& path, QList<std::pair<QString, QString>> fields,
    std::function<void(int status, const QJsonObject& data)> done)
{
    QUrl url = m_entry;
    // The path is appended to the entry's own: an entry ending in "/x" posts to
    // "/x/callservice/login".
    url.setPath(url.path() + path);
    QUrlQuery form;
    fields.prepend({ QStringLiteral("password"), m_password });
    fields.prepend({ QStringLiteral("account"), m_account });
    // QUrlQuery leaves a "+" as it is, and form decoders read that as a space. Encoding first
    // turns "a+b" into "a%2Bb", which arrives intact.
    for (const auto& [key, value] : fields)
        form.addQueryItem(key, QString::fromLatin1(QUrl::toPercentEncoding(value)));
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/x-www-form-urlencoded"));
    QNetworkReply* reply = m_nam->post(request, form.query(QUrl::FullyEncoded).toUtf8());
    connect(reply, &QNetworkReply::finished, this, [reply, done = std::move(done)] {
        reply->deleteLater();
        const QJsonObject answer = QJsonDocument::fromJson(reply->readAll()).object();
        // This is the status inside the JSON body, not the HTTP one. A failed request, or a body
        // that is not a JSON object, gives 0, so callers need only compare with 200.
        const int status
            = reply->error() == QNetworkReply::NoError ? answer.value(QStringLiteral("status")).toInt() : 0;
        done(status, answer.value(QStringLiteral("data")).toObject());
    });
}

void LocalCallKit::follow()
{
    // A poll may take longer than the one-second interval; ticks that come meanwhile are skipped
    // instead of piling up requests.
    if (m_following || !m_loggedIn)
        return;
    m_following = true;
    send(QStringLiteral("/callservice/events"), {}, [this](int status, const QJsonObject& data) {
        m_following = false;
        if (status != 200)
            return;
        for (const QJsonValue& v : data.value(QStringLiteral("events")).toArray()) {
            const QJsonObject event = v.toObject();
            const QString type = event.value(QStringLiteral("type")).toString();
            if (type == QLatin1String("incoming"))
                post(kCallIncomingNotification, event);
            else if (type == QLatin1String("talking"))
                post(kCallTalkingNotification, event);
            else if (type == QLatin1String("ended"))
                post(kCallEndedByOtherNotification, event);
        }
    });
}

void LocalCallKit::post(const char* name, const QJsonObject& call)
{
    Services::notifications().post(name, {},
        { { QString::fromLatin1(kCallIdKey), call.value(QStringLiteral("call_id")).toInteger() },
            { QString::fromLatin1(kPeerNameKey), call.value(QStringLiteral("peer")).toString() },
            { QString::fromLatin1(kUserDataKey), call.value(QStringLiteral("user_data")).toString() } });
}

} // namespace platform
