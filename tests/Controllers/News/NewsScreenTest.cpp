/*
 * Runs the news screen against a test server: the channels are fetched first, then the articles of
 * the chosen channel, which land in that channel's slot and on its page. Tests install or replace
 * answers by path, call open(), then wait for the articles they need, because open() returns when
 * the bar exists and not when articles have arrived. Stored defaults carry the read marks and the
 * times at which channels were last seen. Articles are dated back from the clock's time at set-up.
 * The last tests build cells and time texts directly, with no screen.
 */
#include "Controllers/Base/BaseNaviViewController.h"
#include "Controllers/Base/BaseViewController.h"
#include "Controllers/News/BYListBar.h"
#include "Controllers/News/NSDate+TimeInterval.h"
#include "Controllers/News/NewsArticleCell.h"
#include "Controllers/News/NewsCollectionViewCell.h"
#include "Controllers/News/NewsStyle.h"
#include "Controllers/News/NewsViewController.h"
#include "Controllers/News/ShareWebVc.h"
#include "Controllers/News/TransitionView.h"
#include "Controllers/Utils/Widgets/ShareButton.h"
#include "Models/Base/SessionKeys.h"
#include "Network/quordoctorApi.h"
#include "Platform/Services.h"
#include "Platform/StatusHud.h"
#include "Platform/Time.h"
#include "Platform/UserDefaults.h"
#include "Platform/kits/QQKit.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/NavigationController.h"
#include "Platform/ui/ProgressHud.h"
#include "Platform/ui/StatusHudWidget.h"
#include "support/Harness.h"

#include <QApplication>
#include <QJsonArray>

namespace newsscreentest {
namespace {

using platform::IndexPath;
using platform::Services;
using standin::Answer;
using standin::RecordedRequest;

constexpr auto kTypes = "/api/article/type-list";
constexpr auto kArticles = "/api/article/list";

QJsonArray channels()
{
    // Three channels with different newest times; the dots depend on how these compare with the
    // stored ones.
    return QJsonArray {
        QJsonObject { { "id", 1 }, { "name", "推荐" }, { "sort", "1" }, { "last_public_time", "2026-12-17 10:00:00" } },
        QJsonObject {
            { "id", 2 }, { "name", "健康资讯" }, { "sort", "2" }, { "last_public_time", "2026-12-16 09:00:00" } },
        QJsonObject {
            { "id", 3 }, { "name", "医院动态" }, { "sort", "3" }, { "last_public_time", "2026-12-15 08:00:00" } },
    };
}

// The virtual clock's time when the test began: the articles' times count back from it.
QDateTime g_testStart;

// `count` articles of the channel, newest first, of the three kinds in turn: from minutes to days old.
QJsonArray articles(int channel, int count, int firstIndex = 0)
{
    // The age is 300 + 1800 * i * i seconds: 5 minutes for i = 0, 35 minutes for 1, about 40 hours
    // for 9, so the list runs from newest to oldest. id / 1000 gives the channel back as long as i
    // stays under 1000. `firstIndex` continues a list: articles(1, 10, 10) yields 1010 to 1019,
    // older than the first ten. Odd articles have an empty source.
    QJsonArray list;
    for (int i = firstIndex; i < firstIndex + count; ++i)
        list.append(QJsonObject { { "id", channel * 1000 + i },
            { "title", QStringLiteral("频道%1 文章%2").arg(channel).arg(i) },
            { "source", i % 2 ? QString() : QStringLiteral("健康时报") },
            { "public_at",
                g_testStart.addSecs(-(qint64(i) * i * 1800 + 300)).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) },
            { "imgcount", i % 3 }, { "image", QJsonArray {} } });
    return list;
}

class NewsScreenTest : public harness::WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        // articles() reads this whenever a request is answered, so it must be set before a screen
        // opens. Held fixed, it gives the same article the same time in a later answer.
        g_testStart = Services::clock().now();
        Services::defaults().setObject(QString::fromLatin1(SessionKeys::userToken), QStringLiteral("tok-1"));
        Services::defaults().setObject(
            QString::fromLatin1(SessionKeys::personType), QString::fromLatin1(SessionKeys::doctor));
        server().on(kTypes, Answer::envelope(channels()));
        server().on(kArticles,
            [](const RecordedRequest& r) { return Answer::envelope(articles(r.field("type_id").toInt(), 10)); });
    }
    NewsViewController* open()
    {
        nav = showInNavigation(new BaseViewController);
        auto* screen = new NewsViewController;
        // The article page opened from here is expected to carry the same title.
        screen->setTitle(QStringLiteral("医生头条"));
        nav->pushViewController(screen, false);
        harness::processEvents();
        // Waits for the bar alone. The first articles may still be on their way when this returns.
        // If the channel list fails the bar does not come, so the failure test pushes its screen
        // by hand.
        EXPECT_TRUE(harness::waitUntil([&] { return screen->listBar() != nullptr; }));
        return screen;
    }
    static NewsCollectionViewCell* page(NewsViewController* screen, int item)
    {
        return qobject_cast<NewsCollectionViewCell*>(screen->collectionView()->cellForItem(item));
    }
    static QList<int> idsOf(const QList<ListMod>& list)
    {
        QList<int> ids;
        for (const ListMod& a : list)
            ids << a.id;
        return ids;
    }
    static QStringList readMarks()
    {
        return Services::defaults().objectForKey(QStringLiteral("newsRed")).toStringList();
    }

    BaseNaviViewController* nav = nullptr;
};

TEST_F(NewsScreenTest, ChannelsThenTheFirstChannelsPage)
{
    NewsViewController* screen = open();
    const RecordedRequest types = server().requestsTo(kTypes).value(0);
    EXPECT_EQ(types.keys().mid(0, 2), (QStringList { "access_token", "type" }));
    EXPECT_EQ(types.field("type"), "2");
    // value(0) gives an empty list while the slot does not exist yet, so the wait can start before
    // the answer.
    ASSERT_TRUE(harness::waitUntil([&] { return screen->bigScourceM().value(0).size() == 10; }));
    const RecordedRequest first = server().requestsTo(kArticles).value(0);
    EXPECT_EQ(first.keys().mid(0, 4), (QStringList { "access_token", "type_id", "num", "public_time" }));
    EXPECT_EQ(first.field("type_id"), "1");
    EXPECT_EQ(first.field("num"), "10");
    // An empty time asks for the newest articles; load-more sends the time of the last one held.
    EXPECT_EQ(first.field("public_time"), "");
    EXPECT_EQ(screen->listBar()->visibleItemList(), (QStringList { "推荐", "健康资讯", "医院动态" }));
    EXPECT_EQ(screen->listBar()->visibleIndexM(), (QStringList { "1", "2", "3" }));
    EXPECT_EQ(screen->collectionView()->numberOfItems(), 3);
    EXPECT_EQ(screen->collectionView()->geometry(), QRect(0, 44, 375, 667 - 108));
    settle(400);
    NewsCollectionViewCell* shown = page(screen, 0);
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->baseTable()->numberOfRowsInSection(0), 10);
    EXPECT_FALSE(shown->transView()->isVisible());
}

TEST_F(NewsScreenTest, AnEmptyChannelListBuildsAnEmptyBarAndAFailedOneNothing)
{
    server().on(kTypes, Answer::envelope(QJsonArray {}));
    NewsViewController* empty = open();
    EXPECT_TRUE(empty->listBar()->visibleItemList().isEmpty());
    ASSERT_TRUE(empty->collectionView());
    EXPECT_EQ(empty->collectionView()->numberOfItems(), 0);
    // The first page is still asked for, of channel 0, and its answer fills no page.
    ASSERT_TRUE(harness::waitUntil([&] { return !server().requestsTo(kArticles).isEmpty(); }));
    EXPECT_EQ(server().requestsTo(kArticles)[0].field("type_id"), "0");
    // The answer carries ten articles for channel 0, so the empty lists checked next must mean
    // that it was dropped, not that it is late.
    ASSERT_TRUE(waitForServerIdle());
    settle(400);
    EXPECT_TRUE(empty->bigScourceM().isEmpty());
    EXPECT_EQ(empty->collectionView()->numberOfItems(), 0);
    EXPECT_TRUE(harness::hintHudTexts().isEmpty());

    // The first screen has already asked for articles; with its requests still in the log, the
    // check below that none were made would fail.
    server().clearLog();
    server().on(kTypes, Answer::envelope(QJsonValue::Undefined, 500, "频道加载失败"));
    auto* failed = new NewsViewController;
    nav->pushViewController(failed, false);
    ASSERT_TRUE(harness::waitUntil([&] { return !server().requestsTo(kTypes).isEmpty(); }));
    ASSERT_TRUE(waitForServerIdle());
    settle(400);
    // Nothing is shown and nothing more is asked: no bar, no pages, no message.
    EXPECT_FALSE(failed->listBar());
    EXPECT_FALSE(failed->collectionView());
    EXPECT_TRUE(server().requestsTo(kArticles).isEmpty());
    EXPECT_TRUE(harness::hintHudTexts().isEmpty());
    EXPECT_EQ(Services::statusHud().form(), platform::StatusHud::Form::Hidden);
}

TEST_F(NewsScreenTest, EachAnswerFillsItsOwnChannel)
{
    // The first channel answers late, after the second one was chosen and answered.
    server().on(kArticles, [](const RecordedRequest& r) {
        // Channel 1 is held back 800 ms and has ten articles, the others nine, so an answer put in
        // the wrong slot shows both in the count and in id / 1000.
        const int channel = r.field("type_id").toInt();
        Answer answer = Answer::envelope(articles(channel, channel == 1 ? 10 : 9));
        if (channel == 1)
            answer.delayMs = 800;
        return answer;
    });
    NewsViewController* screen = open();
    screen->listBar()->btnLists()[1]->click();
    EXPECT_EQ(screen->cuIndex(), 1);
    EXPECT_EQ(screen->curChannelID(), 2);
    ASSERT_TRUE(harness::waitUntil([&] { return screen->bigScourceM().value(1).size() == 9; }));
    ASSERT_TRUE(harness::waitUntil([&] { return screen->bigScourceM().value(0).size() == 10; }));
    for (const int id : idsOf(screen->bigScourceM()[0]))
        EXPECT_EQ(id / 1000, 1);
    for (const int id : idsOf(screen->bigScourceM()[1]))
        EXPECT_EQ(id / 1000, 2);
    settle(400);
    NewsCollectionViewCell* shown = page(screen, 1);
    ASSERT_TRUE(shown);
    EXPECT_EQ(idsOf(shown->dataList()), idsOf(screen->bigScourceM()[1]));
    // Nine articles: no load-more, whatever the other channel's count.
    EXPECT_EQ(shown->pageCount(), 0);
    EXPECT_EQ(screen->collectionView()->contentOffset(), QPoint(375, 0));
}

TEST_F(NewsScreenTest, ASwipeChoosesTheNextChannel)
{
    NewsViewController* screen = open();
    ASSERT_TRUE(harness::waitUntil([&] { return screen->bigScourceM().value(0).size() == 10; }));
    settle(400);
    const QPoint start = screen->collectionView()->mapTo(window, QPoint(300, 300));
    press(start);
    // Thirteen steps of 20, 16 ms apart, drag the page 260 of its 375 to the left, well past half,
    // and after the release it comes to rest on item 1.
    for (int dx = 20; dx <= 260; dx += 20) {
        settle(16);
        moveTo(start - QPoint(dx, 0));
    }
    release(start - QPoint(260, 0));
    settle(600);
    EXPECT_EQ(screen->collectionView()->contentOffset(), QPoint(375, 0));
    EXPECT_EQ(screen->cuIndex(), 1);
    EXPECT_EQ(screen->curChannelID(), 2);
    EXPECT_EQ(screen->listBar()->btnSelect()->title(), QStringLiteral("健康资讯"));
    ASSERT_TRUE(harness::waitUntil([&] { return screen->bigScourceM().value(1).size() == 10; }));
    EXPECT_EQ(server().requestsTo(kArticles).last().field("type_id"), "2");
    // Choosing a channel stores its newest time under its id, as a map with that same id as the
    // one key.
    EXPECT_EQ(Services::defaults().objectForKey(QStringLiteral("2")).toMap(),
        (QVariantMap { { "2", "2026-12-16 09:00:00" } }));
}

TEST_F(NewsScreenTest, TheFooterFollowsTheFirstPagesCount)
{
    struct Case {
        int count;
        int pageCount;
        bool empty;
    };
    // Exactly ten articles, the number asked for, set pageCount to 2 and allow load-more. Nine and
    // eleven both give 0, so having at least ten is not enough. An empty answer gives 0 as well
    // and brings up the empty view.
    for (const Case c : { Case { 10, 2, false }, Case { 9, 0, false }, Case { 11, 0, false }, Case { 0, 0, true } }) {
        SCOPED_TRACE(c.count);
        // The handler holds a copy of c, since it stays installed after this pass and its variable
        // are gone.
        server().on(kArticles,
            [c](const RecordedRequest& r) { return Answer::envelope(articles(r.field("type_id").toInt(), c.count)); });
        NewsViewController* screen = open();
        // For a count of 0 the page can match before its answer arrives, so the wait for an idle
        // server below is needed too.
        ASSERT_TRUE(harness::waitUntil([&] {
            settle(50);
            return page(screen, 0) && page(screen, 0)->dataList().size() == c.count
                && !server().requestsTo(kArticles).isEmpty();
        }));
        ASSERT_TRUE(harness::waitForServerIdle(server()));
        settle(100);
        NewsCollectionViewCell* shown = page(screen, 0);
        EXPECT_EQ(shown->pageCount(), c.pageCount);
        EXPECT_EQ(shown->transView()->isVisible(), c.empty);
        if (c.empty) {
            EXPECT_EQ(shown->transView()->label()->text(), QStringLiteral("当前无内容"));
            EXPECT_EQ(shown->transView()->geometry(), shown->rect());
            EXPECT_FALSE(shown->refreshFooter() && shown->refreshFooter()->isVisible());
            harness::screenshot(window, "news-empty-channel");
        } else if (c.pageCount == 0) {
            // No load-more: a footer left from an earlier list says there is no more.
            EXPECT_TRUE(!shown->refreshFooter()
                || shown->refreshFooter()->state() == platform::RefreshFooter::State::NoMoreData);
        } else {
            ASSERT_TRUE(shown->refreshFooter());
            EXPECT_EQ(shown->refreshFooter()->state(), platform::RefreshFooter::State::Idle);
        }
    }
}

TEST_F(NewsScreenTest, LoadMoreAsksAfterTheLastArticleAndStopsWhenNothingCame)
{
    NewsViewController* screen = open();
    ASSERT_TRUE(harness::waitUntil([&] {
        settle(50);
        return page(screen, 0) && page(screen, 0)->dataList().size() == 10;
    }));
    // Read before more articles are added: it is the time of article 9, the point from which the
    // next page continues.
    const QString lastTime = screen->bigScourceM()[0].last().public_at;
    // One handler serves both pages: an empty time gets articles 0 to 9, a given time gets 10 to
    // 19.
    server().on(kArticles, [](const RecordedRequest& r) {
        return Answer::envelope(r.field("public_time").isEmpty() ? articles(1, 10) : articles(1, 10, 10));
    });
    page(screen, 0)->refreshFooter()->beginRefreshing();
    ASSERT_TRUE(harness::waitUntil([&] { return screen->bigScourceM()[0].size() == 20; }));
    const RecordedRequest more = server().requestsTo(kArticles).last();
    EXPECT_EQ(more.field("public_time"), lastTime);
    EXPECT_EQ(more.field("type_id"), "1");

    server().on(kArticles, Answer::envelope(QJsonArray {}));
    settle(100);
    page(screen, 0)->refreshFooter()->beginRefreshing();
    // First page, second page, then the one with nothing in it. The count shows that the request
    // was sent, not that its answer was handled, hence the two waits that follow.
    ASSERT_TRUE(harness::waitUntil([&] { return server().requestsTo(kArticles).size() == 3; }));
    ASSERT_TRUE(harness::waitForServerIdle(server()));
    settle(100);
    EXPECT_EQ(screen->bigScourceM()[0].size(), 20);
    EXPECT_EQ(page(screen, 0)->refreshFooter()->state(), platform::RefreshFooter::State::NoMoreData);
}

TEST_F(NewsScreenTest, DotsFollowTheStoredTimesAndChoosingStoresThem)
{
    platform::UserDefaults& defaults = Services::defaults();
    // A channel has its own key, holding a map from its id to the time last seen. Channel 2 is
    // stored at its newest time. Channel 3 is stored at 1 December, before its newest time of 15
    // December, so its dot stays.
    defaults.setObject(QStringLiteral("2"), QVariantMap { { "2", "2026-12-16 09:00:00" } });
    defaults.setObject(QStringLiteral("3"), QVariantMap { { "3", "2026-12-01 00:00:00" } });
    NewsViewController* screen = open();
    const QList<platform::Button*> buttons = screen->listBar()->btnLists();
    ASSERT_EQ(buttons.size(), 3);
    // The second channel was seen at its newest time; the first channel's dot goes with it.
    EXPECT_FALSE(BYListBar::dotOf(buttons[0])->isVisibleTo(screen));
    EXPECT_FALSE(BYListBar::dotOf(buttons[1])->isVisibleTo(screen));
    EXPECT_TRUE(BYListBar::dotOf(buttons[2])->isVisibleTo(screen));
    ASSERT_TRUE(harness::waitUntil([&] {
        settle(50);
        return page(screen, 0) && page(screen, 0)->dataList().size() == 10;
    }));
    settle(400);
    harness::screenshot(window, "news-dots");

    buttons[2]->click();
    // Checked with no wait: the click itself must hide the dot and store the time. The first
    // channel, though it was shown first, is not stored yet.
    EXPECT_FALSE(BYListBar::dotOf(buttons[2])->isVisibleTo(screen));
    EXPECT_EQ(defaults.objectForKey(QStringLiteral("3")).toMap(), (QVariantMap { { "3", "2026-12-15 08:00:00" } }));
    EXPECT_FALSE(defaults.objectForKey(QStringLiteral("1")).isValid());

    // Leaving the screen (for an article here) marks the first channel seen.
    ASSERT_TRUE(harness::waitUntil([&] { return screen->bigScourceM().value(2).size() == 10; }));
    // Channel index 2, row 0. Pushing the article's page is what makes the news screen leave.
    screen->openArticle(2, 0);
    settle(600);
    EXPECT_EQ(defaults.objectForKey(QStringLiteral("1")).toMap(), (QVariantMap { { "1", "2026-12-17 10:00:00" } }));
}

TEST_F(NewsScreenTest, AnOpenedArticleIsMarkedReadOnceAndOpensItsPage)
{
    NewsViewController* screen = open();
    ASSERT_TRUE(harness::waitUntil([&] {
        settle(50);
        return page(screen, 0) && page(screen, 0)->dataList().size() == 10;
    }));
    settle(400);
    harness::screenshot(window, "news-unread");
    NewsCollectionViewCell* shown = page(screen, 0);
    shown->didSelectRowAtIndexPath(shown->baseTable(), IndexPath { 0, 1 });
    settle(600);
    EXPECT_EQ(readMarks(), (QStringList { "1001" }));
    auto* article = qobject_cast<ShareWebVc*>(nav->topViewController());
    ASSERT_TRUE(article);
    EXPECT_EQ(article->title(), QStringLiteral("医生头条"));
    EXPECT_EQ(article->webUrlString(), quordoctorApi::getServerApi(QStringLiteral("/preview/article/details/1001")));
    // The news screen keeps the title and address of the opened article, and the share text
    // consists of these two.
    EXPECT_EQ(screen->titleStr(), QStringLiteral("频道1 文章1"));
    EXPECT_EQ(screen->urlStr(), article->webUrlString());

    nav->popViewController(false);
    settle(400);
    shown->didSelectRowAtIndexPath(shown->baseTable(), IndexPath { 0, 1 });
    settle(600);
    EXPECT_EQ(readMarks(), (QStringList { "1001" }));
    nav->popViewController(false);
    settle(400);
    auto* row = static_cast<NewsArticleCell*>(shown->baseTable()->cellForRowAtIndexPath(IndexPath { 0, 1 }));
    ASSERT_TRUE(row);
    EXPECT_TRUE(row->isRed());
    EXPECT_EQ(row->titleLabel()->palette().color(QPalette::WindowText), NewsStyle::kReadTitle);
    harness::screenshot(window, "news-read");
}

TEST_F(NewsScreenTest, TheSharePanelSendsTheTitleAndAddress)
{
    NewsViewController* screen = open();
    ASSERT_TRUE(harness::waitUntil([&] { return screen->bigScourceM().value(0).size() == 10; }));
    screen->openArticle(0, 0);
    settle(600);
    auto* article = qobject_cast<ShareWebVc*>(nav->topViewController());
    ASSERT_TRUE(article && article->shareItem());
    // The button belongs to the article's page, but the panel is found on the news screen. Its
    // five buttons match the indexes 0 to 4 passed to choseAtIndex() below.
    article->shareItem()->click();
    settle(400);
    ASSERT_TRUE(screen->sheet());
    EXPECT_EQ(screen->sheet()->buttons().size(), 5);
    harness::screenshot(window, "news-article-share");

    const QString url = quordoctorApi::getServerApi(QStringLiteral("/preview/article/details/1000"));
    const QString text = QStringLiteral("频道1 文章0\n") + url;
    EXPECT_EQ(screen->getShareConten(), text);

    platform::StatusHud& hud = Services::statusHud();
    // WeChat is not installed at this point, so the choice ends in a message. The count of two
    // sent items further down shows that this one sent nothing.
    screen->choseAtIndex(0);
    EXPECT_EQ(hud.text(), QStringLiteral("您尚未安装微信"));
    auto* shown = dynamic_cast<platform::WindowStatusHud*>(&hud);
    ASSERT_TRUE(shown && shown->widget());
    EXPECT_EQ(shown->widget()->mask(), platform::StatusHud::Mask::Black) << "the screen behind is dimmed";
    kits().wechat->installed = true;
    screen->choseAtIndex(0);
    screen->choseAtIndex(1);
    ASSERT_EQ(kits().wechat->sent.size(), 2);
    EXPECT_EQ(kits().wechat->sent[0].text, text);
    EXPECT_EQ(kits().wechat->sent[0].scene, platform::WeChatScene::Session);
    EXPECT_EQ(kits().wechat->sent[1].scene, platform::WeChatScene::Timeline);

    kits().sms->canSend = true;
    screen->choseAtIndex(2);
    ASSERT_EQ(kits().sms->composed.size(), 1);
    EXPECT_EQ(kits().sms->composed[0].body, text);
    kits().sms->finish(platform::MessageComposeResult::Sent);
    EXPECT_EQ(hud.text(), QStringLiteral("已发送"));

    // Index 3 sends the text through QQ and index 4 sends a link, whose description repeats the
    // text and whose preview image address is the page's own.
    screen->choseAtIndex(3);
    screen->choseAtIndex(4);
    ASSERT_EQ(kits().qq->sentTexts.size(), 1);
    EXPECT_EQ(kits().qq->sentTexts[0].text, text);
    ASSERT_EQ(kits().qq->sentNews.size(), 1);
    EXPECT_EQ(kits().qq->sentNews[0].url, QUrl(url));
    EXPECT_EQ(kits().qq->sentNews[0].title, QStringLiteral("ziz"));
    EXPECT_EQ(kits().qq->sentNews[0].description, text);
    EXPECT_EQ(kits().qq->sentNews[0].previewImageURL, QUrl(url));

    namespace Code = platform::QQApiSendResultCode;
    // The codes go straight to the handler, with no send behind them, and each must give its own
    // message.
    const std::pair<int, const char*> codes[] = { { Code::SendFailed, "发送失败" },
        { Code::QQNotInstalled, "尚未安装QQ" }, { Code::QQNotSupportApi, "API接口不支持" },
        { Code::MessageContentNull, "发送参数错误" }, { Code::AppNotRegistered, "App未注册" } };
    for (const auto& [code, message] : codes) {
        screen->handleSendResult(code);
        EXPECT_EQ(hud.text(), QString::fromUtf8(message));
    }
}

TEST_F(NewsScreenTest, AnArticlePageWithoutAShareBlockDoesNothing)
{
    // The page is pushed without the news screen, so no block is set for its share button. The
    // click must then neither change the page on top nor build a panel.
    nav = showInNavigation(new BaseViewController);
    auto* article = new ShareWebVc;
    article->setTitle(QStringLiteral("头条"));
    nav->pushViewController(article, false);
    settle(400);
    ASSERT_TRUE(article->shareItem());
    article->shareItem()->click();
    settle(400);
    EXPECT_EQ(nav->topViewController(), article);
    EXPECT_FALSE(article->shareButton());
}

class ArticleRowTest : public harness::WindowTest { };

TEST_F(ArticleRowTest, MarksFromTwoPagesAreBothKept)
{
    // Both pages exist before either marks an article. If the second kept the marks it saw when
    // built, it would store 22 alone and lose 11, so the stored list must be read at the tap.
    QList<ListMod> a(1), b(1);
    a[0].id = 11;
    b[0].id = 22;
    NewsCollectionViewCell first;
    NewsCollectionViewCell second;
    first.setDataList(a);
    second.setDataList(b);
    first.didSelectRowAtIndexPath(first.baseTable(), IndexPath { 0, 0 });
    second.didSelectRowAtIndexPath(second.baseTable(), IndexPath { 0, 0 });
    EXPECT_EQ(
        Services::defaults().objectForKey(QStringLiteral("newsRed")).toStringList(), (QStringList { "11", "22" }));
}

TEST_F(ArticleRowTest, RowsShowTheirArticleAndReuseStartsUnread)
{
    Services::defaults().setObject(QStringLiteral("newsRed"), QStringList { "5" });
    ListMod read;
    read.id = 5;
    read.title = QStringLiteral("已读");
    read.public_at = QStringLiteral("不是时间");
    ListMod unread;
    unread.id = 6;
    unread.title = QStringLiteral("未读");
    unread.source = QStringLiteral("医学界");
    // One row takes both articles in turn, as a table reuses its cells: the read colour and the
    // fallback source of the first must not remain on the second. An empty source shows the
    // fallback text, and a time that cannot be parsed shows nothing.
    OnlyTextViewCell row;
    row.setListMod(read);
    EXPECT_EQ(row.sourceLab()->text(), QStringLiteral("来源未知"));
    EXPECT_EQ(row.dateLab()->text(), QString());
    EXPECT_EQ(row.titleLabel()->palette().color(QPalette::WindowText), NewsStyle::kReadTitle);
    row.setListMod(unread);
    EXPECT_FALSE(row.isRed());
    EXPECT_EQ(row.sourceLab()->text(), QStringLiteral("医学界"));
    EXPECT_EQ(row.titleLabel()->palette().color(QPalette::WindowText), NewsStyle::kUnreadTitle);

    struct Case {
        int imgcount;
        int pictures;
        bool thirdShown;
    };
    // The third view follows the number of pictures, not imgcount: 2 with three pictures shows it,
    // 5 with two pictures hides it. Both counts choose the same cell type.
    for (const Case c : { Case { 2, 3, true }, Case { 5, 2, false } }) {
        ListMod pictured;
        pictured.imgcount = c.imgcount;
        for (int i = 0; i < c.pictures; ++i) {
            ImageMod image;
            image.file_url = QStringLiteral("%1/p%2.png").arg(server().baseUrl()).arg(i);
            pictured.image << image;
        }
        EXPECT_EQ(NewsCollectionViewCell::reuseIdentifierFor(pictured), QStringLiteral("MoreImgCell"));
        MoreImgCell more;
        more.setListMod(pictured);
        EXPECT_TRUE(more.firstImgView()->isVisibleTo(&more));
        EXPECT_TRUE(more.secondImgView()->isVisibleTo(&more));
        EXPECT_EQ(more.thirdImgView()->isVisibleTo(&more), c.thirdShown);
    }
}

TEST_F(ArticleRowTest, TheTimeTextCountsOnThePlatformClock)
{
    const QDateTime now = Services::clock().now();
    // Seconds are cut, so 59.9 s reads 59, while 90 minutes, or 1.5 hours, come out as 2. 364 days
    // over 30 is 12.13, giving 12 months; one day more becomes a year. A time ahead of the clock
    // keeps its minus sign. The LL suffix matters: 30 days are 2,592,000,000 ms, more than a
    // 32-bit int holds.
    const std::pair<qint64, const char*> cases[] = { { 59900, "59秒前" }, { 60000, "1分钟前" },
        { 90LL * 60 * 1000, "2小时前" }, { 30LL * 86400 * 1000, "1个月前" }, { 364LL * 86400 * 1000, "12个月前" },
        { 365LL * 86400 * 1000, "1年前" }, { -5000, "-5秒前" } };
    for (const auto& [ago, text] : cases)
        EXPECT_EQ(NSDateTimeInterval::KDWtimeIntervalDescription(now.addMSecs(-ago)), QString::fromUtf8(text)) << ago;
    // Slashes and a missing time of day do not fit the form the articles use, and the result is an
    // empty text.
    EXPECT_EQ(NSDateTimeInterval::publicTimeDescription(QStringLiteral("2026/12/01")), QString());
}

} // namespace
} // namespace newsscreentest
