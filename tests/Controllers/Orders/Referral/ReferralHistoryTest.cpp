/*
 * Checks the screen that lists a service's referral history (type 1) or its referral income (type
 * 2), and the texts and colours of its rows. The type selects the path, the title and whether a
 * head with the total is shown, so it is set before the screen is pushed. HistoryTest runs the
 * screen against recorded requests and prepared answers, while the last test calls the cell's text
 * functions without a window. A history row leads on to its order; an income row leads nowhere.
 */
#include "Controllers/Orders/Referral/ReferralHistoryCell.h"
#include "ReferralFixture.h"

#include <gtest/gtest.h>

using namespace referraltest;

namespace {

// The money is given without a sign; whether it adds or takes away is told by minus, and the
// colour by type.
QJsonObject income(const QString& remark, double money, const QString& minus, int type)
{
    return QJsonObject { { "id", 1 }, { "remark", remark }, { "money", money }, { "minus", minus }, { "type", type },
        { "state", 1 }, { "created_at", "2016/03/05 09:07:30" } };
}

class HistoryTest : public ReferralTest {
protected:
    // Waits past the delayed dismissal of the loading display, so that it is gone before rows are
    // read or a screenshot is taken.
    ReferralHistoryVC* open(unsigned type)
    {
        auto* screen = new ReferralHistoryVC;
        screen->setType(type);
        screen->setDocSevListModel(referralService());
        push(screen);
        settle(BaseViewController::kLoadingDismissDelayMs + 600);
        return screen;
    }
    // Null when the table has no cell of this class there; the index counts within the single
    // section used here.
    ReferralHistoryCell* row(ReferralHistoryVC* screen, int index)
    {
        return qobject_cast<ReferralHistoryCell*>(screen->tableView()->cellForRowAtIndexPath({ 0, index }));
    }
};

TEST_F(HistoryTest, BothListsAskForTheServiceRecordsOwnId)
{
    server().on(kHistory, Answer::envelope(QJsonArray {}));
    server().on(kIncome, Answer::envelope(QJsonArray {}));
    for (const auto& [type, path, title] :
        { std::tuple { 1u, kHistory, "转诊历史记录" }, std::tuple { 2u, kIncome, "转诊收入明细" } }) {
        SCOPED_TRACE(path);
        open(type);
        ASSERT_TRUE(answered(path, 1));
        const RecordedRequest sent = lastRequest(path);
        EXPECT_EQ(sent.field("clinic_id"), "301");
        EXPECT_EQ(sent.field("doctor_id"), "101");
        // The record's own id, not its service_id field, which is 5.
        EXPECT_EQ(sent.field("service_id"), "9005");
        EXPECT_EQ(sent.field("access_token"), "token-1");
        EXPECT_NE(harness::findByText(window, title), nullptr);
        // Takes the screen away so that the next round cannot find the title or answer of this
        // one.
        nav->popViewController(false);
        settle(600);
    }
}

TEST_F(HistoryTest, TheIncomeTotalFollowsEachSign)
{
    struct Case {
        const char* what;
        QJsonArray records;
        QString total;
        QStringList amounts;
    };
    // In the first case 10 + 5.5 - 3 gives 12.50. In the second the empty sign is subtracted, 10 -
    // 2 = 8.00, yet the row shows its amount without any sign.
    const QList<Case> cases {
        { "two incomes and a deduction",
            { income("转诊成功", 10, "+", 1), income("转诊成功", 5.5, "+", 1), income("服务费", 3, "-", 1) }, "12.50元",
            { "+10.00元", "+5.50元", "-3.00元" } },
        { "an empty sign takes away", { income("转诊成功", 10, "+", 1), income("冲正", 2, "", 1) }, "8.00元",
            { "+10.00元", "2.00元" } },
        { "nothing earned", {}, "0.00元", {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        server().on(kIncome, Answer::envelope(c.records));
        ReferralHistoryVC* screen = open(2);
        // Requests pile up over the cases, so the count is taken from what the server has recorded
        // so far and the call then waits for the server to fall idle.
        ASSERT_TRUE(answered(kIncome, int(server().requestsTo(kIncome).size())));
        EXPECT_EQ(screen->moneyLabel()->text(), c.total);
        EXPECT_EQ(screen->headView()->height(), ReferralHistoryVC::kIncomeHeadHeight);
        for (int i = 0; i < c.amounts.size(); ++i)
            EXPECT_EQ(row(screen, i)->moneyView->text(), c.amounts[i]);
        nav->popViewController(false);
        settle(600);
    }
}

TEST_F(HistoryTest, IncomeOfTypeZeroIsRedAndIncomeRowsOpenNothing)
{
    server().on(kIncome,
        Answer::envelope(
            QJsonArray { income("转诊成功", 10, "+", 1), income("待结算", 20, "+", 0), income("服务费", 3, "-", 0) }));
    ReferralHistoryVC* screen = open(2);
    ASSERT_TRUE(answered(kIncome, 1));
    // The third record is a deduction of type 0 and red like the second, so the colour follows the
    // type and not the sign.
    const QList<QColor> colours { ReferralHistoryCell::kIncomeColor, ReferralHistoryCell::kRedColor,
        ReferralHistoryCell::kRedColor };
    for (int i = 0; i < colours.size(); ++i)
        EXPECT_EQ(row(screen, i)->moneyView->palette().color(QPalette::WindowText), colours[i]) << i;
    // The seconds go, and so do the leading zeros of month and day, while the hour keeps its zero.
    EXPECT_EQ(row(screen, 0)->detailView->text(), "2016/3/5 09:07");
    harness::screenshot(window, "referral_income");
    screen->didSelectRowAtIndexPath(screen->tableView(), { 0, 0 });
    settle(600);
    // Selecting an income row leaves the same screen on top.
    EXPECT_EQ(top(), screen);
}

TEST_F(HistoryTest, AHistoryRowOpensItsOrder)
{
    server().on(kHistory,
        Answer::envelope(QJsonArray { QJsonObject { { "id", 1 }, { "content", "将孙小雨转诊给陈静医生" },
            { "order_id", "201603050005" }, { "created_at", "2016/03/05 09:07:30" } } }));
    // Set before the row is selected, because the order screen asks for the details when it opens.
    server().on(kDetails, Answer::envelope(referralOrder("201603050005", "陈静", true)));
    ReferralHistoryVC* screen = open(1);
    ASSERT_TRUE(answered(kHistory, 1));
    // The history has no total, so its head takes up no room.
    EXPECT_EQ(screen->headView()->height(), 0);
    EXPECT_EQ(row(screen, 0)->detailView->text(), "2016/3/5 09:07");
    EXPECT_EQ(row(screen, 0)->titleView->text(), "将孙小雨转诊给陈静医生");
    harness::screenshot(window, "referral_history");
    screen->didSelectRowAtIndexPath(screen->tableView(), { 0, 0 });
    settle(600);
    auto* order = qobject_cast<ReferralOrderVC*>(top());
    ASSERT_NE(order, nullptr);
    EXPECT_EQ(order->rtype(), ReferralOrderVC::kExistingOrder);
    EXPECT_EQ(order->orderID(), "201603050005");
}

TEST_F(HistoryTest, AnotherTypeSendsNothingAndHasNoTitle)
{
    ReferralHistoryVC* screen = open(3);
    // There is no request to wait for, so the test waits for an idle server before it counts.
    ASSERT_TRUE(waitForServerIdle());
    EXPECT_EQ(requestCount(kHistory) + requestCount(kIncome), 0);
    EXPECT_EQ(screen->navigationItem()->titleView(), nullptr);
}

TEST(ReferralHistoryCellTest, DatesAndAmounts)
{
    EXPECT_EQ(ReferralHistoryCell::dateText("2016/12/17 18:00:00"), "2016/12/17 18:00");
    // Text that is not a date in the expected form is shown as it came.
    EXPECT_EQ(ReferralHistoryCell::dateText("昨天"), "昨天");
    IncomeModel m;
    m.money = 12.5;
    m.minus = "+";
    EXPECT_EQ(ReferralHistoryCell::moneyText(m), "+12.50元");
}

} // namespace
