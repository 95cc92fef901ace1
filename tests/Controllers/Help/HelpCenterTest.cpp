/*
 * Drives the help centre against a scripted server, from the list of types to an article's page.
 * The types answer becomes the tabs of a slider, the selected tab's list asks for the articles of
 * its type, and choosing an article pushes a web page. The fixture stores the session values and
 * scripts the article answers, while a test must script its types answer before it opens the
 * screen. Answers arrive asynchronously, so the tests wait for the slider or the list before
 * reading them.
 */
#include "Controllers/Base/BaseNaviViewController.h"
#include "Controllers/Base/BaseViewController.h"
#include "Controllers/Help/KDWHelpCenterVc.h"
#include "Controllers/Help/PMTSubHelpCenterVc.h"
#include "Controllers/Profile/KDWHelpToSetUpVC.h"
#include "Controllers/Utils/Screens/WebViewController.h"
#include "Models/Base/SessionKeys.h"
#include "Network/quordoctorApi.h"
#include "Platform/Services.h"
#include "Platform/UserDefaults.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/NavigationController.h"
#include "Platform/ui/ProgressHud.h"
#include "support/Harness.h"

#include <QApplication>
#include <QJsonArray>

namespace helpcentertest {
namespace {

using platform::IndexPath;
using platform::Services;
using standin::Answer;
using standin::RecordedRequest;

constexpr auto kTypes = "/api/article/type-list";
constexpr auto kArticles = "/api/article/list";

// The ids tie this answer to articlesFor(), which chooses the articles by the same numbers.
QJsonArray helpTypes()
{
    return QJsonArray { QJsonObject { { "id", 41 }, { "name", "常见问题" }, { "sort", "1" } },
        QJsonObject { { "id", 42 }, { "name", "认证" }, { "sort", "2" } },
        QJsonObject { { "id", 43 }, { "name", "提现" }, { "sort", "3" } } };
}

// Type 41 holds 150 articles (the service sends at most `num`), 42 holds article 57, 43 none.
Answer articlesFor(const RecordedRequest& r)
{
    const int type = r.field("type_id").toInt();
    const int num = r.field("num").toInt();
    QJsonArray list;
    // The loop stops at the smaller of what the type holds and what was asked for: type 41 with a
    // num of 100 gives the ids 1000 to 1099. A num that does not parse reads as 0 and gives an
    // empty list.
    const int count = type == 41 ? 150 : type == 42 ? 1 : 0;
    for (int i = 0; i < count && i < num; ++i)
        list.append(QJsonObject { { "id", type == 42 ? 57 : 1000 + i },
            { "title", type == 42 ? QStringLiteral("如何提交执业证书") : QStringLiteral("问题 %1").arg(i) } });
    return Answer::envelope(list);
}

class HelpCenterTest : public harness::WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        Services::defaults().setObject(QString::fromLatin1(SessionKeys::userToken), QStringLiteral("tok-1"));
        Services::defaults().setObject(
            QString::fromLatin1(SessionKeys::personType), QString::fromLatin1(SessionKeys::doctor));
        server().on(kArticles, [](const RecordedRequest& r) { return articlesFor(r); });
    }
    // Returns as soon as the screen is pushed and pending events have run. The types answer may
    // still be on its way, so callers wait before touching the slider.
    KDWHelpCenterVc* open()
    {
        nav = showInNavigation(new BaseViewController);
        auto* screen = new KDWHelpCenterVc;
        nav->pushViewController(screen, false);
        harness::processEvents();
        return screen;
    }
    PMTSubHelpCenterVc* selectedList(KDWHelpCenterVc* screen)
    {
        // The slider must exist by now. The result is null when the selected tab is not an article
        // list, so callers assert it first.
        return qobject_cast<PMTSubHelpCenterVc*>(screen->sliderView()->selectedViewController());
    }
    static QStringList textHuds()
    {
        QStringList texts;
        // Looks through all widgets of the application, so it does not matter which one a HUD is
        // attached to. Only HUDs still showing count, so a message has to be caught while it is
        // up.
        for (QWidget* w : QApplication::allWidgets())
            if (auto* hud = qobject_cast<platform::ProgressHud*>(w); hud && hud->isShowing())
                texts << hud->detailsLabelText();
        return texts;
    }

    // Set by open(), or by the test itself when it starts from another screen.
    BaseNaviViewController* nav = nullptr;
};

TEST_F(HelpCenterTest, TypesBecomeTabsOfTheirNamesWidthInOrder)
{
    server().on(kTypes, Answer::envelope(helpTypes()));
    KDWHelpCenterVc* screen = open();
    // The slider is missing until the types have arrived and has its tabs only once built, so both
    // are awaited.
    ASSERT_TRUE(harness::waitUntil([&] { return screen->sliderView() && screen->sliderView()->isBuilt(); }));
    const RecordedRequest types = server().requestsTo(kTypes).value(0);
    // Compares the first two fields and their order; whatever follows them is left open.
    EXPECT_EQ(types.keys().mid(0, 2), (QStringList { "access_token", "type" }));
    EXPECT_EQ(types.field("type"), "4");
    const QList<platform::Button*> items = screen->sliderView()->items();
    ASSERT_EQ(items.size(), 3);
    EXPECT_EQ(items[0]->title(), QStringLiteral("常见问题"));
    EXPECT_EQ(items[1]->title(), QStringLiteral("认证"));
    EXPECT_EQ(items[2]->title(), QStringLiteral("提现"));
    // Four characters give 88 and two give 54, which fits 17 for each character plus 20.
    EXPECT_EQ(items[0]->width(), 88);
    EXPECT_EQ(items[1]->width(), 54);
    // QRect::right() is x + width - 1, so the added 1 makes the second tab start exactly where the
    // first ends.
    EXPECT_EQ(items[1]->x(), items[0]->geometry().right() + 1);
    EXPECT_EQ(screen->sliderView()->selectedIndex(), 0);

    // The first tab lists what the service sent, no more than 100, in one request.
    PMTSubHelpCenterVc* list = selectedList(screen);
    ASSERT_TRUE(list);
    // Type 41 holds 150 articles; the list stops at the 100 it asks for.
    ASSERT_TRUE(harness::waitUntil([&] { return list->dataList().size() == 100; }));
    const RecordedRequest first = server().requestsTo(kArticles).value(0);
    EXPECT_EQ(first.keys().mid(0, 4), (QStringList { "access_token", "type_id", "public_time", "num" }));
    EXPECT_EQ(first.field("type_id"), "41");
    EXPECT_EQ(first.field("num"), "100");
    EXPECT_EQ(list->tableView()->numberOfRowsInSection(0), 100);
    EXPECT_FALSE(list->emptyView());
    settle(1000);
    harness::screenshot(window, "help-centre");
}

TEST_F(HelpCenterTest, ATypeWithoutArticlesShowsThePicture)
{
    server().on(kTypes, Answer::envelope(helpTypes()));
    KDWHelpCenterVc* screen = open();
    ASSERT_TRUE(harness::waitUntil([&] { return screen->sliderView() && screen->sliderView()->isBuilt(); }));
    // Index 2 is type 43, which has no articles. The picture can appear only after that empty
    // answer is in, hence the wait below.
    screen->sliderView()->setSelectedIndex(2);
    PMTSubHelpCenterVc* list = selectedList(screen);
    ASSERT_TRUE(list);
    ASSERT_TRUE(harness::waitUntil([&] { return list->emptyView() != nullptr; }));
    EXPECT_EQ(list->tableView()->numberOfRowsInSection(0), 0);
    EXPECT_TRUE(list->emptyView()->isVisible());
    settle(1000);
    harness::screenshot(window, "help-centre-empty");
}

TEST_F(HelpCenterTest, AnArticleOpensItsPageTitledWithItsTitle)
{
    server().on(kTypes, Answer::envelope(helpTypes()));
    KDWHelpCenterVc* screen = open();
    ASSERT_TRUE(harness::waitUntil([&] { return screen->sliderView() && screen->sliderView()->isBuilt(); }));
    // Index 1 is type 42, whose single article has the id 57 expected in the page's address.
    screen->sliderView()->setSelectedIndex(1);
    PMTSubHelpCenterVc* list = selectedList(screen);
    ASSERT_TRUE(list);
    ASSERT_TRUE(harness::waitUntil([&] { return list->dataList().size() == 1; }));
    list->didSelectRowAtIndexPath(list->tableView(), IndexPath { 0, 0 });
    // Lets the push finish before the top screen is read.
    settle(400);
    auto* web = qobject_cast<WebViewController*>(nav->topViewController());
    ASSERT_TRUE(web);
    EXPECT_EQ(web->title(), QStringLiteral("如何提交执业证书"));
    EXPECT_EQ(web->webUrlString(), quordoctorApi::getServerApi(QStringLiteral("/preview/article/details/57")));
    // The check above follows whatever server is configured; this one pins the path itself, ending
    // in the article's id.
    EXPECT_TRUE(web->webUrlString().endsWith(QStringLiteral("/preview/article/details/57")));
}

TEST_F(HelpCenterTest, AFailedTypesAnswerSaysWhyAndBuildsNoTabs)
{
    // A message sent with the error is shown as it is; without one, the screen falls back to its
    // own text.
    const std::pair<Answer, QString> cases[] = {
        { Answer::envelope(QJsonValue::Undefined, 500, "服务维护中"), QStringLiteral("服务维护中") },
        { Answer::envelope(QJsonValue::Undefined, 500), QStringLiteral("加载失败") },
    };
    for (const auto& [answer, text] : cases) {
        SCOPED_TRACE(text.toStdString());
        server().on(kTypes, answer);
        // Requests from the earlier round stay on record. Counting from here makes the second
        // round wait for its own request instead of passing at once on the first one.
        const qsizetype before = server().requestsTo(kTypes).size();
        KDWHelpCenterVc* screen = open();
        ASSERT_TRUE(harness::waitUntil([&] { return server().requestsTo(kTypes).size() == before + 1; }));
        ASSERT_TRUE(harness::waitUntil([&] { return textHuds().contains(text); }));
        EXPECT_FALSE(screen->sliderView());
        // Gives the message time to go before the next round opens a new screen.
        settle(3000);
    }
}

TEST_F(HelpCenterTest, TheSettingsHelpRowOpensTheHelpCentre)
{
    server().on(kTypes, Answer::envelope(helpTypes()));
    auto* settings = new KDWHelpToSetUpVC;
    nav = showInNavigation(settings);
    settle(100);
    // The table is passed as null, so the handler must choose by the index path alone.
    settings->didSelectRowAtIndexPath(nullptr, IndexPath { 0, 0 });
    settle(400);
    EXPECT_TRUE(qobject_cast<KDWHelpCenterVc*>(nav->topViewController()));
}

} // namespace
} // namespace helpcentertest
