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
    view->setProperty(kAddressProperty, address);
    view->setPixmap(placeholder);
    const QUrl url(address, QUrl::StrictMode);
    if (address.isEmpty() || !url.isValid() || !isAllowedServiceUrl(url))
        return;
    if (const QPixmap* cached = m_memory.object(address)) {
        view->setPixmap(*cached);
        return;
    }
    if (keeping == Keeping::MemoryOnly)
        m_memoryOnly.insert(address);
    const QString path = m_memoryOnly.contains(address) ? QString() : diskPath(address);
    if (!path.isEmpty() && QFile::exists(path)) {
        QPixmap fromDisk;
        if (fromDisk.load(path)) {
            m_memory.insert(address, new QPixmap(fromDisk));
            view->setPixmap(fromDisk);
            return;
        }
    }
    QList<QPointer<QLabel>>& waiting = m_waiting[address];
    waiting.push_back(view);
    if (waiting.size() > 1)
        return;
    QNetworkRequest request(url);
    request.setTransferTimeout(kTimeoutMs);
    // A redirect could lead anywhere; the policy has only seen this address.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    ++m_fetches;
    QNetworkReply* reply = m_manager.get(request);
    connect(reply, &QNetworkReply::finished, this, [this, reply, address] {
        reply->deleteLater();
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        QPixmap image;
        if (reply->error() == QNetworkReply::NoError && status >= 200 && status < 300) {
            const QByteArray data = reply->readAll();
            if (image.loadFromData(data)) {
                const QString path = m_memoryOnly.contains(address) ? QString() : diskPath(address);
                if (!path.isEmpty() && makePrivateFolder(QFileInfo(path).absolutePath())) {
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

void RemoteImageLoader::deliver(const QString& address, const QPixmap& image)
{
    const QList<QPointer<QLabel>> waiting = m_waiting.take(address);
    if (image.isNull())
        return;
    m_memory.insert(address, new QPixmap(image));
    for (const QPointer<QLabel>& view : waiting)
        if (view && view->property(kAddressProperty).toString() == address)
            view->setPixmap(image);
}

QString RemoteImageLoader::diskPath(const QString& address) const
{
    if (m_diskDir.isEmpty())
        return {};
    const QByteArray name = QCryptographicHash::hash(address.toUtf8(), QCryptographicHash::Sha1).toHex();
    return m_diskDir + u'/' + QString::fromLatin1(name);
}

} // namespace platform
