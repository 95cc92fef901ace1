#include "App/AppStart.h"

#include "Controllers/Utils/AppStyle.h"

#include <QApplication>
#include <QWidget>

void AppStart::configureApplication(QApplication& app)
{
    QApplication::setApplicationName(QStringLiteral("quordoctor"));
    QApplication::setOrganizationName(QStringLiteral("quordoctor"));
    QApplication::setApplicationVersion(QStringLiteral(QUORDOCTOR_VERSION));
    app.setFont(AppStyle::systemFont(14));
}

int AppStart::run(QApplication& app)
{
    configureApplication(app);
    QWidget window;
    window.setWindowTitle(QStringLiteral("quordoctor"));
    window.setFixedSize(AppStyle::kScreenWidth, AppStyle::kScreenHeight);
    window.show();
    return app.exec();
}
