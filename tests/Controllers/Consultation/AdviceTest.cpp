/*
 * Runs the advice screen against a fake server and checks its phrase chips, its two ways onward
 * and what it sends when a consultation is skipped. The fixture signs a doctor in, registers the
 * answers and shows a plain root; open() then presents the screen with a model whose connect_type
 * selects the ending request. A test taps widgets, waits for the network to fall quiet and reads
 * the recorded requests or the root's presented controller. One layout test needs no window and
 * calls the chip layout directly.
 */
#include "Controllers/Consultation/QRVInstructionsCell.h"
#include "Controllers/Consultation/QRVInstructionsVc.h"
#include "Controllers/Utils/Widgets/InsetsLabel.h"
#include "Network/BaseRequest.h"
#include "Platform/Services.h"
#include "Platform/StatusHud.h"
#include "Platform/ui/AlertView.h"
#include "Platform/ui/LeftAlignedFlowLayout.h"
#include "Session/AccountTool.h"
#include "support/Harness.h"

#include <QJsonArray>
#include <QLabel>
#include <QTextEdit>

namespace {

using standin::Answer;

// The advice screen as the root of a presented stack over a plain root, against the fake server.
class AdviceTest : public harness::WindowTest {
protected:
    void SetUp() override
    {
        // The base set-up runs first, since the answers and the root below are given to what it
        // provides.
        WindowTest::SetUp();
        accessToken t;
        t.access_token = "tok-doctor";
        t.expires_in = "7200";
        // Saved before any screen opens, because the ending requests are expected to carry an
        // access_token field.
        AccountTool::saveAccessToken(t);
        // Three phrases, hence the three chips the tests count.
        server().on("/quordoc/advice/list", Answer::envelope(QJsonArray { "A", "B", "多喝温水，注意休息" }));
        server().on("/quordoc/meeting/end", Answer::envelope(QJsonValue::Undefined));
        server().on("/api/request/end-voice", Answer::envelope(QJsonValue::Undefined));
        rootScreen = new platform::ViewController;
        show(rootScreen);
    }
    void TearDown() override
    {
        // The list of visible alerts is static, so an alert left by one test would otherwise be
        // found by the next, where confirmSkip() takes the last one.
        for (platform::AlertView* a : platform::AlertView::visibleAlerts())
            a->dismissWithClickedButtonIndex(0, false);
        WindowTest::TearDown();
    }

    // Presents without animation and returns once the phrases are on screen. The result of the
    // wait is dropped, so a test that depends on the chips has to check their number itself. The
    // root must have nothing presented when this is called.
    QRVInstructionsVc* open(int connectType, const QString& token = "rq-7")
    {
        auto model = std::make_shared<ZoomMod>();
        model->request_token = token;
        model->connect_type = connectType;
        auto* advice = new QRVInstructionsVc;
        advice->setZoomModel(model);
        rootScreen->presentViewController(new BaseNaviViewController(advice), false);
        // Both conditions matter: the running count can be zero before the request has started,
        // while chips exist only after its answer was handled.
        harness::waitUntil([&] { return BaseRequest::shared().runningCount() == 0 && !advice->cells().isEmpty(); });
        settle(1000);
        return advice;
    }
    // The ASSERT leaves only this helper, not the calling test, which goes on and fails at its own
    // later checks. Button 1 is the one that confirms.
    void confirmSkip()
    {
        const auto alerts = platform::AlertView::visibleAlerts();
        ASSERT_FALSE(alerts.isEmpty());
        EXPECT_EQ(alerts.last()->message(), "确定跳过吗");
        EXPECT_EQ(alerts.last()->buttonTitleAtIndex(1), "确定");
        harness::tap(alerts.last()->buttonAtIndex(1));
    }

    platform::ViewController* rootScreen = nullptr;
};

TEST(ChipLayout, RowsStartAtTheLeftEdgeAndWrap)
{
    // Traced with margins and gaps of 10: the first chip is at x 10, the second at 10 + 100 + 10 =
    // 120, ending at 270. The third would run from 280 to 400, past the limit of 365, so it wraps
    // to y 10 + 30 + 10 = 50. The fourth starts at 50 + 40 + 10 = 100 and keeps its width of 400
    // although the row is narrower. The height is 100 + 30 + 10 = 140.
    const auto r = platform::LeftAlignedFlowLayout::layout(
        { QSize(100, 30), QSize(150, 30), QSize(120, 40), QSize(400, 30) }, 375, QMargins(10, 10, 10, 10));
    EXPECT_EQ(r.frames,
        (QList<QRect> {
            QRect(10, 10, 100, 30), QRect(120, 10, 150, 30), QRect(10, 50, 120, 40), QRect(10, 100, 400, 30) }));
    EXPECT_EQ(r.contentHeight, 140);
    // Without chips only the top and bottom margins remain, 10 + 10.
    EXPECT_EQ(platform::LeftAlignedFlowLayout::layout({}, 375, QMargins(10, 10, 10, 10)).contentHeight, 20);
}

TEST_F(AdviceTest, ChipsAppendTheirPhraseAndATappedChipTogglesItsSelection)
{
    QRVInstructionsVc* advice = open(0);
    ASSERT_EQ(advice->cells().size(), 3);
    EXPECT_TRUE(harness::findByText(window, "添加医嘱"));
    // Rows of chips start at the left edge; a chip is its text plus 10 each way.
    EXPECT_EQ(advice->cells()[0]->geometry().topLeft(), QPoint(10, 10));
    // QRect::right() is x + width - 1, so the 1 restores the true edge and the 10 is the gap.
    EXPECT_EQ(advice->cells()[1]->x(), advice->cells()[0]->geometry().right() + 1 + 10);
    EXPECT_EQ(advice->cells()[0]->size(), QRVInstructionsVc::chipSize("A"));
    EXPECT_TRUE(advice->placeholder()->isVisible());
    harness::tap(advice->cells()[0]);
    harness::tap(advice->cells()[1]);
    EXPECT_EQ(advice->textView()->toPlainText(), " A B");
    EXPECT_FALSE(advice->placeholder()->isVisible());
    harness::tap(advice->cells()[1]);
    harness::tap(advice->cells()[1]);
    // Two further taps on B add one more B: the first of them deselects the chip and leaves the
    // text alone, the second selects it again and appends.
    EXPECT_EQ(advice->textView()->toPlainText(), " A B B");
    harness::screenshot(window, "consultation_advice");
}

TEST_F(AdviceTest, NoWayBack)
{
    QRVInstructionsVc* advice = open(0);
    EXPECT_FALSE(advice->enablePanBack(nullptr));
    EXPECT_FALSE(harness::findByText(window, "返回"));
}

TEST_F(AdviceTest, SkipEndsTheConsultationByItsKindAndCloses)
{
    // The first of the keys names the field that carries the model's token, which differs between
    // the two kinds: request_token or voice_id.
    struct Case {
        int connectType;
        const char* path;
        QStringList keys;
    };
    const Case cases[] = {
        { 0, "/quordoc/meeting/end", { "request_token", "access_token", "ver" } },
        { 1, "/api/request/end-voice", { "voice_id", "access_token", "voice_type", "ver" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        QRVInstructionsVc* advice = open(c.connectType, "4021");
        harness::tap(harness::findByText(advice, "跳过医嘱及建议用药"));
        confirmSkip();
        // The screen has to be gone before the next round presents another one on the same root.
        ASSERT_TRUE(harness::waitUntil([&] { return !rootScreen->presentedViewController(); }));
        const auto sent = server().requestsTo(c.path);
        ASSERT_EQ(sent.size(), 1);
        EXPECT_EQ(sent[0].keys(), c.keys);
        EXPECT_EQ(sent[0].field(c.keys[0]), "4021");
        if (c.connectType == 1) {
            EXPECT_EQ(sent[0].field("voice_type"), "2");
        }
    }
    // Any other kind ends nothing.
    QRVInstructionsVc* other = open(2);
    harness::tap(harness::findByText(other, "跳过医嘱及建议用药"));
    confirmSkip();
    EXPECT_TRUE(waitForServerIdle());
    // The count is still the 1 left by the first case of the loop, so this third skip added
    // nothing.
    EXPECT_EQ(server().requestsTo("/quordoc/meeting/end").size(), 1);
    EXPECT_TRUE(rootScreen->presentedViewController());
}

// A refused end leaves the consultation open: the doctor is told and may try again.
TEST_F(AdviceTest, ASkipWhoseEndFailsStays)
{
    // Replaces the success answer from the set-up for the same path.
    server().on("/quordoc/meeting/end", Answer::envelope(QJsonValue::Undefined, 500, "咨询已结束"));
    QRVInstructionsVc* advice = open(0);
    harness::tap(harness::findByText(advice, "跳过医嘱及建议用药"));
    confirmSkip();
    // Waiting for the arrival first keeps the next wait from passing before the request has even
    // begun.
    ASSERT_TRUE(harness::waitUntil([&] { return !server().requestsTo("/quordoc/meeting/end").isEmpty(); }));
    ASSERT_TRUE(harness::waitUntil([&] { return BaseRequest::shared().runningCount() == 0; }));
    harness::processEvents();
    // Gives a dismissal time to finish, so that a screen still presented afterwards really stayed.
    settle(1000);
    EXPECT_TRUE(rootScreen->presentedViewController());
    EXPECT_TRUE(harness::findByText(window, "咨询已结束"));
}

TEST_F(AdviceTest, NextHandsTheTextToTheMedicinesPicker)
{
    QString handed;
    // The maker is static and the lambda holds a reference to the local string, so it must be
    // cleared before the test returns.
    QRVInstructionsVc::setMedicineShopMaker([&](const QString& adviceStr, const std::shared_ptr<ZoomMod>& model) {
        handed = adviceStr + "|" + model->request_token;
        return new platform::ViewController;
    });
    QRVInstructionsVc* advice = open(0);
    harness::tap(harness::findByText(advice, "下一步"));
    // Nothing was typed, so the advice before the separator is empty; the token is the default of
    // open().
    EXPECT_EQ(handed, "|rq-7");
    EXPECT_EQ(advice->navigationController()->viewControllers().size(), 2);
    QRVInstructionsVc::setMedicineShopMaker({});
}

} // namespace
