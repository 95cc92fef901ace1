/*
 * Judges an address by its scheme and host alone, without any lookup.
 */
#include "Platform/net/UrlPolicy.h"

#include <QHostAddress>

namespace platform {

bool isAllowedServiceUrl(const QUrl& url)
{
    if (!url.isValid() || url.host().isEmpty())
        return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == u"https")
        return true;
    if (scheme != u"http")
        return false;
    if (url.host().compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    // A host name that is no literal IP address parses to a null address, which is not loopback.
    return QHostAddress(url.host()).isLoopback();
}

} // namespace platform
