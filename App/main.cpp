#include "App/AppStart.h"

#include <QApplication>
#include <unistd.h>

int main(int argc, char* argv[])
{
    // The web page screen's engine refuses to run as root without this; its pages are the service's own.
    if (qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX") && geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    return AppStart::run(app);
}
