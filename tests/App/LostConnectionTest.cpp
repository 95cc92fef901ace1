/*
 * Opens four main screens one after another while the server cuts the connection under each one's
 * first request, and checks that none is left waiting. Each case pairs a request path with a way
 * to make the screen and with the checks for its failed look, and one loop runs them all. The
 * order within a pass counts: the cut is installed before the screen exists, and the checks run
 * only after the request has arrived and the failure has been delivered.
 */
#include "Controllers/Base/BaseNaviViewController.h"
#include "Controllers/MessageCenter/MessageCenterVC.h"
#include "Controllers/News/NewsViewController.h"
#include "Controllers/Profile/ProfileViewController.h"
#include "Controllers/Services/ServiceViewController.h"
#include "Models/Base/SessionKeys.h"
#include "Platform/Services.h"
#include "Platform/StatusHud.h"
#include "Platform/UserDefaults.h"
#include "Platform/ui/RefreshHeader.h"
#include "Platform/ui/TableView.h"
#include "support/Harness.h"

#include <functional>

namespace {

using platform::Services;
using standin::Answer;

// The main screens when the connection drops under their first request, rather than the service
// refusing it: each ends its wait and shows what it shows for a failed answer.
class LostConnectionTest : public harness::WindowTest {
protected:
    // Signs in as a doctor after the base has set up its own state, because the screens read the
    // token and the person type from the defaults.
    void SetUp() override
    {
        WindowTest::SetUp();
        Services::defaults().setObject(QString::fromLatin1(SessionKeys::userToken), QStringLiteral("tok-1"));
        Services::defaults().setObject(
            QString::fromLatin1(SessionKeys::personType), QString::fromLatin1(SessionKeys::doctor));
    }
};

TEST_F(LostConnectionTest, EachMainScreenEndsItsWaitAndSaysWhatAFailureSays)
{
    struct Case {
        const char* name;
        const char* path;
        std::function<platform::ViewController*()> make;
        std::function<void(platform::ViewController*)> shows;
    };
    // What failure looks like differs from screen to screen. The message centre says that its list
    // is empty and shows a hint, the news screen never builds its bar or its pages, the services
    // tab stops its refresh header and has no list at all rather than an empty one, and the
    // profile's table has no sections.
    const Case cases[] = {
        { "message centre", "/api/information/list", [] { return new MessageCenterVC; },
            [](platform::ViewController* screen) {
                auto* centre = qobject_cast<MessageCenterVC*>(screen);
                EXPECT_TRUE(centre->statusLab()->isVisible());
                EXPECT_EQ(centre->statusLab()->text(), QStringLiteral("记录为空"));
                EXPECT_FALSE(centre->tableView()->isVisible());
                EXPECT_TRUE(harness::hintHudTexts().contains(QStringLiteral("网络过慢，请稍候重试")));
            } },
        { "news", "/api/article/type-list", [] { return new NewsViewController; },
            [](platform::ViewController* screen) {
                auto* news = qobject_cast<NewsViewController*>(screen);
                EXPECT_FALSE(news->listBar());
                EXPECT_FALSE(news->collectionView());
            } },
        { "services tab", "/api/doctor/invites", [] { return new ServiceViewController; },
            [](platform::ViewController* screen) {
                auto* services = qobject_cast<ServiceViewController*>(screen);
                EXPECT_TRUE(services->dataList().isEmpty());
                EXPECT_FALSE(services->serviceList().has_value());
                EXPECT_FALSE(services->refreshHeader()->isRefreshing());
            } },
        { "profile tab", "/api/doctor/info", [] { return new ProfileViewController; },
            [](platform::ViewController* screen) {
                auto* profile = qobject_cast<ProfileViewController*>(screen);
                EXPECT_FALSE(profile->docModel());
                EXPECT_EQ(profile->tableView()->numberOfSections(), 0);
            } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Empties the request log, so the wait below can only be ended by a request from this
        // pass.
        server().clearLog();
        Answer cut;
        cut.cutConnection = true;
        // Installed before the screen is made, so that even a request sent while it is being built
        // is cut.
        server().on(QString::fromLatin1(c.path), cut);
        platform::ViewController* screen = c.make();
        // The screen is pushed above a plain one, so if a failure made it leave, the check on the
        // top of the stack would show it.
        BaseNaviViewController* nav = showInNavigation(new BaseViewController);
        nav->pushViewController(screen, false);
        // Waiting for idle alone could end before the request was even sent, so its arrival comes
        // first. Once the server is idle, running the events delivers the failure to the screen.
        ASSERT_TRUE(harness::waitUntil([&] { return !server().requestsTo(QString::fromLatin1(c.path)).isEmpty(); }));
        ASSERT_TRUE(waitForServerIdle());
        harness::processEvents();
        c.shows(screen);
        // Whatever sign of loading there was goes within the loading HUD's half second.
        settle(BaseViewController::kLoadingDismissDelayMs + 100);
        // Rules out only the loading form, since a hint about the failure may still be showing at
        // this moment.
        EXPECT_NE(Services::statusHud().form(), platform::StatusHud::Form::Loading);
        EXPECT_EQ(nav->topViewController(), screen);
        server().off(QString::fromLatin1(c.path));
        // Lets this pass's hint run out, so that it is not mistaken for something the next screen
        // shows.
        settle(3000);
    }
}

} // namespace
