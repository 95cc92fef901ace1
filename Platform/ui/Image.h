#pragma once

#include <QPixmap>
#include <QString>

namespace platform {

// The app's bundled pictures by name, as the phone's named images: ":/images/<name>.png", or its
// "@2x" twin on a high-density screen. A name that does not exist gives a null pixmap.
QPixmap imageNamed(const QString& name);

} // namespace platform
