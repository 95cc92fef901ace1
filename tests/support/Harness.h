#pragma once

#include "Controllers/Base/BaseNaviViewController.h"
#include "Models/Base/BaseInfo.h"
#include "Network/RequestParams.h"
#include "Platform/ui/AppWindow.h"
#include "Platform/ui/TableView.h"
#include "standin/StandInServer.h"
#include "support/FakeReachability.h"
#include "support/VirtualTime.h"
#include "support/fakes/FakeKits.h"

#include <QPointer>
#include <QString>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace harness {

// The virtual clock starts here in every test: 2026-12-16 10:00:00 local time.
qint64 startOfTestTimeMs();

// Spins the event loop until the condition holds or the bound (real time) runs out.
bool waitUntil(const std::function<bool()>& condition, int timeoutMs = 5000);
// Lets queued events and zero-delay Qt timers run.
void processEvents(int rounds = 3);
// Spins the event loop until the server has received no request for `quietMs` (real time), at most
// `timeoutMs`; false if it never went quiet. A check that something was not sent waits for this (or
// for a sign that the app is done) first: a request still on its way is late, not absent.
bool waitForServerIdle(standin::StandInServer& server, int quietMs = 250, int timeoutMs = 5000);

// What the request layer's callback was called with.
struct RequestOutcome {
    bool called = false;
    BaseInfoPtr result;
    int status = -1;
    std::optional<QString> msg;
    std::optional<QJsonObject> answer;
    std::optional<RecordList> list;
};

// Sends one request through the shared BaseRequest (a GET with `get`) and waits for its callback.
RequestOutcome sendRequest(
    const QString& path, const RequestParams& params = {}, const RecordClass* cls = nullptr, bool get = false);

// Finding and acting on widgets.
QWidget* findByName(QWidget* root, const QString& objectName);
QWidget* findByText(QWidget* root, const QString& text); // buttons, labels, line edits: visible text
QList<QWidget*> findAllByText(QWidget* root, const QString& text);
void tap(QWidget* widget, QPoint at = QPoint(-1, -1));
void typeText(QWidget* widget, const QString& text);

// Saves a PNG of the widget under the build's shots/ folder and returns its path.
QString screenshot(QWidget* widget, const QString& name);
// The texts of the hint HUDs on screen now (their details lines).
QStringList hintHudTexts();

// The state every test starts from: temporary defaults and configuration, an in-memory keychain,
// virtual time, a reachable network and the fake server, which the configuration points both hosts
// at. Everything is torn down after the test.
class AppTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    standin::StandInServer& server() { return *m_server; }
    VirtualTime& time() { return *m_time; }
    FakeReachability& reachability() { return *m_reachability; }
    QString tempPath() const { return m_dir->path(); }
    void advance(qint64 ms) { m_time->advance(ms); }
    // Runs virtual time on and lets Qt deliver what that caused, deletions included.
    void settle(qint64 ms);
    bool waitForServerIdle() { return harness::waitForServerIdle(*m_server); }
    fakes::FakeKits& kits() { return m_kits; }
    // Adds a setting to the test's configuration.
    void setSetting(const QString& key, const QString& value);

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<standin::StandInServer> m_server;
    std::shared_ptr<VirtualTime> m_time;
    std::shared_ptr<FakeReachability> m_reachability;
    fakes::FakeKits m_kits;
};

// The phone's window, shown once a root is set, and a finger that drags across it.
class WindowTest : public AppTest {
protected:
    void SetUp() override;

    // Makes the window show the root.
    void show(platform::ViewController* root);
    // Shows the root inside the app's navigation stack.
    BaseNaviViewController* showInNavigation(platform::ViewController* root);

    void press(QPoint at);
    void moveTo(QPoint at);
    void release(QPoint at);
    // Taps a row of the table as a finger does, scrolling it into view first.
    void tapRow(platform::TableView* table, int section, int row);

    QPointer<platform::AppWindow> window;

private:
    QPointer<QWidget> m_target;
};

} // namespace harness
