#pragma once

#include <QPixmap>
#include <QString>

class QLabel;

namespace platform {
class RemoteImageLoader;
}

namespace RemoteImage {

// The app's one picture loader, on the request road's HTTP client, with its one memory and disk
// cache; every screen and helper that fetches a picture goes through it.
platform::RemoteImageLoader& loader();

// The picture at the address, with the named placeholder until it arrives (or for good). Every
// screen shares one loader, so one picture is fetched and cached once.
void setImage(QLabel* view, const QString& address, const QString& placeholder);
// The same with a picture of the app's own as placeholder (a picture the user has just sent).
void setImage(QLabel* view, const QString& address, const QPixmap& placeholder);
// A picture of identity papers or a licence, without placeholder: kept in memory only, never in the
// loader's disk cache.
void setPrivateImage(QLabel* view, const QString& address);

} // namespace RemoteImage
