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
    const QString base = name.endsWith(QStringLiteral(".png")) ? name.chopped(4) : name;
    QPixmap pixmap;
    const QString twin = QStringLiteral(":/images/") + base + QStringLiteral("@2x.png");
    if (dense && QFile::exists(twin)) {
        pixmap.load(twin);
        pixmap.setDevicePixelRatio(2.0);
    } else {
        pixmap.load(QStringLiteral(":/images/") + base + QStringLiteral(".png"));
    }
    cache.insert(key, pixmap);
    return pixmap;
}

} // namespace platform
