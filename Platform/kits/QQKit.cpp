#include "Platform/kits/QQKit.h"

#include "Platform/kits/LocalQQKit.h"

#include <QUrlQuery>

namespace platform {

std::shared_ptr<QQKit> QQKit::createDefault()
{
    return std::make_shared<LocalQQKit>();
}

QUrl QQKit::callbackUrl(const QString& appId, int error)
{
    QUrl url;
    url.setScheme(callbackScheme(appId));
    url.setHost(QStringLiteral("response_from_qq"));
    url.setQuery(QStringLiteral("error=%1").arg(error));
    return url;
}

} // namespace platform
