/*
 * Drives the orders tab as a doctor and as a manager, and checks both what is on screen and which
 * fields reach the server. Two plain tests cover the title and the row-tap rules; the others build
 * on OrdersTest, with PagingTest adding a paged order list and ManagerFilterTest a loaded filter
 * menu. Many tests follow one pattern: wait until the server is idle, clear the log, act, then
 * wait for the new requests. Without the clearing, an earlier request would satisfy the wait.
 */
#include "OrdersFixture.h"

#include "App/MainUI.h"
#include "Controllers/Base/AppStyle.h"
#include "Controllers/Base/BaseTabBarViewController.h"
#include "Controllers/Orders/List/NormCell.h"
#include "Controllers/Orders/List/ViewFade.h"
#include "Controllers/Utils/Global.h"
#include "Platform/ui/AlertView.h"
#include "Platform/ui/DrawerController.h"
#include "Platform/ui/OverlayHost.h"

#include <map>

namespace orderstest {
namespace {

// The name is cut after four UTF-16 units and dots fill the title up to seven: "AB" takes five
// dots, "ABCD" three, an empty name all seven. A longer name is cut and gets three.
TEST(OrdersHomeTitle, FourCharactersThenDots)
{
    const struct {
        QString name;
        QString title;
    } cases[] = {
        { QStringLiteral("ABCDEF"), QStringLiteral("<ABCD...") },
        { QStringLiteral("AB"), QStringLiteral("<AB.....") },
        { QStringLiteral("ABCD"), QStringLiteral("<ABCD...") },
        { QStringLiteral("朝阳社区诊所"), QStringLiteral("<朝阳社区...") },
        { QString(), QStringLiteral("<.......") },
        // A character of two units at the cut goes whole.
        { QStringLiteral("ABC\U00020000D"), QStringLiteral("<ABC\U00020000...") },
        { QStringLiteral("A\U00020000BC"), QStringLiteral("<A\U00020000B...") },
    };
    for (const auto& c : cases)
        EXPECT_EQ(Global::clinicTitle(c.name), c.title) << qPrintable(c.name);
}

// The arguments after the order are the tab's state (1 to 4), whether the user is a doctor, and
// whether messaging is available. Kinds 1, 3, 5 and 6 open their screens without messaging; kind 2
// opens a chat only when several conditions hold together.
TEST(OrdersRowTaps, TheScreenATapOpensByKindTabRoleAndMessaging)
{
    using Target = PageNViewController::RowTarget;
    const auto order = [](int type, const char* chatName) {
        OrderModel o;
        Order_item item;
        item.type = type;
        o.order_item = { item };
        o.user.easemobusername = QString::fromLatin1(chatName);
        return o;
    };
    // An order without items has no kind to choose by, so it opens nothing even where a chat would
    // be possible.
    EXPECT_EQ(PageNViewController::rowTarget(OrderModel(), 3, true, true), Target::None);
    EXPECT_EQ(PageNViewController::rowTarget(order(1, ""), 1, false, false), Target::AppointmentDetail);
    EXPECT_EQ(PageNViewController::rowTarget(order(3, ""), 2, true, false), Target::ReferralOrder);
    EXPECT_EQ(PageNViewController::rowTarget(order(5, ""), 4, true, false), Target::CallDetail);
    EXPECT_EQ(PageNViewController::rowTarget(order(6, ""), 1, false, true), Target::CallDetail);
    // Kind 4 has no screen, although every condition for a chat is met here.
    EXPECT_EQ(PageNViewController::rowTarget(order(4, "m"), 3, true, true), Target::None);
    EXPECT_EQ(PageNViewController::rowTarget(order(2, "m"), 3, true, true), Target::Chat);
    EXPECT_EQ(PageNViewController::rowTarget(order(2, "m"), 4, true, true), Target::Chat);
    // From here each case breaks one condition of the chat: a tab other than 3 or 4, the role,
    // messaging, and last the empty chat name.
    EXPECT_EQ(PageNViewController::rowTarget(order(2, "m"), 1, true, true), Target::None);
    EXPECT_EQ(PageNViewController::rowTarget(order(2, "m"), 2, true, true), Target::None);
    EXPECT_EQ(PageNViewController::rowTarget(order(2, "m"), 3, false, true), Target::None);
    EXPECT_EQ(PageNViewController::rowTarget(order(2, "m"), 3, true, false), Target::None);
    EXPECT_EQ(PageNViewController::rowTarget(order(2, ""), 3, true, true), Target::None);
}

// A doctor's archived clinic row is the current clinic even while it is not bound: the tabs are
// built for it and its (64-bit) clinic id is sent whole and kept for the preview links.
TEST_F(OrdersTest, TheArchivedRowWinsEvenWhenUnbound)
{
    signIn(true);
    // This is 2^32 + 5. If the id passed through 32 bits anywhere, the request below would carry 5
    // instead.
    const qint64 bigId = 4294967301LL;
    const QJsonObject archivedRow = clinicRow(9002, bigId, QStringLiteral("望京医院"), 0);
    // The row has to be archived before openHome, since the home picks its current clinic while
    // loading.
    KeyAchiveIDTool::storeClinicModel(
        *record_cast<ClinicModel>(BaseInfo::getIdentyInfoByJSONModel(archivedRow, RecordClass::of<ClinicModel>())),
        true);
    // Row 9001 is bound and comes first, so a home that ignored the archive would pick it and fail
    // the id check below.
    serveInvites({ clinicRow(9001, 301, QStringLiteral("朝阳社区诊所"), 20), archivedRow });
    openHome();
    ASSERT_TRUE(harness::waitUntil([&] { return home->hasTabs(); }));
    EXPECT_EQ(home->deFaultClinModel()->id, 9002);
    EXPECT_EQ(stored(K_PreView_ClincID), QString::number(bigId));
    // The empty state depends on there being no bound row at all, not on the current clinic being
    // unbound; 9001 is enough to keep it hidden.
    EXPECT_FALSE(home->scrollBody()->isVisible());
    ASSERT_TRUE(waitForRequests(kDoctorList, 1));
    EXPECT_EQ(lastRequest(kDoctorList).field("clinic_id"), "4294967301");
    // Not bound: the button says so, with the dot of the pending invitation (from its own answer).
    EXPECT_TRUE(harness::waitUntil([&] { return leftHasDot(); }));
    EXPECT_EQ(leftTitle(), "未绑定诊所");

    // With no bound row at all the empty state shows as well, and the tabs stay.
    serveInvites({ archivedRow });
    // The notification makes the home load its clinics again, this time from the list with only
    // the unbound row.
    post(k_Notyfication_packup, clinicObject(archivedRow));
    ASSERT_TRUE(harness::waitUntil([&] { return home->scrollBody()->isVisible(); }));
    EXPECT_TRUE(home->hasTabs());
}

TEST_F(OrdersTest, ADoctorWithInvitationsOnlySeesTheEmptyStateAndTheDot)
{
    signIn(true);
    serveInvites({ clinicRow(9007, 302, QStringLiteral("望京医院互联网门诊"), 0) });
    openHome();
    // The empty state and the dot come from two answers that may arrive in either order.
    ASSERT_TRUE(harness::waitUntil([&] { return home->scrollBody()->isVisible() && leftHasDot(); }));
    EXPECT_FALSE(home->hasTabs());
    EXPECT_EQ(leftTitle(), "未绑定诊所");
    ASSERT_TRUE(waitForRequests("/api/user/judge", 1));
    // The create button depends on the answer about the account's roles. Checking before that
    // answer has been handled would pass whatever it said.
    harness::waitForServerIdle(server());
    EXPECT_TRUE(home->createClincBtn()->isVisible());
    EXPECT_EQ(home->createClincBtn()->title(), "立即开通我的云诊所");
    settle(1500);
    harness::screenshot(window, QStringLiteral("orders_doctor_empty"));
}

// Two sources can mark the account as a manager: the stored flag and the server's answer. Each
// round sets just one of them, so either alone must hide the button.
TEST_F(OrdersTest, TheCreateButtonHidesForAnAccountThatManagesAClinic)
{
    for (const bool byDefault : { true, false }) {
        SCOPED_TRACE(byDefault);
        signIn(true);
        set(SessionKeys::k_isManager_role, byDefault ? 1 : 0);
        server().on(
            "/api/user/judge", Answer::envelope(QJsonObject { { "doctor", 1 }, { "manager", byDefault ? 0 : 1 } }));
        serveInvites({});
        openHome();
        ASSERT_TRUE(harness::waitUntil([&] { return home->scrollBody()->isVisible(); }));
        ASSERT_TRUE(waitForRequests("/api/user/judge", 1));
        EXPECT_TRUE(harness::waitUntil([&] { return !home->createClincBtn()->isVisible(); }));
        // Without this, the request of the first round would satisfy the wait in the second before
        // its own answer had come.
        server().clearLog();
    }
}

// The tab index counts from 0 and the state sent from 1, so tab 2 asks with state 3. Each tab must
// start at page 1 with the clinic id of the bound row, 301, not its row id 9001.
TEST_F(OrdersTest, TheTabsAskForTheirStateWithTheFirstPage)
{
    signIn(true);
    serveInvites({ clinicRow(9001, 301, QStringLiteral("朝阳社区诊所"), 20, 3) });
    openHome();
    ASSERT_TRUE(harness::waitUntil([&] { return home->hasTabs(); }));
    EXPECT_EQ(leftTitle(), "<朝阳社区...");
    EXPECT_TRUE(leftHasDot());
    EXPECT_EQ(stored(K_PreView_ClincID), "301");
    for (int tab = 0; tab < 4; ++tab) {
        SCOPED_TRACE(tab);
        // The first tab asks as soon as the tabs are built, perhaps before they are seen here;
        // selecting it again would ask nothing, so its request is awaited as it stands.
        if (tab > 0) {
            // Cleared before the tab is selected, because the loop below checks every logged
            // request against this tab's state and would trip over those of the previous tab.
            server().clearLog();
            home->slideView()->setSelectedIndex(tab);
        }
        ASSERT_TRUE(waitForRequests(kDoctorList, 1));
        harness::waitForServerIdle(server());
        for (const RecordedRequest& r : server().requestsTo(kDoctorList)) {
            // The lists are compared in order, so a field that moves fails here just like one that
            // is missing or added.
            EXPECT_EQ(
                r.keys(), (QStringList { "access_token", "page_index", "page_size", "state", "clinic_id", "ver" }));
            EXPECT_EQ(r.field("state"), QString::number(tab + 1));
            EXPECT_EQ(r.field("page_index"), "1");
            EXPECT_EQ(r.field("page_size"), "10");
            EXPECT_EQ(r.field("clinic_id"), "301");
            EXPECT_EQ(r.field("access_token"), "token-1");
        }
    }
    // Pages are kept three at a time.
    EXPECT_EQ(home->slideView()->cachedViewControllers().size(), 3);
    settle(1500);
    harness::screenshot(window, QStringLiteral("orders_doctor_tab_ended_empty"));
}

// The clinic shown in the title is not enough to send its id: a manager's clinic_id comes from the
// stored value alone. The title already names the clinic while the requests go without the field.
TEST_F(OrdersTest, AManagerAsksUnfilteredWithTheStoredClinicOnly)
{
    signIn(false);
    serveManagerClinics({ managedClinic(301, QStringLiteral("朝阳社区诊所")) });
    openHome();
    ASSERT_TRUE(harness::waitUntil([&] { return home->hasTabs(); }));
    ASSERT_TRUE(waitForRequests(kClinicList, 1));
    harness::waitForServerIdle(server());
    // No clinic stored: no clinic_id at all.
    for (const RecordedRequest& r : server().requestsTo(kClinicList)) {
        EXPECT_EQ(r.keys(), (QStringList { "access_token", "page_index", "page_size", "state", "type", "ver" }));
        EXPECT_EQ(r.field("type"), "0");
    }
    EXPECT_EQ(leftTitle(), "<朝阳社区...");
    EXPECT_FALSE(leftHasDot());

    set(SessionKeys::clinic_ID, "4294967302");
    server().clearLog();
    home->slideView()->setSelectedIndex(1);
    ASSERT_TRUE(waitForRequests(kClinicList, 1));
    EXPECT_EQ(lastRequest(kClinicList).field("clinic_id"), "4294967302");
    EXPECT_EQ(lastRequest(kClinicList).field("state"), "2");
}

// The page is shown alone, without the home that would choose a clinic, so it loads the clinic
// rows itself. A list with only an unbound row yields clinic 0, whereas an empty list stops before
// any order request.
TEST_F(OrdersTest, ADoctorWithoutACurrentClinicAsksForClinicZero)
{
    signIn(true);
    serveInvites({ clinicRow(9007, 302, QStringLiteral("望京医院"), 0) });
    auto* page = new PageNViewController(2);
    showInNavigation(page);
    ASSERT_TRUE(waitForRequests(kDoctorList, 1));
    EXPECT_EQ(lastRequest(kDoctorList).field("clinic_id"), "0");
    EXPECT_EQ(lastRequest(kDoctorList).field("state"), "3");

    // A failed or empty clinic list asks for no orders.
    harness::waitForServerIdle(server());
    server().clearLog();
    serveInvites({});
    page->loadFirstPage();
    // The absence of an order request proves something only after the clinic list has been asked
    // for and the server has gone quiet.
    ASSERT_TRUE(waitForRequests(kInvites, 1));
    harness::waitForServerIdle(server());
    EXPECT_EQ(requestCount(kDoctorList), 0);
}

// Serves any number of order pages, ten orders each, and lets a test make one page fail. The
// answer is computed at request time from failPage and empty, so both can be changed while the
// page is open.
class PagingTest : public OrdersTest {
protected:
    PageNViewController* openPage(int pagecount)
    {
        // The handler holds the fixture by pointer but copies pagecount, which stays fixed for the
        // whole test.
        signIn(true);
        serveInvites({ clinicRow(9001, 301, QStringLiteral("朝阳社区诊所"), 20) });
        server().on(kDoctorList, [this, pagecount](const RecordedRequest& r) {
            const int index = r.field("page_index").toInt();
            // Pages count from 1, so the default failPage of 0 fails none.
            if (failPage == index)
                return Answer::envelope(QJsonValue::Undefined, 500, QStringLiteral("服务器错误"));
            QJsonArray list;
            // empty matters only for a single page; with more pages each one has ten orders
            // whatever its value.
            for (int i = 0; i < (pagecount == 1 && empty ? 0 : 10); ++i)
                list.push_back(orderJson(QStringLiteral("o%1-%2").arg(index).arg(i), 1 + (i % 2), 2));
            return pageAnswer(pagecount, index, list);
        });
        auto* page = new PageNViewController(0);
        showInNavigation(page);
        // The result of the wait is not checked here; a test that depends on the first answer
        // asserts isRequestBack itself.
        harness::waitUntil([&] { return page->isRequestBack(); });
        harness::waitForServerIdle(server());
        return page;
    }
    // Gives page indexes in the order they were asked, repeats included, so a retry shows up as
    // the same number twice.
    QStringList pagesAsked()
    {
        QStringList pages;
        for (const RecordedRequest& r : server().requestsTo(kDoctorList))
            pages << r.field("page_index");
        return pages;
    }
    int failPage = 0;
    bool empty = true;
};

TEST_F(PagingTest, OnePageWithoutOrdersShowsTheEmptyText)
{
    PageNViewController* page = openPage(1);
    ASSERT_TRUE(page->isRequestBack());
    EXPECT_TRUE(page->smileView()->isVisible());
    EXPECT_EQ(page->smileView()->stateLab()->text(), "您目前没有任何订单！");
    EXPECT_EQ(page->baseTable()->numberOfSections(), 0);
    // With a single page there is nothing further to load, so no footer is made.
    EXPECT_FALSE(page->refreshFooter());
}

TEST_F(PagingTest, ThreePagesLoadTwoMoreThenSayThereIsNoMore)
{
    PageNViewController* page = openPage(3);
    EXPECT_FALSE(page->smileView()->isVisible());
    ASSERT_TRUE(page->refreshFooter());
    EXPECT_EQ(page->dataList().size(), 10);
    server().clearLog();
    // The sizes are cumulative: page 2 brings the list to 20 and page 3 to 30. The footer must be
    // idle again before the next pull can start a load.
    for (int expected : { 2, 3 }) {
        page->refreshFooter()->beginRefreshing();
        ASSERT_TRUE(harness::waitUntil([&] { return page->dataList().size() == expected * 10; }));
        EXPECT_EQ(page->refreshFooter()->state(), platform::RefreshFooter::State::Idle);
    }
    EXPECT_EQ(pagesAsked(), (QStringList { "2", "3" }));
    EXPECT_EQ(lastRequest(kDoctorList).field("clinic_id"), "301");
    // Every order has a section of its own, so 30 orders give 30 sections of one row.
    EXPECT_EQ(page->baseTable()->numberOfSections(), 30);
    // All three pages are in, so the footer settles at once without a request. The last check
    // repeats the log comparison after the server is idle to prove that no page 4 was asked for.
    page->refreshFooter()->beginRefreshing();
    EXPECT_EQ(page->refreshFooter()->state(), platform::RefreshFooter::State::NoMoreData);
    EXPECT_EQ(page->refreshFooter()->text(), "已经全部加载完毕");
    harness::waitForServerIdle(server());
    EXPECT_EQ(pagesAsked(), (QStringList { "2", "3" }));
}

// A page that arrives goes under the orders shown, which keep their rows as they were; the list is laid
// out as a whole reload lays it out, and scrolling on shows the new orders.
TEST_F(PagingTest, ANewPageGoesUnderTheOrdersShownWhichStayAsTheyWere)
{
    empty = false;
    PageNViewController* page = openPage(3);
    platform::TableView* table = page->baseTable();
    // The largest scroll offset: content height less the visible height. It is computed on each
    // call because a new page makes the content taller.
    const auto bottom = [table] { return table->contentSize().height() - table->height(); };
    // Scrolled to the end, the list asks for the next page.
    table->setContentOffset(QPoint(0, bottom()));
    // The cells are noted before the wait, while the answer cannot have been handled yet. QPointer
    // turns null when a cell is destroyed, so a replacement that happens to reuse the address is
    // not taken for the same cell.
    std::map<platform::IndexPath, QPointer<platform::TableViewCell>> shown;
    for (const platform::IndexPath& ip : table->indexPathsForVisibleRows())
        shown[ip] = table->cellForRowAtIndexPath(ip);
    // Section 9 is the last of the first page; seeing it proves that the scroll really reached the
    // end.
    ASSERT_TRUE(shown.count({ 9, 0 }));
    ASSERT_TRUE(harness::waitUntil([&] { return page->dataList().size() == 20; }));
    // Row rectangles are in content coordinates and cell geometry in those of the view, so the
    // offset is subtracted: a row at 1200 with the list scrolled by 900 must sit at 300.
    const auto expectCellsInPlace = [table] {
        for (const platform::IndexPath& ip : table->indexPathsForVisibleRows())
            EXPECT_EQ(table->cellForRowAtIndexPath(ip)->geometry(),
                table->rectForRowAtIndexPath(ip).translated(0, -table->contentOffset().y()))
                << ip.section;
    };
    for (const auto& [ip, cell] : shown) {
        // The former last section is left out of the identity check; its height is compared
        // separately below, now that another section follows it.
        if (ip.section != 9) {
            EXPECT_EQ(table->cellForRowAtIndexPath(ip), cell.data()) << ip.section;
        }
    }
    expectCellsInPlace();
    EXPECT_EQ(table->rectForSection(9).height(),
        table->rectForRowAtIndexPath({ 9, 0 }).height() + PageNViewController::kSectionSpacing);

    table->setContentOffset(QPoint(0, bottom()));
    EXPECT_EQ(table->indexPathsForVisibleRows().last(), (platform::IndexPath { 19, 0 }));
    expectCellsInPlace();
    // Records the layout reached by adding the page, two rectangles for each of 20 sections, to
    // compare with a full reload. Any difference would make the list jump at the next reload.
    QList<QRect> added;
    for (int s = 0; s < 20; ++s)
        added << table->rectForSection(s) << table->rectForRowAtIndexPath({ s, 0 });
    table->reloadData();
    QList<QRect> reloaded;
    for (int s = 0; s < 20; ++s)
        reloaded << table->rectForSection(s) << table->rectForRowAtIndexPath({ s, 0 });
    EXPECT_EQ(reloaded, added);
}

TEST_F(PagingTest, AFailedPageIsAskedForAgain)
{
    PageNViewController* page = openPage(3);
    server().clearLog();
    failPage = 2;
    page->refreshFooter()->beginRefreshing();
    // The request is awaited first, so that the idle state seen next is the one after the failure
    // and not the one before the pull.
    ASSERT_TRUE(waitForRequests(kDoctorList, 1));
    ASSERT_TRUE(
        harness::waitUntil([&] { return page->refreshFooter()->state() == platform::RefreshFooter::State::Idle; }));
    EXPECT_EQ(page->dataList().size(), 10);
    failPage = 0;
    page->refreshFooter()->beginRefreshing();
    ASSERT_TRUE(harness::waitUntil([&] { return page->dataList().size() == 20; }));
    // A failed page must not advance the counter. Had it done so, the second pull would ask for
    // page 3 and the orders of page 2 would never appear.
    EXPECT_EQ(pagesAsked(), (QStringList { "2", "2" }));
}

TEST_F(PagingTest, AFailedFirstPageKeepsTheListAndSaysTheNetworkIsSlow)
{
    // Needed before openPage: with one page and the default value the list would start empty, and
    // there would be nothing to keep.
    empty = false;
    PageNViewController* page = openPage(1);
    ASSERT_EQ(page->dataList().size(), 10);
    // Only the reload fails, since the first load has already been answered.
    failPage = 1;
    page->loadFirstPage();
    ASSERT_TRUE(harness::waitUntil([&] { return harness::findByText(window, "网络过慢，请稍候重试") != nullptr; }));
    EXPECT_EQ(page->dataList().size(), 10);
}

// The drawer's clinic changes: an object selects "新订单", identify 102 "待服务", identify 100
// nothing; the pages ask again for the new clinic.
TEST_F(OrdersTest, AClinicChangeSelectsTheTabTheDrawerAsksFor)
{
    signIn(true);
    const QJsonObject first = clinicRow(9001, 301, QStringLiteral("朝阳社区诊所"), 20);
    const QJsonObject second = clinicRow(9008, 304, QStringLiteral("西城诊所"), 20);
    serveInvites({ first, second });
    openHome();
    ASSERT_TRUE(harness::waitUntil([&] { return home->hasTabs(); }));
    // Starts on a tab that none of the notifications select, so each later index shows what the
    // notification itself did.
    home->slideView()->setSelectedIndex(1);

    post(k_Notyfication_Back_To_OrderList, {}, { { "model", clinicObject(second) }, { "identify", 102 } });
    EXPECT_EQ(home->slideView()->selectedIndex(), 2);
    EXPECT_EQ(home->deFaultClinModel()->id, 9008);
    EXPECT_EQ(stored(K_PreView_ClincID), "304");
    // Several live pages may reload for the new clinic in no fixed order, so the log is searched
    // for the matching request instead of reading the last one.
    ASSERT_TRUE(harness::waitUntil([&] {
        for (const RecordedRequest& r : server().requestsTo(kDoctorList))
            if (r.field("clinic_id") == "304" && r.field("state") == "3")
                return true;
        return false;
    }));

    post(k_Notyfication_Back_To_OrderList, {}, { { "model", clinicObject(first) }, { "identify", 100 } });
    // Index 2 is left over from the previous notification: the clinic changes back, but identify
    // 100 leaves the tab alone.
    EXPECT_EQ(home->slideView()->selectedIndex(), 2);
    post(k_Notyfication_Back_To_OrderList, clinicObject(second));
    EXPECT_EQ(home->slideView()->selectedIndex(), 0);
}

// Opens the home of a manager whose stored clinic is 301 and whose menu has five entries: row 0
// for everyone, then rows 1 to 4 for doctors 101 to 104. A row number therefore leads straight to
// the expected doctor_id.
class ManagerFilterTest : public OrdersTest {
protected:
    void SetUp() override
    {
        OrdersTest::SetUp();
        signIn(false);
        set(SessionKeys::clinic_ID, "301");
        serveManagerClinics({ managedClinic(301, QStringLiteral("朝阳社区诊所"), 2) });
        QJsonArray entries { QJsonObject { { "id", 0 }, { "name", "全部" }, { "type", 0 } } };
        for (int i = 1; i <= 4; ++i)
            entries.push_back(
                QJsonObject { { "id", 100 + i }, { "name", QStringLiteral("医生%1").arg(i) }, { "type", 1 } });
        server().on(kFilterList, Answer::envelope(entries));
        // Takes over from the empty page set by the base class, and must be in place before
        // openHome because the first tab asks at once.
        server().on(kClinicList, [](const RecordedRequest& r) {
            return pageAnswer(1, 1, { orderJson(QStringLiteral("m-%1").arg(r.field("state")), 1, 2) });
        });
        openHome();
        harness::waitUntil([&] { return home->hasTabs(); });
    }

    // Waits both for the fade and for all five entries, as the list comes from its own request.
    // The pointer is guarded because a clinic change removes the menu.
    QPointer<AdminListCtrl> openMenu()
    {
        harness::tap(home->rightButton());
        settle(AdminListCtrl::kFadeInMs + 50);
        harness::waitUntil(
            [&] { return home->adminListCtrl() && home->adminListCtrl()->arrayAdminList().size() == 5; });
        return home->adminListCtrl();
    }
    // Also false when the table has no cell for the row, so a negative check alone does not prove
    // the row is there.
    static bool ticked(AdminListCtrl* menu, int row)
    {
        platform::TableViewCell* cell = menu->baseTableView()->cellForRowAtIndexPath({ 0, row });
        return cell && cell->accessoryType() == platform::TableViewCell::AccessoryType::Checkmark;
    }
    QString filterTitle() const { return qobject_cast<LayoutButton*>(home->rightButton())->title(); }
};

TEST_F(ManagerFilterTest, ChoosingAnEntryNamesTheButtonAndReloadsTheLivePagesFiltered)
{
    ASSERT_TRUE(home->hasTabs());
    EXPECT_EQ(filterTitle(), "全部");
    EXPECT_TRUE(leftHasDot());
    QPointer<AdminListCtrl> menu = openMenu();
    ASSERT_TRUE(menu);
    EXPECT_TRUE(menu->isShown());
    EXPECT_TRUE(home->viewTakesTouches());
    EXPECT_EQ(lastRequest(kFilterList).field("clinic_id"), "301");
    menu->baseTableView()->reloadData();
    EXPECT_TRUE(ticked(menu, 0));
    EXPECT_FALSE(ticked(menu, 3));
    // Every row, the last one included, has its hairline and the tick is green.
    auto* last = qobject_cast<NormCell*>(menu->baseTableView()->cellForRowAtIndexPath({ 0, 4 }));
    ASSERT_TRUE(last);
    EXPECT_TRUE(last->bottomLineLayer() && last->bottomLineLayer()->isAttached());
    EXPECT_EQ(menu->baseTableView()->cellForRowAtIndexPath({ 0, 0 })->tintColor(), AppStyle::kGreen);
    harness::screenshot(window, QStringLiteral("orders_manager_filter_menu"));

    // The filter must reach every page that is kept alive, not only the one on screen; that is why
    // two requests are awaited below.
    home->slideView()->setSelectedIndex(1); // two pages are live now
    harness::waitForServerIdle(server());
    server().clearLog();
    // Row 3 is the entry with id 103 and type 1, and the requests must carry exactly these two
    // values as doctor_id and type.
    menu->didSelectRowAtIndexPath(menu->baseTableView(), { 0, 3 });
    EXPECT_EQ(filterTitle(), "医生3");
    EXPECT_EQ(menu->index(), 3);
    settle(AdminListCtrl::kFadeOutMs + 50);
    EXPECT_FALSE(menu->isShown());
    ASSERT_TRUE(waitForRequests(kClinicList, 2));
    harness::waitForServerIdle(server());
    QStringList states;
    for (const RecordedRequest& r : server().requestsTo(kClinicList)) {
        EXPECT_EQ(r.keys(),
            (QStringList {
                "access_token", "doctor_id", "page_index", "page_size", "state", "type", "clinic_id", "ver" }));
        EXPECT_EQ(r.field("doctor_id"), "103");
        EXPECT_EQ(r.field("type"), "1");
        states << r.field("state");
    }
    // The pages may answer in either order and may ask more than once, so only the set of states
    // is compared.
    states.sort();
    states.removeDuplicates();
    EXPECT_EQ(states, (QStringList { "1", "2" }));

    // A new list keeps the tick on the same row.
    openMenu();
    ASSERT_TRUE(menu);
    menu->baseTableView()->reloadData();
    EXPECT_TRUE(ticked(menu, 3));
    EXPECT_FALSE(ticked(menu, 0));
}

TEST_F(ManagerFilterTest, ASecondTapClosesTheMenuAndStillAsks)
{
    QPointer<AdminListCtrl> menu = openMenu();
    ASSERT_TRUE(menu && menu->isShown());
    // Opening the menu has already logged a request, so the closing tap is measured against this
    // count.
    const int asked = requestCount(kFilterList);
    harness::tap(home->rightButton());
    // Checked right after the tap, before any waiting: touches are blocked while the menu fades
    // out and accepted again once it has gone.
    EXPECT_FALSE(home->viewTakesTouches());
    settle(AdminListCtrl::kFadeOutMs + 50);
    EXPECT_FALSE(menu->isShown());
    EXPECT_TRUE(home->viewTakesTouches());
    ASSERT_TRUE(waitForRequests(kFilterList, asked + 1));
}

TEST_F(ManagerFilterTest, AClinicChangeReloadsUnfilteredAndTheNextPullFilters)
{
    QPointer<AdminListCtrl> menu = openMenu();
    menu->didSelectRowAtIndexPath(menu->baseTableView(), { 0, 2 });
    settle(AdminListCtrl::kFadeOutMs + 50);
    ASSERT_EQ(filterTitle(), "医生2");
    harness::waitForServerIdle(server());
    server().clearLog();

    // The change drops the menu and resets the title, and the reload it causes goes out with type
    // 0 and no doctor_id.
    post(k_Notyfication_Back_To_OrderList, clinicObject(managedClinic(302, QStringLiteral("望京医院"))));
    EXPECT_EQ(filterTitle(), "全部");
    EXPECT_FALSE(home->adminListCtrl());
    EXPECT_EQ(stored(K_PreView_ClincID), "302");
    ASSERT_TRUE(waitForRequests(kClinicList, 1));
    harness::waitForServerIdle(server());
    for (const RecordedRequest& r : server().requestsTo(kClinicList)) {
        EXPECT_EQ(r.field("type"), "0");
        EXPECT_FALSE(r.has("doctor_id"));
    }
    server().clearLog();
    // The choice made before the clinic change is still held by the page: pulling down sends
    // doctor 102, row 2 of the menu, once more.
    page()->refreshHeader()->beginRefreshing();
    ASSERT_TRUE(waitForRequests(kClinicList, 1));
    EXPECT_EQ(lastRequest(kClinicList).field("doctor_id"), "102");
    EXPECT_EQ(lastRequest(kClinicList).field("type"), "1");
}

TEST_F(ManagerFilterTest, TheDrawerButtonClosesTheMenu)
{
    QPointer<AdminListCtrl> menu = openMenu();
    ASSERT_TRUE(menu && menu->isShown());
    home->doLeftAc();
    settle(AdminListCtrl::kFadeOutMs + 50);
    EXPECT_FALSE(menu->isShown());
}

// The alert shows the number as it is stored, while the address opened holds digits only:
// "139-1111 2222" becomes 13911112222. A number with other characters, like the second one, opens
// nothing.
TEST_F(OrdersTest, TheCallOfferOpensAPlainNumberOnly)
{
    signIn(true);
    serveInvites({ clinicRow(9001, 301, QStringLiteral("朝阳社区诊所"), 20) });
    auto* page = new PageNViewController(0);
    showInNavigation(page);
    OrderModel order;
    order.user.realname = QStringLiteral("王芳");
    order.user.mobile = QStringLiteral("139-1111 2222");
    page->callOffer(order);
    ASSERT_EQ(platform::AlertView::visibleAlerts().size(), 1);
    platform::AlertView* alert = platform::AlertView::visibleAlerts().first();
    EXPECT_EQ(alert->title(), "确定要拨打王芳的手机\"139-1111 2222\"吗？");
    EXPECT_EQ(alert->buttonTitleAtIndex(0), "取消");
    EXPECT_EQ(alert->buttonTitleAtIndex(1), "拨打");
    harness::tap(alert->buttonAtIndex(1));
    // The first alert must have left the screen before the second offer, because the test takes
    // the first visible one.
    settle(platform::AlertView::kAnimationMs + 50);
    EXPECT_EQ(opener->opened, (QList<QUrl> { QUrl("tel://13911112222") }));

    order.user.mobile = QStringLiteral("139;reboot");
    page->callOffer(order);
    harness::tap(platform::AlertView::visibleAlerts().first()->buttonAtIndex(1));
    settle(platform::AlertView::kAnimationMs + 50);
    // Still the one address from the first call, although the call button was tapped again.
    EXPECT_EQ(opener->opened.size(), 1);
}

// After the doctor opened his own clinic: three tips, the first two moving the tab bar to the
// services and then the profile tab.
TEST_F(OrdersTest, TheTipsSelectTheServicesThenTheProfileTab)
{
    signIn(true);
    serveInvites({ clinicRow(9001, 301, QStringLiteral("朝阳社区诊所"), 20) });
    // The whole interface is built here, not just the home, because the tips move the tab bar.
    platform::DrawerController* drawer = MainUI::build(true);
    show(drawer);
    auto* tabs = qobject_cast<BaseTabBarViewController*>(drawer->centerViewController());
    ASSERT_TRUE(tabs);
    // The orders tab has to be on screen before the notification is posted; the end of this test
    // shows that otherwise no tip appears.
    tabs->selectBtnIndex(1);
    settle(600);
    post("k_Notyfication_bandingSuccess");
    settle(QRVAlertView::kShowMs + 50);
    // Looked up anew for every tap, since the button of the previous tip may be gone.
    auto tip = [] { return harness::findByText(platform::OverlayHost::window(), "我知道了"); };
    ASSERT_TRUE(harness::findByText(window, "恭喜您已成功建立云诊所!"));
    harness::screenshot(window, QStringLiteral("orders_tip_first"));
    harness::tap(tip());
    settle(QRVAlertView::kShowMs + 50);
    // The tab moves on the tap that closes a tip, so the next text already describes the tab now
    // showing: 1 to 2, then 2 to 3. The third tap moves nothing and only ends the series.
    EXPECT_EQ(tabs->selectedIndex(), 2);
    ASSERT_TRUE(harness::findByText(window, "您已开通并绑定了自己的云诊所，可以在这里编辑自己的服务。"));
    harness::tap(tip());
    settle(QRVAlertView::kShowMs + 50);
    EXPECT_EQ(tabs->selectedIndex(), 3);
    ASSERT_TRUE(harness::findByText(window, "您可以在这里一键切换至云诊所，组建并管理自己的医疗团队。"));
    harness::tap(tip());
    settle(QRVAlertView::kShowMs + 50);
    EXPECT_FALSE(harness::findByText(window, "我知道了"));
    // The dimming layer may be either removed or merely hidden after the last tip; both count as
    // gone.
    EXPECT_TRUE(
        window->findChildren<BlackBoard*>().isEmpty() || !window->findChildren<BlackBoard*>().first()->isVisible());

    // Once the orders tab has gone from the screen, the welcome shows no tips.
    post("k_Notyfication_bandingSuccess");
    settle(QRVAlertView::kShowMs + 50);
    EXPECT_FALSE(harness::findByText(window, "恭喜您已成功建立云诊所!"));
}

} // namespace
} // namespace orderstest
