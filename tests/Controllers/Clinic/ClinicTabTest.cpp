/*
 * Drives the whole clinic tab against the fake server and checks what it shows, what it asks for
 * and which screens it opens. A test usually sets the answers, opens the tab, acts by tap, reload
 * or notification, waits until the server is idle and only then compares. Requests are counted
 * from the last clearing of the log, so the log is cleared right before the action under test. The
 * current clinic comes from the drawer's archive together with the manager's clinic list, and it
 * decides which clinic id the tab's requests carry.
 */
#include "ClinicTabFixture.h"

#include "Controllers/Clinic/QRVClinicServeCheckCell.h"
#include "Controllers/Clinic/QRVDoctorCell.h"
#include "Controllers/Services/ClinicServerVC.h"
#include "standin/DemoService.h"

namespace clinictabtest {
namespace {

// Gives an empty string when the section has no header or the header no label, so a missing title
// fails a comparison instead of crashing the test.
QString headerTitle(platform::TableView* table, int section)
{
    QWidget* header = table->headerViewForSection(section);
    auto* label = header ? header->findChild<QLabel*>() : nullptr;
    return label ? label->text() : QString();
}

TEST_F(ClinicTabTest, TheDoctorsViewShowsTheClinicItsPromptsAndItsDoctors)
{
    serveClinic(clinicJson(301, "朝阳社区诊所", 10));
    serveDoctors({ doctorJson(1, 15, 20, { "预约服务", "上门服务" }), doctorJson(2, 0, 0), doctorJson(3, 10, 10) });
    openTab();
    platform::TableView* table = tab->clinicTableView();
    // Section 0 is the clinic's row, section 1 has no rows, and the lists start at section 2. In
    // the services view the same first two sections stay in front.
    EXPECT_EQ(table->numberOfSections(), 3);
    EXPECT_EQ(table->numberOfRowsInSection(0), 1);
    EXPECT_EQ(table->numberOfRowsInSection(1), 0);
    EXPECT_EQ(table->numberOfRowsInSection(2), 3);
    EXPECT_EQ(tab->barHeaderView()->docStr(), "医生(3人)");
    EXPECT_EQ(tab->barHeaderView()->serveStr(), "服务(0项)");
    // Both prompts: the clinic is rejected and one doctor is not yet approved.
    EXPECT_FALSE(tab->promptView()->promptClinicLabel()->isHidden());
    EXPECT_EQ(tab->promptView()->promptDoclabel()->text(), QRVPromptView::kSomeDoctorsPrompt);
    // The prompts form the footer of section 0: the section's height less its only row must equal
    // the height the prompt view computed.
    EXPECT_EQ(table->rectForSection(0).height() - table->rectForRowAtIndexPath({ 0, 0 }).height(),
        int(tab->promptView()->footerHeight()));
    auto* first = qobject_cast<QRVDoctorCell*>(table->cellForRowAtIndexPath({ 2, 0 }));
    ASSERT_TRUE(first);
    EXPECT_EQ(first->serveLabel()->text(), "预约服务、上门服务");
    // One cached height per row: one for the clinic and three for the doctors.
    EXPECT_EQ(tab->heightCache().size(), 4);
    harness::screenshot(window, QStringLiteral("clinic_tab_doctors"));

    // No doctor at all: the prompt about approved doctors and the count 0.
    serveDoctors({});
    reloadAndSettle();
    EXPECT_EQ(table->numberOfRowsInSection(2), 0);
    EXPECT_EQ(tab->barHeaderView()->docStr(), "医生(0人)");
    EXPECT_EQ(tab->promptView()->promptDoclabel()->text(), QRVPromptView::kNoDoctorPrompt);
}

TEST_F(ClinicTabTest, ServicesAreListedOnlineAndOffline)
{
    // Entry i of titles and rows describes section 2 + i. Two online and one offline service give
    // 2 + 2 = 4 sections, and the bar counts all 3. With no service at all the offline section
    // remains, empty.
    const struct {
        const char* name;
        QJsonArray services;
        int sections;
        QStringList titles;
        QList<int> rows;
        QString bar;
    } cases[] = {
        { "two on, one off", { serviceJson(1, 0, 1), serviceJson(2, 6, 0), serviceJson(3, 12, 1) }, 4,
            { "已上线服务", "未上线服务" }, { 2, 1 }, "服务(3项)" },
        { "off only", { serviceJson(1, 0, 0) }, 3, { "未上线服务" }, { 1 }, "服务(1项)" },
        { "none", {}, 3, { "未上线服务" }, { 0 }, "服务(0项)" },
        // Any state but 0 is online: such a service is listed where it can be taken offline.
        { "online 2", { serviceJson(1, 6, 2) }, 3, { "已上线服务" }, { 1 }, "服务(1项)" },
    };
    openTab();
    // Chosen once before the loop; the reloads below must leave the services view in place.
    showServices();
    platform::TableView* table = tab->clinicTableView();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        serveServices(c.services);
        reloadAndSettle();
        // Stops the test on a wrong count, since the loop below addresses sections by number.
        ASSERT_EQ(table->numberOfSections(), c.sections);
        EXPECT_EQ(tab->barHeaderView()->serveStr(), c.bar);
        for (int i = 0; i < c.titles.size(); ++i) {
            EXPECT_EQ(headerTitle(table, 2 + i), c.titles[i]);
            EXPECT_EQ(table->rectForHeaderInSection(2 + i).height(), QRVCloudClinicVc::kServicesHeaderHeight);
            EXPECT_EQ(table->numberOfRowsInSection(2 + i), c.rows[i]);
        }
    }
    // The service without a unit is the only offline one, so it lands in section 3, row 0.
    serveServices({ serviceJson(1, 0, 1), serviceJson(2, 6, 0, 0, ""), serviceJson(3, 12, 1) });
    reloadAndSettle();
    auto* offline = qobject_cast<QRVClinicServeCheckCell*>(table->cellForRowAtIndexPath({ 3, 0 }));
    ASSERT_TRUE(offline);
    EXPECT_EQ(offline->priceLabel()->text(), "80元");
    harness::screenshot(window, QStringLiteral("clinic_tab_services"));

    // Back to the doctors.
    harness::tap(tab->barHeaderView()->btnDoc());
    harness::processEvents();
    EXPECT_EQ(tab->choose(), 0u);
    EXPECT_EQ(table->numberOfSections(), 3);
    // The single row is the doctor served by the fixture's SetUp.
    EXPECT_EQ(table->numberOfRowsInSection(2), 1);
}

TEST_F(ClinicTabTest, AnUnopenedAppointmentIsCreatedOnceThenOpened)
{
    // The online service takes section 2, row 0. The two unopened ones share section 3 in the
    // order served, kind 6 before kind 8. The list answer never changes, so these positions hold
    // for all the cases.
    serveServices({ serviceJson(0, 6, 0, 1), serviceJson(0, 8, 0, 1), serviceJson(7, 6, 1) });
    // The answer still says "not opened": the tab opens it all the same and asks no second time.
    server().on(kCreate, [](const RecordedRequest& r) {
        // Echoes the kind that was asked for and keeps off_public at 1.
        QJsonObject created = serviceJson(40, r.field("service_id").toLongLong(), 0, 1);
        return Answer::envelope(created);
    });
    openTab();
    showServices();
    // The two flags are independent: kind 8 is created but opens no page, kind 6 is created and
    // opened, and the entry that already has an id opens without a create request.
    const struct {
        const char* name;
        int section;
        int row;
        QString kind;
        bool creates;
        bool opens;
    } cases[] = {
        { "appointment", 3, 0, "6", true, true },
        { "home visit", 3, 1, "8", true, false },
        { "opened appointment", 2, 0, "6", false, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server().clearLog();
        tapRow(c.section, c.row);
        if (c.creates) {
            ASSERT_TRUE(waitForRequests(kCreate, 1));
            const RecordedRequest create = lastRequest(kCreate);
            // Comparing the full key list also catches a parameter sent in excess.
            EXPECT_EQ(create.keys(), QStringList({ "access_token", "clinic_id", "service_id", "ver" }));
            EXPECT_EQ(create.field("clinic_id"), "301");
            EXPECT_EQ(create.field("service_id"), c.kind);
        }
        // A second create request would need time to arrive, so the exact count is taken only
        // after the server has gone quiet.
        harness::waitForServerIdle(server());
        settle(600);
        EXPECT_EQ(requestCount(kCreate), c.creates ? 1 : 0);
        if (c.opens) {
            ASSERT_EQ(nav->count(), 2);
            auto* page = qobject_cast<ClinicServerVC*>(nav->topViewController());
            ASSERT_TRUE(page);
            EXPECT_EQ(page->type(), 3u);
            EXPECT_EQ(page->clinicModel()->id, 301);
            // Returns to the tab, so that the next case taps its table again and the stack count
            // starts from 1.
            nav->popViewController(false);
            settle(600);
            harness::waitForServerIdle(server());
        } else {
            EXPECT_EQ(nav->count(), 1);
        }
    }
}

TEST_F(ClinicTabTest, TheListChoosesTheCurrentClinicAndTitlesTheLeftButton)
{
    serveClinicList({ clinicJson(301, "AB"), clinicJson(302, "ABCDEF") });
    openTab();
    ASSERT_TRUE(tab->deFaultClinModel());
    EXPECT_EQ(tab->deFaultClinModel()->id, 301);
    // The title is cut to four characters and filled with dots up to seven: "AB" gets five dots,
    // "ABCDEF" becomes "ABCD" with three.
    EXPECT_EQ(leftTitle(), "<AB.....");
    EXPECT_FALSE(leftHasDot());
    EXPECT_EQ(Services::defaults().stringForKey(K_PreView_ClincID), "301");
    // Written only while the tab had no current clinic.
    set(K_PreView_ClincID, "999");
    reloadAndSettle();
    EXPECT_EQ(Services::defaults().stringForKey(K_PreView_ClincID), "999");

    // The archived clinic stays current, as the list's row with its fresh counters.
    archive(clinicJson(302, "ABCDEF"));
    // The archived copy has no orders while the list's row has 120. Finding 120 below proves that
    // the row from the list replaced the archived one.
    serveClinicList({ clinicJson(301, "AB"), clinicJson(302, "ABCDEF", 15, 120) });
    reloadAndSettle();
    EXPECT_EQ(tab->deFaultClinModel()->id, 302);
    EXPECT_EQ(tab->deFaultClinModel()->ordercount, 120);
    EXPECT_EQ(leftTitle(), "<ABCD...");
    EXPECT_TRUE(leftHasDot());
    EXPECT_EQ(Services::defaults().stringForKey(K_PreView_ClincID), "999");
}

TEST_F(ClinicTabTest, ListsAreAskedForTheCurrentClinicElseTheStoredOne)
{
    // With nothing stored, clinic_id must be missing from the request altogether, not sent empty;
    // its field then reads as an empty string.
    const struct {
        const char* name;
        std::optional<QString> stored;
        QStringList keys;
        QString id;
    } cases[] = {
        { "stored", QStringLiteral("301"), { "access_token", "clinic_id", "ver" }, "301" },
        { "nothing stored", std::nullopt, { "access_token", "ver" }, QString() },
    };
    // An empty list leaves the tab without a current clinic, which is what makes it fall back on
    // the stored id.
    serveClinicList({});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.stored)
            set(SessionKeys::clinic_ID, *c.stored);
        else
            Services::defaults().removeObjectForKey(QString::fromLatin1(SessionKeys::clinic_ID));
        server().clearLog();
        // Built by hand instead of through openTab, because the tab's very first requests are
        // under test. The stored id has to be set and the log cleared before this line.
        tab = new QRVCloudClinicVc;
        nav = showInNavigation(tab);
        for (const char* path : { kInfo, kDoctors, kServices }) {
            ASSERT_TRUE(waitForRequests(path, 1));
            EXPECT_EQ(lastRequest(path).keys(), c.keys);
            EXPECT_EQ(lastRequest(path).field("clinic_id"), c.id);
        }
        harness::waitForServerIdle(server());
    }
    // The current clinic wins over the stored one.
    server().clearLog();
    post(k_Notyfication_packup, recordObject<ClinicModel>(clinicJson(302, "望京")));
    ASSERT_TRUE(waitForRequests(kServices, 1));
    for (const char* path : { kInfo, kDoctors, kServices })
        EXPECT_EQ(lastRequest(path).field("clinic_id"), "302");
}

TEST_F(ClinicTabTest, AFailureKeepsWhatIsShownAndA400SaysSo)
{
    openTab();
    ASSERT_TRUE(tab->clinicInfoModel());
    // A 400 shows the server's message, or a general text when there is none, while a 500 shows no
    // hint. In all three cases the clinic loaded before must remain.
    const struct {
        const char* name;
        Answer answer;
        QString hud;
    } cases[] = {
        { "400 with msg", Answer::envelope(QJsonValue::Undefined, 400, "诊所不存在"), "诊所不存在" },
        { "400 without msg", Answer::envelope(QJsonValue::Undefined, 400), "网络过慢，请稍候重试" },
        { "500", Answer::envelope(QJsonValue::Undefined, 500, "出错了"), QString() },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Gives the hint of the previous case time to disappear, as the check below compares all
        // the hints on screen.
        settle(3000);
        server().on(kInfo, c.answer);
        reloadAndSettle();
        EXPECT_EQ(textHuds(), c.hud.isEmpty() ? QStringList() : QStringList { c.hud });
        EXPECT_EQ(tab->clinicInfoModel()->name, "朝阳社区诊所");
        EXPECT_EQ(tab->clinicTableView()->numberOfSections(), 3);
    }
}

TEST_F(ClinicTabTest, ALateAnswerForTheFormerClinicChangesNothing)
{
    serveClinicList({ clinicJson(301, "朝阳社区诊所"), clinicJson(302, "望京") });
    openTab();
    // The drawer archives its choice before announcing it.
    archive(clinicJson(302, "望京"));
    // The doctor's id reveals which clinic an answer was for: 301 yields doctor 1 after 900 ms,
    // 302 yields doctor 2 at once. The older request is therefore answered last.
    server().on(kDoctors, [](const RecordedRequest& r) {
        Answer a = Answer::envelope(QJsonArray { doctorJson(r.field("clinic_id") == "301" ? 1 : 2, 15, 20) });
        a.delayMs = r.field("clinic_id") == "301" ? 900 : 0;
        return a;
    });
    server().clearLog();
    tab->headerRereshing();
    // The request for 301 must be under way before the switch; otherwise there would be no late
    // answer to ignore.
    ASSERT_TRUE(waitForRequests(kDoctors, 1));
    post(k_Notyfication_Back_To_OrderList, {},
        { { BackToOrderList::model, recordObject<ClinicModel>(clinicJson(302, "望京")) },
            { BackToOrderList::identify, 100 } });
    ASSERT_TRUE(waitForRequests(kDoctors, 2));
    // The list may still be null at this point, and value(0) gives a default doctor when it is
    // empty.
    ASSERT_TRUE(harness::waitUntil([&] { return tab->clinicDocArr() && tab->clinicDocArr()->value(0).id == 2; }));
    // Doctor 2 is already shown here. Only after the delayed answer for 301 has come in does the
    // check below prove that it was dropped.
    harness::waitForServerIdle(server(), 1500);
    settle(100);
    EXPECT_EQ(tab->clinicDocArr()->value(0).id, 2);
    EXPECT_EQ(tab->deFaultClinModel()->id, 302);
}

TEST_F(ClinicTabTest, TheDrawerAndTheAuditsReloadTheTab)
{
    // Every clinic chosen below is in the list, so a reload finds the archived choice there and
    // keeps it.
    serveClinicList(
        { clinicJson(301, "朝阳社区诊所"), clinicJson(302, "望京"), clinicJson(303, "体验"), clinicJson(304, "东城") });
    openTab();
    // An empty current means that the notification only reloads and the clinic stays. Where both
    // the object and userInfo carry a clinic, userInfo wins: 303 against 304 gives 304.
    const struct {
        const char* name;
        QVariant object;
        QVariantMap userInfo;
        std::optional<qint64> current;
    } cases[] = {
        { "packup", recordObject<ClinicModel>(clinicJson(302, "望京")), {}, 302 },
        { k_Notyfication_Back_To_OrderList, recordObject<ClinicModel>(clinicJson(303, "体验")), {}, 303 },
        { k_Notyfication_Back_To_OrderList, recordObject<ClinicModel>(clinicJson(303, "体验")),
            { { BackToOrderList::model, recordObject<ClinicModel>(clinicJson(304, "东城")) } }, 304 },
        { "changeClinic", {}, {}, std::nullopt },
        { "changeDocInfo", {}, {}, std::nullopt },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Lets the previous case's reload finish before the log is cleared, so its requests are
        // not taken for this one's.
        harness::waitForServerIdle(server());
        server().clearLog();
        const qint64 before = tab->deFaultClinModel() ? tab->deFaultClinModel()->id : 0;
        if (c.current)
            archive(clinicJson(*c.current, "诊所"));
        post(c.name, c.object, c.userInfo);
        // Checked right after the post with no wait between, so the switch must happen within the
        // notification itself and not with the later answers.
        EXPECT_EQ(tab->deFaultClinModel()->id, c.current.value_or(before));
        for (const char* path : { kInfo, kDoctors, kServices })
            ASSERT_TRUE(waitForRequests(path, 1));
        EXPECT_EQ(lastRequest(kServices).field("clinic_id"), QString::number(c.current.value_or(before)));
    }
}

TEST_F(ClinicTabTest, TheHeaderDoctorsAndInvitationOpenTheirScreens)
{
    // The makers set below stand in for the real pages: each notes its arguments here and returns
    // an empty recording screen, so the order and the data of the openings can be compared at the
    // end.
    QList<QString> opened;
    QRVCloudClinicVc::setClinicPageMaker([&](std::shared_ptr<ClinicModel> clinic, const QList<DoctorInfoModel>& docs) {
        opened << QStringLiteral("clinic %1 %2").arg(clinic->id).arg(docs.size());
        return new harness::RecordingScreen;
    });
    QRVCloudClinicVc::setDoctorPageMaker(
        [&](qint64 state, std::shared_ptr<DoctorInfoModel> doctor, std::shared_ptr<ClinicModel> clinic) {
            opened << QStringLiteral("doctor %1 %2 %3").arg(state).arg(doctor->id).arg(clinic->id);
            return new harness::RecordingScreen;
        });
    QRVCloudClinicVc::setAddDoctorMaker([&](std::shared_ptr<ClinicModel> clinic) {
        opened << QStringLiteral("invite %1").arg(clinic->id);
        return new harness::RecordingScreen;
    });
    serveDoctors({ doctorJson(1, 15, 20), doctorJson(2, 0, 0) });
    openTab();
    // The count of 2 proves that exactly one screen was pushed. An ASSERT inside a lambda leaves
    // only the lambda, so the test itself goes on after a failure here.
    const auto back = [&] {
        ASSERT_EQ(nav->count(), 2);
        nav->popViewController(false);
        settle(600);
    };
    tapRow(0, 0);
    back();
    tapRow(2, 1);
    // Must be read before going back, while the doctor's screen is still on top.
    EXPECT_TRUE(nav->topViewController()->hidesBottomBarWhenPushed());
    back();
    harness::tap(tab->rightButton());
    back();
    // Row 1 of section 2 is the second doctor, with state 0 and id 2, hence "doctor 0 2 301". The
    // clinic page received both doctors.
    EXPECT_EQ(opened, QStringList({ "clinic 301 2", "doctor 0 2 301", "invite 301" }));
    // The makers are static and outlive this test, while their lambdas refer to the local list.
    // Left in place, they would write to a destroyed list in a later test.
    QRVCloudClinicVc::setClinicPageMaker({});
    QRVCloudClinicVc::setDoctorPageMaker({});
    QRVCloudClinicVc::setAddDoctorMaker({});
}

} // namespace
} // namespace clinictabtest

namespace clinictabtest {
namespace {

// The demo manager against the demo service, as the app runs it.
TEST_F(ClinicTabTest, TheDemoManagerSeesTheDemoClinic)
{
    // Takes away the fixture's fixed answers, so that these paths are answered by the demo service
    // installed next.
    for (const char* path : { kInfo, kDoctors, kServices, kClinicList })
        server().off(QString::fromLatin1(path));
    standin::DemoService demo;
    demo.install(server());
    // Signs in for a token issued by the demo service. It replaces the fixture's token and has to
    // be stored before the tab sends its first request. A failed sign-in leaves the token empty.
    const harness::RequestOutcome auth = harness::sendRequest(server().baseUrl() + "/oauth/auth",
        { { "username", "13800000002" }, { "password", "demo1234" }, { "grant_type", "password" },
            { "client_id", "qrv_manager" }, { "client_secret", "standin-manager-secret" } });
    set(SessionKeys::userToken, auth.answer.value_or(QJsonObject()).value("access_token").toString());
    openTab();
    ASSERT_TRUE(tab->clinicInfoModel());
    EXPECT_EQ(tab->clinicInfoModel()->name, "朝阳社区诊所");
    EXPECT_EQ(tab->clinicDocArr()->size(), 6);
    EXPECT_EQ(leftTitle(), "<朝阳社区...");
    EXPECT_TRUE(leftHasDot());
    harness::screenshot(window, QStringLiteral("clinic_tab_demo"));
    showServices();
    // Four sections mean that the demo clinic has both online and offline services; the bar gives
    // their total.
    EXPECT_EQ(tab->clinicTableView()->numberOfSections(), 4);
    EXPECT_EQ(tab->barHeaderView()->serveStr(), "服务(4项)");
}

} // namespace
} // namespace clinictabtest
