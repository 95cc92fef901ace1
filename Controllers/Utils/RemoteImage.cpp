#include "Controllers/Utils/RemoteImage.h"

#include "Network/BaseRequest.h"
#include "Platform/net/RemoteImageLoader.h"
#include "Platform/ui/Image.h"

namespace RemoteImage {

void setImage(QLabel* view, const QString& address, const QString& placeholder)
{
    setImage(view, address, platform::imageNamed(placeholder));
}

void setImage(QLabel* view, const QString& address, const QPixmap& placeholder)
{
    // Dies with the request road whose HTTP client it uses.
    static platform::RemoteImageLoader* loader
        = new platform::RemoteImageLoader(BaseRequest::shared().networkAccessManager(),
            platform::RemoteImageLoader::defaultDiskCacheDir(), &BaseRequest::shared());
    loader->setImage(view, address, placeholder);
}

} // namespace RemoteImage
