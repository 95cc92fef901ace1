/*
 * Serves pictures by address from a memory cache, then a disk folder, then the network. setImage()
 * and loadImage() both vet the address, try cached() and pass a miss to wait(), where callers
 * asking for one address share a single fetch. When it ends, the bytes are decoded, perhaps
 * written to disk, and the result goes through deliver() to each waiter. m_waiting holds the
 * callers of fetches under way, m_memoryOnly the addresses barred from the disk. fetchRange()
 * bypasses the caches and shares just send() and succeeded() with the rest.
 */
#include "Platform/net/RemoteImageLoader.h"

#include "Platform/PrivateFiles.h"
#include "Platform/net/UrlPolicy.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSaveFile>
#include <QStandardPaths>

namespace platform {

namespace {
const char* const kAddressProperty = "remoteImageAddress";
}

RemoteImageLoader::RemoteImageLoader(QNetworkAccessManager& manager, const QString& diskCacheDir, QObject* parent)
    : QObject(parent)
    , m_manager(manager)
    , m_diskDir(diskCacheDir)
    , m_memory(kMemoryCacheCost)
{
}

RemoteImageLoader::~RemoteImageLoader() = default;

QString RemoteImageLoader::defaultDiskCacheDir()
{
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    return base.isEmpty() ? QString() : base + QStringLiteral("/quordoctor/images");
}

void RemoteImageLoader::setImage(QLabel* view, const QString& address, const QPixmap& placeholder, Keeping keeping)
{
    if (!view)
        return;
    // Set before the address is checked, so even a refused address makes a picture still on its
    // way for the previous one miss this view.
    view->setProperty(kAddressProperty, address);
    view->setPixmap(placeholder);
    const std::optional<QUrl> url = allowedUrl(address);
    if (!url)
        return;
    const QPixmap hit = cached(address, keeping);
    if (!hit.isNull()) {
        view->setPixmap(hit);
        return;
    }
    wait(address, *url, [view = QPointer<QLabel>(view), address](const QPixmap& image) {
        if (!image.isNull() && view && view->property(kAddressProperty).toString() == address)
            view->setPixmap(image);
    });
}

void RemoteImageLoader::loadImage(const QString& address, ImageBlock done, Keeping keeping)
{
    const std::optional<QUrl> url = allowedUrl(address);
    const QPixmap hit = url ? cached(address, keeping) : QPixmap();
    // A refused address leaves `hit` null, so one queued call reports both outcomes.
    if (!url || !hit.isNull()) {
        QMetaObject::invokeMethod(
            this, [done = std::move(done), hit] { done(hit); }, Qt::QueuedConnection);
        return;
    }
    wait(address, *url, std::move(done));
}

void RemoteImageLoader::fetchRange(const QUrl& url, const QByteArray& range, BytesBlock done)
{
    if (!url.isValid() || !isAllowedServiceUrl(url)) {
        QMetaObject::invokeMethod(
            this, [done = std::move(done)] { done({}); }, Qt::QueuedConnection);
        return;
    }
    QNetworkReply* reply = send(url, range);
    connect(reply, &QNetworkReply::finished, this, [reply, done = std::move(done)] {
        // Deletion waits for the event loop, so the reply can still be read below.
        reply->deleteLater();
        done(succeeded(*reply) ? reply->readAll() : QByteArray());
    });
}

std::optional<QUrl> RemoteImageLoader::allowedUrl(const QString& address)
{
    const QUrl url(address, QUrl::StrictMode);
    if (address.isEmpty() || !url.isValid() || !isAllowedServiceUrl(url))
        return std::nullopt;
    return url;
}

bool RemoteImageLoader::succeeded(const QNetworkReply& reply)
{
    // A reply without an HTTP status gives 0 and fails. A 302, which is not followed, carries no
    // network error, so the range check is what rejects it.
    const int status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    return reply.error() == QNetworkReply::NoError && status >= 200 && status < 300;
}

QPixmap RemoteImageLoader::cached(const QString& address, Keeping keeping)
{
    if (const QPixmap* inMemory = m_memory.object(address))
        return *inMemory;
    // Nothing takes an address out of this set: once marked, it skips the disk for reading and
    // writing as long as the loader lives.
    if (keeping == Keeping::MemoryOnly)
        m_memoryOnly.insert(address);
    const QString path = m_memoryOnly.contains(address) ? QString() : diskPath(address);
    if (!path.isEmpty() && QFile::exists(path)) {
        QPixmap fromDisk;
        if (fromDisk.load(path)) {
            // The cache owns the copy and counts it as cost 1, which makes its limit a number of
            // pictures. A file that fails to decode falls through to a new fetch.
            m_memory.insert(address, new QPixmap(fromDisk));
            return fromDisk;
        }
    }
    return {};
}

QNetworkReply* RemoteImageLoader::send(const QUrl& url, const QByteArray& range)
{
    QNetworkRequest request(url);
    request.setTransferTimeout(kTimeoutMs);
    if (!range.isEmpty())
        request.setRawHeader("Range", range);
    // A redirect could lead anywhere; the policy has only seen this address.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    ++m_fetches;
    return m_manager.get(request);
}

void RemoteImageLoader::wait(const QString& address, const QUrl& url, ImageBlock waiter)
{
    // The first waiter makes the list one long and starts the fetch; later ones only join the
    // list.
    QList<ImageBlock>& waiting = m_waiting[address];
    waiting.push_back(std::move(waiter));
    if (waiting.size() > 1)
        return;
    QNetworkReply* reply = send(url, {});
    connect(reply, &QNetworkReply::finished, this, [this, reply, address] {
        reply->deleteLater();
        QPixmap image;
        if (succeeded(*reply)) {
            const QByteArray data = reply->readAll();
            if (image.loadFromData(data)) {
                // Looked up when the answer arrives, so a MemoryOnly request that joined a fetch
                // under way also keeps it off the disk.
                const QString path = m_memoryOnly.contains(address) ? QString() : diskPath(address);
                if (!path.isEmpty() && makePrivateFolder(QFileInfo(path).absolutePath())) {
                    // Permissions are set before any byte is written, and the file takes its final
                    // name only at commit(); a short write leaves no partial picture behind.
                    QSaveFile f(path);
                    if (f.open(QIODevice::WriteOnly) && f.setPermissions(kPrivateFileMode)
                        && f.write(data) == data.size())
                        f.commit();
                }
            }
        }
        deliver(address, image);
    });
}

// The waiters are taken out of m_waiting before any is called, so one that asks for the same
// address again starts afresh instead of joining a finished fetch.
void RemoteImageLoader::deliver(const QString& address, const QPixmap& image)
{
    // A failed address is not remembered: the next ask fetches it again.
    const QList<ImageBlock> waiting = m_waiting.take(address);
    if (!image.isNull())
        m_memory.insert(address, new QPixmap(image));
    for (const ImageBlock& waiter : waiting)
        waiter(image);
}

QString RemoteImageLoader::diskPath(const QString& address) const
{
    if (m_diskDir.isEmpty())
        return {};
    // The hash gives 40 hex digits whatever the address holds, so slashes or great length cannot
    // upset the path.
    const QByteArray name = QCryptographicHash::hash(address.toUtf8(), QCryptographicHash::Sha1).toHex();
    return m_diskDir + u'/' + QString::fromLatin1(name);
}

} // namespace platform
