#include "Platform/ui/Image.h"

#include <QFile>
#include <QGuiApplication>
#include <QHash>

namespace platform {

QPixmap imageNamed(const QString& name)
{
    if (name.isEmpty())
        return {};
    static QHash<QString, QPixmap> cache;
    const bool dense = qApp && qApp->devicePixelRatio() > 1.0;
    const QString key = name + (dense ? QStringLiteral("@2x") : QString());
    if (const auto it = cache.constFind(key); it != cache.constEnd())
        return *it;
    // A name without an extension is a PNG picture, as on the phone; a JPEG is named with its own.
    const bool hasExtension = name.endsWith(QStringLiteral(".png")) || name.endsWith(QStringLiteral(".jpg"));
    const QString base = hasExtension ? name.chopped(4) : name;
    const QString extension = hasExtension ? name.right(4) : QStringLiteral(".png");
    QPixmap pixmap;
    const QString twin = QStringLiteral(":/images/") + base + QStringLiteral("@2x") + extension;
    if (dense && QFile::exists(twin)) {
        pixmap.load(twin);
        pixmap.setDevicePixelRatio(2.0);
    } else {
        pixmap.load(QStringLiteral(":/images/") + base + extension);
    }
    cache.insert(key, pixmap);
    return pixmap;
}

} // namespace platform
