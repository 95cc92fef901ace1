/*
 * Builds a fresh app environment around each test and gives tests the tools to drive it. SetUp
 * installs the services, the server and the request layer, and TearDown takes them down in an
 * order that lets windows go first. Two kinds of time run side by side: virtual time moves only
 * through advance and settle, while the wait functions spin the Qt event loop in real time. The
 * widget helpers find controls by name or text and send them synthetic input, and WindowTest adds
 * a window and a finger on top.
 */
#include "support/Harness.h"

#include "support/fakes/FakeKits.h"

#include "App/AppDelegate.h"
#include "App/MainUI.h"
#include "Controllers/Base/BaseNaviViewController.h"
#include "Controllers/Base/ConsultationHooks.h"
#include "Controllers/Base/RequestRoadViews.h"
#include "Network/BaseRequest.h"
#include "Platform/Config.h"
#include "Platform/Keychain.h"
#include "Platform/NotificationCenter.h"
#include "Platform/Services.h"
#include "Platform/UserDefaults.h"
#include "Platform/ui/ProgressHud.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTextEdit>

namespace harness {

qint64 startOfTestTimeMs()
{
    // Built from a local date and time, so the app's clock reads 10:00 in whatever zone the
    // machine runs, while the millisecond value differs from zone to zone.
    return QDateTime(QDate(2026, 12, 16), QTime(10, 0, 0)).toMSecsSinceEpoch();
}

bool waitUntil(const std::function<bool()>& condition, int timeoutMs)
{
    // The condition is tested before the deadline on each pass, so one that already holds succeeds
    // even with a timeout of 0.
    QDeadlineTimer deadline(timeoutMs);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        // processEvents does not deliver deferred deletions, so a condition waiting for an object
        // to go away would never hold without this.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    return true;
}

void processEvents(int rounds)
{
    // Several rounds, because handling one event can post another or start a zero-delay timer that
    // only a later round delivers.
    for (int i = 0; i < rounds; ++i) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QCoreApplication::sendPostedEvents();
    }
}

bool waitForServerIdle(standin::StandInServer& server, int quietMs, int timeoutMs)
{
    // The quiet time counts from this call and starts again with each request. With quietMs 250
    // and a single request after 100 ms, the wait ends at about 350 ms.
    QElapsedTimer sinceLast;
    sinceLast.start();
    const QMetaObject::Connection heard = QObject::connect(
        &server, &standin::StandInServer::requestReceived, &server, [&sinceLast] { sinceLast.restart(); });
    const bool idle = waitUntil([&] { return sinceLast.elapsed() >= quietMs; }, timeoutMs);
    // The slot refers to the local timer, so it must be disconnected before this function returns.
    QObject::disconnect(heard);
    return idle;
}

RequestOutcome sendRequest(const QString& path, const RequestParams& params, const RecordClass* cls, bool get)
{
    // Shared with the callback, so an answer that comes after the wait gave up still writes to
    // living memory. On a timeout the test is marked failed and the outcome comes back with called
    // false and status -1.
    auto out = std::make_shared<RequestOutcome>();
    auto callback = [out](const BaseInfoPtr& r, int s, const std::optional<QString>& m,
                        const std::optional<QJsonObject>& a, const std::optional<RecordList>& l) {
        *out = { true, r, s, m, a, l };
    };
    if (get)
        BaseRequest::shared().getExecute(path, params, cls, callback);
    else
        BaseRequest::shared().execute(path, params, cls, callback);
    EXPECT_TRUE(waitUntil([&] { return out->called; })) << path.toStdString();
    return *out;
}

namespace {
QString visibleText(QWidget* w)
{
    if (auto* b = qobject_cast<QAbstractButton*>(w))
        return b->text();
    if (auto* l = qobject_cast<QLabel*>(w))
        return l->text();
    if (auto* e = qobject_cast<QLineEdit*>(w))
        return e->text();
    if (auto* t = qobject_cast<QTextEdit*>(w))
        return t->toPlainText();
    // Other kinds of widget count as having no text, so the searches below pass over them unless
    // they look for an empty text.
    return {};
}
} // namespace

QWidget* findByName(QWidget* root, const QString& objectName)
{
    if (!root)
        return nullptr;
    // findChild looks only at descendants, so the root is compared separately.
    if (root->objectName() == objectName)
        return root;
    return root->findChild<QWidget*>(objectName);
}

QList<QWidget*> findAllByText(QWidget* root, const QString& text)
{
    QList<QWidget*> out;
    if (!root)
        return out;
    if (visibleText(root) == text)
        out << root;
    const auto children = root->findChildren<QWidget*>();
    for (QWidget* w : children)
        if (visibleText(w) == text)
            out << w;
    return out;
}

QWidget* findByText(QWidget* root, const QString& text)
{
    // A visible match wins over a hidden one that comes earlier. Before the window is shown
    // nothing is visible, and the first match is returned instead.
    const QList<QWidget*> all = findAllByText(root, text);
    for (QWidget* w : all)
        if (w->isVisible())
            return w;
    return all.isEmpty() ? nullptr : all.first();
}

void tap(QWidget* widget, QPoint at)
{
    if (!widget)
        return;
    // The point is in the widget's own coordinates, and a negative x stands for the centre: a
    // widget of 100 by 40 is clicked at (49, 19). The click goes straight to this widget, even if
    // another one covers it.
    const QPoint p = at.x() < 0 ? widget->rect().center() : at;
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, p);
    QCoreApplication::processEvents();
}

void typeText(QWidget* widget, const QString& text)
{
    if (!widget)
        return;
    widget->setFocus();
    QTest::keyClicks(widget, text);
}

QString screenshot(QWidget* widget, const QString& name)
{
    QDir().mkpath(QStringLiteral(QUORDOCTOR_SHOTS_DIR));
    const QString path = QStringLiteral(QUORDOCTOR_SHOTS_DIR) + u'/' + name + QStringLiteral(".png");
    // Without a widget nothing is saved, yet the path is still returned.
    if (widget)
        widget->grab().save(path);
    return path;
}

void AppTest::SetUp()
{
    using namespace platform;
    // Drops whatever is still installed from before, so this test sees only the services installed
    // below.
    Services::reset();
    // A test that built the real main UI leaves its screen makers behind; each test starts without.
    MainUI::removeScreenMakers();
    m_dir = std::make_unique<QTemporaryDir>();
    // A failed ASSERT leaves SetUp at once. GoogleTest then skips the test body but still runs
    // TearDown, which therefore has to cope with members that are still null.
    ASSERT_TRUE(m_dir->isValid());

    m_server = std::make_unique<standin::StandInServer>();
    // The server has to be up before the configuration is filled, since its base URL goes into
    // both host settings.
    ASSERT_TRUE(m_server->start());

    Config config;
    config.setValue(QStringLiteral("hosts/api"), m_server->baseUrl());
    config.setValue(QStringLiteral("hosts/second"), m_server->baseUrl());
    Services::install<Config>(std::make_shared<Config>(config));
    Services::install<UserDefaults>(std::make_shared<UserDefaults>(m_dir->path() + QStringLiteral("/defaults.ini")));
    Services::install<Keychain>(std::make_shared<MemoryKeychain>());
    Services::install<NotificationCenter>(std::make_shared<NotificationCenter>());

    // One object serves as both clock and scheduler, so the time the app reads and the timers it
    // set move together.
    m_time = std::make_shared<VirtualTime>(startOfTestTimeMs());
    Services::install<Clock>(std::static_pointer_cast<Clock>(m_time));
    Services::install<Scheduler>(std::static_pointer_cast<Scheduler>(m_time));
    m_reachability = std::make_shared<FakeReachability>();
    Services::install<Reachability>(std::static_pointer_cast<Reachability>(m_reachability));

    m_kits = fakes::installFakeKits();

    // What the launch does for the request road, for tests that make screens and requests without it.
    BaseRequest::shared().reset();
    BaseRequest::shared().setBaseUrl(m_server->baseUrl());
    // Comes after the fake reachability is installed, so that the request layer watches the fake.
    BaseRequest::shared().watchReachability();
    RequestRoadViews::install();
}

void AppTest::settle(qint64 ms)
{
    // Virtual timers run first, then the Qt events they caused, then the deletions. A virtual task
    // scheduled while those events are handled waits for the next advance, even with no delay.
    advance(ms);
    processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void AppTest::setSetting(const QString& key, const QString& value)
{
    // Works on a copy of the installed configuration, so the hosts from SetUp and earlier settings
    // stay in place when the copy replaces it.
    auto config = std::make_shared<platform::Config>(platform::Services::config());
    config->setValue(key, value);
    platform::Services::install<platform::Config>(config);
}

void AppTest::TearDown()
{
    // Requests are reset before the windows are deleted, and the windows go while the services and
    // the server still exist, in case closing or destroying them reaches for either.
    BaseRequest::shared().reset();
    AppDelegate::reset();
    ConsultationHooks::install(nullptr);
    RequestRoadViews::remove();
    MainUI::removeScreenMakers();
    const auto tops = QApplication::topLevelWidgets();
    for (QWidget* w : tops) {
        w->close();
        // Deleting at once could take along another entry of the list, such as a dialog owned by a
        // window. Deferring it keeps the remaining pointers valid until the loop is done.
        w->deleteLater();
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    platform::Services::reset();
    m_server.reset();
    m_kits = {};
    m_reachability.reset();
    m_time.reset();
    m_dir.reset();
}

void WindowTest::SetUp()
{
    AppTest::SetUp();
    // The fixture holds the window only through a QPointer. TearDown deletes it along with the
    // other top-level widgets.
    window = new platform::AppWindow;
}

void WindowTest::show(platform::ViewController* root)
{
    window->setRootViewController(root);
    window->makeKeyAndVisible();
}

BaseNaviViewController* WindowTest::showInNavigation(platform::ViewController* root)
{
    auto* nav = new BaseNaviViewController(root);
    show(nav);
    return nav;
}

void WindowTest::press(QPoint at)
{
    // The deepest child under the finger takes the whole gesture: moveTo and release go to it even
    // when the finger has left it. Points are given in window coordinates and mapped, so (100,
    // 200) on a child placed at (20, 150) arrives as (80, 50).
    m_target = window->childAt(at);
    if (!m_target)
        m_target = window;
    QTest::mousePress(m_target, Qt::LeftButton, Qt::NoModifier, m_target->mapFrom(window.data(), at));
}

void WindowTest::moveTo(QPoint at)
{
    // Does nothing before a press, or when the pressed widget has been deleted in the meantime,
    // since the QPointer is then null.
    if (m_target)
        QTest::mouseMove(m_target, m_target->mapFrom(window.data(), at));
}

void WindowTest::release(QPoint at)
{
    if (m_target)
        QTest::mouseRelease(m_target, Qt::LeftButton, Qt::NoModifier, m_target->mapFrom(window.data(), at));
    m_target = nullptr;
}

QStringList hintHudTexts()
{
    QStringList texts;
    // Covers HUDs nested inside other views as well as top-level ones. The order of the texts is
    // not fixed.
    for (QWidget* w : QApplication::allWidgets())
        if (auto* hud = qobject_cast<platform::ProgressHud*>(w); hud && hud->isShowing())
            texts << hud->detailsLabelText();
    return texts;
}

void WindowTest::tapRow(platform::TableView* table, int section, int row)
{
    // The row comes first here, the reverse of this method's own parameter order.
    const platform::IndexPath at = platform::IndexPath::indexPathForRow(row, section);
    table->scrollToRowAtIndexPath(at, platform::TableView::ScrollPosition::Middle, false);
    settle(50);
    platform::TableViewCell* cell = table->cellForRowAtIndexPath(at);
    // On failure this leaves only tapRow; the calling test goes on unless it checks for the
    // failure itself.
    ASSERT_TRUE(cell);
    harness::tap(cell);
    harness::processEvents();
}

} // namespace harness
