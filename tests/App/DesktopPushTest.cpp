/*
 * Runs the app with push banners sent over a D-Bus session bus of the test's own, and checks when
 * a push becomes a screen, a banner or nothing. The fixture starts the bus, registers a recording
 * notification service on one connection and gives the app another, then launches the app with its
 * life cycle following the window. A push handed to AppDelegate either shows at once or travels
 * over the bus to the service, and a click travels back as a signal. Since the service is called
 * on another thread, the tests wait for a condition before they read its records. Teardown undoes
 * the setup with the app first and the bus last.
 */
#include "App/AppDelegate.h"
#include "App/DesktopLifeCycle.h"
#include "Controllers/Base/BaseNaviViewController.h"
#include "Controllers/Base/ConsultationHooks.h"
#include "Network/BaseRequest.h"
#include "Platform/NotificationCenter.h"
#include "Platform/Services.h"
#include "Platform/UserDefaults.h"
#include "Platform/kits/ApplicationEvent.h"
#include "Platform/kits/DesktopNotifications.h"
#include "Platform/ui/AlertView.h"
#include "Platform/ui/AppWindow.h"
#include "Session/AccountTool.h"
#include "support/Harness.h"
#include "support/fakes/ConsultationHooksFake.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QMutex>
#include <QProcess>

using platform::Services;
using standin::Answer;

namespace {

// A private session bus: a dbus-daemon of the test's own in a temporary folder, stopped by its pid.
class PrivateBus {
public:
    // Returns true once the daemon has printed a usable address. It returns false when the program
    // is not installed, does not start or prints nothing in time, and the caller must then not
    // connect.
    bool start()
    {
        m_daemon.setProgram(QStringLiteral("dbus-daemon"));
        // With --nofork the daemon stays the direct child of QProcess, which can then stop it; a
        // forked one would escape. The socket lies in the temporary folder, so it meets neither
        // the desktop's real bus nor another test's.
        m_daemon.setArguments({ QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--nopidfile"),
            QStringLiteral("--print-address=1"), QStringLiteral("--address=unix:path=") + m_dir.path() + "/bus" });
        m_daemon.start();
        // The daemon prints its address once it listens.
        if (!m_daemon.waitForStarted(10000) || !m_daemon.waitForReadyRead(10000))
            return false;
        m_address = QString::fromUtf8(m_daemon.readLine()).trimmed();
        return !m_address.isEmpty();
    }
    ~PrivateBus()
    {
        if (m_daemon.state() == QProcess::NotRunning)
            return;
        // Asks politely first and kills after five seconds. The last wait makes sure the process
        // has ended before the members go, as destroying a running QProcess warns and the folder
        // still holds the daemon's socket.
        m_daemon.terminate();
        if (!m_daemon.waitForFinished(5000))
            m_daemon.kill();
        m_daemon.waitForFinished(5000);
    }
    QString address() const { return m_address; }

private:
    // Declared before the process, so it is destroyed after it and the socket's folder outlives
    // the daemon.
    QTemporaryDir m_dir;
    QProcess m_daemon;
    QString m_address;
};

// The desktop's notification service as the test plays it: it records what it is asked to show and
// to close, and clicks a notification when told. Its calls come on the bus's own thread.
class NotificationService final : public QDBusVirtualObject {
public:
    // The parts of a Notify call that the tests look at; the other arguments are dropped.
    struct Shown {
        uint id;
        QString body;
        QStringList actions;
    };

    QString introspect(const QString&) const override { return {}; }
    // Answers each call itself, with an error reply for methods it does not know, so that a caller
    // waiting for a reply does not run into its timeout. It returns true each time, which tells Qt
    // that the message was dealt with.
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override
    {
        const QMutexLocker lock(&m_mutex);
        const QList<QVariant> args = message.arguments();
        // Notify takes eight arguments in the desktop notification specification; the body is at
        // index 4 and the list of actions at index 5.
        if (message.member() == QLatin1String("Notify") && args.size() == 8) {
            // Counts up before use, so the first id is 1. Zero is not a valid notification id.
            const uint id = ++m_lastId;
            m_shown.append({ id, args.at(4).toString(), args.at(5).toStringList() });
            connection.send(message.createReply(QVariant::fromValue(id)));
            return true;
        }
        if (message.member() == QLatin1String("CloseNotification") && args.size() == 1) {
            m_closed.append(args.at(0).toUInt());
            connection.send(message.createReply());
            return true;
        }
        connection.send(message.createErrorReply(QDBusError::UnknownMethod, message.member()));
        return true;
    }

    // Returns a copy made under the lock, so the test can go through it while the bus's thread
    // appends to the original.
    QList<Shown> shown() const
    {
        const QMutexLocker lock(&m_mutex);
        return m_shown;
    }
    QList<uint> closed() const
    {
        const QMutexLocker lock(&m_mutex);
        return m_closed;
    }

private:
    // Guards the three members below against the test's thread and the bus's thread. It is mutable
    // because the const readers lock it too.
    mutable QMutex m_mutex;
    uint m_lastId = 0;
    QList<Shown> m_shown;
    QList<uint> m_closed;
};

// Names of two separate connections to the same bus. The app and the service then talk through the
// daemon, as two programs would.
constexpr auto kAppBus = "desktop-push-test-app";
constexpr auto kServiceBus = "desktop-push-test-service";
constexpr auto kMeetingStatus = "/quordoc/meeting/meeting-status";

// The app as the desktop runs it: its life cycle follows the window, and the push banners go to the
// test's notification service on a private bus.
class DesktopPushTest : public harness::AppTest {
protected:
    // The order matters: the bus must run before anyone connects, the service must own its name
    // before the app can call it, and the app's connection must exist before DesktopNotifications
    // looks it up by name. The account, the server's answers and the hooks are in place before the
    // launch, which may already use them.
    void SetUp() override
    {
        AppTest::SetUp();
        ASSERT_TRUE(bus.start());
        QDBusConnection serviceBus = QDBusConnection::connectToBus(bus.address(), QString::fromLatin1(kServiceBus));
        ASSERT_TRUE(serviceBus.isConnected());
        ASSERT_TRUE(serviceBus.registerVirtualObject(
            QString::fromLatin1(platform::DesktopNotifications::kPath), &service, QDBusConnection::SingleNode));
        ASSERT_TRUE(serviceBus.registerService(QString::fromLatin1(platform::DesktopNotifications::kService)));
        ASSERT_TRUE(QDBusConnection::connectToBus(bus.address(), QString::fromLatin1(kAppBus)).isConnected());
        notifications = std::make_shared<platform::DesktopNotifications>(QString::fromLatin1(kAppBus));
        // Takes the place of the harness's notifications, so that banners really leave the app
        // over the bus.
        Services::install<platform::LocalNotifications>(notifications);

        setSetting("kits/messaging_app_key", "standin#quordoctor");
        hooks = std::make_shared<ConsultationHooksFake>();
        ConsultationHooks::install(hooks);
        server().on("/api/link/data", Answer::envelope(QJsonValue::Undefined));
        server().on(kMeetingStatus, Answer::envelope(QJsonObject { { "state", 0 } }));
        accessToken token;
        token.access_token = "tok";
        token.expires_in = "7200";
        AccountTool::saveAccessToken(token);
        Services::defaults().setObject("personType", "doctor");

        // Created before the launch, so the life cycle also follows the window that the launch
        // brings up.
        lifeCycle = std::make_unique<DesktopLifeCycle>(*qApp);
        for (const char* name : { platform::kApplicationWillEnterForegroundNotification,
                 platform::kApplicationDidEnterBackgroundNotification })
            Services::notifications().addObserver(QString::fromLatin1(name), &observer,
                [this, name](const auto&) { events << QString::fromLatin1(name); });

        AppDelegate& app = AppDelegate::shared();
        app.willFinishLaunchingWithOptions({});
        app.didFinishLaunchingWithOptions({});
        advance(AppDelegate::kLaunchHoldMs);
        // The window has the keyboard, as after a start.
        Q_EMIT qApp->applicationStateChanged(Qt::ApplicationActive);
        ASSERT_TRUE(app.isActive());
    }

    // Takes the app down first, while the services it uses still exist. The observer goes next,
    // because its callback holds this fixture and appends to events. The notifications are
    // released before the connections they use are closed.
    void TearDown() override
    {
        AppDelegate::reset();
        lifeCycle.reset();
        Services::notifications().removeObserver(&observer);
        AppTest::TearDown();
        notifications.reset();
        // Built from a name alone, a QDBusConnection refers to the connection already open under
        // that name and opens no new one.
        QDBusConnection serviceBus(QString::fromLatin1(kServiceBus));
        serviceBus.unregisterService(QString::fromLatin1(platform::DesktopNotifications::kService));
        serviceBus.unregisterObject(QString::fromLatin1(platform::DesktopNotifications::kPath));
        QDBusConnection::disconnectFromBus(QString::fromLatin1(kServiceBus));
        QDBusConnection::disconnectFromBus(QString::fromLatin1(kAppBus));
    }

    static AppDelegate& app() { return AppDelegate::shared(); }
    static platform::AppWindow& window() { return *AppDelegate::shared().window(); }

    // Builds a push payload: the text under "aps" and the type and id under "extras". The tests
    // use type 101 with an id for an invitation and type 105 without one for a message.
    static QJsonObject push(int type, const QString& alert, const QString& otherId = {})
    {
        return { { "aps", QJsonObject { { "alert", alert } } },
            { "extras", QJsonObject { { "type", type }, { "other_id", otherId } } } };
    }

    // A running total since the start, so the tests compare it with an earlier reading.
    int meetingStatusAsked() { return int(server().requestsTo(kMeetingStatus).size()); }

    // The invitation on screen, rung once its slide is over.
    bool invitationShown(int count)
    {
        // The count includes earlier invitations: the second one in a test is asked for as 2. The
        // first wait gives up with false, and the second gives the slide time to end, since the
        // ring comes only after it.
        if (!harness::waitUntil([&] { return hooks->invitations.size() == count; }))
            return false;
        settle(1000);
        return qobject_cast<BaseNaviViewController*>(window().rootViewController()->presentedViewController());
    }

    void dismissInvitation()
    {
        // Without animation, so that nothing of the old invitation is left on screen to be taken
        // for the next one.
        window().rootViewController()->dismissViewController(false);
        settle(500);
    }

    // The test's service clicks the notification, as a person does.
    static void click(uint id)
    {
        // In this protocol the service name is also the name of the interface, so the same
        // constant serves as both.
        QDBusMessage signal = QDBusMessage::createSignal(QString::fromLatin1(platform::DesktopNotifications::kPath),
            QString::fromLatin1(platform::DesktopNotifications::kService), QStringLiteral("ActionInvoked"));
        signal << id << QString::fromLatin1(platform::DesktopNotifications::kDefaultAction);
        // Sent on the service's connection, so that it comes from the owner of the service name
        // and not from the app itself.
        QDBusConnection(QString::fromLatin1(kServiceBus)).send(signal);
    }

    PrivateBus bus;
    NotificationService service;
    std::shared_ptr<platform::DesktopNotifications> notifications;
    std::shared_ptr<ConsultationHooksFake> hooks;
    std::unique_ptr<DesktopLifeCycle> lifeCycle;
    QObject observer;
    QStringList events;
};

TEST_F(DesktopPushTest, AVisibleWindowIsInFrontWhetherItHasTheKeyboardOrNot)
{
    struct Step {
        const char* what;
        std::function<void()> act;
        bool active;
    };
    // Each step starts from the state the one before it left. The first changes only the keyboard,
    // so the app stays in front and no notification is due; each of the other six crosses between
    // front and background.
    const Step steps[] = {
        { "another program takes the keyboard", [] { Q_EMIT qApp->applicationStateChanged(Qt::ApplicationInactive); },
            true },
        { "minimized", [] { window().showMinimized(); }, false },
        { "restored without the keyboard", [] { window().showNormal(); }, true },
        { "hidden", [] { window().hide(); }, false },
        { "shown again", [] { window().show(); }, true },
        { "the desktop hides the application", [] { Q_EMIT qApp->applicationStateChanged(Qt::ApplicationHidden); },
            false },
        { "the window gets the keyboard", [] { Q_EMIT qApp->applicationStateChanged(Qt::ApplicationActive); }, true },
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        // Read before the step acts, because the expected notifications depend on the move and not
        // on the end state alone.
        const bool wasActive = app().isActive();
        events.clear();
        step.act();
        harness::processEvents();
        EXPECT_EQ(app().isActive(), step.active);
        // Each move between front and background is told once.
        QStringList expected;
        // At most one of the two conditions holds. When the state did not change the list stays
        // empty, so the comparison below also catches a notification too many.
        if (wasActive && !step.active)
            expected << QString::fromLatin1(platform::kApplicationDidEnterBackgroundNotification);
        if (!wasActive && step.active)
            expected << QString::fromLatin1(platform::kApplicationWillEnterForegroundNotification);
        EXPECT_EQ(events, expected);
    }
}

TEST_F(DesktopPushTest, AnInvitationShowsAtOnceBesideAnotherProgramAndComesByABannerFromTheBackground)
{
    // Visible, another program has the keyboard: shown at once, rung, and no banner.
    Q_EMIT qApp->applicationStateChanged(Qt::ApplicationInactive);
    app().didReceiveRemoteNotification(push(101, "Zoom视频邀请", "tok-front"), {});
    ASSERT_TRUE(invitationShown(1));
    EXPECT_EQ(hooks->invitations, QStringList({ "tok-front" }));
    EXPECT_EQ(hooks->rings, 1);
    EXPECT_TRUE(service.shown().isEmpty());
    // Clears the first invitation away; otherwise the check for the second would find this one
    // still presented.
    dismissInvitation();

    // Minimized: a banner, and nothing asked of the service until it is clicked.
    window().showMinimized();
    ASSERT_FALSE(app().isActive());
    // Taken after the first invitation has made its own requests, so later differences belong to
    // the banner.
    const int asked = meetingStatusAsked();
    app().didReceiveRemoteNotification(push(101, "Zoom视频邀请", "tok-back"), {});
    // Waits on the app's own count and then reads the service's record, which the service writes
    // before it replies to the app.
    ASSERT_TRUE(harness::waitUntil([&] { return notifications->shownCount() == 1; }));
    ASSERT_EQ(service.shown().size(), 1);
    const NotificationService::Shown banner = service.shown().at(0);
    EXPECT_EQ(banner.body, "Zoom视频邀请");
    EXPECT_TRUE(banner.actions.contains(QString::fromLatin1(platform::DesktopNotifications::kDefaultAction)));
    // An absence can only be checked once the server is idle; a request still under way would come
    // too late to be counted.
    EXPECT_TRUE(waitForServerIdle());
    EXPECT_EQ(meetingStatusAsked(), asked);
    EXPECT_EQ(hooks->invitations.size(), 1);

    // The click brings the window forward, and the invitation shows and rings once.
    click(banner.id);
    // The click crosses the bus as a signal and takes effect later, so the test waits for the app
    // to become active.
    ASSERT_TRUE(harness::waitUntil([&] { return app().isActive(); }));
    EXPECT_FALSE(window().isMinimized());
    EXPECT_TRUE(window().isVisible());
    ASSERT_TRUE(invitationShown(2));
    EXPECT_EQ(hooks->invitations.last(), "tok-back");
    EXPECT_EQ(hooks->rings, 2);

    // A second click on the same banner, or the window taking the keyboard, changes nothing.
    click(banner.id);
    // The person's click and the window's return to the keyboard often come together, so both are
    // repeated here. Each could bring the same invitation up again.
    Q_EMIT qApp->applicationStateChanged(Qt::ApplicationActive);
    EXPECT_TRUE(waitForServerIdle());
    settle(1000);
    // One request more than before the banner: the first click made it, and the repeated one added
    // none.
    EXPECT_EQ(meetingStatusAsked(), asked + 1);
    EXPECT_EQ(hooks->invitations.size(), 2);
    EXPECT_EQ(hooks->rings, 2);
    EXPECT_EQ(service.shown().size(), 1);
}

TEST_F(DesktopPushTest, AMessageFromTheBackgroundIsABannerOnlyAndGoesWhenTheWindowComesBack)
{
    window().hide();
    ASSERT_FALSE(app().isActive());
    app().didReceiveRemoteNotification(push(105, "系统消息"), {});
    ASSERT_TRUE(harness::waitUntil([&] { return notifications->shownCount() == 1; }));
    ASSERT_EQ(service.shown().size(), 1);
    EXPECT_EQ(service.shown().at(0).body, "系统消息");
    EXPECT_TRUE(platform::AlertView::visibleAlerts().isEmpty());

    // The person brings the window back himself: the banner is taken back and no alert follows.
    window().show();
    // Holds straight after show(), without running the event loop.
    ASSERT_TRUE(app().isActive());
    // The closing call goes over the bus to another thread, so it has to be waited for, unlike the
    // change of state above.
    ASSERT_TRUE(harness::waitUntil([&] { return !service.closed().isEmpty(); }));
    EXPECT_EQ(service.closed(), QList<uint>({ service.shown().at(0).id }));
    // Gives an alert that was queued for the return to the front its chance to appear before its
    // absence is checked.
    harness::processEvents();
    EXPECT_TRUE(platform::AlertView::visibleAlerts().isEmpty());
}

} // namespace
