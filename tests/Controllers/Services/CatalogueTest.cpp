/*
 * Checks the catalogue of services, where a switch per row opens or removes a service for a doctor
 * and a last row adds custom ones. The tests script the catalogue, create and delete answers, tap
 * the real controls and compare the requests, switch positions, HUDs and notifications. A switch
 * moves as soon as it is tapped and must go back when the server refuses or the question is
 * cancelled. The fixture logs add and delete notifications in one list, so their order can be
 * checked too.
 */
#include "ServicesFixture.h"

#include "Controllers/Services/AddServerController.h"
#include "Controllers/Services/ServiceNotifications.h"
#include "Platform/ui/Button.h"

namespace servicestest {
namespace {

// The catalogue screen pushed over a recording screen, against the fake server.
class CatalogueTest : public ServicesTest {
protected:
    void SetUp() override
    {
        ServicesTest::SetUp();
        signIn();
        // The entries become sections 0, 1 and 2 in this order, with the custom row after them as
        // section 3. Their ids 3, 4 and 8 are what a create request sends as service_id.
        server().on(kCatalogue,
            Answer::envelope(QJsonArray { entry(3, "视频问诊"), entry(4, "图文咨询"), entry(8, "上门服务") }));
        // Outside manager mode a create request carries this clinic's 501 as clinic_id.
        storeClinic(clinicRow(5, 501, "东城诊所", 20));
        // Both names share one observer object, so a single removeObserver call drops both. The
        // name is captured by value because the loop variable is gone by the time a notification
        // arrives.
        for (const char* name : { k_Notyfication_Add_DocList, k_Notyfication_Del_DocList })
            Services::notifications().addObserver(QString::fromLatin1(name), &observer,
                [this, name](const platform::Notification&) { posted << QString::fromLatin1(name); });
    }
    void TearDown() override
    {
        Services::notifications().removeObserver(&observer);
        ServicesTest::TearDown();
    }

    static QJsonObject entry(qint64 id, const QString& name)
    {
        return QJsonObject { { "id", id }, { "name", name }, { "avatar", "" }, { "descriptions", name + "的说明" } };
    }
    // Two ids with different uses: service_id says which catalogue row is on, while id is what a
    // delete request sends.
    static DocSevListModel opened(qint64 id, qint64 kind)
    {
        DocSevListModel s;
        s.id = id;
        s.service_id = kind;
        return s;
    }

    AddServerController* open(const QList<DocSevListModel>& services = {}, bool manager = false)
    {
        auto* root = new harness::RecordingScreen;
        nav = showInNavigation(root);
        screen = new AddServerController;
        // The opener's services and the mode are set before the push, so they are in place when
        // the catalogue arrives and the switches are set.
        screen->setBeforeModelAry(services);
        if (manager) {
            screen->setTag_2016(AddServerController::kManagerMode);
            screen->setDoctorID("0105");
            screen->setClinicID("301");
        }
        nav->pushViewController(screen, false);
        settle(600);
        // Waits for a count of exactly one, so a test can call open() once per fixture.
        harness::waitUntil([&] { return requestCount(kCatalogue) == 1; });
        harness::waitForServerIdle(server());
        // The answer is in once the loading HUD has gone, half a second after it.
        harness::waitUntil([&] {
            settle(100);
            return !loadingShown();
        });
        settle(1000);
        return screen;
    }

    // Each entry has a section of its own with a single row 0. The row is scrolled into view first
    // so that its cell exists to be returned. Tests ask again after each step rather than hold on
    // to a cell.
    LabSwitchCell* cell(int section) const
    {
        platform::TableView* table = screen->tableView();
        table->scrollToRowAtIndexPath(
            platform::IndexPath::indexPathForRow(0, section), platform::TableView::ScrollPosition::Middle, false);
        return qobject_cast<LabSwitchCell*>(
            table->cellForRowAtIndexPath(platform::IndexPath::indexPathForRow(0, section)));
    }
    bool isOn(int section) const { return cell(section)->swich()->isOn(); }

    // Taps the alert's button: 0 "取消", 1 "确定".
    void answerQuestion(int index)
    {
        // Insisting on a single alert makes sure that the one tapped is the question about the
        // switch just moved.
        ASSERT_TRUE(harness::waitUntil([] { return platform::AlertView::visibleAlerts().size() == 1; }));
        platform::AlertView* alert = platform::AlertView::visibleAlerts()[0];
        EXPECT_EQ(alert->title(), "温馨提示");
        EXPECT_EQ(alert->message(), QString::fromUtf8(AddServerController::kQuestion));
        harness::tap(alert->buttonAtIndex(index));
        settle(600);
    }

    QObject observer;
    QStringList posted;
    QPointer<AddServerController> screen;
};

TEST_F(CatalogueTest, TheOpenersServicesStartOnAndTheCustomRowAdds)
{
    // The list's offer of a service not opened yet is not the doctor's service.
    DocSevListModel offered = opened(0, 8);
    // The offer has id 0 but names kind 8, the third row. Matching on the kind alone would wrongly
    // turn that switch on.
    offered.off_public = 1;
    open({ opened(7001, 4), offered });
    EXPECT_EQ(screen->title(), "添加服务");
    // Three catalogue entries and the custom row.
    ASSERT_EQ(screen->dataList().size(), 4);
    EXPECT_FALSE(isOn(0));
    EXPECT_TRUE(isOn(1));
    EXPECT_FALSE(isOn(2));
    LabSwitchCell* custom = cell(3);
    EXPECT_EQ(custom->titleLabel()->text(), "自定义");
    EXPECT_EQ(custom->descriptionLabel()->text(), "在此处可以定制个性化的健康服务。");
    EXPECT_TRUE(custom->swich()->isHidden());
    EXPECT_FALSE(custom->addButton()->isHidden());
    harness::screenshot(window, QStringLiteral("services_catalogue"));

    // Every tap adds one more custom service, and no switch moves.
    server().on(kCreate, Answer::envelope(QJsonObject { { "id", 7300 }, { "service_id", 0 } }));
    for (int taps = 1; taps <= 2; ++taps) {
        harness::tap(cell(3)->addButton());
        ASSERT_TRUE(waitForRequests(kCreate, taps));
        EXPECT_EQ(lastRequest(kCreate).field("service_id"), "0");
        EXPECT_EQ(lastRequest(kCreate).field("doctor_id"), "101");
        EXPECT_EQ(lastRequest(kCreate).field("clinic_id"), "501");
        // The notification shows that the answer was handled; the pause after it lets the HUD go
        // before the next tap.
        ASSERT_TRUE(harness::waitUntil([&] { return posted.size() == taps; }));
        settle(2000);
    }
    EXPECT_EQ(posted, QStringList({ k_Notyfication_Add_DocList, k_Notyfication_Add_DocList }));
    // Section 1 is on because of service 7001. The custom services have service_id 0, which
    // matches no catalogue row.
    EXPECT_EQ(QList<bool>({ isOn(0), isOn(1), isOn(2) }), QList<bool>({ false, true, false }));
}

TEST_F(CatalogueTest, ARefusedCreateTurnsTheSwitchBackOff)
{
    open();
    server().on(kCreate, Answer::envelope(QJsonValue::Undefined, 500, "该服务已开通"));
    harness::tap(cell(2)->swich());
    ASSERT_TRUE(waitForRequests(kCreate, 1));
    EXPECT_EQ(lastRequest(kCreate).field("service_id"), "8");
    ASSERT_TRUE(harness::waitUntil([] { return textHuds().contains("该服务已开通"); }));
    EXPECT_FALSE(isOn(2));
    // Others learn of a new service through the notification, so a refused create must not post
    // one.
    EXPECT_TRUE(posted.isEmpty());
}

TEST_F(CatalogueTest, SwitchingOffAsksFirstAndDeletesTheRowsService)
{
    // The services are given in the opposite order to the rows: 7001 is kind 4 in section 1, 7002
    // is kind 3 in section 0. A delete that went by list position would send the wrong id.
    open({ opened(7001, 4), opened(7002, 3) });
    server().on(kDelete, Answer::envelope(QJsonValue::Undefined));

    // "取消": the switch comes back on and nothing is sent.
    harness::tap(cell(1)->swich());
    // The switch is already off while the question is still open, which is why cancelling has to
    // turn it back on.
    EXPECT_FALSE(isOn(1));
    answerQuestion(0);
    EXPECT_TRUE(isOn(1));
    // Gives a stray request time to arrive before the count of zero is trusted.
    harness::waitForServerIdle(server());
    EXPECT_EQ(requestCount(kDelete), 0);

    // "确定": that row's service goes.
    harness::tap(cell(1)->swich());
    answerQuestion(1);
    ASSERT_TRUE(waitForRequests(kDelete, 1));
    EXPECT_EQ(lastRequest(kDelete).field("id"), "7001");
    EXPECT_EQ(lastRequest(kDelete).field("access_token"), "token-1");
    ASSERT_TRUE(harness::waitUntil([] { return textHuds().contains("删除成功"); }));
    EXPECT_EQ(posted, QStringList({ k_Notyfication_Del_DocList }));
    EXPECT_FALSE(isOn(1));
    EXPECT_TRUE(isOn(0));

    // A refused delete turns the switch back on.
    server().on(kDelete, Answer::envelope(QJsonValue::Undefined, 500, "删除失败"));
    // Lets the HUD of the first delete go before the next one is started.
    settle(2000);
    harness::tap(cell(0)->swich());
    answerQuestion(1);
    ASSERT_TRUE(waitForRequests(kDelete, 2));
    EXPECT_EQ(lastRequest(kDelete).field("id"), "7002");
    ASSERT_TRUE(harness::waitUntil([] { return textHuds().contains("删除失败"); }));
    EXPECT_TRUE(isOn(0));
}

TEST_F(CatalogueTest, OnThenOffInOneVisitDeletesTheServiceCreatedForIt)
{
    open();
    // The screen was opened without services, so the id 7310 can come from nowhere but this
    // answer.
    server().on(kCreate, Answer::envelope(QJsonObject { { "id", 7310 }, { "service_id", 8 } }));
    server().on(kDelete, Answer::envelope(QJsonValue::Undefined));
    harness::tap(cell(2)->swich());
    // The switch may be turned off only after the create has been answered, since the delete needs
    // the id from that answer.
    ASSERT_TRUE(harness::waitUntil([] { return textHuds().contains("添加成功"); }));
    EXPECT_TRUE(isOn(2));
    settle(2000);
    harness::tap(cell(2)->swich());
    answerQuestion(1);
    ASSERT_TRUE(waitForRequests(kDelete, 1));
    EXPECT_EQ(lastRequest(kDelete).field("id"), "7310");
    ASSERT_TRUE(harness::waitUntil([&] { return posted.size() == 2; }));
    EXPECT_EQ(posted, QStringList({ k_Notyfication_Add_DocList }) << k_Notyfication_Del_DocList);
}

TEST_F(CatalogueTest, ManagerModeSendsTheGivenDoctorAndClinicUnchanged)
{
    open({}, true);
    server().on(kCreate, Answer::envelope(QJsonObject { { "id", 7311 }, { "service_id", 3 } }));
    harness::tap(cell(0)->swich());
    ASSERT_TRUE(waitForRequests(kCreate, 1));
    // The leading zero shows that the id stays text; a trip through an integer would send 105.
    EXPECT_EQ(lastRequest(kCreate).field("doctor_id"), "0105");
    EXPECT_EQ(lastRequest(kCreate).field("clinic_id"), "301");
    EXPECT_EQ(lastRequest(kCreate).field("service_id"), "3");
}

TEST_F(CatalogueTest, AFailedCatalogueShowsNoRowsAndNoMessage)
{
    // Replaces the answer set in SetUp, and has to do so before open(), which fetches the
    // catalogue.
    server().on(kCatalogue, Answer::envelope(QJsonValue::Undefined, 500, "服务器错误"));
    open();
    EXPECT_TRUE(screen->dataList().isEmpty());
    // No sections at all means that the custom row is missing as well, not just the catalogue
    // entries.
    EXPECT_EQ(screen->tableView()->numberOfSections(), 0);
    EXPECT_FALSE(textHuds().contains("服务器错误"));
    // The catalogue is public: it goes without the token.
    EXPECT_FALSE(lastRequest(kCatalogue).has("access_token"));
}

} // namespace
} // namespace servicestest
