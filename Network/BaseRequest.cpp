/*
 * Sends form-encoded GET and POST requests and reports each outcome through a callback. start
 * builds a shared Request, which waits in m_held while the network is unreachable or goes through
 * send into m_running. A finished reply ends in answer or fail, and both set done so that a
 * request is not reported twice. Held requests leave when onReachability calls release or when
 * their timer fails them, so watchReachability must have run for them to go out early. reset ends
 * held and running requests without calling back.
 */
#include "Network/BaseRequest.h"

#include "Models/Base/JsonNumber.h"
#include "Platform/NotificationCenter.h"
#include "Platform/Services.h"
#include "Platform/net/JsonAnswer.h"
#include "Platform/net/UrlPolicy.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

using platform::Reachability;
using platform::Services;

const QString BaseRequest::kServerFailureText = QStringLiteral("服务器故障，请稍后再试。");

// Shared by the queues and the pending lambdas, so it lives until the last of them lets go. holder
// carries the error on failure and is the result when an answer's data is not an object.
struct BaseRequest::Request {
    bool isGet = false;
    QUrl url;
    QByteArray body;
    const RecordClass* cls = nullptr;
    BaseRequestCallback callback;
    BaseInfoPtr holder;
    // Becomes null by itself if the reply is destroyed first.
    QPointer<QNetworkReply> reply;
    platform::Scheduler::TimerId holdTimer = 0;
    bool done = false;
};

BaseRequest::BaseRequest()
{
    m_nam = new QNetworkAccessManager(this);
    // handleReply and reset delete the replies themselves.
    m_nam->setAutoDeleteReplies(false);
}

BaseRequest& BaseRequest::shared()
{
    // Created on the first call, which needs the application object to exist already, or there is
    // no parent to delete it.
    static BaseRequest* instance = [] {
        auto* r = new BaseRequest;
        // Dies with the application object, before Qt's own globals go.
        r->setParent(QCoreApplication::instance());
        return r;
    }();
    return *instance;
}

QString BaseRequest::appVersion()
{
    return QStringLiteral(QUORDOCTOR_VERSION);
}

// An address with both scheme and host replaces the base entirely. Otherwise the usual relative
// rules apply: with base path "/v1/", "a/b" gives "/v1/a/b", but "/a/b" gives "/a/b".
QUrl BaseRequest::resolve(const QString& baseUrl, const QString& path)
{
    const QUrl given(path);
    if (given.isValid() && !given.scheme().isEmpty() && !given.host().isEmpty())
        return given;
    QUrl base(baseUrl);
    if (base.path().isEmpty())
        base.setPath(QStringLiteral("/"));
    return base.resolved(given);
}

void BaseRequest::execute(const QString& path, const RequestParams& params, const RecordClass* cls,
    BaseRequestCallback callback, Version version)
{
    start(false, path, params, cls, std::move(callback), version);
}

void BaseRequest::getExecute(const QString& path, const RequestParams& params, const RecordClass* cls,
    BaseRequestCallback callback, Version version)
{
    start(true, path, params, cls, std::move(callback), version);
}

void BaseRequest::watchReachability()
{
    // One handler for every request: all held requests follow the network state, not only the newest.
    Reachability& reachability = Services::reachability();
    reachability.setHandler([this](Reachability::Status status) { onReachability(status); });
    reachability.startMonitoring();
}

bool BaseRequest::beforeExecute(BaseInfo&)
{
    // The reachability handler is installed once at launch (watchReachability); a request is always sent.
    return true;
}

void BaseRequest::onReachability(Reachability::Status status)
{
    switch (status) {
    case Reachability::Status::NotReachable:
        Services::notifications().post(K_NET_NOCONNECT);
        break;
    case Reachability::Status::ReachableViaWWAN:
    case Reachability::Status::ReachableViaWiFi:
        release();
        break;
    // Unknown releases nothing, and start does not hold requests in that state either.
    case Reachability::Status::Unknown:
        break;
    }
}

void BaseRequest::start(bool isGet, const QString& path, const RequestParams& params, const RecordClass* cls,
    BaseRequestCallback callback, Version version)
{
    auto request = std::make_shared<Request>();
    request->isGet = isGet;
    request->cls = cls;
    request->callback = std::move(callback);
    request->holder = std::make_shared<BaseInfo>();
    beforeExecute(*request->holder);

    RequestParams sent = params;
    if (version == Version::Added)
        sent.set(QStringLiteral("ver"), appVersion());
    request->body = sent.formEncoded();
    request->url = resolve(m_baseUrl, path);

    // Checked on the resolved address, so a full address given as path is covered too. The failure
    // is queued, so the callback runs only after start has returned.
    if (!platform::isAllowedServiceUrl(request->url)) {
        // Never send a session over plain http to another machine.
        QTimer::singleShot(0, this, [this, request] { fail(request, { -1, QStringLiteral("refused address") }); });
        return;
    }
    if (isGet) {
        QUrl url = request->url;
        // The encoded parameters become the query, replacing one already in the path; StrictMode
        // takes them without repairing the encoding.
        url.setQuery(QString::fromLatin1(request->body), QUrl::StrictMode);
        request->url = url;
    }
    if (Services::reachability().status() == Reachability::Status::NotReachable) {
        // Sent when the network returns; a request never waits longer than the time-out.
        request->holdTimer = platform::after(kTimeoutMs, this, [this, request] {
            // Removed before failing, so a later release cannot send a request that was already
            // reported.
            std::erase(m_held, request);
            fail(request, platform::NetError::notConnected());
        });
        m_held.push_back(request);
        return;
    }
    send(request);
}

void BaseRequest::release()
{
    // The list is moved out first, so the loop does not depend on changes to m_held.
    auto held = std::move(m_held);
    m_held.clear();
    for (const auto& request : held) {
        // A timer left running would fail the request while its reply is still under way.
        platform::cancelTimer(request->holdTimer);
        send(request);
    }
}

void BaseRequest::send(const std::shared_ptr<Request>& request)
{
    QNetworkRequest nr(request->url);
    // Aborts a transfer when no bytes move for this long; finished is still emitted then.
    nr.setTransferTimeout(kTimeoutMs);
    nr.setRawHeader("Accept", "application/json, text/json, text/javascript");
    QNetworkReply* reply = nullptr;
    if (request->isGet) {
        reply = m_nam->get(nr);
    } else {
        nr.setHeader(
            QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/x-www-form-urlencoded; charset=UTF-8"));
        reply = m_nam->post(nr, request->body);
    }
    request->reply = reply;
    // Kept here so that reset can find and abort it.
    m_running.push_back(request);
    connect(reply, &QNetworkReply::finished, this, [this, request] { handleReply(request); });
}

void BaseRequest::handleReply(const std::shared_ptr<Request>& request)
{
    std::erase(m_running, request);
    QNetworkReply* reply = request->reply;
    if (!reply || request->done)
        return;
    // Deletion is deferred because this runs inside the reply's own signal and the reply is still
    // read below.
    reply->deleteLater();

    platform::JsonAnswer checked = platform::JsonAnswer::read(*reply);
    if (checked.error) {
        fail(request, *checked.error);
        return;
    }
    answer(request, *checked.object);
}

// An object under data becomes the result record. An array fills list and leaves result as the
// empty holder; anything else leaves the holder and no list. The status is passed on without being
// judged, so callers must check it themselves.
void BaseRequest::answer(const std::shared_ptr<Request>& request, const QJsonObject& envelope)
{
    request->done = true;
    BaseInfoPtr result = request->holder;
    std::optional<RecordList> list;
    const QJsonValue data = envelope.value(QStringLiteral("data"));
    if (data.isObject())
        result = BaseInfo::getIdentyInfoByJSONModel(data.toObject(), request->cls);
    else if (data.isArray())
        list = BaseInfo::getListByJSONModel(data.toArray(), request->cls);

    const int status = JsonNumber::integerOf<int>(envelope.value(QStringLiteral("status")));
    // Stays unset when msg is neither text nor number, which keeps a missing message distinct from
    // an empty one.
    std::optional<QString> msg;
    const QJsonValue m = envelope.value(QStringLiteral("msg"));
    if (m.isString())
        msg = m.toString();
    else if (m.isDouble())
        msg = RequestParams::textOf(m.toVariant());

    if (request->callback)
        request->callback(result, status, msg, envelope, list);
}

// Does nothing for a finished request. The alert comes before the callback, which gets status 0
// and no envelope, so callers recognise a failure by the holder's error.
void BaseRequest::fail(const std::shared_ptr<Request>& request, TransportError error)
{
    if (request->done)
        return;
    request->done = true;
    request->holder->error = std::move(error);
    afterExecute(*request->holder);
    if (request->callback)
        request->callback(request->holder, 0, std::nullopt, std::nullopt, std::nullopt);
}

void BaseRequest::afterExecute(const BaseInfo& holder)
{
    if (!holder.error || holder.error->description.isEmpty())
        return;
    // Only the no-connection error shows its own description; others show the general text.
    alertErrorMessage(
        holder.error->code == platform::NetError::kNotConnectedCode ? holder.error->description : kServerFailureText);
}

void BaseRequest::alertErrorMessage(const QString& text)
{
    // Without a current alerts object the text is dropped.
    if (RequestAlerts* alerts = RequestAlerts::current())
        alerts->showError(text);
}

void BaseRequest::reset()
{
    for (const auto& request : m_held)
        platform::cancelTimer(request->holdTimer);
    m_held.clear();
    auto running = std::move(m_running);
    m_running.clear();
    for (const auto& request : running) {
        // Set before abort, which emits finished; together with the disconnect it keeps
        // handleReply from reporting the request. The reply must therefore be deleted here.
        request->done = true;
        if (request->reply) {
            request->reply->disconnect(this);
            request->reply->abort();
            request->reply->deleteLater();
        }
    }
}
