/*
 * Joins the configured hosts with request paths. The host is read from the configuration on each
 * call, and a key that is not set gives an empty host.
 */
#include "Network/quordoctorApi.h"

#include "Platform/Config.h"
#include "Platform/Services.h"

namespace {
QString host(const QString& key)
{
    QString h = platform::Services::config().value(key);
    // Removes every trailing slash, so "host//" becomes "host"; paths are appended without a
    // separator and must bring their own leading slash.
    while (h.endsWith(u'/'))
        h.chop(1);
    return h;
}
} // namespace

QString quordoctorApi::apiHost()
{
    return host(QStringLiteral("hosts/api"));
}

QString quordoctorApi::secondHost()
{
    return host(QStringLiteral("hosts/second"));
}

QString quordoctorApi::getServerApi(const QString& path)
{
    return apiHost() + path;
}

QString quordoctorApi::getZoomServerApi(const QString& path)
{
    return secondHost() + path;
}

QUrl quordoctorApi::getServerImage(const QString& path)
{
    return QUrl(apiHost() + (path.isEmpty() ? QStringLiteral("--") : path));
}
