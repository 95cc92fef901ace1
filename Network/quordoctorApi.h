#pragma once

#include <QString>
#include <QUrl>

// Full addresses on the service's two hosts (settings of the build, "scheme://host[:port]", no
// trailing "/").
class quordoctorApi final {
public:
    static QString apiHost();
    static QString secondHost();

    static QString getServerApi(const QString& path);
    static QString getZoomServerApi(const QString& path);
    // Never the bare host: an empty path becomes "--".
    static QUrl getServerImage(const QString& path);
};
