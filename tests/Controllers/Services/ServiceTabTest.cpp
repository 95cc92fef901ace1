/*
 * Opens the services tab against a fake server and checks which clinic it lists, what its title
 * button, empty views and sections show, and which page a tapped row opens. A tab test signs in
 * and sets the server's answers before it opens the tab, because opening sends the first requests.
 * Results are read from two sides, the recorded requests and the tab's own widgets. The request
 * log is cleared between steps, so that a count or a last request belongs to the step being
 * checked. The ServiceRows tests need no server: they fill one cell directly and read its labels.
 */
#include "ServicesFixture.h"

#include "Controllers/Map/MapNotifications.h"
#include "Controllers/Services/ServiceNotifications.h"
#include "Controllers/Utils/Cells/QRVServerCell.h"
#include "Controllers/Utils/Widgets/LayerBorder.h"
#include "Controllers/Utils/Widgets/SmileView.h"
#include "Models/Base/PublishState.h"

namespace servicestest {
namespace {

// Which clinic the tab lists at start: the stored row wherever it stands among the bound rows, or the
// first bound row when the stored one is gone.
TEST_F(ServicesTest, TheStartingClinicIsTheStoredRowElseTheFirstBoundOne)
{
    // Each row has two ids, its own (5) and the clinic's (501); requests carry the clinic's. The
    // last number is the state: 20 counts as bound and 0 does not, so clinic 601 is never a
    // candidate here.
    const QJsonArray rows { clinicRow(5, 501, "东城诊所", 20), clinicRow(6, 601, "西城诊所", 0),
        clinicRow(7, 701, "朝阳诊所", 20) };
    // Stored row 7 stands behind the bound row 5, so getting 701 proves that the stored row was
    // looked up and not just the first one taken. Row 8 is not among the served rows, so the
    // choice falls back to 501.
    const struct {
        const char* name;
        std::optional<QJsonObject> stored;
        QString clinicId;
    } cases[] = {
        { "stored row 7", clinicRow(7, 701, "朝阳诊所", 20), "701" },
        { "stored row gone", clinicRow(8, 801, "旧诊所", 20), "501" },
        { "nothing stored", std::nullopt, "501" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        signIn();
        // Stored before the tab opens, since the starting clinic is decided by the first load.
        if (c.stored)
            storeClinic(*c.stored);
        serveInvites(rows);
        openTab();
        ASSERT_TRUE(waitForRequests(kList, 1));
        const RecordedRequest list = lastRequest(kList);
        EXPECT_EQ(list.field("clinic_id"), c.clinicId);
        EXPECT_EQ(list.field("doctor_id"), "101");
        EXPECT_EQ(list.field("access_token"), "token-1");
        // Waits before clearing, so that a late request of this round cannot be counted in the
        // next one.
        harness::waitForServerIdle(server());
        server().clearLog();
        // Drops the stored clinic between rounds. Without this the "nothing stored" case could
        // still find row 8 from the round before.
        KeyAchiveIDTool::removeClinicModelIsDoctor(true);
    }
}

TEST_F(ServicesTest, AnEarlierChoiceStaysAndTheDrawerSetsTheClinic)
{
    signIn();
    serveInvites({ clinicRow(5, 501, "东城诊所", 20), clinicRow(7, 701, "朝阳诊所", 20) });
    openTabWithList();
    EXPECT_EQ(tab->deFaultClinModel()->id, 5);
    EXPECT_EQ(leftTitle(), "<东城诊所...");

    // The list no longer holds the current row, but still a bound one: the choice stays.
    serveInvites({ clinicRow(7, 701, "朝阳诊所", 20) });
    server().clearLog();
    tab->refreshHeader()->beginRefreshing();
    ASSERT_TRUE(waitForRequests(kList, 1));
    // The served rows now hold only 701 as a bound clinic, yet the request still names 501: a pull
    // does not replace a choice already made.
    EXPECT_EQ(lastRequest(kList).field("clinic_id"), "501");

    // An empty answer changes nothing and asks for no list.
    serveInvites({});
    server().clearLog();
    harness::waitForServerIdle(server());
    tab->refreshHeader()->beginRefreshing();
    ASSERT_TRUE(waitForRequests(kInvites, 1));
    // A request that must not happen cannot be waited for. The server has to be idle first, so
    // that a list request following the invitations answer would already be in the log when it is
    // counted.
    harness::waitForServerIdle(server());
    EXPECT_EQ(tab->deFaultClinModel()->id, 5);
    EXPECT_EQ(requestCount(kList), 0);

    // The drawer's choices, as object or as the user information's "model".
    const struct {
        // The record travels either in the notification's object or in its user information. The
        // rows go 7, 5, 7 from a start at 5, so each case really changes the current clinic and
        // none passes by standing still.
        const char* name;
        QVariant object;
        QVariantMap userInfo;
        qint64 row;
        QString clinicId;
    } choices[] = {
        { "packup", recordObject<ClinicModel>(clinicRow(7, 701, "朝阳诊所", 20)), {}, 7, "701" },
        { k_Notyfication_Back_To_OrderList, recordObject<ClinicModel>(clinicRow(5, 501, "东城诊所", 20)), {}, 5,
            "501" },
        { k_Notyfication_Back_To_OrderList, {},
            { { BackToOrderList::model, recordObject<ClinicModel>(clinicRow(7, 701, "朝阳诊所", 20)) },
                { BackToOrderList::identify, 102 } },
            7, "701" },
    };
    serveInvites({ clinicRow(5, 501, "东城诊所", 20), clinicRow(7, 701, "朝阳诊所", 20) });
    for (const auto& c : choices) {
        SCOPED_TRACE(c.name);
        server().clearLog();
        post(c.name, c.object, c.userInfo);
        // Checked directly after the post without waiting: the tab switches its clinic while the
        // notification is being delivered, and the requests follow.
        EXPECT_EQ(tab->deFaultClinModel()->id, c.row);
        ASSERT_TRUE(waitForRequests(kList, 1));
        EXPECT_EQ(lastRequest(kList).field("clinic_id"), c.clinicId);
        // A choice also reloads the invitations. Both clinics are served as bound, so that answer
        // gives no cause to move the choice again.
        ASSERT_TRUE(waitForRequests(kInvites, 1));
        harness::waitForServerIdle(server());
    }
}

TEST_F(ServicesTest, ADoctorWithoutABoundClinicIsOfferedHisOwn)
{
    signIn();
    // Neither state 0 nor state 10 makes a clinic bound, so the tab ends up with no current clinic
    // and has no id to ask a list for.
    serveInvites({ clinicRow(5, 501, "东城诊所", 0), clinicRow(6, 601, "西城诊所", 10) });
    openTab();
    ASSERT_TRUE(harness::waitUntil([&] { return tab->tableView()->isVisible(); }));
    // The judge answer has a say in whether the create button shows, so it must have arrived
    // before the button is checked. The fixture's default answers manager 0, which lets the button
    // appear.
    ASSERT_TRUE(waitForRequests(kJudge, 1));
    harness::waitForServerIdle(server());
    settle(1500);
    EXPECT_FALSE(tab->deFaultClinModel());
    EXPECT_EQ(leftTitle(), "未绑定诊所");
    EXPECT_TRUE(leftHasDot());
    EXPECT_TRUE(tab->noClinicView()->isVisible());
    EXPECT_TRUE(tab->createClinicButton()->isVisible());
    // The smile view stands for a bound clinic with an empty list, so it must not show together
    // with the view for having no clinic.
    EXPECT_FALSE(tab->smileView()->isVisible());
    EXPECT_EQ(requestCount(kList), 0);
    harness::screenshot(window, QStringLiteral("services_no_clinic"));

    harness::tap(tab->createClinicButton());
    settle(600);
    ASSERT_TRUE(harness::waitUntil([&] { return nav->count() == 2; }));
    // The page is recognised by its meta-object class name, which spares this test the page's
    // header.
    EXPECT_EQ(QString::fromLatin1(nav->topViewController()->metaObject()->className()), "AgreementVC");
}

TEST_F(ServicesTest, TheCreateButtonHidesForAManager)
{
    // Either source alone is enough to hide the button: the role stored in the defaults with a
    // judge answer of 0, or the judge answer of 1 with a stored role of 0. Both values are written
    // in each round, so nothing carries over.
    const struct {
        const char* name;
        int storedRole;
        int judged;
    } cases[] = { { "stored role", 1, 0 }, { "judged", 0, 1 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        signIn();
        set(SessionKeys::k_isManager_role, c.storedRole);
        // Replaces the fixture's default answer and therefore has to come before the tab opens.
        server().on(kJudge, Answer::envelope(QJsonObject { { "doctor", 1 }, { "manager", c.judged } }));
        serveInvites({ clinicRow(5, 501, "东城诊所", 0) });
        openTab();
        ASSERT_TRUE(harness::waitUntil([&] { return tab->noClinicView()->isVisible(); }));
        // In the second case the judge answer alone can hide the button, so the check waits until
        // that answer has been delivered.
        harness::waitForServerIdle(server());
        EXPECT_FALSE(tab->createClinicButton()->isVisible());
        server().clearLog();
    }
}

TEST_F(ServicesTest, AnOpenInvitationPutsTheDotOnTheClinicButton)
{
    signIn();
    serveInvites({ clinicRow(5, 501, "东城", 20), clinicRow(6, 601, "西城诊所", 0) });
    openTabWithList();
    // A name of two characters is followed by five dots here, while the name of four characters in
    // the test above is followed by three.
    EXPECT_EQ(leftTitle(), "<东城.....");
    EXPECT_TRUE(leftHasDot());
    EXPECT_FALSE(tab->noClinicView()->isVisible());
    // A bound clinic with an empty list says so.
    EXPECT_TRUE(tab->smileView()->isVisible());
    EXPECT_EQ(tab->smileView()->stateLab()->text(), "您尚未添加任何服务！");
    settle(1500);
    harness::screenshot(window, QStringLiteral("services_empty"));
}

TEST_F(ServicesTest, OnlineAndOfflineSectionsAndEveryReloadingNotification)
{
    signIn();
    serveInvites({ clinicRow(5, 501, "东城诊所", 20) });
    // The third argument is the online value. Both 1 and 2 belong to the online section and 0 to
    // the offline one, which splits the three services into ids 1 and 2 against id 3.
    serveServices({ service(1, 4, 1), service(2, 0, 2), service(3, 3, 0) });
    openTabWithList();
    ASSERT_EQ(tab->onlineRows().size(), 2);
    EXPECT_EQ(tab->onlineRows()[1].id, 2);
    ASSERT_EQ(tab->offlineRows().size(), 1);
    EXPECT_EQ(tab->offlineRows()[0].id, 3);
    EXPECT_FALSE(tab->smileView()->isVisible());
    platform::TableView* table = tab->tableView();
    EXPECT_EQ(table->numberOfRowsInSection(0), 2);
    EXPECT_EQ(table->numberOfRowsInSection(1), 1);
    EXPECT_TRUE(harness::findByText(table, "  已上线服务"));
    EXPECT_TRUE(harness::findByText(table, "  未上线服务"));

    const char* const names[] = { kDeleteDocServiceNotification, kOnOffLineNotification, kChangedDocServiceNotification,
        kChangeDocServiceNotification, k_Notyfication_Add_DocList, k_Notyfication_Del_DocList,
        k_Notyfication_back_clinData, "changedClinicInfo", "changeAvatar", "changeClinic", "changeDocInfo",
        k_Notyfication_saveDocSev_location, k_Notyfication_saveClinic_location, "k_Notyfication_Invite_Doctor",
        "k_Notyfication_Repeate_Invite_Doctor", "k_Notyfication_Delete_Invite_Doctor" };
    for (const char* name : names) {
        SCOPED_TRACE(name);
        // Cleared in each round because the wait below is satisfied by one or more requests; an
        // old one would let a notification pass that reloads nothing.
        server().clearLog();
        post(name);
        ASSERT_TRUE(waitForRequests(kList, 1));
        EXPECT_EQ(lastRequest(kList).field("clinic_id"), "501");
    }

    // A failed reload says so and keeps the rows.
    server().on(kList, Answer::envelope(QJsonValue::Undefined, 500, "错误"));
    server().clearLog();
    post(kChangedDocServiceNotification);
    // The HUD shows the tab's own text and not the answer's "错误". A refused creation, tested
    // further down, shows the server's words instead.
    ASSERT_TRUE(harness::waitUntil([] { return textHuds().contains("网络过慢，请稍候重试"); }));
    EXPECT_EQ(tab->onlineRows().size(), 2);
    EXPECT_EQ(tab->offlineRows().size(), 1);
}

// What a row shows by its kind; the audit line takes no height where it is collapsed.
TEST(ServiceRows, PriceAuditLabelAndLineByKind)
{
    // Builds a record with a fixed price, unit and description, so that the price text is the same
    // in all cases and only kind, publish, off_public and name vary.
    const auto record = [](qint64 kind, qint64 publish, int offPublic = 0, const QString& name = "服务") {
        DocSevListModel s;
        s.service_id = kind;
        s.publish = publish;
        s.off_public = offPublic;
        s.service_name = name;
        s.price = 30;
        s.unit = QStringLiteral("次");
        s.public_descriptions = QStringLiteral("描述");
        return s;
    };
    // price and line say whether the price label and the audit line are visible; label is compared
    // only where the line shows. The add row and a custom service share kind 0, so kind alone
    // cannot tell them apart; here they differ in name and publish value. Publish 0, 10 and 15
    // have their own texts, while a code such as 7 keeps the line but leaves its text empty.
    const struct {
        const char* name;
        DocSevListModel service;
        bool price;
        bool line;
        QString label;
    } cases[] = {
        { "add row", record(0, 0, 0, "添加新的自定义服务"), false, false, {} },
        { "not opened", record(8, 0, 1), false, false, {} },
        { "video", record(3, 0), true, false, {} },
        { "text and picture", record(4, 10), true, false, {} },
        { "video like", record(7, 15), true, false, {} },
        { "referral", record(5, 15), false, false, {} },
        { "custom", record(0, 10), true, true, "审核不通过" },
        { "appointment", record(6, 0), true, true, "尚未提交审核" },
        { "other catalogue", record(12, 15), true, true, "审核通过" },
        { "unknown code", record(12, 7), true, true, {} },
    };
    // One cell serves all the cases, as in a table that reuses its cells, so each fill must also
    // undo what the previous record showed.
    QRVServerCell cell;
    cell.resize(375, 100);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        cell.fillDataWithModel(c.service);
        EXPECT_EQ(!cell.priceLabel()->isHidden(), c.price);
        // The price text is set even where the label is hidden, so this holds for all the cases.
        EXPECT_EQ(cell.priceLabel()->text(), "30元/次");
        EXPECT_EQ(!cell.auditView()->isHidden(), c.line);
        if (c.line) {
            EXPECT_EQ(cell.auditLabel()->text(), c.label);
        }
        // The same record with off_public set to 1 loses its audit line. Its height must therefore
        // be smaller exactly where the line was shown, and equal where there was none to take
        // away.
        DocSevListModel collapsed = c.service;
        collapsed.off_public = 1;
        EXPECT_EQ(QRVServerCell::heightFor(c.service, 375) > QRVServerCell::heightFor(collapsed, 375), c.line);
    }
    // The label's text and border take the state's colour; approved is not quite the brand green.
    cell.fillDataWithModel(record(12, 15));
    // The text colour is read from the palette through the label's foreground role, the border
    // colour from the layer border of the surrounding view; both must change together.
    EXPECT_EQ(cell.auditLabel()->palette().color(cell.auditLabel()->foregroundRole()), QColor(34, 172, 56));
    EXPECT_EQ(LayerBorder::of(cell.auditView())->borderColor(), QColor(34, 172, 56));
    // The add row shows the catalogue's words for it.
    cell.fillDataWithModel(record(0, 0, 0, "添加新的自定义服务"));
    // The record itself carries "描述", so this also shows that the cell puts its own words in place
    // of the record's description.
    EXPECT_EQ(cell.descriptionLabel()->text(), "在此处可以定制个性化的健康服务。");
}

TEST(ServiceRows, TheCustomBadgeFollowsTheOnlineState)
{
    QRVServerCell cell;
    cell.resize(375, 100);
    // Kind 0 keeps its badge for all three online values, but with 2 the badge has no picture.
    // Visibility and pixmap are checked apart because a label can be visible while its pixmap is
    // null.
    const struct {
        qint64 kind;
        int online;
        bool shown;
        bool picture;
    } cases[] = { { 0, 1, true, true }, { 0, 0, true, true }, { 0, 2, true, false }, { 4, 1, false, false } };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kind << "/" << c.online);
        DocSevListModel s;
        s.service_id = c.kind;
        s.online = c.online;
        cell.fillDataWithModel(s);
        EXPECT_EQ(!cell.customBadge()->isHidden(), c.shown);
        EXPECT_EQ(!cell.customBadge()->pixmap().isNull(), c.picture);
    }
}

// A row opens the page of its kind with what that page needs; one not opened yet, and the add row,
// are created first.
TEST_F(ServicesTest, RowTapsOpenThePageOfTheirKind)
{
    signIn();
    serveInvites({ clinicRow(5, 501, "东城诊所", 20) });
    // The kinds 3, 5, 0 and 12 lead to four different pages. The ids 1 to 4 differ from the kinds,
    // so the id check below cannot be met by a kind passed in its place.
    serveServices({ service(1, 3, 1), service(2, 5, 1), service(3, 0, 1), service(4, 12, 1) });
    openTabWithList();
    const struct {
        int row;
        ServiceKind::Page page;
        qint64 id;
    } cases[] = {
        { 0, ServiceKind::Page::Video, 1 },
        { 1, ServiceKind::Page::Referral, 2 },
        { 2, ServiceKind::Page::Custom, 3 },
        { 3, ServiceKind::Page::OrderDiagnose, 4 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        opened.clear();
        tapRow(0, c.row);
        // No wait is needed here: a service that already exists opens directly, without a request
        // in between.
        ASSERT_EQ(opened.size(), 1);
        EXPECT_EQ(opened[0].page, c.page);
        EXPECT_EQ(opened[0].input.service->id, c.id);
        EXPECT_TRUE(opened[0].input.onOffBlock);
        // Of these four pages only the video page receives the clinic.
        EXPECT_EQ(bool(opened[0].input.clinicModel), c.page == ServiceKind::Page::Video);
        settle(600);
        nav->popViewController(false);
        settle(600);
    }
    EXPECT_EQ(requestCount(kCreate), 0);

    // A page that switched its service on or off has the tab refresh as a pull does.
    harness::waitForServerIdle(server());
    server().clearLog();
    opened.clear();
    tapRow(0, 0);
    ASSERT_EQ(opened.size(), 1);
    opened[0].input.onOffBlock();
    ASSERT_TRUE(waitForRequests(kInvites, 1));
    ASSERT_TRUE(waitForRequests(kList, 1));
}

TEST_F(ServicesTest, ACatalogueRowIsCreatedBeforeItOpens)
{
    signIn();
    serveInvites({ clinicRow(5, 501, "东城诊所", 20) });
    // Both offers have online 0 and so land in section 1: the kind 8 offer as row 0 and the add
    // row as row 1.
    serveServices({ offer(8, "上门服务"), offer(0, "添加新的自定义服务") });
    openTabWithList();
    ASSERT_EQ(tab->offlineRows().size(), 2);

    // Refused: the server's words, and nothing opens.
    server().on(kCreate, Answer::envelope(QJsonValue::Undefined, 500, "该服务已开通"));
    tapRow(1, 0);
    ASSERT_TRUE(waitForRequests(kCreate, 1));
    const RecordedRequest create = lastRequest(kCreate);
    // The creation sends the kind of the tapped offer. The offer's own id is 0, as no service
    // stands behind it yet.
    EXPECT_EQ(create.field("service_id"), "8");
    EXPECT_EQ(create.field("clinic_id"), "501");
    EXPECT_EQ(create.field("doctor_id"), "101");
    ASSERT_TRUE(harness::waitUntil([] { return textHuds().contains("该服务已开通"); }));
    harness::waitForServerIdle(server());
    EXPECT_TRUE(opened.isEmpty());
    settle(2000);

    // Created: the list reloads and the answer's kind picks the page, which gets no completion.
    server().on(kCreate, Answer::envelope(service(40, 8, 0)));
    server().clearLog();
    tapRow(1, 0);
    // The page opens only after the creation has been answered, hence the wait, unlike a tap on an
    // existing service.
    ASSERT_TRUE(harness::waitUntil([&] { return opened.size() == 1; }));
    EXPECT_EQ(opened[0].page, ServiceKind::Page::OrderDiagnose);
    // The page gets the created record with id 40, not the tapped offer with id 0.
    EXPECT_EQ(opened[0].input.service->id, 40);
    EXPECT_FALSE(opened[0].input.onOffBlock);
    ASSERT_TRUE(waitForRequests(kList, 1));
    settle(600);
    nav->popViewController(false);
    settle(600);

    // The add row creates a new custom service on every tap.
    server().on(kCreate, Answer::envelope(service(41, 0, 0)));
    server().clearLog();
    opened.clear();
    for (int tapCount = 1; tapCount <= 2; ++tapCount) {
        // The list answer still holds the same two offers, so after each reload the add row is
        // again row 1 of the offline section.
        tapRow(1, 1);
        // The opened pages are not cleared between the taps, so their number equals the tap count:
        // 1, then 2.
        ASSERT_TRUE(harness::waitUntil([&] { return opened.size() == tapCount; }));
        EXPECT_EQ(opened.last().page, ServiceKind::Page::Custom);
        settle(600);
        nav->popViewController(false);
        settle(600);
    }
    // Both creations were answered with the same id 41, and still the second tap sent its own
    // request instead of opening the first service again.
    ASSERT_EQ(requestCount(kCreate), 2);
    EXPECT_EQ(lastRequest(kCreate).field("service_id"), "0");
}

} // namespace
} // namespace servicestest
