/*
 * Starts the process. A command found in the arguments is first offered to an instance that
 * already runs; without a command, or when none takes it, this process listens itself, sets up the
 * delegate and enters the event loop. Pushes and URLs from the channel go straight to the
 * delegate, while the start's own command waits until the window is up and the app is active.
 */
#include "App/AppStart.h"

#include "App/AppDelegate.h"
#include "App/ConsultationHooks.h"
#include "App/DesktopLifeCycle.h"
#include "Controllers/Base/AppStyle.h"
#include "Platform/NotificationCenter.h"
#include "Platform/Services.h"
#include "Platform/kits/ApplicationEvent.h"
#include "Platform/kits/CommandChannel.h"
#include "Platform/kits/Device.h"

#include <QApplication>

using platform::Services;

namespace {
void post(const char* name)
{
    Services::notifications().post(name);
}
} // namespace

void AppStart::configureApplication(QApplication& app)
{
    QApplication::setApplicationName(QStringLiteral("quordoctor"));
    QApplication::setOrganizationName(QStringLiteral("quordoctor"));
    QApplication::setApplicationVersion(QStringLiteral(QUORDOCTOR_VERSION));
    app.setFont(AppStyle::systemFont(14));
#ifdef QUORDOCTOR_SIMULATOR
    Services::get<platform::Device>().setSimulator(true);
#endif
}

void AppStart::connectLifeCycle(QApplication& app)
{
    // The application is the parent and deletes the object, so no pointer is kept.
    new DesktopLifeCycle(app, &app);
    QObject::connect(&app, &QCoreApplication::aboutToQuit, &app, [] {
        post(platform::kApplicationWillTerminateNotification);
        AppDelegate::shared().applicationWillTerminate();
    });
}

int AppStart::run(QApplication& app)
{
    configureApplication(app);

    // A second start with a push or a callback URL hands it to the running app and ends.
    platform::CommandChannel& channel = Services::get<platform::CommandChannel>();
    const auto command = platform::CommandChannel::commandFromArguments(app.arguments());
    if (command && channel.sendToRunningInstance(*command))
        return 0;
    channel.listen();

    AppDelegate& delegate = AppDelegate::shared();
    channel.setPushHandler(
        [&delegate](const QJsonObject& payload) { delegate.didReceiveRemoteNotification(payload, [] {}); });
    channel.setOpenUrlHandler([&delegate](const QUrl& url) { delegate.handleOpenURL(url); });

    AppConsultationHooks::install();
    connectLifeCycle(app);
    delegate.willFinishLaunchingWithOptions({});
    // Set before the launch call below, which may start the hold whose end runs this.
    delegate.setOnWindowShown([&delegate, &channel, command] {
        // The phone makes a freshly launched application active once its window is up.
        if (!delegate.isActive()) {
            post(platform::kApplicationDidBecomeActiveNotification);
            delegate.applicationDidBecomeActive();
        }
        if (command)
            channel.deliver(*command);
    });
    delegate.didFinishLaunchingWithOptions({});
    const int result = app.exec();
    // Runs after the loop has ended but while `app` still lives, as the window is a widget and
    // must go before the QApplication.
    AppDelegate::reset();
    return result;
}
