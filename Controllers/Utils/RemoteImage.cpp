/*
 * Loads pictures from an address into a label through one shared loader, built on first use. The
 * overload that takes a placeholder name resolves it to a pixmap and calls the other; private
 * pictures use the same loader without a placeholder and are kept in memory only.
 */
#include "Controllers/Utils/RemoteImage.h"

#include "Network/BaseRequest.h"
#include "Platform/net/RemoteImageLoader.h"
#include "Platform/ui/Image.h"

namespace RemoteImage {

void setImage(QLabel* view, const QString& address, const QString& placeholder)
{
    setImage(view, address, platform::imageNamed(placeholder));
}

namespace {

platform::RemoteImageLoader& remoteImageLoader()
{
    // Dies with the request road whose HTTP client it uses.
    static platform::RemoteImageLoader* loader
        = new platform::RemoteImageLoader(BaseRequest::shared().networkAccessManager(),
            platform::RemoteImageLoader::defaultDiskCacheDir(), &BaseRequest::shared());
    return *loader;
}

} // namespace

void setImage(QLabel* view, const QString& address, const QPixmap& placeholder)
{
    remoteImageLoader().setImage(view, address, placeholder);
}

void setPrivateImage(QLabel* view, const QString& address)
{
    remoteImageLoader().setImage(view, address, QPixmap(), platform::RemoteImageLoader::Keeping::MemoryOnly);
}

} // namespace RemoteImage
