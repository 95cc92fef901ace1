/*
 * Tests the wallet page, its list of money records and the detail page each kind of record opens,
 * against a fake server. A balance is set on the wallet by hand and passed on to the screens it
 * opens; it is read from the server again when the notification of an accepted withdrawal is
 * posted. The record list loads page by page, and tapping a record picks the next screen by its
 * type and, for shares, its sign.
 */
#include "Controllers/Wallet/IncomeCell.h"
#include "Controllers/Wallet/MyWalletViewController.h"
#include "Controllers/Wallet/OutMoneyViewController.h"
#include "Controllers/Wallet/QRVProfitDetailVc.h"
#include "Controllers/Wallet/QRVWithdrawDetailVc.h"
#include "Controllers/Wallet/WalletDetailViewController.h"
#include "Platform/NotificationCenter.h"
#include "WalletFixture.h"

namespace wallettest {
namespace {

// The sign of the amount travels in "minus" as "+" or "-", and money itself stays positive.
// other_id is 9000 plus the id, so a test can tell from a detail page which record opened it.
QJsonObject record(int id, int type, const QString& minus, int state = 0, const QString& remark = {})
{
    return QJsonObject { { "id", id }, { "type", type }, { "minus", minus }, { "money", 12.5 }, { "state", state },
        { "remark", remark }, { "created_at", "2016-05-01 12:30:00" }, { "user_name", "王小明" },
        { "other_id", QString::number(9000 + id) }, { "service_type", 5 } };
}

QJsonObject recordsPage(int index, int count, const QJsonArray& list)
{
    return QJsonObject { { "pageindex", index }, { "pagesize", 10 }, { "pagecount", count }, { "list", list } };
}

TEST_F(WalletTest, TheWalletShowsItsBalanceAndRereadsOnlyAfterAnAcceptedWithdrawal)
{
    struct Case {
        double balance;
        const char* shown;
    };
    // The two balances check that two decimals are added, to zero as well. Each pass pops its
    // wallet so that the next one starts from the root screen.
    for (const Case& c : { Case { 0, "0.00元" }, Case { 1234.5, "1234.50元" } }) {
        auto* wallet = new MyWalletViewController;
        wallet->setBalance(c.balance);
        push(wallet);
        ASSERT_TRUE(wallet->money());
        EXPECT_EQ(wallet->money()->text(), QString::fromUtf8(c.shown));
        // The label starts at 185 and is 160 wide, so it ends at 345 and leaves 30 free at the
        // right of the 375 wide screen.
        EXPECT_EQ(wallet->money()->geometry(), QRect(375 - 190, 0, 160, 44));
        nav->popViewController(false);
        settle(400);
    }

    // The served balance differs from the 1288.5 set by hand, so the label shows whether the
    // wallet was read again.
    server().on("/api/doctor/info", Answer::envelope(QJsonObject { { "id", 101 }, { "balance", 1188.5 } }));
    auto* wallet = new MyWalletViewController;
    wallet->setBalance(1288.5);
    push(wallet);
    harness::screenshot(window, "wallet");
    // Shown again: nothing is asked.
    auto* other = push(new BaseViewController);
    nav->popViewController(false);
    settle(400);
    // Letting the server go idle first means that a request sent on showing the page again would
    // be counted.
    ASSERT_TRUE(waitForServerIdle());
    EXPECT_EQ(requestCount("/api/doctor/info"), 0);
    (void)other;

    // Posting the notification stands in for a completed withdrawal, so the test needs no
    // withdrawal screen.
    Services::notifications().post(QString::fromLatin1(MyWalletViewController::kMentionSuccess));
    ASSERT_TRUE(waitForRequests("/api/doctor/info", 1));
    quiet();
    EXPECT_EQ(requestCount("/api/doctor/info"), 1);
    EXPECT_EQ(lastField("/api/doctor/info", "access_token"), "tok-1");
    EXPECT_EQ(wallet->money()->text(), "1188.50元");

    // A failed re-read keeps the balance.
    server().on("/api/doctor/info", Answer::envelope(QJsonValue::Undefined, 500, "服务器繁忙"));
    Services::notifications().post(QString::fromLatin1(MyWalletViewController::kMentionSuccess));
    ASSERT_TRUE(waitForRequests("/api/doctor/info", 2));
    quiet();
    EXPECT_EQ(wallet->money()->text(), "1188.50元");
}

TEST_F(WalletTest, AnyRoleButDoctorRereadsTheManagersRecord)
{
    // This role is neither doctor nor manager. The wallet tests for doctor alone and sends
    // everyone else to the manager's path.
    Services::defaults().setObject(QString::fromLatin1(SessionKeys::personType), QStringLiteral("other"));
    server().on("/api/manager/info", Answer::envelope(QJsonObject { { "id", 201 }, { "balance", 20 } }));
    auto* wallet = push(new MyWalletViewController);
    Services::notifications().post(QString::fromLatin1(MyWalletViewController::kMentionSuccess));
    ASSERT_TRUE(waitForRequests("/api/manager/info", 1));
    quiet();
    EXPECT_EQ(requestCount("/api/doctor/info"), 0);
    EXPECT_EQ(wallet->money()->text(), "20.00元");
}

TEST_F(WalletTest, TheWalletRowsOpenRecordsAndWithdrawalWithTheBalance)
{
    server().on("/api/income/docincomes", Answer::envelope(recordsPage(1, 1, {})));
    auto* wallet = new MyWalletViewController;
    wallet->setBalance(66);
    push(wallet);
    // Section 0 holds the balance, and tapping it must leave the wallet on top. In section 1, row
    // 0 opens the records and row 1 the withdrawal, both with the wallet's balance.
    wallet->didSelectRowAtIndexPath(wallet->tableView(), IndexPath::indexPathForRow(0, 0));
    EXPECT_EQ(nav->topViewController(), wallet);
    wallet->didSelectRowAtIndexPath(wallet->tableView(), IndexPath::indexPathForRow(0, 1));
    settle(600);
    ASSERT_TRUE(top<WalletDetailViewController>());
    EXPECT_EQ(top<WalletDetailViewController>()->balance(), 66);
    nav->popViewController(false);
    settle(400);
    wallet->didSelectRowAtIndexPath(wallet->tableView(), IndexPath::indexPathForRow(1, 1));
    settle(600);
    ASSERT_TRUE(top<OutMoneyViewController>());
    EXPECT_EQ(top<OutMoneyViewController>()->balance(), 66);
}

TEST_F(WalletTest, ARecordRowShowsItsKindDateStateAndAmount)
{
    struct Case {
        int type;
        QString minus;
        int state;
        QString remark;
        QString kind;
        QString stateText;
        QColor color;
    };
    const QColor green(34, 173, 56);
    const QColor red(255, 0, 0);
    // For type 7 the kind is cut from the remark: "ABCDEFG" gives its fifth and sixth characters,
    // the short "AB" is used whole, and an empty remark falls back to "历史数据". Types 3 and 7 are
    // green whatever the sign, while the others turn red on "-". For type 4 the sign matters to
    // the text too: state 15 reads "审核失败" with "+" and "审核成功" with "-".
    const QList<Case> cases {
        { 7, "+", 0, "ABCDEFG", "EF", "", green },
        { 7, "+", 0, "AB", "AB", "", green },
        { 7, "-", 0, "", "历史数据", "", green },
        { 0, "-", 0, "A", "A", "王小明 ", red },
        { 5, "+", 0, "平台活动补贴", "补贴", "王小明 平台活动", green },
        { 4, "+", 15, "", "提现", "审核失败", green },
        { 4, "-", 15, "", "提现", "审核成功", red },
        { 4, "-", 5, "", "提现", "提现审核", red },
        { 4, "-", 10, "", "提现", "审核失败", red },
        { 4, "-", 20, "", "提现", "提现成功", red },
        { 3, "-", 20, "", "充值", "充值成功", green },
        { 3, "+", 10, "", "充值", "充值失败", green },
        { 3, "+", 5, "", "充值", "", green },
        { 2, "-", 0, "", "消费", "王小明 视频咨询", red },
        { 2, "+", 0, "", "退款", "王小明 视频咨询", green },
        { 1, "-", 0, "", "分成", "王小明 视频咨询", red },
    };
    for (const Case& c : cases) {
        // A new cell for each case keeps texts and colours of the case before from hiding a
        // missing update.
        IncomeCell cell;
        IncomeListModel model;
        model.type = c.type;
        model.minus = c.minus;
        model.state = c.state;
        model.remark = c.remark;
        model.money = 12.5;
        model.user_name = QStringLiteral("王小明");
        model.service_type = 5;
        model.created_at = QStringLiteral("2016-05-01 12:30:00");
        cell.setIncomeModel(model);
        SCOPED_TRACE(c.type);
        SCOPED_TRACE(c.remark.toStdString());
        EXPECT_EQ(cell.typeL()->text(), c.kind);
        EXPECT_EQ(cell.stateL()->text(), c.stateText);
        EXPECT_EQ(cell.moneyL()->text(), c.minus + "12.50元");
        EXPECT_EQ(cell.moneyL()->palette().color(QPalette::WindowText), c.color);
        EXPECT_EQ(cell.timeL()->text(), "2016/05/01 ");
        // Setting the model rewrites the date inside the cell's own copy, with slashes for dashes.
        // The label shows the date part and the space after it, without the time.
        EXPECT_EQ(cell.incomeModel().created_at, "2016/05/01 12:30:00");
        EXPECT_EQ(cell.stateL()->x(), cell.timeL()->geometry().right() + 1 + 10);
    }
}

TEST_F(WalletTest, RecordsPageOnUntilTheLastAndAskAgainForAFailedPage)
{
    QJsonArray first;
    for (int i = 0; i < 10; ++i)
        first << record(i, 7, "+", 0, "平台活动补贴金");
    // Page 1 is full with ten records and each later page has one, so the totals of 10, 11 and 12
    // show which pages were added. The handler captures the first page by reference, so that array
    // has to live as long as the handler is in use.
    server().on("/api/income/docincomes", [&](const standin::RecordedRequest& r) {
        const int index = r.field("page_index").toInt();
        if (index == 1)
            return Answer::envelope(recordsPage(1, 3, first));
        return Answer::envelope(recordsPage(index, 3, { record(100 + index, 4, "-", 5) }));
    });
    auto* page = new WalletDetailViewController;
    page->setBalance(1288.5);
    push(page);
    ASSERT_TRUE(waitForRequests("/api/income/docincomes", 1));
    quiet();
    EXPECT_EQ(
        lastFields("/api/income/docincomes"), std::string("access_token=tok-1&resource=2&page_index=1&page_size=10"));
    EXPECT_EQ(page->incomeArray().size(), 10);
    ASSERT_TRUE(page->refreshFooter());
    harness::screenshot(window, "wallet-records");

    page->footerRereshing();
    ASSERT_TRUE(waitForRequests("/api/income/docincomes", 2));
    quiet();
    // Later pages send resource last, whereas the first page sends it before the page number. The
    // full strings pin both orders.
    EXPECT_EQ(
        lastFields("/api/income/docincomes"), std::string("access_token=tok-1&page_index=2&page_size=10&resource=2"));

    // A failed page is asked for again.
    server().on("/api/income/docincomes", Answer::envelope(QJsonValue::Undefined, 500, "服务器繁忙"));
    page->footerRereshing();
    ASSERT_TRUE(waitForRequests("/api/income/docincomes", 3));
    quiet();
    // The page number moves on after a good answer only: page 3 fails, the list stays at 11, and
    // the next pull asks for page 3 again instead of skipping to 4.
    EXPECT_EQ(lastField("/api/income/docincomes", "page_index"), "3");
    EXPECT_EQ(page->incomeArray().size(), 11);
    EXPECT_FALSE(page->refreshFooter()->isRefreshing());
    server().on("/api/income/docincomes", Answer::envelope(recordsPage(3, 3, { record(103, 3, "+", 20) })));
    page->footerRereshing();
    ASSERT_TRUE(waitForRequests("/api/income/docincomes", 4));
    quiet();
    EXPECT_EQ(lastField("/api/income/docincomes", "page_index"), "3");
    EXPECT_EQ(page->incomeArray().size(), 12);

    // Page 3 of 3 is loaded, so another pull shows a hint and sends nothing. The hint is checked
    // at once, before it can fade.
    page->footerRereshing();
    EXPECT_TRUE(textHuds().contains("没有更多"));
    ASSERT_TRUE(waitForServerIdle());
    EXPECT_EQ(requestCount("/api/income/docincomes"), 4);
}

TEST_F(WalletTest, AnEmptyFirstPageShowsOnlyTheBalanceRow)
{
    server().on("/api/income/docincomes", Answer::envelope(recordsPage(1, 1, {})));
    auto* page = new WalletDetailViewController;
    page->setBalance(5);
    push(page);
    ASSERT_TRUE(waitForRequests("/api/income/docincomes", 1));
    quiet();
    // Section 0 keeps its balance row even when there are no records in section 1, and with
    // nothing more to load there is no footer.
    EXPECT_EQ(page->tableView()->numberOfRowsInSection(0), 1);
    EXPECT_EQ(page->tableView()->numberOfRowsInSection(1), 0);
    EXPECT_FALSE(page->refreshFooter());
    auto* balance = harness::findByName(page, "walletBalance");
    ASSERT_TRUE(balance);
    EXPECT_EQ(static_cast<QLabel*>(balance)->text(), "5.00元");
}

TEST_F(WalletTest, ARecordOpensTheDetailOfItsKind)
{
    // Row n holds the record with id n + 1, so its other_id is 9001 + n. Rows 0 and 6 are both of
    // type 1 and differ in their sign.
    QJsonArray list { record(1, 1, "+"), record(2, 2, "-"), record(3, 3, "+", 20), record(4, 4, "-", 5),
        record(5, 0, "+"), record(6, 5, "+"), record(7, 1, "-") };
    server().on("/api/income/docincomes", Answer::envelope(recordsPage(1, 1, list)));
    server().on("/api/income/userdetail", Answer::envelope(QJsonObject {}));
    auto* page = push(new WalletDetailViewController);
    ASSERT_TRUE(waitForRequests("/api/income/docincomes", 1));
    quiet();

    const auto tapRow = [&](int row) {
        page->didSelectRowAtIndexPath(page->tableView(), IndexPath::indexPathForRow(row, 1));
        settle(600);
    };
    tapRow(0);
    auto* profit = top<QRVProfitDetailVc>();
    ASSERT_TRUE(profit);
    EXPECT_EQ(profit->title(), "详情");
    EXPECT_EQ(profit->myEnumType(), 1u);
    EXPECT_EQ(profit->profitModel().type, 1);
    EXPECT_EQ(profit->profitModel().order_id, "9001");
    // The status handed on is made from the sign: "+" gives "1" and "-" gives "2", as row 6 shows.
    // The record's own state is not used for it; both rows have state 0.
    EXPECT_EQ(profit->profitModel().status, "1");
    EXPECT_EQ(profit->profitModel().amount, 12.5);
    nav->popViewController(false);
    settle(400);
    tapRow(6);
    ASSERT_TRUE(top<QRVProfitDetailVc>());
    EXPECT_EQ(top<QRVProfitDetailVc>()->profitModel().status, "2");
    nav->popViewController(false);
    settle(400);

    struct Case {
        int row;
        uint detailsType;
    };
    // Record types 2, 3 and 4 open the same screen with detailsType 1, 0 and 2, so the two
    // numberings must not be mixed up.
    for (const Case c : { Case { 1, 1 }, Case { 2, 0 }, Case { 3, 2 } }) {
        tapRow(c.row);
        auto* detail = top<QRVWithdrawDetailVc>();
        ASSERT_TRUE(detail);
        EXPECT_EQ(detail->detailsType(), c.detailsType);
        EXPECT_EQ(detail->model().other_id, QString::number(9000 + c.row + 1));
        nav->popViewController(false);
        settle(400);
    }
    // Rows 4 and 5 have types 0 and 5, which have no detail page, so the list stays on top. The
    // same goes for the balance row in section 0.
    for (int row : { 4, 5 }) {
        tapRow(row);
        EXPECT_EQ(nav->topViewController(), page);
    }
    page->didSelectRowAtIndexPath(page->tableView(), IndexPath::indexPathForRow(0, 0));
    settle(600);
    EXPECT_EQ(nav->topViewController(), page);
}

} // namespace
} // namespace wallettest
