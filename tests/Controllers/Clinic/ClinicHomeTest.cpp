/*
 * Checks the clinic home screen and its doctor cells: prompt geometry, header texts, row layout
 * and badges. Each screen test first tells the fake server which clinic and doctors to serve, then
 * calls openHome, which returns once the doctor list has been requested and the server is idle.
 * Measurements are taken after that, since header, footer and rows depend on both answers. The
 * badge test needs no server and fills a lone cell directly.
 */
#include "ClinicTabFixture.h"
#include "Controllers/Base/AppStyle.h"

#include "Controllers/Clinic/ClinicManageTableViewCell.h"
#include "Controllers/Clinic/CloudClinicViewController.h"

namespace clinictabtest {
namespace {

QColor windowColor(const QLabel* label)
{
    return label->palette().color(QPalette::Window);
}

class ClinicHomeTest : public ClinicTabTest {
protected:
    // Waits for the doctor request before waiting for an idle server: idleness alone could also be
    // seen before that request was sent. The closing settle lets the layout catch up with the
    // answers.
    CloudClinicViewController* openHome()
    {
        home = new CloudClinicViewController;
        nav = showInNavigation(home);
        settle(600);
        EXPECT_TRUE(waitForRequests(kDoctors, 1));
        harness::waitForServerIdle(server());
        settle(600);
        return home;
    }
    int sectionHeader() { return home->tableView()->rectForHeaderInSection(0).height(); }
    // The footer height is what remains of the section below its last row. With no rows, an 85
    // high header and a section 150 high starting at 0, rowsBottom is 85 and the result is 150 -
    // 85 = 65.
    int sectionFooter()
    {
        platform::TableView* table = home->tableView();
        const QRect section = table->rectForSection(0);
        const int rows = table->numberOfRowsInSection(0);
        // QRect::bottom() is y + height - 1, so one is added here and below to get the true lower
        // edge.
        const int rowsBottom
            = rows ? table->rectForRowAtIndexPath({ 0, rows - 1 }).bottom() + 1 : section.y() + sectionHeader();
        return section.bottom() + 1 - rowsBottom;
    }

    QPointer<CloudClinicViewController> home;
};

TEST_F(ClinicHomeTest, ThePromptsLieInTheSectionsHeaderAndFooter)
{
    // The heights follow from the prompts: a header is 85 with the clinic prompt and 10 without. A
    // doctor prompt is 65 high; below existing rows it starts at 10, which makes the footer 75. A
    // missing doctors value makes the list request fail, and the screen then looks as it does for
    // an empty list.
    const struct {
        const char* name;
        int clinic;
        std::optional<QJsonArray> doctors;
        int header;
        int footer;
        int promptY;
        const char* doctorPrompt;
        int rows;
    } cases[] = {
        { "all approved", 15, QJsonArray { doctorJson(1, 15, 20), doctorJson(2, 20, 20) }, 10, 0, 0, nullptr, 2 },
        { "rejected, no doctors", 10, QJsonArray {}, 85, 65, 0, QRVPromptView::kNoDoctorPrompt, 0 },
        { "one doctor to approve", 15, QJsonArray { doctorJson(1, 15, 20), doctorJson(2, 5, 0) }, 10, 75, 10,
            QRVPromptView::kSomeDoctorsPrompt, 2 },
        { "the doctor list fails", 15, std::nullopt, 10, 65, 0, QRVPromptView::kNoDoctorPrompt, 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        serveClinic(clinicJson(301, "朝阳社区诊所", c.clinic));
        if (c.doctors)
            serveDoctors(*c.doctors);
        else
            server().on(kDoctors, Answer::envelope(QJsonValue::Undefined, 500));
        // Clearing the log makes openHome wait for this case's doctor request; one left from the
        // previous case would satisfy it at once.
        server().clearLog();
        openHome();
        EXPECT_EQ(sectionHeader(), c.header);
        EXPECT_EQ(sectionFooter(), c.footer);
        EXPECT_EQ(home->clinicPrompt()->width() > 0, c.header == 85);
        if (c.doctorPrompt) {
            EXPECT_EQ(home->doctorPrompt()->text(), QString::fromUtf8(c.doctorPrompt));
            // The prompt keeps a margin of 10 on both sides of the 375 wide screen, which leaves a
            // width of 355.
            EXPECT_EQ(home->doctorPrompt()->geometry(), QRect(10, c.promptY, 375 - 20, 65));
        } else {
            EXPECT_EQ(home->doctorPrompt()->width(), 0);
        }
        EXPECT_EQ(home->tableView()->numberOfRowsInSection(0), c.rows);
    }
}

TEST_F(ClinicHomeTest, TheHeaderIsDrawnInCodeAndTheRowsFollowTheirFirst)
{
    QJsonObject clinic = clinicJson(301, "朝阳社区诊所", 10);
    clinic.insert("projects",
        QJsonArray { QJsonObject { { "id", "3" }, { "name", "全科" } },
            QJsonObject { { "id", "41" }, { "name", "中医理疗" } } });
    serveClinic(clinic);
    QJsonObject nullish = doctorJson(2, 0, 0, { "预约服务", "上门服务" });
    nullish.insert("title", "null");
    nullish.insert("hospital", "null");
    serveDoctors({ doctorJson(1, 15, 20), nullish, doctorJson(3, 10, 10) });
    // The doctors of the clinic shown, whatever the stored clinic.
    set(SessionKeys::clinic_ID, "777");
    openHome();
    // The clinic request uses the stored 777, while the answer describes clinic 301. The doctor
    // list must ask for 301, so it can be requested only once the clinic answer is known.
    EXPECT_EQ(lastRequest(kInfo).field("clinic_id"), "777");
    EXPECT_EQ(lastRequest(kDoctors).field("clinic_id"), "301");
    EXPECT_EQ(home->nameArr(), QStringList({ "全科", "中医理疗" }));
    QStringList values;
    for (QLabel* label : home->headerValueLabels())
        values << label->text();
    EXPECT_EQ(values, QStringList({ "北京市北京市朝阳区朝阳北路101号", "全科,中医理疗", "社区全科诊所。" }));

    platform::TableView* table = home->tableView();
    // The first row is 40 higher because it alone shows the title label; its head image moves down
    // accordingly, from 10 to 51.
    EXPECT_EQ(table->rectForRowAtIndexPath({ 0, 0 }).height(), 150);
    EXPECT_EQ(table->rectForRowAtIndexPath({ 0, 1 }).height(), 110);
    auto* first = qobject_cast<ClinicManageTableViewCell*>(table->cellForRowAtIndexPath({ 0, 0 }));
    auto* second = qobject_cast<ClinicManageTableViewCell*>(table->cellForRowAtIndexPath({ 0, 1 }));
    ASSERT_TRUE(first && second);
    EXPECT_FALSE(first->titleLabel()->isHidden());
    EXPECT_TRUE(second->titleLabel()->isHidden());
    EXPECT_EQ(first->headImage()->y(), 51);
    EXPECT_EQ(second->headImage()->y(), 10);
    EXPECT_EQ(second->positionLabel()->text(), "");
    EXPECT_EQ(second->hospitalLabel()->text(), "");
    // The word "null" sent as text is emptied in the model as well, so other readers of the list
    // don't meet it either.
    EXPECT_EQ(home->clinicDocArr()->value(1).title, "");
    EXPECT_EQ(second->servicesLabel()->text(), "预约服务、上门服务");
    EXPECT_EQ(second->inviteLabel()->text(), "邀请中");
    EXPECT_EQ(second->checkLabel()->text(), "尚未提交审核");
    harness::screenshot(window, QStringLiteral("clinic_home"));

    // Empty address and introduction: "未设置".
    QJsonObject bare = clinicJson(301, "朝阳社区诊所", 15);
    for (const char* key : { "province", "city", "district", "address", "descriptions" })
        bare.insert(key, "");
    serveClinic(bare);
    // Without this the wait below would be met by the doctor request of the first load, and the
    // old header texts would be read.
    server().clearLog();
    home->reload();
    ASSERT_TRUE(waitForRequests(kDoctors, 1));
    harness::waitForServerIdle(server());
    values.clear();
    for (QLabel* label : home->headerValueLabels())
        values << label->text();
    EXPECT_EQ(values, QStringList({ "未设置", "未设置", "未设置" }));
}

TEST_F(ClinicHomeTest, TheLooseFillShowsTheOpeningAndCertificationBadges)
{
    // The two certification states are independent and have separate wordings: 15 is passed, 10
    // failed and 5 in progress for the identity, while 0 means not yet certified for the licence.
    const struct {
        bool enabled;
        qint64 identity;
        qint64 licence;
        QString identityText;
        QString licenceText;
    } cases[] = {
        { true, 15, 0, "身份证已认证", "医师执业证尚未认证" },
        { false, 5, 10, "身份证尚正在认证", "医师执业证认证失败" },
        { false, 10, 15, "身份证认证失败", "医师执业证认证成功" },
    };
    // One cell serves all cases, as a reused table cell would, so each fill has to overwrite what
    // the previous one left, including hidden labels and colours.
    ClinicManageTableViewCell cell;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.identityText.toStdString());
        cell.fillDataWithSenderRow(1, c.enabled, 20, {}, QStringLiteral("李明"), QStringLiteral("主任医师"), c.identity,
            c.licence, QStringLiteral("北京朝阳医院"), QStringLiteral("全科"), QStringLiteral("预约服务"));
        EXPECT_EQ(cell.openLabel()->isHidden(), c.enabled);
        EXPECT_EQ(cell.openLabel()->text(), c.enabled ? "已开通" : "未开通");
        EXPECT_EQ(cell.identityLabel()->text(), c.identityText);
        EXPECT_EQ(cell.licenceLabel()->text(), c.licenceText);
        // Comparing two booleans checks both directions: green at 15, and not green at any other
        // value in the table.
        EXPECT_EQ(windowColor(cell.identityLabel()) == AppStyle::kGreen, c.identity == 15);
        EXPECT_EQ(windowColor(cell.licenceLabel()) == AppStyle::kGreen, c.licence == 15);
        EXPECT_TRUE(cell.checkView()->isHidden());
        EXPECT_EQ(cell.inviteLabel()->text(), "已绑定");
    }
}

} // namespace
} // namespace clinictabtest
