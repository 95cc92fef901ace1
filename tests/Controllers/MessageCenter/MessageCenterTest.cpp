/*
 * Drives the message centre screen against a test server and checks both what the user sees and
 * which requests go out. A test installs answers by path, calls open() to push the screen and wait
 * for its first page, then triggers the screen's own handlers and compares the request log, the
 * list data and the cells. Answers must be in place before open(), because the first page is
 * requested during it. The fixture signs in as a doctor; a test for another role signs in again
 * before opening. The log grows through a test, so expected counts are totals.
 */
#include "Controllers/Base/BaseNaviViewController.h"
#include "Controllers/Base/BaseViewController.h"
#include "Controllers/MessageCenter/MessageCenterCell.h"
#include "Controllers/MessageCenter/MessageCenterVC.h"
#include "Models/Base/SessionKeys.h"
#include "Platform/Services.h"
#include "Platform/UserDefaults.h"
#include "Platform/ui/NavigationController.h"
#include "Platform/ui/ProgressHud.h"
#include "support/Harness.h"

#include <QApplication>
#include <QJsonArray>

namespace messagecentertest {
namespace {

using platform::IndexPath;
using platform::Services;
using standin::Answer;
using standin::RecordedRequest;

constexpr auto kList = "/api/information/list";
constexpr auto kRead = "/api/information/read";
constexpr auto kAllRead = "/api/information/all-read";

// A page of `rows` notices; every third is read.
QJsonObject noticePage(int index, int count, int rows)
{
    // With index 1 the ids run 100, 101, 102, so an id in a request names its row. Rows 0, 3, 6
    // and 9 are read, the others unread. `count` goes into pagecount without regard to `rows`, so
    // a test can send a full page that is also the last.
    QJsonArray list;
    for (int i = 0; i < rows; ++i)
        list.append(
            QJsonObject { { "id", index * 100 + i }, { "content", QStringLiteral("通知 %1-%2").arg(index).arg(i) },
                { "created_at", "2016-05-01 12:30:00" }, { "read", i % 3 == 0 ? 1 : 0 } });
    return QJsonObject { { "pageindex", index }, { "pagesize", 10 }, { "pagecount", count }, { "list", list } };
}

class MessageCenterTest : public harness::WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        signIn(SessionKeys::doctor);
    }
    static void signIn(const char* role)
    {
        Services::defaults().setObject(QString::fromLatin1(SessionKeys::userToken), QStringLiteral("tok-1"));
        Services::defaults().setObject(QString::fromLatin1(SessionKeys::personType), QString::fromLatin1(role));
    }
    // The message centre pushed over a root screen, its first page answered.
    MessageCenterVC* open(int listRequests = 1)
    {
        // `listRequests` is a total over the whole log, not an increase: a test that opens a
        // second screen passes the earlier count plus one, or the wait would end on an old
        // request. The checks here are EXPECT because ASSERT cannot be used in a function that
        // returns a value.
        nav = showInNavigation(new BaseViewController);
        auto* screen = new MessageCenterVC;
        nav->pushViewController(screen, false);
        harness::processEvents();
        EXPECT_TRUE(harness::waitUntil([&] { return server().requestsTo(kList).size() >= listRequests; }));
        EXPECT_TRUE(harness::waitForServerIdle(server()));
        settle(100);
        return screen;
    }
    static QStringList textHuds()
    {
        // Looks through every widget of the application, so a HUD is found wherever it was
        // attached; those not showing are left out.
        QStringList texts;
        for (QWidget* w : QApplication::allWidgets())
            if (auto* hud = qobject_cast<platform::ProgressHud*>(w); hud && hud->isShowing())
                texts << hud->detailsLabelText();
        return texts;
    }

    BaseNaviViewController* nav = nullptr;
};

TEST_F(MessageCenterTest, TheRoleChoosesTheNoticesAndAnEmptyListSaysSo)
{
    struct Case {
        const char* role;
        const char* type;
    };
    for (const Case c : { Case { SessionKeys::doctor, "2" }, Case { SessionKeys::manager, "3" } }) {
        SCOPED_TRACE(c.role);
        // The log keeps the first pass's requests, so this count is also the index of the request
        // the new screen will send: 0 for the doctor and, after one request, 1 for the manager.
        const qsizetype before = server().requestsTo(kList).size();
        signIn(c.role);
        server().on(kList, Answer::envelope(noticePage(1, 0, 0)));
        MessageCenterVC* screen = open(int(before) + 1);
        const RecordedRequest first = server().requestsTo(kList).value(before);
        EXPECT_EQ(first.keys().mid(0, 4), (QStringList { "access_token", "page_index", "page_size", "type" }));
        EXPECT_EQ(first.field("page_index"), "1");
        EXPECT_EQ(first.field("page_size"), "10");
        EXPECT_EQ(first.field("type"), c.type);
        EXPECT_TRUE(screen->statusLab()->isVisible());
        EXPECT_EQ(screen->statusLab()->text(), QStringLiteral("记录为空"));
        EXPECT_TRUE(screen->smileImg()->isVisible());
        EXPECT_FALSE(screen->tableView()->isVisible());
        EXPECT_FALSE(screen->refreshFooter());
        settle(1000);
        if (QLatin1String(c.role) == QLatin1String(SessionKeys::doctor))
            harness::screenshot(window, "message-centre-empty");
    }
}

TEST_F(MessageCenterTest, AFullSinglePageOffersMoreThatSaysNoMoreWithoutAsking)
{
    // Ten rows match the page size of 10, which is enough for the footer to appear, while a
    // pagecount of 1 makes page 1 the last. Pulling the footer therefore ends in the HUD text, and
    // the log still holds one request.
    server().on(kList, Answer::envelope(noticePage(1, 1, 10)));
    MessageCenterVC* screen = open();
    ASSERT_EQ(screen->dataList().size(), 10);
    ASSERT_TRUE(screen->refreshFooter());
    EXPECT_TRUE(screen->refreshFooter()->isVisible());
    EXPECT_FALSE(screen->statusLab()->isVisible());
    screen->footerRereshing();
    EXPECT_TRUE(textHuds().contains(QStringLiteral("没有更多")));
    ASSERT_TRUE(harness::waitForServerIdle(server()));
    EXPECT_EQ(server().requestsTo(kList).size(), 1);

    // Rows: the date with slashes, the badge on unread notices only.
    auto* readRow = static_cast<MessageCenterCell*>(screen->tableView()->cellForRowAtIndexPath(IndexPath { 0, 0 }));
    auto* unreadRow = static_cast<MessageCenterCell*>(screen->tableView()->cellForRowAtIndexPath(IndexPath { 0, 1 }));
    // Catches a row that has no cell: static_cast passes a null pointer on unchanged.
    ASSERT_TRUE(readRow && unreadRow);
    EXPECT_EQ(readRow->dateLabel()->text(), QStringLiteral("2016/05/01 12:30:00"));
    EXPECT_FALSE(readRow->badgeLabel()->isVisible());
    EXPECT_TRUE(unreadRow->badgeLabel()->isVisible());
    EXPECT_EQ(unreadRow->badgeLabel()->text(), QStringLiteral("新消息"));
    settle(1000);
    harness::screenshot(window, "message-centre-list");
}

TEST_F(MessageCenterTest, NineNoticesOfferNoMore)
{
    // One row short of the page size, so the footer is missing although pagecount is the same as
    // for the full page.
    server().on(kList, Answer::envelope(noticePage(1, 1, 9)));
    MessageCenterVC* screen = open();
    EXPECT_EQ(screen->dataList().size(), 9);
    EXPECT_FALSE(screen->refreshFooter());
    EXPECT_TRUE(screen->tableView()->isVisible());
}

TEST_F(MessageCenterTest, AFailedPageIsAskedForAgain)
{
    server().on(kList,
        [](const RecordedRequest& r) { return Answer::envelope(noticePage(r.field("page_index").toInt(), 3, 10)); });
    MessageCenterVC* screen = open();
    ASSERT_TRUE(screen->refreshFooter());

    server().on(kList, Answer::envelope(QJsonValue::Undefined, 500, "x"));
    screen->footerRereshing();
    ASSERT_TRUE(harness::waitUntil([&] { return server().requestsTo(kList).size() == 2; }));
    ASSERT_TRUE(harness::waitForServerIdle(server()));
    settle(100);
    // The failure must leave both the rows and the page number alone. Were pageindex already 2,
    // the retry would ask for page 3 and ten notices would be skipped.
    EXPECT_EQ(screen->dataList().size(), 10);
    EXPECT_EQ(screen->pageindex(), 1);

    server().on(kList,
        [](const RecordedRequest& r) { return Answer::envelope(noticePage(r.field("page_index").toInt(), 3, 10)); });
    screen->footerRereshing();
    ASSERT_TRUE(harness::waitUntil([&] { return screen->dataList().size() == 20; }));
    EXPECT_EQ(server().requestsTo(kList).last().field("page_index"), "2");
}

TEST_F(MessageCenterTest, ATapMarksAnUnreadNoticeReadAndLeavesAReadOneAlone)
{
    server().on(kList, Answer::envelope(noticePage(1, 1, 3)));
    server().on(kRead, Answer::envelope(QJsonValue::Undefined, 200));
    MessageCenterVC* screen = open();
    // Row 0 is read and row 1 is not. Both are tapped before any wait, so the single request for
    // id 101 shows that the first tap sent nothing.
    screen->didSelectRowAtIndexPath(screen->tableView(), IndexPath { 0, 0 });
    screen->didSelectRowAtIndexPath(screen->tableView(), IndexPath { 0, 1 });
    ASSERT_TRUE(harness::waitUntil([&] { return screen->dataList()[1].read == 1; }));
    const QList<RecordedRequest> reads = server().requestsTo(kRead);
    ASSERT_EQ(reads.size(), 1);
    EXPECT_EQ(reads[0].field("id"), "101");
    EXPECT_EQ(reads[0].field("access_token"), "tok-1");
    settle(100);
    auto* row = static_cast<MessageCenterCell*>(screen->tableView()->cellForRowAtIndexPath(IndexPath { 0, 1 }));
    ASSERT_TRUE(row);
    EXPECT_FALSE(row->badgeLabel()->isVisible());

    // A refusal leaves the notice unread.
    server().on(kRead, Answer::envelope(QJsonValue::Undefined, 500, "x"));
    screen->didSelectRowAtIndexPath(screen->tableView(), IndexPath { 0, 2 });
    ASSERT_TRUE(harness::waitUntil([&] { return server().requestsTo(kRead).size() == 2; }));
    // The value checked below is the one the notice already had, so the answer must have come in
    // first; otherwise the check would pass too early.
    ASSERT_TRUE(harness::waitForServerIdle(server()));
    settle(100);
    EXPECT_EQ(screen->dataList()[2].read, 0);
}

TEST_F(MessageCenterTest, TwoTapsOnAnUnreadNoticeBeforeTheAnswerMarkItTwice)
{
    server().on(kList, Answer::envelope(noticePage(1, 1, 3)));
    // The 400 ms delay keeps the notice unread while both taps arrive, so neither finds it already
    // marked and two requests go out for the same id.
    Answer slow = Answer::envelope(QJsonValue::Undefined, 200);
    slow.delayMs = 400;
    server().on(kRead, slow);
    MessageCenterVC* screen = open();
    tapRow(screen->tableView(), 0, 1);
    tapRow(screen->tableView(), 0, 1);
    EXPECT_EQ(screen->dataList()[1].read, 0) << "unread until the answer";
    ASSERT_TRUE(harness::waitUntil([&] { return server().requestsTo(kRead).size() == 2; }));
    for (const RecordedRequest& read : server().requestsTo(kRead))
        EXPECT_EQ(read.field("id"), "101");
    ASSERT_TRUE(harness::waitUntil([&] { return screen->dataList()[1].read == 1; }));
    // The first answer is enough to set read to 1. This wait covers the second, so its effect on
    // the row and on the request count is included.
    ASSERT_TRUE(harness::waitForServerIdle(server(), 600));
    settle(100);
    auto* row = static_cast<MessageCenterCell*>(screen->tableView()->cellForRowAtIndexPath(IndexPath { 0, 1 }));
    ASSERT_TRUE(row);
    EXPECT_FALSE(row->badgeLabel()->isVisible());
    EXPECT_EQ(server().requestsTo(kRead).size(), 2);
}

TEST_F(MessageCenterTest, BackMarksAllReadAndClosesWhateverTheAnswer)
{
    const std::pair<const char*, Answer> answers[] = {
        { "200", Answer::envelope(QJsonValue::Undefined, 200) },
        { "500", Answer::envelope(QJsonValue::Undefined, 500, "x") },
        { "broken", Answer::raw("<html>", "text/html") },
    };
    server().on(kList, Answer::envelope(noticePage(1, 1, 3)));
    for (const auto& [name, answer] : answers) {
        SCOPED_TRACE(name);
        // Counted anew in each pass, because the log is not cleared between them.
        const qsizetype before = server().requestsTo(kAllRead).size();
        server().on(kAllRead, answer);
        MessageCenterVC* screen = open(int(server().requestsTo(kList).size()) + 1);
        // Leaving may delete the screen. The guarded pointer then turns null and the comparison
        // below still works, with the root screen on top; a plain pointer would be left dangling.
        const QPointer<MessageCenterVC> guard(screen);
        screen->leftAc();
        ASSERT_TRUE(harness::waitUntil([&] { return server().requestsTo(kAllRead).size() == before + 1; }));
        EXPECT_EQ(server().requestsTo(kAllRead).last().field("type"), "2");
        ASSERT_TRUE(harness::waitUntil([&] {
            settle(50);
            return nav->topViewController() != guard.data();
        }));
    }
}

} // namespace
} // namespace messagecentertest
