/*
 * Sends picture requests for labels to one shared loader, created on the first call to loader().
 * The overload taking a placeholder name resolves it to a pixmap and passes it to the other.
 */
#include "Controllers/Utils/Widgets/RemoteImage.h"

#include "Network/BaseRequest.h"
#include "Platform/net/RemoteImageLoader.h"
#include "Platform/ui/Image.h"

namespace RemoteImage {

void setImage(QLabel* view, const QString& address, const QString& placeholder)
{
    setImage(view, address, platform::imageNamed(placeholder));
}

platform::RemoteImageLoader& loader()
{
    // Dies with the request road whose HTTP client it uses.
    static platform::RemoteImageLoader* shared
        = new platform::RemoteImageLoader(BaseRequest::shared().networkAccessManager(),
            platform::RemoteImageLoader::defaultDiskCacheDir(), &BaseRequest::shared());
    // The static pointer isn't reset when its parent, BaseRequest::shared(), is destroyed, so
    // pictures may be requested only while that object lives.
    return *shared;
}

void setImage(QLabel* view, const QString& address, const QPixmap& placeholder)
{
    loader().setImage(view, address, placeholder);
}

void setPrivateImage(QLabel* view, const QString& address)
{
    loader().setImage(view, address, QPixmap(), platform::RemoteImageLoader::Keeping::MemoryOnly);
}

} // namespace RemoteImage
