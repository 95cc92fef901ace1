#pragma once

#include "Models/Base/BaseInfo.h"
#include "Network/RequestParams.h"
#include "Platform/Hook.h"
#include "Platform/Reachability.h"
#include "Platform/Time.h"

#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QObject>
#include <QPointer>
#include <QUrl>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

inline constexpr auto K_NET_NOCONNECT = "K_NET_NOCONNECT";

// Called on the GUI thread with the result record (or the request's holder), the status, the
// server's message, the whole answer and the list of records. After a transport failure: the holder
// with its error, status 0 and nothing else.
using BaseRequestCallback = std::function<void(const BaseInfoPtr& result, int status, const std::optional<QString>& msg,
    const std::optional<QJsonObject>& answer, const std::optional<RecordList>& list)>;

// Where a failed request's text reaches the person. The request road paints nothing: the screen base
// installs the one that shows the text on the status HUD; until one is installed the text goes unseen.
class RequestAlerts : public platform::Hook<RequestAlerts> {
public:
    virtual ~RequestAlerts() = default;
    virtual void showError(const QString& text) = 0;
};

class BaseRequest final : public QObject {
    Q_OBJECT
public:
    // A request held while the network is unreachable, or in flight, ends within this time.
    static constexpr int kTimeoutMs = 30000;
    static const QString kServerFailureText;

    // Every call of the service carries the app's version as `ver`, but the device-id registration,
    // which the service has always received without it.
    enum class Version { Added, LeftOut };

    static BaseRequest& shared();

    void execute(const QString& path, const RequestParams& params, const RecordClass* cls, BaseRequestCallback callback,
        Version version = Version::Added);
    void getExecute(const QString& path, const RequestParams& params, const RecordClass* cls,
        BaseRequestCallback callback, Version version = Version::Added);

    // Called once at launch, next to setBaseUrl: installs the one process-wide reachability handler,
    // which announces an unreachable network and releases the held requests when it returns.
    void watchReachability();
    // The app's one HTTP client: the uploader and the picture probes send through it too.
    QNetworkAccessManager& networkAccessManager() { return *m_nam; }

    bool beforeExecute(BaseInfo& holder);
    void afterExecute(const BaseInfo& holder);
    void alertErrorMessage(const QString& text);

    // The API host, set once at launch; paths are resolved against it.
    QString baseUrl() const { return m_baseUrl; }
    void setBaseUrl(const QString& url) { m_baseUrl = url; }

    static QString appVersion();
    // The path resolved against the base address; a full URL stays as it is.
    static QUrl resolve(const QString& baseUrl, const QString& path);

    // Drops every held and running request without calling back (between tests, at exit).
    void reset();
    int heldCount() const { return int(m_held.size()); }
    int runningCount() const { return int(m_running.size()); }

private:
    struct Request;
    BaseRequest();
    void start(bool isGet, const QString& path, const RequestParams& params, const RecordClass* cls,
        BaseRequestCallback callback, Version version);
    void onReachability(platform::Reachability::Status status);
    void send(const std::shared_ptr<Request>& request);
    void release();
    void fail(const std::shared_ptr<Request>& request, TransportError error);
    void answer(const std::shared_ptr<Request>& request, const QJsonObject& envelope);
    void handleReply(const std::shared_ptr<Request>& request);

    QNetworkAccessManager* m_nam = nullptr;
    QString m_baseUrl;
    std::vector<std::shared_ptr<Request>> m_held;
    std::vector<std::shared_ptr<Request>> m_running;
};
