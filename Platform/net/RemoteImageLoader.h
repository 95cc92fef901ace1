#pragma once

#include <QCache>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPixmap>
#include <QPointer>
#include <QSet>
#include <QString>

class QLabel;
class QNetworkAccessManager;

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

    // Fetches sent to the network so far.
    int fetchCount() const { return m_fetches; }

private:
    void deliver(const QString& address, const QPixmap& image);
    QString diskPath(const QString& address) const;

    QNetworkAccessManager& m_manager;
    QString m_diskDir;
    QCache<QString, QPixmap> m_memory;
    QHash<QString, QList<QPointer<QLabel>>> m_waiting;
    QSet<QString> m_memoryOnly;
    int m_fetches = 0;
};

} // namespace platform
