/*
 * Runs the services tab and its pages against a demo service installed on the fixture's server.
 * SetUp installs the demo, and signInAs then trades a phone number for a token, writes the session
 * and builds the main UI down to the services tab. The tests either look at the screens that
 * result or call the demo's endpoints directly with that token. signInAs has to come first in a
 * test, because the token, the drawer, nav and tab are filled there.
 */
#include "ServicesFixture.h"

#include "App/MainUI.h"
#include "Controllers/Base/BaseTabBarViewController.h"
#include "Controllers/Services/AddServerController.h"
#include "Controllers/Services/CustomServiceVC.h"
#include "Controllers/Services/OrderDiagnoseViewController.h"
#include "Controllers/Services/ReferralServerVC.h"
#include "Controllers/Services/VideoServerVC.h"
#include "Controllers/Utils/Cells/QRVServerCell.h"
#include "Platform/ui/DrawerController.h"
#include "standin/DemoService.h"

namespace servicestest {
namespace {

// The services tab against the local demo service, as a person sees it after signing in.
class DemoServicesTest : public ServicesTest {
protected:
    void SetUp() override
    {
        // The base fixture is set up before the demo is installed, since the demo goes onto that
        // fixture's server.
        ServicesTest::SetUp();
        demo = std::make_unique<standin::DemoService>();
        demo->install(server());
    }

    // Signs in with two plain requests, one for the token and one for the doctor's id, and then
    // builds the UI on that session. A failed ASSERT returns from this helper only, and the
    // calling test goes on with its next line.
    void signInAs(const QString& phone)
    {
        // The client secret is read from the demo's own app_config fixture, so the test keeps no
        // second copy of it.
        const QJsonObject oauth = standin::DemoService::fixture("app_config").value("oauth").toObject();
        const harness::RequestOutcome grant = harness::sendRequest("/oauth/auth",
            RequestParams { { "grant_type", QVariant("password") }, { "client_id", QVariant("qrv_doctor") },
                { "client_secret", QVariant(oauth.value("doctor_client_secret").toString()) },
                { "username", QVariant(phone) }, { "password", QVariant("demo1234") } });
        ASSERT_TRUE(grant.answer);
        token = grant.answer->value("access_token").toString();
        // The session does not hold this token yet, so it is passed by hand.
        const harness::RequestOutcome info
            = harness::sendRequest("/api/doctor/info", RequestParams { { "access_token", QVariant(token) } });
        ASSERT_TRUE(info.answer);
        // signIn() fills in the fixture's own session, so the demo's token and doctor id are
        // written after it. Both must be in place before MainUI::build, or the pages would start
        // with another identity.
        signIn();
        set(SessionKeys::userToken, token);
        set(SessionKeys::doctorId, QString::number(info.answer->value("data").toObject().value("id").toInteger()));
        drawer = MainUI::build(true);
        show(drawer);
        auto* tabs = qobject_cast<BaseTabBarViewController*>(drawer->centerViewController());
        // Index 2 has to be the services tab. With another tab order the cast of its top page
        // below would give null instead of a ServiceViewController.
        tabs->selectBtnIndex(2);
        nav = qobject_cast<BaseNaviViewController*>(tabs->selectedViewController());
        tab = qobject_cast<ServiceViewController*>(nav->topViewController());
        settle(600);
    }

    // Puts the token ahead of the caller's parameters and returns the request as the server
    // recorded it, not the answer.
    RecordedRequest send(const char* path, const RequestParams& params)
    {
        RequestParams withToken { { "access_token", QVariant(token) } };
        for (const RequestParams::Pair& pair : params.pairs())
            withToken.add(pair.first, pair.second);
        harness::sendRequest(QString::fromLatin1(path), withToken);
        return lastRequest(QString::fromLatin1(path));
    }
    // Adds the token in the same way as send() but returns the outcome, with its records read as
    // DocSevListModel.
    harness::RequestOutcome call(const char* path, const RequestParams& params)
    {
        RequestParams withToken { { "access_token", QVariant(token) } };
        for (const RequestParams::Pair& pair : params.pairs())
            withToken.add(pair.first, pair.second);
        return harness::sendRequest(QString::fromLatin1(path), withToken, RecordClass::of<DocSevListModel>());
    }

    // Keeps the order of the rows, so comparing the result with a list checks the order as well as
    // the names.
    static QStringList names(const QList<DocSevListModel>& rows)
    {
        QStringList out;
        for (const DocSevListModel& row : rows)
            out << row.service_name;
        return out;
    }

    // A member rather than a local of SetUp, so the demo is still there while the test body sends
    // its requests.
    std::unique_ptr<standin::DemoService> demo;
    platform::DrawerController* drawer = nullptr;
    // The access token granted to the doctor who signed in; call() and send() add it to their
    // parameters.
    QString token;
};

TEST_F(DemoServicesTest, TheDemoDoctorSeesHisClinicsServices)
{
    signInAs("13800000001");
    ASSERT_TRUE(tab);
    // The list loads asynchronously, so it may have no value right after signing in, and the rows
    // must not be read before it does.
    ASSERT_TRUE(harness::waitUntil([&] { return tab->serviceList().has_value(); }));
    harness::waitForServerIdle(server());
    settle(1500);
    EXPECT_EQ(tab->deFaultClinModel()->clinic.id, 301);
    // The title holds four characters of the clinic's name and then dots.
    EXPECT_EQ(leftTitle(), "<朝阳社区...");
    EXPECT_EQ(names(tab->onlineRows()), QStringList({ "图文咨询", "中医理疗", "出院随访", "报告解读", "专家转诊" }));
    EXPECT_EQ(names(tab->offlineRows()),
        QStringList({ "视频问诊", "预约服务", "上门服务", "健康体检", "慢病管理", "添加新的自定义服务" }));
    // The result is not asserted; the wait only holds the screenshot back until the table has
    // cells.
    harness::waitUntil([&] { return !tab->tableView()->visibleCells().isEmpty(); });
    settle(1000);
    harness::screenshot(window, QStringLiteral("services_demo"));
    // Section 1 is the offline list. Its six rows run from 0 to 5, so row 5 is the last one, which
    // adds a custom service.
    tab->tableView()->scrollToRowAtIndexPath(
        platform::IndexPath::indexPathForRow(5, 1), platform::TableView::ScrollPosition::Bottom, false);
    settle(200);
    harness::waitForServerIdle(server());
    settle(1000);
    harness::screenshot(window, QStringLiteral("services_demo_offline"));
}

TEST_F(DemoServicesTest, TheInvitedDoctorIsOfferedAClinic)
{
    signInAs("13800000007");
    ASSERT_TRUE(tab);
    // For this doctor the sign that loading is over is the no-clinic view, not a service list.
    ASSERT_TRUE(harness::waitUntil([&] { return tab->noClinicView()->isVisible(); }));
    harness::waitForServerIdle(server());
    settle(1500);
    EXPECT_EQ(leftTitle(), "未绑定诊所");
    EXPECT_TRUE(leftHasDot());
    EXPECT_TRUE(tab->createClinicButton()->isVisible());
    harness::screenshot(window, QStringLiteral("services_demo_invited"));
}

// The demo's paths: a catalogue service opens once, "0" adds a custom service each time, the list
// then offers what is left, and a delete takes the service away.
TEST_F(DemoServicesTest, TheDemoOpensAndDeletesServices)
{
    signInAs("13800000001");
    // The doctor and clinic whose list is read twice below, once after the creates and once after
    // the delete.
    const RequestParams in301 { { "doctor_id", QVariant(101) }, { "clinic_id", QVariant(301) } };
    harness::RequestOutcome created = call("/api/doctor/service/create",
        { { "doctor_id", QVariant(101) }, { "clinic_id", QVariant(301) }, { "service_id", QVariant(8) } });
    ASSERT_EQ(created.status, 200);
    const auto record = record_cast<DocSevListModel>(created.result);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->service_id, 8);
    EXPECT_EQ(record->service_name, "上门服务");
    // The same catalogue service a second time must be refused with some message; neither the
    // exact status nor the wording is fixed here.
    const harness::RequestOutcome again = call("/api/doctor/service/create",
        { { "doctor_id", QVariant(101) }, { "clinic_id", QVariant(301) }, { "service_id", QVariant(8) } });
    EXPECT_NE(again.status, 200);
    EXPECT_FALSE(again.msg.value_or("").isEmpty());
    // service_id 0 is exempt from the once-only rule: both calls succeed, and customs must come to
    // 2 below.
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(call("/api/doctor/service/create",
                      { { "doctor_id", QVariant(101) }, { "clinic_id", QVariant(301) }, { "service_id", QVariant(0) } })
                      .status,
            200);
    // Another doctor's services are not this doctor's to add to.
    EXPECT_EQ(call("/api/doctor/service/create",
                  { { "doctor_id", QVariant(103) }, { "clinic_id", QVariant(301) }, { "service_id", QVariant(9) } })
                  .status,
        403);

    harness::RequestOutcome list = call("/api/doctor/service/list", in301);
    ASSERT_TRUE(list.list);
    int visits = 0;
    int customs = 0;
    for (const auto& row : records_cast<DocSevListModel>(*list.list)) {
        // Counts rows with service_id 8 whether opened or merely offered, so a total of 1 rules
        // out a list that holds both.
        visits += row->service_id == 8 ? 1 : 0;
        customs += row->service_name == "自定义服务" ? 1 : 0;
    }
    EXPECT_EQ(visits, 1); // opened, so no longer offered
    EXPECT_EQ(customs, 2);

    // The delete takes the id of the opened record, not the catalogue's service_id 8.
    EXPECT_EQ(call("/api/doctor/service/delete", { { "id", QVariant(record->id) } }).status, 200);
    list = call("/api/doctor/service/list", in301);
    bool offeredAgain = false;
    // off_public 1 marks a row that is on offer but not opened, so finding service 8 this way
    // shows it went back on offer.
    for (const auto& row : records_cast<DocSevListModel>(*list.list))
        offeredAgain = offeredAgain || (row->service_id == 8 && row->off_public == 1);
    EXPECT_TRUE(offeredAgain);
    EXPECT_NE(call("/api/doctor/service/delete", { { "id", QVariant(7004) } }).status, 200); // another doctor's
}

TEST_F(DemoServicesTest, TheCatalogueOnTheDemo)
{
    signInAs("13800000001");
    ASSERT_TRUE(harness::waitUntil([&] { return tab->serviceList().has_value(); }));
    harness::waitForServerIdle(server());
    auto* screen = new AddServerController;
    // The screen is given the rows of both sections before it is pushed, so it has them when it
    // loads.
    screen->setBeforeModelAry(tab->onlineRows() + tab->offlineRows());
    nav->pushViewController(screen, false);
    // Waits for exactly nine entries; any other number runs into the timeout and fails.
    ASSERT_TRUE(harness::waitUntil([&] { return screen->dataList().size() == 9; }));
    harness::waitForServerIdle(server());
    settle(1500);
    harness::screenshot(window, QStringLiteral("services_demo_catalogue"));
}

// Every service of the demo doctor opens the page of its kind from its row.
TEST_F(DemoServicesTest, EachOfTheDemoDoctorsServicesOpensItsPage)
{
    signInAs("13800000001");
    ASSERT_TRUE(harness::waitUntil([&] { return tab->serviceList().has_value(); }));
    harness::waitForServerIdle(server());
    settle(1500);
    // The lists are copied once, so the loops keep the same rows while pages open and close over
    // the tab.
    const QList<DocSevListModel> online = tab->onlineRows();
    const QList<DocSevListModel> offline = tab->offlineRows();
    int opened = 0;
    for (int section = 0; section < 2; ++section) {
        const QList<DocSevListModel>& rows = section == 0 ? online : offline;
        for (int row = 0; row < rows.size(); ++row) {
            // Rows merely on offer, or without a record id, have no page to check. They still
            // count in the index, so tapRow hits the same row in the table.
            if (rows[row].off_public == 1 || rows[row].id == 0)
                continue;
            SCOPED_TRACE(rows[row].service_name.toStdString());
            tapRow(section, row);
            ASSERT_TRUE(harness::waitUntil([&] { return nav->topViewController() != tab; }));
            platform::ViewController* page = nav->topViewController();
            // The expected kind comes from ServiceKind itself, so this checks that a row follows
            // that mapping, not that the mapping is right.
            switch (ServiceKind::pageFor(rows[row].service_id)) {
            case ServiceKind::Page::Custom:
                EXPECT_TRUE(qobject_cast<CustomServiceVC*>(page));
                break;
            case ServiceKind::Page::Video:
                EXPECT_TRUE(qobject_cast<VideoServerVC*>(page));
                break;
            case ServiceKind::Page::Referral:
                EXPECT_TRUE(qobject_cast<ReferralServerVC*>(page));
                break;
            case ServiceKind::Page::OrderDiagnose:
                // qobject_cast also accepts derived classes, so the custom page is ruled out
                // explicitly.
                EXPECT_TRUE(qobject_cast<OrderDiagnoseViewController*>(page) && !qobject_cast<CustomServiceVC*>(page));
                break;
            }
            ++opened;
            // The tab must be on top again before the next row can be tapped.
            nav->popViewController(false);
            settle(600);
        }
    }
    // Without this the test would pass on empty lists, as the loop would check nothing.
    EXPECT_GE(opened, 5);
}

} // namespace
} // namespace servicestest

namespace servicestest {
namespace {

// The demo's slot catalogue and price list, which the time and price editors read.
TEST_F(DemoServicesTest, TheDemoOffersWeeklySlotsAndVideoPrices)
{
    signInAs("13800000001");
    // Sent without a token, and still answered, unlike the price list at the end of this test.
    const harness::RequestOutcome times = harness::sendRequest("/api/times/list");
    ASSERT_TRUE(times.answer);
    const QJsonArray week = times.answer->value("data").toArray();
    ASSERT_EQ(week.size(), 7);
    QSet<qint64> ids;
    int slotCount = 0;
    for (int day = 0; day < 7; ++day) {
        const QJsonObject entry = week.at(day).toObject();
        // Days count from 1: index 0 carries weeks 1 and index 6 carries 7.
        EXPECT_EQ(entry.value("weeks").toInteger(), day + 1);
        for (const QJsonValue& slot : entry.value("list").toArray()) {
            ids.insert(slot.toObject().value("week_id").toInteger());
            ++slotCount;
        }
    }
    // The set drops repeats, so equal counts mean that no week_id occurs twice in the whole week.
    EXPECT_EQ(ids.size(), slotCount);
    // The seventh day keeps its entry but has no slots.
    EXPECT_TRUE(week.at(6).toObject().value("list").toArray().isEmpty());

    const harness::RequestOutcome prices
        = call("/api/doctor/set-price", RequestParams { { "doctor_id", QVariant(1) } });
    ASSERT_TRUE(prices.answer);
    const QJsonArray list = prices.answer->value("data").toObject().value("price").toArray();
    // The price list mixes JSON strings and numbers, and both kinds must occur, so whatever reads
    // it has to accept either.
    EXPECT_TRUE(std::any_of(list.begin(), list.end(), [](const QJsonValue& v) { return v.isString(); }));
    EXPECT_TRUE(std::any_of(list.begin(), list.end(), [](const QJsonValue& v) { return v.isDouble(); }));
    // Without an access_token the price list is refused.
    EXPECT_EQ(harness::sendRequest("/api/doctor/set-price").status, 401);
}

} // namespace
} // namespace servicestest
