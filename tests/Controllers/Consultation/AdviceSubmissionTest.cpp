/*
 * Submits the advice summary of a consultation and follows the two requests behind it: the advice
 * is sent first, and once it is accepted the consultation is ended. Only when both succeed is the
 * completion notification posted and the presented stack closed after a delay. The screen works on
 * the same cart object as the fixture, so its edits show up in `cart`, and each one is reported
 * through the refresh callback. The connect type selects one pair of paths for meetings and
 * another for voice calls.
 */
#include "Controllers/Base/BaseNaviViewController.h"
#include "Controllers/Consultation/CCGoodsCell.h"
#include "Controllers/Consultation/DoctorAdvisedVC.h"
#include "Network/BaseRequest.h"
#include "Platform/NotificationCenter.h"
#include "Platform/Services.h"
#include "Platform/StatusHud.h"
#include "Platform/ui/AlertView.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/NumberStepper.h"
#include "Platform/ui/TableView.h"
#include "Session/AccountTool.h"
#include "support/Harness.h"

#include <QLabel>

namespace {

using platform::IndexPath;
using platform::Services;
using standin::Answer;

// Each call makes a separate record, already checked, with `count` as the quantity that is sent in
// the numbers list.
std::shared_ptr<MedicineMod> medicine(int id, const QString& name, int count, const QString& company)
{
    auto m = std::make_shared<MedicineMod>();
    m->id = id;
    m->name = name;
    m->goodsCount = count;
    m->company = company;
    m->isChecked = true;
    return m;
}

// The summary on top of a presented stack, against the fake server.
class AdviceSubmissionTest : public harness::WindowTest {
protected:
    // Stores the token that the requests carry and lets all four endpoints succeed, so a test
    // overrides only the step it wants to fail.
    void SetUp() override
    {
        WindowTest::SetUp();
        accessToken t;
        t.access_token = "tok-doctor";
        t.expires_in = "7200";
        AccountTool::saveAccessToken(t);
        for (const char* path :
            { "/quordoc/advice/add", "/quordoc/advice/add-voice", "/quordoc/meeting/end", "/api/request/end-voice" })
            server().on(path, Answer::envelope(QJsonValue::Undefined));
        Services::notifications().addObserver(
            QString::fromLatin1(k_Notyfication_Complete_Advice), &observer, [this](const auto&) { ++completions; });
        rootScreen = new platform::ViewController;
        show(rootScreen);
        cart = std::make_shared<MedicineList>();
    }
    // Alerts still showing are dismissed before the base class takes the window down, so none is
    // carried into the next test.
    void TearDown() override
    {
        for (platform::AlertView* a : platform::AlertView::visibleAlerts())
            a->dismissWithClickedButtonIndex(0, false);
        WindowTest::TearDown();
    }

    // The cart has to be filled before this call, since the screen decides on opening whether it
    // starts as "no medicines". `advice` set to nullopt means that no advice was written, which
    // the screen shows and sends differently from a text.
    DoctorAdvisedVC* open(int connectType, std::optional<QString> advice = QString("多喝水，注意休息"))
    {
        auto model = std::make_shared<ZoomMod>();
        model->request_token = "4021";
        model->connect_type = connectType;
        model->patient.name = "欧阳晓明";
        model->patient.sex = 1;
        model->patient.age = 31;
        model->tenant.name = "国大药房望京店";
        model->tenant.address = "望京西路50号";
        model->tenant.phone = "010-64700000";
        auto* screen = new DoctorAdvisedVC;
        screen->setDataList(cart);
        screen->setAdvMsg(std::move(advice));
        screen->setZoomModel(model);
        screen->setAdvReBlock([this] { ++refreshes; });
        rootScreen->presentViewController(new BaseNaviViewController(screen), false);
        settle(1000);
        return screen;
    }
    // Events are processed first so that the review button exists. The wait ends when no request
    // is running, which also covers a submission the screen refuses by itself.
    void submit(DoctorAdvisedVC* screen)
    {
        harness::processEvents();
        ASSERT_TRUE(screen->reviewBtn());
        harness::tap(screen->reviewBtn());
        harness::waitUntil([&] { return BaseRequest::shared().runningCount() == 0; });
        harness::processEvents();
    }

    QObject observer;
    // A shared pointer handed to the screen as it is; the tests rely on both sides seeing one
    // list.
    MedicineCart cart;
    platform::ViewController* rootScreen = nullptr;
    int completions = 0;
    // Counts how often the screen told its opener that the cart had changed.
    int refreshes = 0;
};

TEST_F(AdviceSubmissionTest, MedicinesAreSentAsPairedListsThenTheConsultationEnds)
{
    struct Case {
        int connectType;
        const char* advicePath;
        const char* tokenKey;
        const char* endPath;
    };
    // The same token, 4021, travels as request_token for a meeting and as voice_id for a voice
    // call.
    const Case cases[] = {
        { 0, "/quordoc/advice/add", "request_token", "/quordoc/meeting/end" },
        { 1, "/quordoc/advice/add-voice", "voice_id", "/api/request/end-voice" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.advicePath);
        // One cart serves both cases, and without clearing it the second would send six medicines.
        cart->clear();
        *cart << medicine(1, "A", 2, "X") << medicine(2, "B", 1, "Y") << medicine(3, "C", 3, "Z");
        DoctorAdvisedVC* screen = open(c.connectType);
        EXPECT_FALSE(screen->isSelect());
        if (c.connectType == 0) {
            harness::screenshot(window, "advice_submission");
        }
        // The counter runs on across the cases, so each compares with its own starting value.
        const int before = completions;
        submit(screen);
        const auto sent = server().requestsTo(c.advicePath);
        ASSERT_EQ(sent.size(), 1);
        EXPECT_EQ(sent[0].keys(),
            QStringList({ "access_token", c.tokenKey, "content", "medicines", "numbers", "companys", "ver" }));
        EXPECT_EQ(sent[0].field(c.tokenKey), "4021");
        // The three lists are paired by position: the second entries B, 1 and Y together describe
        // one medicine.
        EXPECT_EQ(sent[0].field("medicines"), "A,B,C");
        EXPECT_EQ(sent[0].field("numbers"), "2,1,3");
        EXPECT_EQ(sent[0].field("companys"), "X,Y,Z");
        ASSERT_EQ(server().requestsTo(c.endPath).size(), 1);
        if (c.connectType == 1) {
            EXPECT_EQ(server().requestsTo(c.endPath)[0].field("voice_type"), "2");
        }
        EXPECT_EQ(Services::statusHud().form(), platform::StatusHud::Form::Success);
        EXPECT_EQ(completions, before + 1);
        // The presented stack closes a second later.
        advance(DoctorAdvisedVC::kCloseDelayMs - 100);
        EXPECT_TRUE(rootScreen->presentedViewController());
        advance(100);
        settle(1000);
        EXPECT_FALSE(rootScreen->presentedViewController());
    }
}

TEST_F(AdviceSubmissionTest, NoMedicinesSendsEmptyListsWithoutMakers)
{
    DoctorAdvisedVC* screen = open(0);
    // An empty cart starts the screen with "no medicines" already chosen.
    EXPECT_TRUE(screen->isSelect());
    EXPECT_TRUE(harness::findByText(screen, "不建议用药"));
    submit(screen);
    const auto sent = server().requestsTo("/quordoc/advice/add");
    ASSERT_EQ(sent.size(), 1);
    EXPECT_TRUE(sent[0].has("medicines"));
    EXPECT_EQ(sent[0].field("medicines"), "");
    EXPECT_EQ(sent[0].field("numbers"), "");
    // The medicines and numbers keys are still sent, but the makers' key is left out altogether.
    EXPECT_FALSE(sent[0].has("companys"));
}

// Without advice text only `content` is left out; the medicines still go.
TEST_F(AdviceSubmissionTest, MissingAdviceDropsOnlyTheContent)
{
    *cart << medicine(1, "A", 2, "X");
    DoctorAdvisedVC* screen = open(0, std::nullopt);
    EXPECT_TRUE(harness::findByText(screen, "未填写医嘱"));
    submit(screen);
    const auto sent = server().requestsTo("/quordoc/advice/add");
    ASSERT_EQ(sent.size(), 1);
    EXPECT_FALSE(sent[0].has("content"));
    EXPECT_EQ(sent[0].field("medicines"), "A");
    EXPECT_EQ(sent[0].field("companys"), "X");
}

// The server splits the lists at ",": such a medicine would pair every later entry wrongly.
TEST_F(AdviceSubmissionTest, AMedicineWithACommaIsRefused)
{
    *cart << medicine(1, "A", 2, "X") << medicine(2, "维C", 1, "华中药业,武汉");
    // The comma is in the second maker's name. Split at the comma, the two medicines would yield
    // three makers: X, 华中药业 and 武汉.
    DoctorAdvisedVC* screen = open(0);
    submit(screen);
    EXPECT_TRUE(waitForServerIdle());
    EXPECT_TRUE(server().requestsTo("/quordoc/advice/add").isEmpty());
    // The message gives the medicine's name even when the comma is in the maker, so the user knows
    // which row to remove.
    EXPECT_TRUE(harness::findByText(window, "药品“维C”的名称或厂家含有逗号，无法提交"));
}

TEST_F(AdviceSubmissionTest, AFailedEndStaysAndTheNextTryOnlyEnds)
{
    server().on("/quordoc/meeting/end", Answer::envelope(QJsonValue::Undefined, 500, "问诊已结束"));
    *cart << medicine(1, "A", 2, "X");
    DoctorAdvisedVC* screen = open(0);
    submit(screen);
    ASSERT_EQ(server().requestsTo("/quordoc/meeting/end").size(), 1);
    EXPECT_TRUE(harness::findByText(window, "问诊已结束"));
    EXPECT_EQ(completions, 0);
    // Longer than the close delay, so a screen that closed despite the failure would be gone by
    // now.
    settle(2000);
    EXPECT_TRUE(rootScreen->presentedViewController());

    server().on("/quordoc/meeting/end", Answer::envelope(QJsonValue::Undefined));
    submit(screen);
    // The screen remembers that its advice was accepted: after the retry there is still one advice
    // request but two end requests, so the advice is not stored twice.
    EXPECT_EQ(server().requestsTo("/quordoc/advice/add").size(), 1);
    EXPECT_EQ(server().requestsTo("/quordoc/meeting/end").size(), 2);
    EXPECT_EQ(completions, 1);

    // A refused advice is shown and ends nothing.
    advance(DoctorAdvisedVC::kCloseDelayMs);
    settle(1000);
    // The first stack has to be gone before open() presents another one from the same root screen.
    ASSERT_FALSE(rootScreen->presentedViewController());
    server().on("/quordoc/advice/add", Answer::envelope(QJsonValue::Undefined, 500, QString()));
    DoctorAdvisedVC* again = open(0);
    submit(again);
    EXPECT_TRUE(harness::findByText(window, "发送失败，请重试"));
    // Still the two end requests from before: refused advice must not end the consultation.
    EXPECT_EQ(server().requestsTo("/quordoc/meeting/end").size(), 2);
}

TEST_F(AdviceSubmissionTest, RowsAndNoMedicinesChangeThePickersCart)
{
    *cart << medicine(1, "A", 1, "X") << medicine(2, "B", 1, "Y");
    DoctorAdvisedVC* screen = open(0);
    auto* row = static_cast<CCGoodsCell*>(screen->tabView()->cellForRowAtIndexPath(IndexPath { 1, 0 }));
    ASSERT_TRUE(row);
    // Medicine A has a count of 1, so one step down reaches 0 and takes it out of the shared cart,
    // leaving B.
    harness::tap(row->adjustBtn()->minusButton());
    EXPECT_EQ(cart->size(), 1);
    EXPECT_EQ(refreshes, 1);
    // One medicine is left, so removing a row does not switch the screen to "no medicines".
    EXPECT_FALSE(screen->isSelect());

    // Choosing no medicines asks first, then empties the cart as the warning says.
    harness::processEvents();
    ASSERT_TRUE(screen->selectBtn());
    harness::tap(screen->selectBtn());
    auto alerts = platform::AlertView::visibleAlerts();
    ASSERT_EQ(alerts.size(), 1);
    EXPECT_EQ(alerts[0]->message(), "确定选择不建议用药吗？如选择不建议用药，您选择的药品将会清空。");
    // Button 1 confirms. The cart is emptied in one go and the opener is told once more, which
    // brings the count from 1 to 2.
    harness::tap(alerts[0]->buttonAtIndex(1));
    EXPECT_TRUE(screen->isSelect());
    EXPECT_TRUE(cart->isEmpty());
    EXPECT_EQ(refreshes, 2);
    // Switched off again at once, without asking.
    harness::processEvents();
    ASSERT_TRUE(screen->selectBtn());
    harness::tap(screen->selectBtn());
    EXPECT_FALSE(screen->isSelect());
    EXPECT_TRUE(platform::AlertView::visibleAlerts().isEmpty());
}

} // namespace
