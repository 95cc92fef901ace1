/*
 * Checks the rows and bars of the clinic screens one widget at a time, with no server. Each test
 * fills a model by hand, passes it to the widget's setter and reads back texts, colours and
 * geometry. Several tests run a whole table of cases through a single widget, so whatever one case
 * leaves behind meets the next, as in a reused table row. Geometry is compared with sums built
 * from the expected margins, not with stored pixel values.
 */
#include "Controllers/Base/AppStyle.h"
#include "Controllers/Clinic/ClinicBadge.h"
#include "Controllers/Clinic/ClinicManagerCell.h"
#include "Controllers/Clinic/DoctorInfoCell.h"
#include "Controllers/Clinic/QRVClinicBarView.h"
#include "Controllers/Clinic/QRVClinicServeCheckCell.h"
#include "Controllers/Clinic/QRVCloudClinicHeaderCell.h"
#include "Controllers/Clinic/QRVDoctorCell.h"
#include "Controllers/Clinic/QRVPromptView.h"
#include "Controllers/Utils/Widgets/LayerBorder.h"
#include "support/Harness.h"

namespace clinicrowstest {
namespace {

using ClinicRowsTest = harness::AppTest;

// The audit code is publish and the invitation code is state. The default 20 is the state that the
// badge table below shows as bound, so callers that only care about the audit can leave it out.
DoctorInfoModel doctorAt(qint64 publish, qint64 state = 20)
{
    DoctorInfoModel doctor;
    doctor.realname = QStringLiteral("李明");
    doctor.title = QStringLiteral("主任医师");
    doctor.hospital = QStringLiteral("北京朝阳医院");
    doctor.publish = publish;
    doctor.state = state;
    return doctor;
}

QColor windowColor(const QLabel* label)
{
    return label->palette().color(QPalette::Window);
}

// Asks for the role the label really paints its text with, so the result holds even when that role
// is not the default one.
QColor textColor(const QLabel* label)
{
    return label->palette().color(label->foregroundRole());
}

TEST_F(ClinicRowsTest, ThePromptsFollowTheAuditsOfTheClinicAndItsDoctors)
{
    // A null doctorPrompt means that the doctors' label must be hidden. Among these codes the
    // clinic's own prompt is absent for 15 and 20 and present for 0 and 18.
    const struct {
        const char* name;
        qint64 clinic;
        QList<qint64> doctors;
        bool clinicPrompt;
        const char* doctorPrompt;
    } cases[] = {
        { "all approved", 15, { 15, 15 }, false, nullptr },
        { "nothing approved, no doctor", 0, {}, true, QRVPromptView::kNoDoctorPrompt },
        { "clinic in change review, one doctor rejected", 20, { 15, 10 }, false, QRVPromptView::kSomeDoctorsPrompt },
        { "no doctor approved", 15, { 0, 5 }, false, QRVPromptView::kNoDoctorPrompt },
        { "a doctor in change review counts as approved", 18, { 20 }, true, nullptr },
    };
    const int w = 375;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QRVPromptView view;
        ClinicModel clinic;
        clinic.publish = c.clinic;
        QList<DoctorInfoModel> doctors;
        for (qint64 publish : c.doctors)
            doctors << doctorAt(publish);
        // This call decides which labels show, lays them out and yields the height. The same
        // height must be readable later from footerHeight.
        const double height = view.judgementWithClinic(clinic, doctors);
        EXPECT_EQ(height, view.footerHeight());
        InsetsLabel* clinicLabel = view.promptClinicLabel();
        InsetsLabel* doctorLabel = view.promptDoclabel();
        // The view is never shown, so isVisible would be false for both labels; isHidden tells
        // whether the label itself was hidden.
        EXPECT_EQ(!clinicLabel->isHidden(), c.clinicPrompt);
        EXPECT_EQ(!doctorLabel->isHidden(), c.doctorPrompt != nullptr);
        // The sum starts with the top margin, and each visible label adds its height and 10 below
        // it. With no prompt it stays 10; two labels of 30 would give 10 + 40 + 40 = 90.
        double expected = 10;
        if (c.clinicPrompt) {
            EXPECT_EQ(clinicLabel->geometry().topLeft(), QPoint(10, 10));
            EXPECT_EQ(clinicLabel->width(), w - 20);
            expected += clinicLabel->height() + 10;
        } else {
            EXPECT_EQ(clinicLabel->geometry(), QRect(0, 0, 0, 0));
        }
        if (c.doctorPrompt) {
            EXPECT_EQ(doctorLabel->text(), QString::fromUtf8(c.doctorPrompt));
            // QRect::bottom() is y + height - 1, hence the + 1 here and in the sums further down.
            // A clinic label at y 10 with height 30 has bottom 39, so the doctors' label starts at
            // 39 + 1 + 10 = 50. Without the clinic label it moves up to 10.
            EXPECT_EQ(doctorLabel->y(), c.clinicPrompt ? clinicLabel->geometry().bottom() + 1 + 10 : 10);
            expected += doctorLabel->height() + 10;
        } else {
            EXPECT_EQ(doctorLabel->geometry(), QRect(0, 0, 0, 0));
        }
        EXPECT_EQ(height, expected);
    }
}

TEST_F(ClinicRowsTest, TheDoctorRowShowsTheAuditAndMembershipBadges)
{
    // The two badges depend on separate codes: state picks the invitation text and its ground,
    // publish picks the audit text and the colour shared by its text and border.
    const struct {
        qint64 state;
        qint64 publish;
        QString invite;
        QColor inviteGround;
        QString audit;
        QColor auditColor;
    } cases[] = {
        { 0, 0, "邀请中", ClinicBadge::kPlatformOrange, "尚未提交审核", QColor(211, 37, 46) },
        { 10, 5, "被拒绝", ClinicBadge::kPlatformRed, "审核中", QColor(221, 98, 45) },
        { 20, 15, "已绑定", AppStyle::kGreen, "审核通过", QColor(34, 172, 56) },
    };
    QRVDoctorCell cell;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.invite.toStdString());
        DoctorInfoModel doctor = doctorAt(c.publish, c.state);
        doctor.service_list = QStringList { QStringLiteral("预约服务"), QStringLiteral("上门服务") };
        cell.setDoctorInfoModel(doctor);
        EXPECT_EQ(cell.inviteLabel()->text(), c.invite);
        EXPECT_EQ(windowColor(cell.inviteLabel()), c.inviteGround);
        EXPECT_EQ(cell.checkLabel()->text(), c.audit);
        EXPECT_EQ(textColor(cell.checkLabel()), c.auditColor);
        EXPECT_EQ(LayerBorder::of(cell.checkView())->borderColor(), c.auditColor);
        EXPECT_EQ(cell.serveLabel()->text(), "预约服务、上门服务");
        EXPECT_GE(cell.fittedHeight(), cell.serveLabel()->geometry().bottom() + 1);
    }
    // A long services text wraps, and the row grows with it.
    DoctorInfoModel busy = doctorAt(15);
    for (int i = 0; i < 12; ++i)
        busy.service_list << QStringLiteral("慢病管理随访服务%1").arg(i);
    // Read before the next model is set, because the height belongs to the model the cell holds at
    // that moment, here the last case with two services.
    const int oneLine = cell.fittedHeight();
    cell.setDoctorInfoModel(busy);
    EXPECT_GT(cell.fittedHeight(), oneLine + 20);
}

TEST_F(ClinicRowsTest, TheServiceRowShowsItsPriceWithOrWithoutAUnit)
{
    QRVClinicServeCheckCell cell;
    ClinicServeModel service;
    service.service_name = QStringLiteral("预约服务");
    service.price = 80;
    service.publish = 10;
    // An empty unit must also drop the slash: a price of 80 reads "80元" alone and "80元/次" with a
    // unit.
    const struct {
        QString unit;
        QString price;
    } cases[] = { { "", "80元" }, { "次", "80元/次" } };
    for (const auto& c : cases) {
        service.unit = c.unit;
        cell.setClinicServeModel(service);
        EXPECT_EQ(cell.priceLabel()->text(), c.price);
    }
    EXPECT_EQ(cell.checkLabel()->text(), "审核不通过");
    EXPECT_EQ(cell.titleLabel()->text(), "预约服务");
}

TEST_F(ClinicRowsTest, TheBarSelectsTheTappedButtonAndReportsEveryTap)
{
    QRVClinicBarView bar(QRect(0, 0, 375, 50));
    QList<int> reported;
    bar.setBtnSelectedIndexBlock([&](int index) { reported << index; });
    bar.setDocStr(QStringLiteral("医生(3人)"));
    bar.setServeStr(QStringLiteral("服务(2项)"));
    // The doctors' button starts out selected. That start and the two title setters must not reach
    // the callback, since the list checked below holds the three taps and nothing else.
    EXPECT_TRUE(bar.btnDoc()->isSelected());
    EXPECT_EQ(bar.btnSer()->title(platform::Button::State::Selected), "服务(2项)");
    bar.show();
    harness::tap(bar.btnSer());
    harness::tap(bar.btnSer());
    harness::tap(bar.btnDoc());
    // Index 1 is the services button and 0 the doctors' button. The second tap on the already
    // selected button is reported again, which gives 1, 1, 0.
    EXPECT_EQ(reported, QList<int>({ 1, 1, 0 }));
    EXPECT_EQ(bar.selectedBtn(), bar.btnDoc());
    EXPECT_FALSE(bar.btnSer()->isSelected());
    // The picture 24 × 24 just left of the middle; the title from 20 left of the middle.
    EXPECT_EQ(bar.btnDoc()->imageRect(), QRectF(187 / 2.0 - 54, 25 - 12, 24, 24));
    // The button is 187 wide, half of 375 in whole pixels, so its middle is 93.5. The picture runs
    // from 39.5 to 63.5 and the title starts at 73.5, 10 after it.
    EXPECT_EQ(bar.btnDoc()->titleRect().x(), 187 / 2.0 - 20);
}

TEST_F(ClinicRowsTest, TheClinicHeaderRowCaptionsItsLinesAndKeepsAnUnknownBadge)
{
    QRVCloudClinicHeaderCell cell;
    ClinicModel clinic;
    clinic.name = QStringLiteral("朝阳社区诊所");
    clinic.publish = 15;
    clinic.city = QStringLiteral("北京市");
    clinic.address = QStringLiteral("朝阳北路101号");
    clinic.project = QStringLiteral("全科");
    cell.setClinicModel(clinic);
    EXPECT_EQ(cell.certifyLabel()->text(), "审核通过");
    EXPECT_EQ(textColor(cell.certifyLabel()), QColor(34, 172, 56));
    EXPECT_EQ(LayerBorder::of(cell.certifyView())->borderColor(), QColor(34, 172, 56));
    EXPECT_EQ(cell.addressLabel()->text(), "诊所地址: 北京市朝阳北路101号");
    EXPECT_EQ(cell.projectLabel()->text(), "诊疗项目: 全科");
    EXPECT_EQ(cell.detailLabel()->text(), "诊所介绍: ");
    // Each caption has four characters and a colon, at indexes 0 to 4. Index 5 is the space after
    // it, which must already have lost the green.
    for (platform::AttributedLabel* line : { cell.addressLabel(), cell.projectLabel(), cell.detailLabel() }) {
        EXPECT_EQ(line->attributedText().colorAt(0), AppStyle::kGreen);
        EXPECT_EQ(line->attributedText().colorAt(4), AppStyle::kGreen);
        EXPECT_NE(line->attributedText().colorAt(5), AppStyle::kGreen);
    }
    EXPECT_EQ(cell.fittedHeight(), cell.detailLabel()->geometry().bottom() + 1 + 10);

    // Everything empty: the caption and one space; an unknown audit code keeps the badge.
    ClinicModel bare;
    // The badge text checked below is left from the first model, so this step needs the same cell
    // and must come after the code 15.
    bare.publish = 99;
    cell.setClinicModel(bare);
    EXPECT_EQ(cell.addressLabel()->text(), "诊所地址: ");
    EXPECT_EQ(cell.certifyLabel()->text(), "审核通过");
}

TEST_F(ClinicRowsTest, TheManagerRowShowsTheLastLoginAndSizesItself)
{
    const struct {
        const char* name;
        QString lastLogin;
        QString line;
    } cases[] = {
        { "logged in", "2016-03-01 09:30:00", "上次登录时间 2016-03-01 09:30:00" },
        { "never", "", "上次登录时间 " },
    };
    ClinicManagerCell cell;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ManagerinfoModel manager;
        manager.realname = QStringLiteral("王芳");
        manager.mobile = QStringLiteral("13800000002");
        manager.last_login = c.lastLogin;
        cell.fillDataWithInfo(manager);
        EXPECT_EQ(cell.subTitleLab()->text(), c.line);
        EXPECT_EQ(cell.phoneLab()->x(), cell.titleLab()->geometry().right() + 1 + 10);
        // The name ends at 10 + 30 - 5 = 35 and the login line starts at 45, so 10 pixels stay
        // free between them.
        EXPECT_EQ(cell.subTitleLab()->y(), 10 + 30 + 5);
        EXPECT_EQ(cell.titleLab()->geometry().bottom() + 1, 10 + 30 - 5);
        // The lower of the login line and the portrait sets the height, plus a margin of 10.
        EXPECT_EQ(cell.height(),
            std::max(cell.subTitleLab()->geometry().bottom(), cell.headImgView()->geometry().bottom()) + 1 + 10);
    }
    // A long number after a short one is not cut to the short one's width.
    ManagerinfoModel shortPhone;
    shortPhone.mobile = QStringLiteral("110");
    cell.fillDataWithInfo(shortPhone);
    ManagerinfoModel longPhone;
    longPhone.mobile = QStringLiteral("13800000002");
    cell.fillDataWithInfo(longPhone);
    // The number gets its natural width, capped at 120.
    EXPECT_EQ(cell.phoneLab()->width(),
        std::min(QFontMetrics(cell.phoneLab()->font()).horizontalAdvance(longPhone.mobile), 120));
}

TEST_F(ClinicRowsTest, TheDoctorInfoRowBadgesTheAuditAndNeverWrapsTheHospital)
{
    // An empty color stands for no badge. Code 7 comes last, after a case with a badge, so the
    // cell has to clear the old text and border; the clinic header row above keeps its badge
    // instead.
    const struct {
        qint64 publish;
        QString text;
        std::optional<QColor> color;
    } cases[] = {
        { 0, "尚未提交审核", QColor(211, 37, 46) },
        { 5, "审核中", QColor(221, 98, 45) },
        { 15, "审核通过", QColor(34, 172, 56) },
        { 20, "申请修改资料审核中", QColor(221, 98, 45) },
        { 7, "", std::nullopt },
    };
    DoctorInfoCell cell;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.publish);
        cell.fillDataWithModel(doctorAt(c.publish));
        EXPECT_EQ(cell.statusLab()->text(), c.text);
        LayerBorder* border = LayerBorder::of(cell.statusLab());
        // A border that was never made and one that is merely hidden both count as absent.
        // isVisibleTo is used because the cell itself is not on screen.
        EXPECT_EQ(border && border->isVisibleTo(cell.statusLab()), c.color.has_value());
        if (c.color) {
            EXPECT_EQ(textColor(cell.statusLab()), *c.color);
        }
    }
    DoctorInfoModel far = doctorAt(15);
    far.hospital = QStringLiteral("首都医科大学附属北京朝阳医院京西院区综合内科门诊部第二分部");
    cell.fillDataWithModel(far);
    EXPECT_LE(cell.whichHospitalLab()->height(), 20);
    // The name may take at most 375 - 25 - 60 = 290 pixels, and the height limit of 20 above keeps
    // it to a single line.
    EXPECT_LE(cell.whichHospitalLab()->width(), 375 - 25 - 60);
    EXPECT_EQ(cell.height(),
        std::max(cell.whichHospitalLab()->geometry().bottom(), cell.headImgView()->geometry().bottom()) + 1 + 10);
}

} // namespace
} // namespace clinicrowstest
