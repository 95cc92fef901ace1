#include "App/AppDelegate.h"
#include "Platform/kits/QQKit.h"
#include "Platform/kits/WeChatKit.h"
#include "Platform/ui/AppWindow.h"
#include "Platform/ui/ProgressHud.h"
#include "support/Harness.h"
#include "support/fakes/FakeKits.h"

#include <QUrl>

namespace {

using standin::Answer;

// The kits call the app back on their URL schemes. A scheme is compared without regard to case: the
// platform hands it over in lower case, so an application id with capitals would otherwise never
// match its own callback.
class CallbackSchemeTest : public harness::AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        setSetting("kits/qq_app_id", "1105123456");
        setSetting("kits/wechat_app_id", "wxD930EA5d5a258f4f");
        server().on("/api/link/data", Answer::envelope(QJsonValue::Undefined));
        AppDelegate::shared().willFinishLaunchingWithOptions({});
        AppDelegate::shared().didFinishLaunchingWithOptions({});
        advance(AppDelegate::kLaunchHoldMs);
    }
};

TEST_F(CallbackSchemeTest, AnIdWithCapitalsStillReachesItsKit)
{
    platform::WeChatSendMessageResp resp;
    resp.errCode = 0;
    const QUrl wechat = platform::WeChatKit::callbackUrl("wxD930EA5d5a258f4f", platform::WeChatResp(resp));
    EXPECT_EQ(wechat.scheme(), QStringLiteral("wxd930ea5d5a258f4f")) << "the platform's own form of a scheme";
    EXPECT_TRUE(AppDelegate::shared().handleOpenURL(wechat));
    EXPECT_EQ(kits().wechat->openedUrls.size(), 1);
    auto* hud = platform::ProgressHud::HUDForView(AppDelegate::shared().window());
    ASSERT_TRUE(hud);
    EXPECT_TRUE(harness::findByText(hud, QStringLiteral("分享成功")));

    kits().qq->openUrlAnswer = false;
    EXPECT_FALSE(AppDelegate::shared().handleOpenURL(QUrl("TENCENT1105123456://response_from_qq?error=0")));
    EXPECT_EQ(kits().qq->openedUrls.size(), 1);

    // Another application's scheme reaches neither kit.
    EXPECT_TRUE(AppDelegate::shared().handleOpenURL(QUrl("wxd930ea5d5a258f40://oauth?code=x")));
    EXPECT_TRUE(AppDelegate::shared().handleOpenURL(QUrl("tencent1105123457://response_from_qq")));
    EXPECT_EQ(kits().wechat->openedUrls.size(), 1);
    EXPECT_EQ(kits().qq->openedUrls.size(), 1);
}

} // namespace
