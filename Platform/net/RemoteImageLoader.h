#pragma once

#include <QCache>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPixmap>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QUrl>
#include <functional>
#include <optional>

class QLabel;
class QNetworkAccessManager;
class QNetworkReply;

namespace platform {

// Pictures from the service shown in image views: the placeholder at once, then the picture from
// memory, from the disk cache or from the network. Only addresses isAllowedServiceUrl accepts are
// fetched; anything else keeps the placeholder, as does a failed or undecodable answer. A view given
// another address meanwhile keeps the newer one. It fetches through the HTTP client it is given,
// which belongs to the app's request road and outlives it.
class RemoteImageLoader final : public QObject {
    Q_OBJECT
public:
    static constexpr int kMemoryCacheCost = 64; // pictures
    static constexpr int kTimeoutMs = 30000;

    // An empty `diskCacheDir` keeps pictures in memory only.
    RemoteImageLoader(QNetworkAccessManager& manager, const QString& diskCacheDir, QObject* parent = nullptr);
    ~RemoteImageLoader() override;

    // $XDG_CACHE_HOME/quordoctor/images (the platform's cache location).
    static QString defaultDiskCacheDir();

    // Where a fetched picture is kept. Identity papers and licences stay in memory only: a file in the
    // cache would outlive the session and be readable by anything running as the user.
    enum class Keeping { MemoryAndDisk, MemoryOnly };

    void setImage(
        QLabel* view, const QString& address, const QPixmap& placeholder, Keeping keeping = Keeping::MemoryAndDisk);

    // The picture at the address for code that draws it itself, from the same caches and by the same
    // road as setImage. `done` runs once on the GUI thread, never from inside the call, with a null
    // picture when the address is refused or the fetch failed; a failed address is fetched again at
    // the next call.
    using ImageBlock = std::function<void(const QPixmap& image)>;
    void loadImage(const QString& address, ImageBlock done, Keeping keeping = Keeping::MemoryAndDisk);

    // A part of a picture (an HTTP "Range"), checked as the pictures are (an allowed address, no
    // redirect, a 2xx status); `done` gets the bytes, or none, once and later. Not cached.
    using BytesBlock = std::function<void(const QByteArray& bytes)>;
    void fetchRange(const QUrl& url, const QByteArray& range, BytesBlock done);

    // Fetches sent to the network so far.
    int fetchCount() const { return m_fetches; }

private:
    static std::optional<QUrl> allowedUrl(const QString& address);
    static bool succeeded(const QNetworkReply& reply);
    QPixmap cached(const QString& address, Keeping keeping);
    QNetworkReply* send(const QUrl& url, const QByteArray& range);
    void wait(const QString& address, const QUrl& url, ImageBlock waiter);
    void deliver(const QString& address, const QPixmap& image);
    QString diskPath(const QString& address) const;

    QNetworkAccessManager& m_manager;
    QString m_diskDir;
    QCache<QString, QPixmap> m_memory;
    QHash<QString, QList<ImageBlock>> m_waiting;
    QSet<QString> m_memoryOnly;
    int m_fetches = 0;
};

} // namespace platform
