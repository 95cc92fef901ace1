/*
 * Opens the wallet and profit screens from the profile tab, once as a doctor and once as a
 * manager. The fake server answers for both roles, and the test signs in, opens the tab, selects a
 * row and looks at the screen on top of the navigation stack. Each round pops what it pushed, so
 * the second role starts from the same stack.
 */
#include "App/MainUI.h"
#include "Controllers/Profile/ProfileViewController.h"
#include "Controllers/Wallet/MyWalletViewController.h"
#include "Controllers/Wallet/QRVMyProfitVc.h"
#include "WalletFixture.h"

namespace wallettest {
namespace {

// The profile tab's "我的钱包" and "我的收益" rows, connected as the app connects them.
class ProfileRowsTest : public WalletTest {
protected:
    void SetUp() override
    {
        WalletTest::SetUp();
        MainUI::connectWalletPages();
        server().on("/api/user/judge", Answer::envelope(QJsonObject { { "doctor", 1 }, { "manager", 1 } }));
        // The two roles get different balances, so a wallet showing the other role's account fails
        // the comparison.
        server().on("/api/doctor/info", Answer::envelope(QJsonObject { { "id", 101 }, { "balance", 1288.5 } }));
        server().on("/api/manager/info", Answer::envelope(QJsonObject { { "id", 201 }, { "balance", 5620.25 } }));
        server().on("/api/cooperative/list", Answer::envelope(QJsonArray {}));
        server().on("/api/income/doctor", Answer::envelope(QJsonObject {}));
        server().on("/api/income/doclist", Answer::envelope(QJsonObject { { "pagecount", "0" } }));
        server().on("/api/income/index", Answer::envelope(QJsonObject { { "pagecount", "0" } }));
    }
    ProfileViewController* openTab()
    {
        auto* tab = new ProfileViewController;
        nav->pushViewController(tab, false);
        // EXPECT is used because ASSERT returns without a value and does not compile in a function
        // that returns a pointer.
        EXPECT_TRUE(harness::waitUntil([&] { return tab->isRequestBack(); }));
        quiet();
        return tab;
    }
    void tapRow(ProfileViewController* tab, int section, int row)
    {
        // Calls the table's selection handler directly. Mind the order: tapRow takes the section
        // first, indexPathForRow the row.
        tab->didSelectRowAtIndexPath(tab->tableView(), IndexPath::indexPathForRow(row, section));
        settle(600);
    }
};

TEST_F(ProfileRowsTest, TheWalletAndProfitRowsOpenTheirScreensForEitherRole)
{
    struct Case {
        const char* role;
        int section;
        double balance;
    };
    // The rows sit in section 1 for a doctor but in section 0 for a manager; row 0 is the wallet,
    // row 1 the profit.
    for (const Case c : { Case { SessionKeys::doctor, 1, 1288.5 }, Case { SessionKeys::manager, 0, 5620.25 } }) {
        SCOPED_TRACE(c.role);
        signIn(c.role);
        ProfileViewController* tab = openTab();
        tapRow(tab, c.section, 0);
        auto* wallet = top<MyWalletViewController>();
        ASSERT_TRUE(wallet);
        EXPECT_EQ(wallet->balance(), c.balance);
        EXPECT_TRUE(wallet->hidesBottomBarWhenPushed());
        // The wallet must go before the next row is tapped, as top() looks at the uppermost
        // screen.
        nav->popViewController(false);
        settle(400);
        tapRow(tab, c.section, 1);
        ASSERT_TRUE(top<QRVMyProfitVc>());
        quiet();
        nav->popViewController(false);
        settle(400);
        nav->popViewController(false);
        settle(400);
    }
}

} // namespace
} // namespace wallettest
