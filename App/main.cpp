#include "App/AppStart.h"

#include <QApplication>
#include <unistd.h>

int main(int argc, char* argv[])
{
    // The web page screen's engine refuses to run as root without this; its pages are the service's own.
    if (qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX") && geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    // Qt 6.4's other media backend (ffmpeg) crashes without an audio device; the camera, the ringing and
    // the voice messages all run on gstreamer.
    qputenv("QT_MEDIA_BACKEND", "gstreamer");
    // No Qt::AA_ShareOpenGLContexts, though the web engine's warning asks for it: the context it makes
    // at start holds half a desktop session's memory, and the web page module draws without it.
    QApplication app(argc, argv);
    return AppStart::run(app);
}
