/*
 * Checks the in-app web page screen and the sharing built on it, in two layers. The plain tests
 * need no web engine: they compare share texts, result messages, the rule for addresses that may
 * be opened and the SMS address with fixed expectations. The fixture tests load pages from the
 * local fake server, then follow the progress bar, the share button, the panel and the hand-over
 * to fake WeChat, QQ and SMS services. A screen takes its title, address, flag and models first
 * and builds its view afterwards, by a push or by loadViewIfNeeded. HUDs and panels are looked up
 * on the shared window, so a test clears one message before it expects the next.
 */
#include "Controllers/Utils/Screens/WebViewController.h"
#include "Controllers/Base/BaseNaviViewController.h"
#include "Controllers/Base/BaseViewController.h"
#include "Controllers/Utils/Dialogs/CustomActionSheet.h"
#include "Controllers/Utils/Dialogs/PageShare.h"
#include "Platform/Services.h"
#include "Platform/kits/QQKit.h"
#include "Platform/kits/SmsComposer.h"
#include "Platform/kits/WeChatKit.h"
#include "Platform/ui/AppWindow.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/ProgressHud.h"
#include "Platform/ui/WebView.h"
#include "support/Harness.h"
#include "support/fakes/QQKitFake.h"
#include "support/fakes/SmsComposerFake.h"
#include "support/fakes/WeChatKitFake.h"

#include <QPointer>
#include <QSignalSpy>
#include <QUrlQuery>

using platform::MessageComposeResult;
using standin::Answer;

namespace {

// In these tests state 20 makes a doctor count as bound to a clinic, while publish is the separate
// audit state that decides whether the doctor's page may be shared.
std::shared_ptr<DoctorInfoModel> doctor(const QString& name, qint64 state, qint64 publish = 0)
{
    auto d = std::make_shared<DoctorInfoModel>();
    d->realname = name;
    d->state = state;
    d->publish = publish;
    return d;
}

// --- Without a web page: the share texts, the QQ messages, the address rule, the SMS address. ---

TEST(PageShareTexts, ClinicTextNamesTheBoundDoctors)
{
    const QString url = QStringLiteral("http://127.0.0.1:8600/preview/clinic/12");
    struct Case {
        const char* name;
        QList<std::shared_ptr<DoctorInfoModel>> doctors;
        QString text;
    };
    // The text expected whenever no doctor is bound, whether the list is empty or holds only
    // doctors in other states.
    const QString none = QStringLiteral("我开设了一家云诊所，诚邀诸位医生朋友加盟我的医疗团队,欢迎大家关注! "
                                        "查看详情:http://127.0.0.1:8600/preview/clinic/12【ziz】");
    // Only doctors in state 20 are named, joined by commas, but "等" depends on the length of the
    // whole list. With 李明 at 0 and 王芳 at 20 one name remains, yet the list holds two, so the text
    // says "王芳等医生"; 王芳 alone gives "王芳医生". The name "%2" must come out unchanged: filling the text
    // with chained arg() calls could take it for a placeholder and put the address there.
    const Case cases[] = {
        { "no doctors", {}, none },
        { "one bound", { doctor(QStringLiteral("王芳"), 20) },
            QStringLiteral("我开设了一家云诊所,王芳医生都加入了我的医疗团队,诚邀诸位医生朋友加盟，欢迎大家关注！ "
                           "查看详情:http://127.0.0.1:8600/preview/clinic/12【ziz】") },
        { "two, one bound", { doctor(QStringLiteral("李明"), 0), doctor(QStringLiteral("王芳"), 20) },
            QStringLiteral("我开设了一家云诊所,王芳等医生都加入了我的医疗团队,诚邀诸位医生朋友加盟，欢迎大家关注！ "
                           "查看详情:http://127.0.0.1:8600/preview/clinic/12【ziz】") },
        { "three, two bound",
            { doctor(QStringLiteral("王芳"), 20), doctor(QStringLiteral("李明"), 10),
                doctor(QStringLiteral("赵强"), 20) },
            QStringLiteral(
                "我开设了一家云诊所,王芳,赵强等医生都加入了我的医疗团队,诚邀诸位医生朋友加盟，欢迎大家关注！ "
                "查看详情:http://127.0.0.1:8600/preview/clinic/12【ziz】") },
        // Nobody bound: the text of a clinic without doctors, not a mangled empty name.
        { "one invited", { doctor(QStringLiteral("李明"), 0) }, none },
        { "two refused", { doctor(QStringLiteral("李明"), 10), doctor(QStringLiteral("赵强"), 10) }, none },
        { "a name like a placeholder", { doctor(QStringLiteral("%2"), 20) },
            QStringLiteral("我开设了一家云诊所,%2医生都加入了我的医疗团队,诚邀诸位医生朋友加盟，欢迎大家关注！ "
                           "查看详情:http://127.0.0.1:8600/preview/clinic/12【ziz】") },
    };
    // The loop uses EXPECT, so one wrong text does not hide the others, and the case name tells
    // which row failed.
    for (const Case& c : cases)
        EXPECT_EQ(PageShare::clinicText(c.doctors, url), c.text) << c.name;

    EXPECT_EQ(PageShare::doctorText(QStringLiteral("https://a.example/preview/doctor/7")),
        QStringLiteral(
            "这是我的医生主页,欢迎大家关注并推荐给其他好友! 查看详情:https://a.example/preview/doctor/7【ziz】"));
    EXPECT_EQ(PageShare::serviceText(QStringLiteral("图文咨询"), QStringLiteral("https://a.example/preview/service/3")),
        QStringLiteral("这是我开设的图文咨询服务,欢迎大家关注并推荐给其他好友! "
                       "查看详情:https://a.example/preview/service/3【ziz】"));
}

TEST(PageShareTexts, QQResultsAndComposerOutcomesHaveTheirMessages)
{
    // Codes 3, 4 and 5 share one message. Success (0) gives an empty text, and so do 7 and -2,
    // which have no message of their own; -1 is the general failure.
    const std::pair<int, const char*> qq[]
        = { { 0, "" }, { 1, "尚未安装QQ" }, { 2, "API接口不支持" }, { 3, "发送参数错误" }, { 4, "发送参数错误" },
              { 5, "发送参数错误" }, { 6, "App未注册" }, { -1, "发送失败" }, { 7, "" }, { -2, "" } };
    for (const auto& [code, text] : qq)
        EXPECT_EQ(PageShare::qqResultMessage(code), QString::fromUtf8(text)) << code;
    EXPECT_EQ(PageShare::smsResultMessage(MessageComposeResult::Cancelled), QStringLiteral("已取消"));
    EXPECT_EQ(PageShare::smsResultMessage(MessageComposeResult::Sent), QStringLiteral("已发送"));
    EXPECT_EQ(PageShare::smsResultMessage(MessageComposeResult::Failed), QStringLiteral("发送失败"));
}

TEST(WebViewAddresses, OnlyTheServicesKindOfAddressIsOpened)
{
    const std::pair<const char*, bool> cases[] = { { "https://api.example.com/help/doctor-agreement", true },
        { "http://127.0.0.1:8600/preview/doctor/7", true }, { "http://localhost:8600/help/x", true },
        { "http://[::1]:8600/help/x", true }, { "http://api.example.com/help/x", false },
        { "ftp://127.0.0.1/x", false }, { "file:///etc/passwd", false }, { "javascript:alert(1)", false },
        { "", false }, { "not a url", false }, { "/help/x", false } };
    for (const auto& [url, allowed] : cases)
        EXPECT_EQ(platform::WebView::mayOpen(QUrl(QString::fromUtf8(url))), allowed) << url;
}

TEST(SmsComposerAddress, BodyAndRecipientsSurviveTheAddress)
{
    // The body holds characters that have a meaning in an address. Left unencoded, "&x=1" would
    // end the body value after "clinic_id=3", and "#top" would begin the fragment.
    const QString body
        = QStringLiteral("这是我的医生主页,欢迎关注! 查看详情:http://h/p?clinic_id=3&x=1#top 100%+【ziz】");
    const QUrl url = platform::SmsComposer::smsUrl(body, { QStringLiteral("+8613800000000"), QStringLiteral("10086") });
    EXPECT_EQ(url.scheme(), QStringLiteral("sms"));
    // Recipients form the path, separated by a comma, and the leading plus sign of the first
    // number has to survive as it is.
    EXPECT_EQ(url.path(), QStringLiteral("+8613800000000,10086"));
    EXPECT_EQ(QUrlQuery(url).queryItemValue(QStringLiteral("body"), QUrl::FullyDecoded), body);
    EXPECT_TRUE(url.toString(QUrl::FullyEncoded).startsWith(QStringLiteral("sms:+8613800000000,10086?body=")));

    // Without a program for sms: addresses the machine cannot send, and nothing is opened.
    QList<QUrl> opened;
    QStringList asked;
    // The composer takes two functions: one finds the program for a scheme, where an empty string
    // means there is none, and one opens the finished address. Both are recorded here, so no real
    // program is started.
    platform::LocalSmsComposer none(
        [&](const QString& scheme) {
            asked << scheme;
            return QString();
        },
        [&](const QUrl& u) {
            opened << u;
            return true;
        });
    EXPECT_FALSE(none.canSendText());
    EXPECT_FALSE(none.canSendText());
    // Two canSendText() calls led to one lookup, so the composer remembers the answer. A program
    // installed later is not noticed by the same composer object.
    EXPECT_EQ(asked, QStringList { QStringLiteral("sms") }) << "asked once";
    std::optional<MessageComposeResult> outcome;
    // The outcome is checked right after this call without running the event loop, so a failure
    // has to be reported before compose() returns.
    none.compose(body, {}, [&](MessageComposeResult r) { outcome = r; });
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_EQ(outcome, MessageComposeResult::Failed);

    // With one the message is handed over; the composer learns nothing more, so it claims nothing.
    platform::LocalSmsComposer handler([](const QString&) { return QStringLiteral("org.example.Messages.desktop"); },
        [&](const QUrl& u) {
            opened << u;
            return true;
        });
    EXPECT_TRUE(handler.canSendText());
    // The variable still holds Failed from the first composer. Without the reset the last check
    // could not tell an old outcome from a new one.
    outcome.reset();
    handler.compose(body, {}, [&](MessageComposeResult r) { outcome = r; });
    // The list is shared with the first composer, which added nothing, so the single entry comes
    // from this one.
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(QUrlQuery(opened[0]).queryItemValue(QStringLiteral("body"), QUrl::FullyDecoded), body);
    EXPECT_FALSE(outcome.has_value());
}

// --- The screen on a page of the fake server. Each test starts the web engine: keep them few. ---

class WebViewControllerTest : public harness::WindowTest {
protected:
    void SetUp() override
    {
        // The engine refuses to start as root with its sandbox on; ctest is meant to set this, but a
        // run of the executable by hand (or a lost ctest environment) must not end in an abort.
        if (qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"))
            qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
        // The environment variable is set before this call because the web engine reads it when it
        // starts; setting it later has no effect.
        harness::WindowTest::SetUp();
        nav = showInNavigation(new BaseViewController);
        harness::processEvents();
    }
    // Only prepares the screen. Flag and models decide the share button and text when the view is
    // built, so callers set the models before push() or loadViewIfNeeded(). A screen that is not
    // pushed stays with the caller, who must delete it.
    WebViewController* open(const QString& title, const QString& path, const QString& flag = {})
    {
        auto* web = new WebViewController;
        web->setTitle(title);
        web->setWebUrlString(server().baseUrl() + path);
        web->setFlag(flag);
        return web;
    }
    void push(WebViewController* web)
    {
        nav->pushViewController(web, false);
        harness::processEvents();
    }
    // The texts of the HUDs on the window now.
    QStringList hudTexts() const
    {
        QStringList out;
        for (platform::ProgressHud* hud : window->findChildren<platform::ProgressHud*>())
            if (!hud->isHidden())
                out << hud->detailsLabelText();
        return out;
    }
    // Lets three seconds pass so that a shown HUD goes away. The tests compare the complete list
    // of texts, and a leftover would make the next comparison fail.
    void clearHuds() { settle(3000); }
    // Counts panels by isOpen() rather than by their presence, since a closed panel may still be a
    // child of the window.
    int openSheets() const
    {
        int n = 0;
        for (CustomActionSheet* s : window->findChildren<CustomActionSheet*>())
            n += s->isOpen() ? 1 : 0;
        return n;
    }
    // The cast to a reference throws std::bad_cast if the registered service is not the fake, so a
    // wrong setup fails at once instead of reaching a real app.
    fakes::WeChatKitFake& wechat()
    {
        return dynamic_cast<fakes::WeChatKitFake&>(platform::Services::get<platform::WeChatKit>());
    }
    fakes::QQKitFake& qq() { return dynamic_cast<fakes::QQKitFake&>(platform::Services::get<platform::QQKit>()); }
    fakes::SmsComposerFake& sms()
    {
        return dynamic_cast<fakes::SmsComposerFake&>(platform::Services::get<platform::SmsComposer>());
    }

    // Becomes null by itself when the navigation controller is destroyed with its window, so no
    // dangling pointer stays behind.
    QPointer<BaseNaviViewController> nav;
};

// The header colour #f4faf5 and its 24 px top padding matter to the preview test, which reads the
// pixel at (300, 10). That point lies above the text, so it shows the plain tint; change the page
// and the expected colour together.
const QByteArray kDoctorPage = R"(<!doctype html><html><head><meta charset="utf-8"><title>王芳医生</title>
<style>body{font-family:"WenQuanYi Micro Hei";margin:0;color:#333}header{background:#f4faf5;padding:24px 16px}
h1{font-size:22px;margin:0 0 6px}p{margin:4px 16px;font-size:15px;line-height:1.6}</style></head>
<body><header><h1 id="name">王芳 主任医师</h1><div>北京协和医院 · 内分泌科</div></header>
<p>擅长：糖尿病、甲状腺疾病的诊断与长期管理。</p><p>出诊：周一至周五上午</p></body></html>)";

// Runs one approved and one unapproved state through a single screen, since starting the engine is
// slow. The steps build on each other: fakes keep what was sent, so later counts include earlier
// sends.
TEST_F(WebViewControllerTest, DoctorPreviewLoadsWithProgressAndSharesOnlyOnceApproved)
{
    // The answer is registered before the push, because building the view starts the request.
    server().on(QStringLiteral("/preview/doctor/7"), Answer::raw(kDoctorPage, "text/html; charset=utf-8"));
    WebViewController* web
        = open(QStringLiteral("预览"), QStringLiteral("/preview/doctor/7"), QStringLiteral("addBtn"));
    auto who = doctor(QStringLiteral("王芳"), 20, 18);
    web->setDocInfoModel(who);
    QList<double> progress;
    push(web);
    ASSERT_NE(web->webView(), nullptr);
    QObject::connect(web->webView(), &platform::WebView::progressChanged, web, [&](double p) { progress << p; });
    // The load may have started before the connection: the bar itself tells.
    ASSERT_TRUE(harness::waitUntil([&] { return web->progressView()->progress() >= 1.0; }, 30000));
    // An empty list means the load finished before the connection was made, which counts as
    // complete here.
    EXPECT_DOUBLE_EQ(progress.isEmpty() ? 1.0 : progress.last(), 1.0);
    for (qsizetype i = 1; i < progress.size(); ++i)
        EXPECT_LE(progress[i - 1], progress[i]);
    EXPECT_EQ(web->webView()->geometry(), QRect(0, 0, 375, 667 - 64));
    QString text;
    // The text arrives later through the callback, which writes to a local variable. The wait
    // below keeps that variable alive until the page has answered.
    web->webView()->toPlainText([&](const QString& t) { text = t; });
    ASSERT_TRUE(harness::waitUntil([&] { return !text.isEmpty(); }, 10000));
    EXPECT_TRUE(text.contains(QStringLiteral("王芳 主任医师")));
    // The delay before fading is the part still to run, in seconds, so a jump from 0 to 1 waits a
    // full 1000 ms. The fade and two frames of tolerance come on top.
    settle(1000 + WebViewController::kProgressFadeMs + 2 * platform::Animation::kFrameMs);
    EXPECT_EQ(web->progressView()->alpha(), 0.0) << "the bar fades out after the load";

    // The bar's timing, step by step: in over 0.27 s at the start; out after the load, later the
    // further it still had to run (here 0.4 s from 60 %).
    platform::WebView* view = web->webView();
    // Emitting the view's signal by hand drives the bar with exact values, independent of how fast
    // a real page loads.
    emit view->progressChanged(0);
    settle(WebViewController::kProgressFadeMs + platform::Animation::kFrameMs);
    EXPECT_EQ(web->progressView()->alpha(), 1.0);
    emit view->progressChanged(0.6);
    EXPECT_DOUBLE_EQ(web->progressView()->progress(), 0.6);
    emit view->progressChanged(1);
    EXPECT_DOUBLE_EQ(web->progressView()->progress(), 1.0);
    // From 0.6 to 1 the delay is 400 ms. At 399 ms the bar must still be fully visible; the next
    // wait adds the missing millisecond, the fade and two frames.
    settle(399);
    EXPECT_EQ(web->progressView()->alpha(), 1.0);
    settle(1 + WebViewController::kProgressFadeMs + 2 * platform::Animation::kFrameMs);
    EXPECT_EQ(web->progressView()->alpha(), 0.0);

    EXPECT_EQ(web->shareStr(),
        QStringLiteral("这是我的医生主页,欢迎大家关注并推荐给其他好友! 查看详情:%1/preview/doctor/7【ziz】")
            .arg(server().baseUrl()));
    platform::Button* share = web->shareButton();
    ASSERT_NE(share, nullptr);
    EXPECT_EQ(web->navigationItem()->rightBarButtonItem(), share);
    EXPECT_EQ(share->text(), QStringLiteral("分享"));
    EXPECT_EQ(share->size(), QSize(35, 30));
    // The engine paints its first frame a little after the load: the page's header shows its tint.
    const QColor headerTint(0xf4, 0xfa, 0xf5);
    // Grabs the view afresh at each call, so the wait sees the page as soon as it is painted.
    const auto headerPixel = [&] { return web->webView()->grab().toImage().pixelColor(300, 10); };
    EXPECT_TRUE(harness::waitUntil([&] { return headerPixel() == headerTint; }, 10000))
        << "the page is not drawn: " << qPrintable(headerPixel().name());
    harness::screenshot(window, QStringLiteral("web_page_doctor_preview"));

    // Audit state 18 (changes allowed) may not be shared.
    harness::tap(share);
    EXPECT_EQ(hudTexts(), QStringList { QStringLiteral("医生信息未审核通过，无法分享") });
    EXPECT_EQ(openSheets(), 0);
    clearHuds();

    // The screen holds the same object through the shared pointer and looks at the audit state at
    // the tap, so this change works without setting the model again.
    who->publish = 20;
    harness::tap(share);
    EXPECT_EQ(openSheets(), 1);
    harness::tap(share);
    EXPECT_EQ(openSheets(), 1) << "no second panel over the first";
    // The panel slides in first; waiting for the end of the animation puts its buttons in their
    // final place for the screenshot and the tap.
    settle(CustomActionSheet::kAnimationMs + platform::Animation::kFrameMs);
    harness::screenshot(window, QStringLiteral("web_page_share_sheet"));

    // WeChat is not installed here.
    harness::tap(web->sheet()->buttons()[0]->imgButton());
    EXPECT_EQ(hudTexts(), QStringList { QStringLiteral("您尚未安装微信") });
    EXPECT_TRUE(wechat().sent.isEmpty());
    settle(CustomActionSheet::kAnimationMs + platform::Animation::kFrameMs);
    clearHuds();
    EXPECT_EQ(openSheets(), 0);

    // After the panel has gone a tap opens a new one; moments get the text.
    wechat().installed = true;
    harness::tap(share);
    ASSERT_EQ(openSheets(), 1);
    settle(CustomActionSheet::kAnimationMs + platform::Animation::kFrameMs);
    harness::tap(web->sheet()->buttons()[1]->imgButton());
    ASSERT_EQ(wechat().sent.size(), 1);
    EXPECT_EQ(wechat().sent[0].text, web->shareStr());
    EXPECT_TRUE(wechat().sent[0].bText);
    EXPECT_EQ(wechat().sent[0].scene, platform::WeChatScene::Timeline);
    // Calls the panel's handler directly, which skips the animation. The index picks the target: 0
    // is a WeChat chat, 1 moments, 2 SMS, 3 QQ and 4 QZone.
    web->choseAtIndex(0);
    ASSERT_EQ(wechat().sent.size(), 2);
    EXPECT_EQ(wechat().sent[1].scene, platform::WeChatScene::Session);
    EXPECT_TRUE(hudTexts().isEmpty());

    // QQ answers at once; its refusals are shown.
    qq().sendResult = platform::QQApiSendResultCode::QQNotInstalled;
    web->choseAtIndex(3);
    ASSERT_EQ(qq().sentTexts.size(), 1);
    EXPECT_EQ(qq().sentTexts[0].text, web->shareStr());
    EXPECT_EQ(hudTexts(), QStringList { QStringLiteral("尚未安装QQ") });
    clearHuds();

    // QZone gets the page as a link, its address also as the preview picture's.
    qq().sendResult = platform::QQApiSendResultCode::Sent;
    web->choseAtIndex(4);
    ASSERT_EQ(qq().sentNews.size(), 1);
    const platform::QQApiNewsObject& news = qq().sentNews[0];
    EXPECT_EQ(news.url, QUrl(server().baseUrl() + QStringLiteral("/preview/doctor/7")));
    EXPECT_EQ(news.title, QStringLiteral("ziz"));
    EXPECT_EQ(news.description, web->shareStr());
    EXPECT_EQ(news.previewImageURL, news.url);
    EXPECT_TRUE(hudTexts().isEmpty());

    // SMS: nothing without a way to send; with one, the composer's outcome is shown.
    web->choseAtIndex(2);
    // Sending is not possible yet, so the choice does nothing at all, not even show a message.
    EXPECT_TRUE(sms().composed.isEmpty());
    EXPECT_TRUE(hudTexts().isEmpty());
    sms().canSend = true;
    for (const auto& [result, message] :
        { std::pair { MessageComposeResult::Sent, "已发送" }, std::pair { MessageComposeResult::Cancelled, "已取消" },
            std::pair { MessageComposeResult::Failed, "发送失败" } }) {
        web->choseAtIndex(2);
        // A composer must be open before finish() can report its outcome. ASSERT ends the test
        // here rather than finishing a composer that was not opened.
        ASSERT_TRUE(sms().isComposing());
        EXPECT_EQ(sms().composed.last().body, web->shareStr());
        EXPECT_TRUE(sms().composed.last().recipients.isEmpty());
        sms().finish(result);
        EXPECT_EQ(hudTexts(), QStringList { QString::fromUtf8(message) });
        clearHuds();
    }
    web->choseAtIndex(5); // no such target
    EXPECT_TRUE(hudTexts().isEmpty());
}

// Goes through the pages that offer no sharing or refuse it. Apart from the help page, the screens
// build their views without being pushed, which spares the navigation steps.
TEST_F(WebViewControllerTest, PagesWithoutSharingAndTheOtherPreviews)
{
    server().on(QStringLiteral("/help/doctor-agreement"),
        Answer::raw("<html><body><h2>医师协议</h2><p>第一条 总则</p></body></html>", "text/html; charset=utf-8"));
    WebViewController* help = open(QStringLiteral("医师协议"), QStringLiteral("/help/doctor-agreement"));
    push(help);
    // Without a flag and a model there is neither a button nor a text to share.
    EXPECT_EQ(help->shareButton(), nullptr);
    EXPECT_EQ(help->navigationItem()->rightBarButtonItem(), nullptr);
    EXPECT_TRUE(help->shareStr().isEmpty());
    ASSERT_TRUE(harness::waitUntil([&] { return help->progressView()->progress() >= 1.0; }, 30000));

    // A cooperative service's preview shows no share button.
    WebViewController* coop = open(QStringLiteral("服务预览"), QStringLiteral("/preview/service/88"));
    coop->setCoopDivideModel(std::make_shared<BaseInfo>());
    coop->loadViewIfNeeded();
    EXPECT_EQ(coop->shareButton(), nullptr);

    // A service under review may not be shared.
    WebViewController* service
        = open(QStringLiteral("服务预览"), QStringLiteral("/preview/service/3"), QStringLiteral("addBtn"));
    DocSevListModel consultation;
    consultation.service_name = QStringLiteral("图文咨询");
    consultation.publish = 5;
    // The model is passed by value here, unlike the doctor and clinic models, so name and audit
    // state are filled in first.
    service->setDocServiceModel(consultation);
    service->loadViewIfNeeded();
    EXPECT_EQ(service->shareStr(), PageShare::serviceText(QStringLiteral("图文咨询"), service->webUrlString()));
    // The screen is not on display, so the handler is called directly. Its HUD still lands on the
    // common window, where hudTexts() finds it.
    service->shareClick();
    EXPECT_EQ(hudTexts(), QStringList { QStringLiteral("当前服务未审核通过，无法分享") });
    clearHuds();

    // A clinic preview shares the names of its bound doctors; only "previewAddBtn" selects that text.
    WebViewController* clinicPage
        = open(QStringLiteral("预览"), QStringLiteral("/preview/clinic/12"), QStringLiteral("previewAddBtn"));
    auto clinic = std::make_shared<ClinicModel>();
    clinic->publish = 0;
    clinicPage->setClinicModel(clinic);
    // 李明 in state 10 is left out, but the list has two entries, so the expected text reads
    // "王芳等医生".
    clinicPage->setDocArray({ doctor(QStringLiteral("李明"), 10), doctor(QStringLiteral("王芳"), 20) });
    clinicPage->loadViewIfNeeded();
    EXPECT_EQ(clinicPage->shareStr(),
        QStringLiteral(
            "我开设了一家云诊所,王芳等医生都加入了我的医疗团队,诚邀诸位医生朋友加盟，欢迎大家关注！ 查看详情:%1【ziz】")
            .arg(clinicPage->webUrlString()));
    clinicPage->shareClick();
    EXPECT_EQ(hudTexts(), QStringList { QStringLiteral("当前诊所未审核通过，无法分享") });
    clearHuds();
    WebViewController* clinicOther
        = open(QStringLiteral("预览"), QStringLiteral("/preview/clinic/12"), QStringLiteral("addBtn"));
    // Same clinic, different flag: "addBtn" does not select the clinic text, so the share text
    // stays empty.
    clinicOther->setClinicModel(clinic);
    clinicOther->loadViewIfNeeded();
    EXPECT_TRUE(clinicOther->shareStr().isEmpty());

    // An address that may not be opened leaves the page empty and never starts a load.
    WebViewController* elsewhere = new WebViewController;
    elsewhere->setWebUrlString(QStringLiteral("http://api.example.com/help/x"));
    elsewhere->loadViewIfNeeded();
    // A load that starts reports progress 0 first: the view stays silent for a bounded while.
    QSignalSpy progress(elsewhere->webView(), &platform::WebView::progressChanged);
    // The wait is meant to run out: false after 500 ms means that no progress signal came.
    EXPECT_FALSE(harness::waitUntil([&] { return !progress.isEmpty(); }, 500));
    // An engine view that has loaded nothing may report either an empty address or about:blank, so
    // both are accepted.
    EXPECT_TRUE(
        elsewhere->webView()->url().isEmpty() || elsewhere->webView()->url() == QUrl(QStringLiteral("about:blank")));
    EXPECT_FALSE(elsewhere->webView()->isLoading());
    EXPECT_EQ(elsewhere->progressView()->progress(), 0.0);
    // These five were not pushed, so nothing else deletes them. The help page is left out because
    // it was pushed onto the navigation stack.
    for (WebViewController* w : { coop, service, clinicPage, clinicOther, elsewhere })
        delete w;
}

} // namespace
