/*
 * Runs screens built on BaseViewController in a test window and checks what a user would notice:
 * the loading HUD, the answers handed back, bar buttons, the keyboard focus and the activity box.
 * A typical test registers an answer on the fake server, shows a RecordingScreen inside a
 * navigation controller, sends a request and waits until the screen has recorded the call. The HUD
 * belongs to platform::Services and not to the screen, so tests read it through statusHud() and
 * must allow for what an earlier request left on it. Waiting comes before reading: recorded calls
 * are indexed after waitUntil has seen them arrive.
 */
#include "Controllers/Base/BaseNaviViewController.h"
#include "Platform/NotificationCenter.h"
#include "Platform/Services.h"
#include "Platform/StatusHud.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/ProgressHud.h"
#include "Platform/ui/StatusHudWidget.h"
#include "Platform/ui/TableView.h"
#include "Platform/ui/TableViewCell.h"
#include "support/Harness.h"
#include "support/RecordingScreen.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

using harness::RecordingScreen;
using standin::Answer;

namespace {

// Looks the HUD up at each call instead of keeping a reference, so a test reads whichever one
// Services holds at that moment.
platform::StatusHud& statusHud()
{
    return platform::Services::statusHud();
}

class BaseViewControllerTest : public harness::WindowTest {
protected:
    // Puts a new screen at the root of a navigation controller in the test window. The returned
    // pointer is borrowed: no test deletes it.
    RecordingScreen* showScreen()
    {
        auto* screen = new RecordingScreen;
        showInNavigation(screen);
        return screen;
    }
};

TEST_F(BaseViewControllerTest, PostMasksTheWindowUntilHalfASecondAfterTheAnswer)
{
    server().on("/api/orders", Answer::envelope(QJsonObject { { "id", 1 } }));
    RecordingScreen* screen = showScreen();
    // The button spans x 100 to 274 and y 300 to 343, so the click further down lands near (187,
    // 321).
    auto* under = new QPushButton(QStringLiteral("下面的按钮"), screen);
    under->setGeometry(100, 300, 175, 44);
    under->show();
    int clicks = 0;
    QObject::connect(under, &QPushButton::clicked, [&] { ++clicks; });

    screen->post("orders", "/api/orders", nullptr, {});

    // Read straight after post() with no event processing in between, so the HUD has to appear
    // within the call itself.
    EXPECT_EQ(statusHud().form(), platform::StatusHud::Form::Loading);
    EXPECT_EQ(statusHud().text(), QStringLiteral("正在加载..."));
    auto* hudWidget = window->findChild<platform::StatusHudWidget*>();
    ASSERT_NE(hudWidget, nullptr);
    EXPECT_EQ(hudWidget->mask(), platform::StatusHud::Mask::Black);
    settle(400); // the HUD's fade-in
    // Half black over the screen's 248 grey, and a tap through it reaches nothing.
    const QColor dimmed = window->grab().toImage().pixelColor(20, 600);
    // 248 halved is 124; the tolerance accepts 118 to 130, which absorbs rounding in the blend.
    EXPECT_NEAR(dimmed.red(), 124, 6);
    // The button's centre is in the screen's coordinates and the click in the window's, so the two
    // must share an origin for the click to aim at the button.
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, Qt::NoModifier, under->geometry().center());
    // Delivers the click before the count is read; a count of 0 would prove nothing while the
    // event was still queued.
    harness::processEvents();
    EXPECT_EQ(clicks, 0);

    // Asserted rather than expected, because calls[0] below would be out of range if no answer
    // came.
    ASSERT_TRUE(harness::waitUntil([&] { return !screen->calls.isEmpty(); }));
    EXPECT_EQ(screen->calls[0].tag, QStringLiteral("orders"));
    EXPECT_EQ(screen->calls[0].status, 200);
    // Brackets the delay from both sides: still loading at 499 ms after the answer, hidden at 500.
    // A single step of 500 would let a HUD that vanished too early pass.
    advance(499);
    EXPECT_EQ(statusHud().form(), platform::StatusHud::Form::Loading);
    advance(1);
    EXPECT_EQ(statusHud().form(), platform::StatusHud::Form::Hidden);
}

TEST_F(BaseViewControllerTest, AFollowUpRequestFromTheCallbackKeepsItsOwnMask)
{
    server().on("/api/first", Answer::envelope(QJsonValue::Undefined));
    // The 200 ms delay holds the second answer back, so that the first answer's dismissal meets a
    // request that is still running.
    server().on("/api/second", [](const standin::RecordedRequest&) {
        Answer a = Answer::envelope(QJsonValue::Undefined);
        a.delayMs = 200;
        return a;
    });
    RecordingScreen* screen = showScreen();
    // The follow-up goes out from inside the first answer's callback. The tag check ends the
    // chain: without it the answer to "second" would send "second" again, and so on without end.
    screen->onAnswer = [screen](const QString& tag) {
        if (tag == QLatin1String("first"))
            screen->post("second", "/api/second", nullptr, {});
    };
    screen->post("first", "/api/first", nullptr, {});
    ASSERT_TRUE(harness::waitUntil([&] { return screen->calls.size() == 1; }));

    advance(600); // the first answer's dismissal falls due while the second request runs
    EXPECT_EQ(statusHud().form(), platform::StatusHud::Form::Loading);

    ASSERT_TRUE(harness::waitUntil([&] { return screen->calls.size() == 2; }));
    EXPECT_EQ(screen->calls[1].tag, QStringLiteral("second"));
    EXPECT_EQ(statusHud().form(), platform::StatusHud::Form::Loading);
    // The second answer starts a half second of its own, so the HUD outlasts the answer by 500 ms
    // although the first request's delay ran out long before.
    advance(500);
    EXPECT_EQ(statusHud().form(), platform::StatusHud::Form::Hidden);
}

TEST_F(BaseViewControllerTest, APoppedScreenStillGetsItsAnswerAndGoesAfterIt)
{
    server().on("/api/slow", [](const standin::RecordedRequest&) {
        Answer a = Answer::envelope(QJsonValue::Undefined);
        a.delayMs = 150;
        return a;
    });
    auto* root = new RecordingScreen;
    BaseNaviViewController* nav = showInNavigation(root);
    auto* pushed = new RecordingScreen;
    nav->pushViewController(pushed, false);
    // A QPointer turns null when its object is destroyed, so the test can ask whether the screen
    // is gone without touching freed memory.
    QPointer<RecordingScreen> guard(pushed);
    QStringList tags;
    // The tags are collected outside the screen because its own call list disappears with it, and
    // the check on them may come after that.
    pushed->onAnswer = [&tags](const QString& tag) { tags << tag; };

    pushed->post("slow", "/api/slow", nullptr, {});
    nav->popViewController(true);
    // Lets the animated pop run to its end, so that the navigation controller has dropped the
    // screen before its survival is checked.
    settle(1000);
    // Processing events does not necessarily run a pending deleteLater(), so deferred deletions
    // are forced here. Otherwise a screen already marked for deletion would still look alive to
    // the guard.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(guard.isNull()) << "the request keeps its screen";
    EXPECT_EQ(nav->count(), 1);

    ASSERT_TRUE(harness::waitUntil([&] { return !tags.isEmpty(); }));
    EXPECT_EQ(tags, QStringList { "slow" });
    EXPECT_TRUE(harness::waitUntil([&] { return guard.isNull(); })) << "released after its answer";
}

TEST_F(BaseViewControllerTest, ATransportFailureCallsBackWithStatusZeroAndTheHudGoes)
{
    RecordingScreen* screen = showScreen();
    // An absolute address instead of a server path, on a local port where no listener is expected,
    // so the connection itself fails and there is no HTTP status to report.
    screen->post("dead", "http://127.0.0.1:1/api/x", nullptr, {});
    // The longer limit of ten seconds leaves room for platforms that are slow to report a failed
    // connection.
    ASSERT_TRUE(harness::waitUntil([&] { return !screen->calls.isEmpty(); }, 10000));
    EXPECT_EQ(screen->calls[0].status, 0);
    // A failure keeps the HUD no longer than an answer does: half a second later it has to be
    // gone.
    advance(500);
    EXPECT_EQ(statusHud().form(), platform::StatusHud::Form::Hidden);
}

TEST_F(BaseViewControllerTest, EachRequestHelperSendsItsMethodUnderItsLoadingSign)
{
    server().on("/api/x", Answer::envelope(QJsonValue::Undefined));
    RecordingScreen* screen = showScreen();
    auto* label = new QLabel(QStringLiteral("加载中"), screen);
    // Hidden from the start, so that a visible label later can be put down to the helper under
    // test.
    label->hide();
    screen->setLoadingLabel(label);

    using Send = void (*)(RecordingScreen*, const QString&);
    // What the HUD does once the request is sent: it does not appear, it stays for 500 ms after
    // the answer, or it is already gone when the answer has been recorded.
    enum class Hud { None, DismissedHalfASecondLater, DismissedAtOnce };
    // The helpers take different last arguments, a parameter list or an optional dictionary.
    // Wrapping them in lambdas without captures lets them convert to one function pointer type and
    // share a table.
    const struct {
        const char* helper;
        Send send;
        const char* method;
        Hud hud;
        bool loadingLabel;
    } cases[] = {
        { "post", [](RecordingScreen* s, const QString& t) { s->post(t, "/api/x", nullptr, {}); }, "POST",
            Hud::DismissedHalfASecondLater, false },
        { "postWithNoHud", [](RecordingScreen* s, const QString& t) { s->postWithNoHud(t, "/api/x", nullptr, {}); },
            "POST", Hud::None, false },
        { "postWithDic",
            [](RecordingScreen* s, const QString& t) { s->postWithDic(t, "/api/x", nullptr, std::nullopt); }, "POST",
            Hud::DismissedAtOnce, false },
        { "postWithDicAndNoHud",
            [](RecordingScreen* s, const QString& t) { s->postWithDicAndNoHud(t, "/api/x", nullptr, std::nullopt); },
            "POST", Hud::None, false },
        { "getWithDic", [](RecordingScreen* s, const QString& t) { s->getWithDic(t, "/api/x", nullptr, std::nullopt); },
            "GET", Hud::DismissedAtOnce, false },
        { "getWithNoHud", [](RecordingScreen* s, const QString& t) { s->getWithNoHud(t, "/api/x", nullptr, {}); },
            "GET", Hud::None, false },
        { "load", [](RecordingScreen* s, const QString& t) { s->load(t, "/api/x", nullptr, {}); }, "POST", Hud::None,
            true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.helper);
        // One screen, HUD and server serve the whole table, so what the previous case left is
        // cleared first. Without this the second case would find two calls and two logged requests
        // where one is expected.
        statusHud().dismiss();
        server().clearLog();
        screen->calls.clear();

        c.send(screen, QString::fromLatin1(c.helper));
        if (c.hud == Hud::None) {
            EXPECT_EQ(statusHud().form(), platform::StatusHud::Form::Hidden);
        } else {
            EXPECT_EQ(statusHud().form(), platform::StatusHud::Form::Loading);
            EXPECT_EQ(statusHud().text(), QStringLiteral("正在加载..."));
        }
        // isHidden() reads the label's own flag and does not depend on whether its parents are on
        // display, which isVisible() would.
        EXPECT_EQ(!label->isHidden(), c.loadingLabel);

        ASSERT_TRUE(harness::waitUntil([&] { return screen->calls.size() == 1; }));
        EXPECT_EQ(screen->calls[0].tag, QString::fromLatin1(c.helper));
        EXPECT_EQ(screen->calls[0].status, 200);
        EXPECT_TRUE(label->isHidden());
        // In the half-second case the HUD must outlive the answer. The other cases skip this block
        // and have to be hidden already at the check that follows.
        if (c.hud == Hud::DismissedHalfASecondLater) {
            EXPECT_EQ(statusHud().form(), platform::StatusHud::Form::Loading);
            advance(500);
        }
        EXPECT_EQ(statusHud().form(), platform::StatusHud::Form::Hidden);

        // Exactly one request may have gone out, which also catches a helper that sends twice.
        const auto log = server().requestsTo("/api/x");
        ASSERT_EQ(log.size(), 1);
        EXPECT_EQ(log[0].method, QString::fromLatin1(c.method));
        EXPECT_EQ(log[0].keys(), QStringList { "ver" }) << "no parameters, or an absent dictionary: ver only";
    }
}

TEST_F(BaseViewControllerTest, ValueKeyListsDropOnlyThePairsWithoutValueOrKey)
{
    // A typed optional without a value, to cover that form of absence next to the bare
    // std::nullopt.
    const std::optional<QString> noToken;
    struct Case {
        const char* name;
        RequestParams params;
        QStringList keys;
    };
    // Arguments run value first, then key. In the first case "tok", nothing and 20 pair with
    // access_token, page and size; the page pair drops out and access_token and size remain. A
    // list that stopped at the first gap would lose size as well. An empty string counts as a
    // value, an invalid QVariant does not.
    const Case cases[] = {
        { "absent value in the middle",
            BaseViewController::valueKeys(QStringLiteral("tok"), "access_token", std::nullopt, "page", 20, "size"),
            { "access_token", "size" } },
        { "absent first value", BaseViewController::valueKeys(noToken, "access_token", QStringLiteral("7"), "id"),
            { "id" } },
        { "absent key", BaseViewController::valueKeys("x", "a", "y", std::nullopt, "z", "c"), { "a", "c" } },
        { "invalid variant", BaseViewController::valueKeys(QVariant(), "a", true, "flag"), { "flag" } },
        { "empty text is a value", BaseViewController::valueKeys(QString(""), "remark"), { "remark" } },
    };
    for (const Case& c : cases) {
        QStringList keys;
        for (const auto& [key, value] : c.params.pairs())
            keys << key;
        // Lists are compared in order, so the surviving pairs must also keep the sequence in which
        // they were passed.
        EXPECT_EQ(keys, c.keys) << c.name;
    }

    server().on("/api/list", Answer::envelope(QJsonValue::Undefined));
    RecordingScreen* screen = showScreen();
    // Sends the same kind of list over the wire, to show that a dropped pair is missing from the
    // request and not sent as an empty field.
    screen->post("list", "/api/list", nullptr,
        BaseViewController::valueKeys(
            QStringLiteral("tok"), "access_token", std::nullopt, "page", QStringLiteral("20"), "size"));
    ASSERT_TRUE(harness::waitUntil([&] { return !screen->calls.isEmpty(); }));
    const auto log = server().requestsTo("/api/list");
    ASSERT_EQ(log.size(), 1);
    // "ver" arrives although no pair names it: the request adds it to the two that survived.
    EXPECT_EQ(log[0].keys(), QStringList({ "access_token", "size", "ver" }));
    EXPECT_EQ(log[0].field("size"), QStringLiteral("20"));
}

TEST_F(BaseViewControllerTest, BarButtonsGoLeftOnlyForTheSideLeft)
{
    RecordingScreen* screen = showScreen();
    int taps = 0;
    // The side is passed as "Left" with a capital L and the button still lands on the right, so
    // the match on the side's name is case-sensitive.
    platform::Button* right = screen->setNaviBarButtonItemImage(
        QString(), 0, 0, 60, 30, QStringLiteral("保存"), [&] { ++taps; }, QStringLiteral("Left"), Qt::white);
    EXPECT_EQ(screen->navigationItem()->rightBarButtonItem(), right);
    EXPECT_EQ(screen->navigationItem()->leftBarButtonItem(), nullptr);
    harness::tap(right);
    EXPECT_EQ(taps, 1);

    // doLeft() supplies the left item by itself; until this call the left side was empty, as
    // checked above.
    screen->doLeft();
    QWidget* left = screen->navigationItem()->leftBarButtonItem();
    ASSERT_NE(left, nullptr);
    EXPECT_EQ(left->size(), QSize(20, 11));
    EXPECT_TRUE(left->isVisible()) << "shown on the bar";
    EXPECT_EQ(left->accessibleName(), QStringLiteral("诊所列表"));

    screen->setCustomLabP(QStringLiteral("我的诊所"));
    ASSERT_NE(screen->navigationItem()->titleView(), nullptr);
    EXPECT_TRUE(screen->navigationItem()->titleView()->isVisible());
}

// A screen whose view holds a text field and a one-row table.
class FormScreen : public BaseViewController, public platform::TableViewDataSource, public platform::TableViewDelegate {
public:
    // Field and table stay null until viewDidLoad() has run, so a test must show the screen before
    // using them.
    QLineEdit* field = nullptr;
    platform::TableView* table = nullptr;
    int selections = 0;

protected:
    void viewDidLoad() override
    {
        BaseViewController::viewDidLoad();
        field = new QLineEdit(this);
        field->setGeometry(20, 100, 335, 40);
        table = new platform::TableView(platform::TableView::Style::Plain, this);
        // Covers y 200 to 331 across the full width. The clicks in the test below rely on this:
        // 220 falls inside the table and 500 beneath it.
        table->setGeometry(0, 200, 375, 132);
        // Source and delegate are set before reloadData(), which needs the source to learn how
        // many rows there are.
        table->setDataSource(this);
        table->setDelegate(this);
        table->reloadData();
        // Installed last, over a view that already holds the table, which is the combination the
        // test is about.
        hideKeyboardByTapGesture();
    }
    int numberOfRowsInSection(platform::TableView*, int) override { return 1; }
    platform::TableViewCell* cellForRowAtIndexPath(platform::TableView*, const platform::IndexPath&) override
    {
        auto* cell = new platform::TableViewCell;
        cell->textLabel()->setText(QStringLiteral("一行"));
        return cell;
    }
    void didSelectRowAtIndexPath(platform::TableView*, const platform::IndexPath&) override { ++selections; }
};

TEST_F(BaseViewControllerTest, ATapOutsideEndsEditingWhileRowsStaySelectable)
{
    auto* screen = new FormScreen;
    showInNavigation(screen);
    // Qt grants keyboard focus only inside the active window, so hasFocus() would stay false
    // without this and the wait after it.
    window->activateWindow();
    ASSERT_TRUE(harness::waitUntil([&] { return window->isActiveWindow(); }));
    screen->field->setFocus();
    ASSERT_TRUE(screen->field->hasFocus());

    // Hits the table's row. The dismissing gesture must leave this tap alone: the row is selected
    // and the field keeps its focus.
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, Qt::NoModifier, QPoint(187, 220));
    harness::processEvents();
    EXPECT_EQ(screen->selections, 1);
    EXPECT_TRUE(screen->field->hasFocus()) << "a row tap is the row's";

    // Below both the field and the table, so no control claims the tap and editing ends.
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, Qt::NoModifier, QPoint(187, 500));
    harness::processEvents();
    EXPECT_FALSE(screen->field->hasFocus());
}

TEST_F(BaseViewControllerTest, AnInformationHudShowsItsTextForOneAndAHalfSeconds)
{
    RecordingScreen* screen = showScreen();
    screen->showMbHudWithInfo(QStringLiteral("网络过慢，请稍候重试"));
    auto* hud = window->findChild<platform::ProgressHud*>();
    ASSERT_NE(hud, nullptr);
    EXPECT_EQ(hud->mode(), platform::ProgressHud::Mode::Text);
    EXPECT_EQ(hud->detailsLabelText(), QStringLiteral("网络过慢，请稍候重试"));
    EXPECT_TRUE(hud->isShowing());
    // 1400 ms lies just short of the one and a half seconds; the next 700 bring the total to 2100,
    // past the limit with room for a fade-out.
    settle(1400);
    EXPECT_TRUE(hud->isShowing());
    settle(700);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The HUD may be deleted or merely hidden by now, and both are accepted. It is searched for
    // again because the earlier pointer may no longer be valid.
    EXPECT_TRUE(
        !window->findChild<platform::ProgressHud*>() || !window->findChild<platform::ProgressHud*>()->isShowing());
}

// A screen that sends a request and forgot to handle the answers.
class ForgetfulScreen final : public BaseViewController {
public:
    // This class overrides no answer handler, so the answer reaches the one in the base class.
    void ask() { postWithNoHud(QStringLiteral("forgotten"), QStringLiteral("/api/forgotten"), nullptr, {}); }
};

TEST_F(BaseViewControllerTest, AScreenThatForgetsItsAnswerHandlerStopsOnTheFirstAnswer)
{
    // In this style the child process runs the test binary again from the start instead of
    // continuing from a fork, which suits a program with running threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    server().on("/api/forgotten", Answer::envelope(QJsonObject {}));
    // Death is expected only where NDEBUG is not defined. In other builds the block simply runs in
    // this process, and the wait, whose condition is never true, lasts its full three seconds. The
    // last argument must match what the dying process writes to stderr.
    EXPECT_DEBUG_DEATH(
        {
            auto* screen = new ForgetfulScreen;
            showInNavigation(screen);
            screen->ask();
            harness::waitUntil([] { return false; }, 3000);
        },
        "handles");
}

TEST_F(BaseViewControllerTest, TheActivityViewStandsInTheMiddleOfTheScreen)
{
    RecordingScreen* screen = showScreen();
    // A view that starts below the bars and ends above the bottom.
    screen->setGeometry(0, 64, 375, 400);
    screen->startActiciView();
    // Tracked with a QPointer because stopping may delete the box.
    QPointer<QWidget> box;
    // The box is recognised by its size, 70 by 70, among the screen's direct visible children.
    // Another child of that size would be mistaken for it.
    for (QWidget* w : screen->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (w->size() == QSize(70, 70) && w->isVisible())
            box = w;
    ASSERT_TRUE(box);
    // QRect::center() of a 70-pixel square is (34, 34), so one is added to reach (35, 35). In
    // window coordinates that must be (187, 333), the middle of 375 by 667. Centring in the view
    // instead would give y 264, since the view starts at 64 and is 400 high.
    EXPECT_EQ(box->mapTo(window, box->rect().center() + QPoint(1, 1)), QPoint(375 / 2, 667 / 2));
    screen->stopActiciView();
    harness::processEvents();
    EXPECT_TRUE(!box || !box->isVisible());
}

} // namespace
