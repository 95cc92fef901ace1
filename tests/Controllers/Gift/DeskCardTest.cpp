/*
 * Covers the desk card page in its two forms and the two card views that draw the doctor's
 * details. A gift with receive 0 opens as a claim page that asks the server nothing, while receive
 * 1 fetches the request and shapes one button from its state. A notification from the submission
 * flow turns the first form into a waiting page. The last two tests build the card views alone and
 * check their measures, one scaled with the screen and one of fixed size.
 */
#include "Controllers/Gift/DocGiftInfoView.h"
#include "Controllers/Gift/GiftDetailInfoVC.h"
#include "Controllers/Gift/GiftView.h"
#include "Controllers/Gift/GiftViewController.h"
#include "Controllers/Gift/SHAddressViewController.h"
#include "Controllers/Gift/SampleVC.h"
#include "GiftFixture.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/MainScreen.h"
#include "Platform/ui/TopAlignedLabel.h"

#include <QFontMetrics>
#include <cmath>

namespace gifttest {
namespace {

class DeskCardTest : public GiftTest {
protected:
    // The fixture's doctor is copied into the page here, so a test changes doctor before this call
    // and desk->docModel after it. For receive 1 the server's answer must be set up beforehand,
    // because the page asks while opening.
    GiftViewController* open(int receive)
    {
        auto* desk = new GiftViewController;
        desk->docGiftModel.fillFromJson(gift(1, receive));
        desk->docModel = doctor;
        push(desk);
        quiet();
        return desk;
    }
};

TEST_F(DeskCardTest, TheClaimPageSendsNothingAndLeadsOnOnlyForAnApprovedDoctor)
{
    // The empty fields make the card fall back to its placeholder texts, and publish 5 stands for
    // a doctor who is not approved.
    doctor.title.clear();
    doctor.hospital.clear();
    doctor.projectname.clear();
    doctor.publish = 5;
    GiftViewController* desk = open(0);
    harness::screenshot(window, "desk-card-claim");
    EXPECT_TRUE(server().requestsTo("/api/gift/details").isEmpty());
    GiftView* card = desk->PersonalImg();
    EXPECT_EQ(card->positionLab->text(), "职务未设置");
    EXPECT_EQ(card->hospitalLab->text(), "医疗机构未设置");
    EXPECT_EQ(card->departmentLab->text(), "科室未设置");
    EXPECT_EQ(card->goodAtStr(), QString::fromUtf8(GiftViewController::kExampleGoodAt));
    EXPECT_TRUE(desk->titLab()->text().endsWith("请取证并加入ziz官方医生交流群563107822进行举报。"));
    EXPECT_FALSE(desk->reviewBtn());
    ASSERT_TRUE(desk->exampBtn() && desk->nextStepBtn());
    // bottom() is the last row inside the button, so 1 leads to the edge and 10 is the gap between
    // the buttons.
    EXPECT_EQ(desk->nextStepBtn()->y(), desk->exampBtn()->geometry().bottom() + 1 + 10);

    desk->bgScrollView()->ensureWidgetVisible(desk->nextStepBtn());
    harness::processEvents();
    harness::screenshot(window, "desk-card-claim-buttons");
    harness::tap(desk->nextStepBtn());
    harness::processEvents();
    EXPECT_TRUE(harness::hintHudTexts().contains("您的信息当前未审核通过，无法领取水晶摆台。"));
    EXPECT_EQ(top<GiftViewController>(), desk);

    // Changed on the page that is already open: approval is read at the tap, not once when the
    // page is built.
    desk->docModel.publish = 15;
    harness::tap(desk->nextStepBtn());
    harness::processEvents();
    auto* form = top<SHAddressViewController>();
    ASSERT_TRUE(form);
    EXPECT_EQ(form->gifModel.id, 1);
    // The fixture makes the type ten times the id, so gift 1 arrives at the form with type 10.
    EXPECT_EQ(form->gifModel.type, 10);
    // The form has to go before the sample button of the page beneath it can be tapped.
    nav->popViewController(false);
    harness::processEvents();
    harness::tap(desk->exampBtn());
    harness::processEvents();
    EXPECT_TRUE(top<SampleVC>());
}

TEST_F(DeskCardTest, TheRequestStateDecidesTheButton)
{
    // State 7 is one the page has no text for: the button stays enabled with an empty title and
    // opens nothing. State 2 is enabled as well but does not lead to the details, so being enabled
    // does not imply a way on.
    const struct {
        qint64 state;
        const char* title;
        bool enabled;
        bool opensDetails;
    } cases[] = {
        { 4, "已发货，查看详情", true, true },
        { 2, "发货失败", true, false },
        { 0, "等待平台处理", false, false },
        { 7, "", true, false },
    };
    for (const auto& c : cases) {
        server().on("/api/gift/details", Answer::envelope(request(c.state, QStringLiteral("心律失常的诊治"))));
        GiftViewController* desk = open(1);
        // Requests pile up over the loop, so the last one belongs to the page just opened.
        const auto sent = server().requestsTo("/api/gift/details").last();
        EXPECT_EQ(sent.field("id"), "1");
        EXPECT_EQ(sent.field("type"), "10");
        EXPECT_EQ(sent.field("access_token"), "tok-1");
        ASSERT_TRUE(desk->reviewBtn());
        EXPECT_TRUE(desk->reviewBtn()->isVisible()) << c.state;
        EXPECT_EQ(desk->reviewBtn()->title(), QString::fromUtf8(c.title)) << c.state;
        EXPECT_EQ(desk->reviewBtn()->isEnabled(), c.enabled) << c.state;
        EXPECT_EQ(desk->PersonalImg()->goodAtStr(), "心律失常的诊治");
        if (c.state == 0)
            harness::screenshot(window, "desk-card-request-waiting");
        if (c.state == 4)
            harness::screenshot(window, "desk-card-request-shipped");
        // Calls the handler directly, past the button's enabled state. State 0 therefore also
        // checks that the handler itself opens nothing.
        desk->BtnClick(GiftViewController::kReviewTag);
        harness::processEvents();
        auto* details = top<GiftDetailInfoVC>();
        EXPECT_EQ(details != nullptr, c.opensDetails) << c.state;
        if (details) {
            EXPECT_EQ(details->docGiftGetModel.express_number, "SF1029384756");
            nav->popViewController(false);
            harness::processEvents();
        }
        // Takes the desk page off as well, so the next state starts from the base screen.
        nav->popViewController(false);
        quiet();
    }
}

TEST_F(DeskCardTest, AFailedRequestLeavesThePageAsItWas)
{
    server().on("/api/gift/details", Answer::envelope(QJsonValue::Undefined, 500, "服务异常"));
    GiftViewController* desk = open(1);
    EXPECT_TRUE(harness::hintHudTexts().contains("网络过慢，请稍候重试"));
    // The button exists before the answer does but is hidden, and a failure leaves it that way.
    EXPECT_FALSE(desk->reviewBtn()->isVisible());
}

TEST_F(DeskCardTest, ASubmissionFromTheFlowTurnsTheClaimPageIntoTheWaitingPage)
{
    GiftViewController* desk = open(0);
    // Must be in place before the notification is posted, since that is what makes the page ask.
    server().on("/api/gift/details", Answer::envelope(request(0, QStringLiteral("我写的擅长领域"))));
    postChangeGoodAt();
    // The claim page sent no request when it opened, so the first one counted is the fetch caused
    // by the notification.
    ASSERT_TRUE(waitForRequests("/api/gift/details", 1));
    quiet();
    EXPECT_EQ(desk->changGoodAtStr(), "changeGoodAt");
    EXPECT_FALSE(desk->exampBtn());
    EXPECT_FALSE(desk->nextStepBtn());
    ASSERT_TRUE(desk->waitingBtn());
    EXPECT_EQ(desk->waitingBtn()->title(), "等待平台处理");
    EXPECT_FALSE(desk->waitingBtn()->isEnabled());
    EXPECT_EQ(desk->waitingBtn()->y(), desk->titLab()->geometry().bottom() + 1 + 20);
    EXPECT_EQ(desk->PersonalImg()->goodAtStr(), "我写的擅长领域");
    harness::screenshot(window, "desk-card-after-submission");
}

TEST_F(DeskCardTest, TheCardCapsTheNameAndTheGoodAtText)
{
    const int w = platform::MainScreen::main().width();
    // The card keeps a proportion of 320 by 410, and the sizes checked below scale from those two
    // numbers.
    GiftView card(QRect(0, 0, w, w * 410 / 320));
    card.setDocNameStr(QStringLiteral("欧阳诸葛司马长名字"));
    // At a width of 375 the cap is 103.125, floored to 103, and the gap after the name is 3.5
    // rounded to 4.
    const int cap = int(std::floor(88.0 * w / 320));
    EXPECT_EQ(card.docNameLab->width(), cap);
    EXPECT_EQ(card.positionLab->x(), card.docNameLab->x() + cap + int(std::lround(3.0 * w / 320)));
    card.setDocNameStr(QStringLiteral("李明"));
    // A name below the cap gets exactly its text width, so the position label can follow it
    // closely.
    EXPECT_EQ(card.docNameLab->width(), QFontMetrics(card.docNameLab->font()).horizontalAdvance("李明"));

    card.setGoodAtStr(QString(QStringLiteral("擅长各种疑难杂症的诊治，")).repeated(20));
    // At a width of 375 the card is 480 high, and 70 of 410 parts of that round to 82.
    EXPECT_EQ(card.goodAtLab->height(), int(std::lround(70.0 * card.height() / 410)));
    card.setGoodAtStr(QStringLiteral("短"));
    EXPECT_LT(card.goodAtLab->height(), 20);
}

TEST_F(DeskCardTest, TheFixedCardTakesOnlyItsFirstValues)
{
    DocGiftInfoView view(QRect(0, 0, 280, 397));
    view.setDoctorInfoModel(doctor);
    DoctorInfoModel other = doctor;
    other.realname = QStringLiteral("王芳");
    // The second doctor and the second text must both be ignored; the first values stay on the
    // card.
    view.setDoctorInfoModel(other);
    view.setGoodAtStr(QStringLiteral("第一次"));
    view.setGoodAtStr(QStringLiteral("第二次"));
    ASSERT_TRUE(view.goodAtLab);
    EXPECT_EQ(view.goodAtLab->text(), "第一次");
    EXPECT_EQ(view.docNameLab->text(), "李明");
    // The picture is centred with integer division, which puts it at 95, 153.
    EXPECT_EQ(view.ewmImgView->geometry(), QRect((280 - 90) / 2, (397 - 90) / 2, 90, 90));
    // The good-at text is drawn from its top, five lines at most.
    DocGiftInfoView full(QRect(0, 0, 280, 397));
    full.setDoctorInfoModel(doctor);
    full.setGoodAtStr(QString(QStringLiteral("擅长各种疑难杂症的诊治，")).repeated(20));
    EXPECT_LE(full.goodAtLab->drawnLines().size(), 5);
    // The lower bound catches a label that meets the limit of five by dropping nearly the whole
    // text.
    EXPECT_GE(full.goodAtLab->drawnLines().size(), 3);
}

} // namespace
} // namespace gifttest
