/*
 * Drives two wallet pages inside a real window, with a test server answering their requests: the
 * withdrawal form first, then the detail page of a wallet record. The fixtures register answers by
 * path, push a page on the navigation stack and wait for its request; the tests then tap buttons
 * or call page methods and read back labels, HUDs, alerts and the form fields that were sent. An
 * accepted withdrawal runs from the form check through a confirmation alert to the `mention`
 * request, then to `bind-bankcard`, a notification and a closing alert. Request counts run for a
 * whole test, so a page opened later has to wait for a higher number.
 */
#include "Controllers/Utils/Widgets/ListPickerView.h"
#include "Controllers/Utils/Widgets/PMTCustomView.h"
#include "Controllers/Wallet/MyWalletViewController.h"
#include "Controllers/Wallet/OutMoneyViewController.h"
#include "Controllers/Wallet/QRVWithdrawDetailVc.h"
#include "Platform/NotificationCenter.h"
#include "Platform/ui/PickerView.h"
#include "WalletFixture.h"

#include <QKeyEvent>

namespace wallettest {
namespace {

// The order matters: the picker shows the banks in this order, so wheel row 1 is ABC.
const QJsonArray kBanks { QJsonObject { { "bank_code", "ICBC" }, { "bank_name", "中国工商银行" } },
    QJsonObject { { "bank_code", "ABC" }, { "bank_name", "中国农业银行" } } };

// A bound card as the server lists it. It carries the bank's code but not its name, so a page
// needs the bank list as well before it can show the bank.
QJsonObject card(const QString& name, const QString& number, const QString& code)
{
    return QJsonObject { { "realname", name }, { "bank_card", number }, { "bank_code", code } };
}

// Sends one key press per character, so a field can refuse one and still take the next: of the six
// presses in "1x0.5e" the amount field keeps four. `sendEvent` delivers at once, and the text can
// be read as soon as this returns.
void typeKeys(QWidget* field, const QString& text)
{
    field->setFocus();
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(field, &press);
    }
}

class WithdrawalTest : public WalletTest {
protected:
    // The base fixture comes up first and goes down last, around the observer. By default the card
    // list is empty, which leaves the form blank. `mention` gets no answer here, so a test that
    // confirms a withdrawal registers its own; a later `on` for a path replaces the earlier
    // answer.
    void SetUp() override
    {
        WalletTest::SetUp();
        server().on("/api/bank/list", Answer::envelope(kBanks));
        server().on("/api/account/list-bankcard", Answer::envelope(QJsonArray {}));
        server().on("/api/account/bind-bankcard", Answer::envelope(QJsonValue::Undefined));
        mentions = 0;
        observer = Services::notifications().addObserver(QString::fromLatin1(MyWalletViewController::kMentionSuccess),
            &owner, [this](const platform::Notification&) { ++mentions; });
    }
    void TearDown() override
    {
        // The callback captures `this`, so it has to be gone before the fixture is destroyed.
        Services::notifications().removeObserver(observer);
        WalletTest::TearDown();
    }
    OutMoneyViewController* open(double balance = 1288.5)
    {
        // Counted before the push, so that a second page in the same test waits for its own
        // request: with one already made, it waits for the second instead of being satisfied by
        // the first.
        const int before = requestCount("/api/account/list-bankcard");
        auto* page = new OutMoneyViewController;
        page->setBalance(balance);
        push(page);
        EXPECT_TRUE(waitForRequests("/api/account/list-bankcard", before + 1));
        quiet();
        return page;
    }
    // Sets whole texts without key presses, so amounts such as "10.123" reach the form check
    // however the field treats typing. The bank is given by name alone.
    static void fill(OutMoneyViewController* page, const QString& name, const QString& number, const QString& bank,
        const QString& amount)
    {
        page->name()->setText(name);
        page->card()->setText(number);
        page->bank()->setText(bank);
        page->money()->setText(amount);
    }

    QObject owner;
    platform::NotificationCenter::ObserverId observer = 0;
    int mentions = 0;
};

// Each refused case spoils one field and leaves the others valid, so its message can be tied to
// that field. The button and `checkForm` are both used: one shows what the user sees, the other
// what the check returns.
TEST_F(WithdrawalTest, TheFormIsCheckedInOrderAndARefusedFormSendsNothing)
{
    auto* page = open();
    struct Case {
        QString name;
        QString card;
        QString bank;
        QString amount;
        QString fault; // empty: the confirmation is asked
    };
    // Both limits are inclusive: 9.99 is refused and 10 passes, 5000 passes and 5000.01 is
    // refused. An empty amount gets the same message as one that is too small.
    const QString tooSmall = "输入金额有误,必须大于10元";
    const QList<Case> cases {
        { "李", "6222", "中国工商银行", "100", "姓名不完整" }, { "李明", "", "中国工商银行", "100", "请输入卡号" },
        { "李明", "6222", "", "100", "请选择银行" }, { "李明", "6222", "中国工商银行", "", tooSmall },
        { "李明", "6222", "中国工商银行", "9.99", tooSmall },
        { "李明", "6222", "中国工商银行", "5000.01", "输入金额有误,必须小于5000元" },
        { "李明", "6222", "中国工商银行", "10.123", "金额小数点后只支持2位" },
        { "李明", "6222", "中国工商银行", "10", "" }, { "李明", "6222", "中国工商银行", "10.5", "" },
        { "李明", "6222", "中国工商银行", "10.50", "" }, { "李明", "6222", "中国工商银行", "5000", "" },
        { "李明", "6222", "中国工商银行", "3000", "" }, // more than the balance: the server decides
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.amount.toStdString() + " " + c.fault.toStdString());
        fill(page, c.name, c.card, c.bank, c.amount);
        harness::tap(harness::findByText(page, "确认提现"));
        settle(50);
        // No fault is an empty optional, turned here into the empty text that the table uses for
        // it.
        EXPECT_EQ(page->checkForm().value_or(QString()), c.fault);
        if (c.fault.isEmpty()) {
            platform::AlertView* confirm = alertWithMessage("确认提现吗");
            ASSERT_TRUE(confirm);
            EXPECT_EQ(confirm->title(), "");
            EXPECT_EQ(confirm->buttonTitleAtIndex(0), "取消");
            // Button 0 cancels, which is why even the valid forms send no withdrawal.
            harness::tap(confirm->buttonAtIndex(0));
        } else {
            EXPECT_TRUE(textHuds().contains(c.fault));
            EXPECT_FALSE(alertWithMessage("确认提现吗"));
        }
        // Gives the HUD or alert time to go before the next case. The empty amount and 9.99 share
        // a message, so a HUD left over from the first would satisfy the check of the second.
        settle(2000);
    }
    // A request still on its way would be missed by the count, so the server has to be idle first.
    ASSERT_TRUE(waitForServerIdle());
    EXPECT_EQ(requestCount("/api/account/mention"), 0);
}

// The card number keeps digits, the amount keeps digits and the point, and the name takes Latin
// and Chinese characters alike.
TEST_F(WithdrawalTest, TheCardAndAmountFieldsTakeOnlyTheirPadsKeys)
{
    auto* page = open();
    typeKeys(page->card(), "62a2B2-");
    EXPECT_EQ(page->card()->text(), "6222");
    typeKeys(page->money(), "1x0.5e");
    EXPECT_EQ(page->money()->text(), "10.5");
    typeKeys(page->name(), "Li明");
    EXPECT_EQ(page->name()->text(), "Li明");
}

TEST_F(WithdrawalTest, AnAcceptedWithdrawalBindsTheCardPostsOnceAndLeaves)
{
    server().on("/api/account/mention", Answer::envelope(QJsonValue::Undefined));
    // Lies directly below the form, so finding it on top at the end proves that the form was
    // popped.
    auto* marker = push(new BaseViewController);
    auto* page = open();
    fill(page, "李明", "6222020200112233445", "", "100");
    page->showPickViewWithBankList(page->bankList());
    ASSERT_TRUE(page->pickView());
    // The second bank, ABC. Its code has to turn up in both requests below, although the form
    // shows only the name.
    page->pickView()->wheel()->selectRow(1, false);
    harness::screenshot(window, "withdrawal-bank-picker");
    page->pickView()->done();
    settle(100);
    EXPECT_EQ(page->bank()->text(), "中国农业银行");
    // `QRect::right()` is left + width - 1, so one is added to get the true edge, expected at 350.
    EXPECT_EQ(page->bank()->geometry().right() + 1, 375 - 25);
    harness::tap(harness::findByText(page, "确认提现"));
    settle(50);
    platform::AlertView* confirm = alertWithMessage("确认提现吗");
    ASSERT_TRUE(confirm);
    harness::tap(confirm->buttonAtIndex(1));
    // Binding follows an accepted withdrawal, so once this request is seen the `mention` answer
    // has been handled too.
    ASSERT_TRUE(waitForRequests("/api/account/bind-bankcard", 1));
    quiet();
    // The whole body is compared, field order included. The holder's name is `realname` here but
    // `name` when the card is bound.
    EXPECT_EQ(lastFields("/api/account/mention"),
        std::string("access_token=tok-1&realname=李明&bank_code=ABC&bank_card=6222020200112233445&money=100"));
    EXPECT_EQ(lastFields("/api/account/bind-bankcard"),
        std::string("access_token=tok-1&name=李明&bank_code=ABC&bank_card=6222020200112233445"));
    EXPECT_EQ(mentions, 1);
    platform::AlertView* done = alertWithMessage(QString::fromUtf8(OutMoneyViewController::kSubmittedText));
    ASSERT_TRUE(done);
    EXPECT_EQ(done->title(), "提示");
    EXPECT_EQ(done->tag(), 100);
    // Dismissing this alert is what leaves the page; the wait after it covers the transition.
    harness::tap(done->buttonAtIndex(0));
    settle(800);
    EXPECT_EQ(nav->topViewController(), marker);
    EXPECT_EQ(requestCount("/api/account/mention"), 1);
}

// The amount is above the balance of 50, yet the form lets it through and the server's 400
// decides. The page stays open with its amount, no card is bound and no notification is posted.
TEST_F(WithdrawalTest, ARefusalShowsTheServersMessageAndStoresNothing)
{
    server().on("/api/account/mention", Answer::envelope(QJsonValue::Undefined, 400, "余额不足"));
    auto* page = open(50);
    fill(page, "李明", "6222", "中国工商银行", "100");
    page->outMoney();
    platform::AlertView* confirm = alertWithMessage("确认提现吗");
    ASSERT_TRUE(confirm);
    harness::tap(confirm->buttonAtIndex(1));
    ASSERT_TRUE(waitForRequests("/api/account/mention", 1));
    ASSERT_TRUE(waitForServerIdle());
    settle(50);
    EXPECT_TRUE(textHuds().contains("余额不足"));
    EXPECT_EQ(requestCount("/api/account/bind-bankcard"), 0);
    EXPECT_EQ(mentions, 0);
    EXPECT_EQ(nav->topViewController(), page);
    EXPECT_EQ(page->money()->text(), "100");
}

TEST_F(WithdrawalTest, TheFirstBoundCardPrefillsTheFormWhicheverListAnswersLast)
{
    server().on("/api/account/list-bankcard",
        Answer::envelope(QJsonArray { card("李明", "6228480402564890018", "ABC"), card("别人", "1111", "ICBC") }));
    // The first card fills the form and the second is ignored. Its code ABC becomes a name through
    // the bank list.
    auto* page = open();
    EXPECT_EQ(page->name()->text(), "李明");
    EXPECT_EQ(page->card()->text(), "6228480402564890018");
    EXPECT_EQ(page->bank()->text(), "中国农业银行");
    nav->popViewController(false);
    settle(400);

    // The card's answer comes before the bank list's.
    Answer slowBanks = Answer::envelope(kBanks);
    // Holds the bank list back, so the card's code is known before there is a name for it. The
    // bank field can then be filled only when the list arrives, hence the polling below.
    slowBanks.delayMs = 400;
    server().on("/api/bank/list", slowBanks);
    page = open();
    EXPECT_TRUE(harness::waitUntil([&] {
        settle(20);
        return page->bank()->text() == "中国农业银行";
    }));
    EXPECT_EQ(page->name()->text(), "李明");
}

// The bank list is requested once on opening and again on each press while it is missing. Requests
// 1 and 2 fail and request 3 succeeds; the next press opens the picker and the one after closes
// it.
TEST_F(WithdrawalTest, TheBankRowOpensAndClosesThePickerAndAsksForAMissingList)
{
    server().on("/api/bank/list", Answer::envelope(QJsonValue::Undefined, 500, "服务器繁忙"));
    auto* page = open();
    // The button is reached through the parent it shares with the bank field.
    harness::tap(harness::findByName(page, "bankName")->parentWidget()->findChild<platform::Button*>());
    ASSERT_TRUE(waitForRequests("/api/bank/list", 2));
    quiet();
    EXPECT_FALSE(page->pickView());
    server().on("/api/bank/list", Answer::envelope(kBanks));
    page->selectUnion();
    ASSERT_TRUE(waitForRequests("/api/bank/list", 3));
    quiet();
    // The picker toggles, so its presence after this call also shows that the arriving list did
    // not open it by itself.
    page->selectUnion();
    ASSERT_TRUE(page->pickView());
    EXPECT_EQ(page->pickView()->wheel()->titles(), (QStringList { "中国工商银行", "中国农业银行" }));
    page->selectUnion();
    settle(100);
    EXPECT_FALSE(page->pickView());
}

// ---- The record detail.

class RecordDetailTest : public WalletTest {
protected:
    // Registers the detail answer and sets model and kind before the push, because the request
    // takes its `other_id` and `type` from them. `money` belongs to the list record, apart from
    // any amount in `data`.
    QRVWithdrawDetailVc* open(uint detailsType, const QString& minus, const QJsonObject& data, double money = 12.5)
    {
        server().on("/api/income/userdetail", Answer::envelope(data));
        auto* page = new QRVWithdrawDetailVc;
        IncomeListModel model;
        model.other_id = QStringLiteral("9001");
        model.minus = minus;
        model.money = money;
        page->setModel(model);
        page->setDetailsType(detailsType);
        push(page);
        return page;
    }
};

// Kinds 2, 1 and 0 ask with type 4, 2 and 3. Withdrawals and top-ups show the amount from the
// answer, consumptions the list record's 12.5 as "12.50". The sign picks the colour. A long card
// number is masked down to its last four digits, while the three-character "445" is shown whole.
// Unlisted states, such as 7 or an `ispay` of 2, give an empty state text.
TEST_F(RecordDetailTest, EachKindAsksForItsDetailAndShowsItsLines)
{
    struct Case {
        uint detailsType;
        QString type;
        QString minus;
        QJsonObject data;
        QString state;
        QString amount;
        QColor color;
        QStringList values;
        const char* shot;
    };
    const QColor green(34, 173, 56);
    const QColor red(255, 0, 0);
    const QList<Case> cases {
        { 2, "4", "+",
            { { "state", 15 }, { "money", 200 }, { "realname", "李明" }, { "bank_card", "6222020200112233445" },
                { "bank_name", "中国工商银行" }, { "updated_at", "2016-05-13 09:30:00" } },
            "审核成功", "+200", green,
            { "李明", "**** **** **** 3445", "中国工商银行", "200元", "2016-05-13 09:30:00" }, "record-withdrawal" },
        { 2, "4", "-",
            { { "state", 7 }, { "money", "150.5" }, { "realname", "李明" }, { "bank_card", "445" },
                { "bank_name", "中国建设银行" }, { "updated_at", "2016-05-09" } },
            "", "-150.5", red, { "李明", "445", "中国建设银行", "150.5元", "2016-05-09" }, nullptr },
        { 1, "2", "+", { { "type", 5 }, { "updated_at", "2016-05-17 09:05:00" }, { "order_id", "Q201605" } }, "退款",
            "+12.50", green, { "Q201605", "视频咨询", "12.50元", "2016-05-17 09:05:00" }, "record-consumption" },
        { 1, "2", "-", { { "type", 6 }, { "updated_at", "2016-05-11" }, { "order_id", "Q1" } }, "消费", "-12.50", red,
            { "Q1", "语音咨询", "12.50元", "2016-05-11" }, nullptr },
        { 0, "3", "+", { { "ispay", 1 }, { "money", "100" }, { "created_at", "2016-05-18" }, { "type", "微信" } },
            "充值成功", "+100", green, { "100元", "微信支付", "2016-05-18" }, "record-topup" },
        { 0, "3", "+", { { "ispay", 0 }, { "money", "50" }, { "created_at", "2016-05-10" }, { "type", "支付宝" } },
            "充值失败", "+50", green, { "50元", "支付宝支付", "2016-05-10" }, nullptr },
        { 0, "3", "+", { { "ispay", 2 }, { "money", "80" }, { "created_at", "2016-05-02" }, { "type", "支付宝" } }, "",
            "+80", green, { "80元", "支付宝支付", "2016-05-02" }, nullptr },
    };
    // Runs across the cases because the server's count does: the third case waits for the third
    // request.
    int sent = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state.toStdString() + c.amount.toStdString());
        auto* page = open(c.detailsType, c.minus, c.data);
        ASSERT_TRUE(waitForRequests("/api/income/userdetail", ++sent));
        quiet();
        EXPECT_EQ(
            lastFields("/api/income/userdetail"), "access_token=tok-1&other_id=9001&type=" + c.type.toStdString());
        ASSERT_TRUE(page->stateLabel());
        EXPECT_EQ(page->stateLabel()->text(), c.state);
        EXPECT_EQ(page->moneyLabel()->text(), c.amount);
        EXPECT_EQ(page->moneyLabel()->palette().color(QPalette::WindowText), c.color);
        EXPECT_EQ(page->values(), c.values);
        if (c.shot)
            harness::screenshot(window, c.shot);
        nav->popViewController(false);
        settle(400);
    }
}

TEST_F(RecordDetailTest, AnotherKindAsksForNothingAndAFailureDrawsNothing)
{
    // 5 is none of the three kinds above, so no request goes out and no labels are made.
    auto* page = open(5, "+", {});
    ASSERT_TRUE(waitForServerIdle());
    settle(100);
    EXPECT_EQ(requestCount("/api/income/userdetail"), 0);
    EXPECT_FALSE(page->stateLabel());
    nav->popViewController(false);
    settle(400);

    server().on("/api/income/userdetail", Answer::envelope(QJsonValue::Undefined, 500, "服务器繁忙"));
    auto* failed = new QRVWithdrawDetailVc;
    failed->setDetailsType(2);
    push(failed);
    // The count is still 1 here because the first page sent nothing.
    ASSERT_TRUE(waitForRequests("/api/income/userdetail", 1));
    quiet();
    EXPECT_FALSE(failed->stateLabel());
    EXPECT_FALSE(failed->customView());
}

} // namespace
} // namespace wallettest
