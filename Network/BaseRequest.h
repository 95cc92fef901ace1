#pragma once

#include "Models/BaseInfo.h"
#include "Network/RequestParams.h"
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
                                               const std::optional<QJsonObject>& answer,
                                               const std::optional<RecordList>& list)>;

class BaseRequest final : public QObject {
    Q_OBJECT
public:
    // A request held while the network is unreachable, or in flight, ends within this time.
    static constexpr int kTimeoutMs = 30000;
    static const QString kServerFailureText;

    static BaseRequest& shared();

    void execute(const QString& path, const RequestParams& params, const RecordClass* cls, BaseRequestCallback callback);
    void getExecute(const QString& path, const RequestParams& params, const RecordClass* cls,
                    BaseRequestCallback callback);

    bool beforeExecute(BaseInfo& holder);
    void afterExecute(const BaseInfo& holder);
    void alertErrorMessage(const QString& text);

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
               BaseRequestCallback callback);
    void onReachability(platform::Reachability::Status status);
    void send(const std::shared_ptr<Request>& request);
    void release();
    void fail(const std::shared_ptr<Request>& request, TransportError error);
    void answer(const std::shared_ptr<Request>& request, const QJsonObject& envelope, QByteArrayView body);
    void handleReply(const std::shared_ptr<Request>& request);

    QNetworkAccessManager* m_nam = nullptr;
    QString m_baseUrl;
    std::vector<std::shared_ptr<Request>> m_held;
    std::vector<std::shared_ptr<Request>> m_running;
};
