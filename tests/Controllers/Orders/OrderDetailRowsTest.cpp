/*
 * Checks the single rows of the order detail without a screen, a table or an answer from the
 * server. Each test fills a model by hand, passes it to a row's fill method and reads back texts,
 * visibility and positions. The rows set their own height while being filled, so most tests also
 * check that the height follows from the last visible part.
 */
#include "Controllers/Orders/Detail/AppointmentCell.h"
#include "Controllers/Orders/Detail/IntroductionCell.h"
#include "Controllers/Orders/Detail/MsgCell.h"
#include "Controllers/Orders/Detail/PreClinicCell.h"
#include "Controllers/Orders/Detail/SymptomsCell.h"
#include "Controllers/Orders/Detail/VipEvaluationCell.h"
#include "Controllers/Orders/List/OrderRowText.h"
#include "OrdersFixture.h"

#include <gtest/gtest.h>

using namespace orderstest;

namespace {

class OrderDetailRowsTest : public OrdersTest { };

// Row labels can hold markup, such as the coloured doctor line, so texts are compared after it has
// been removed.
QString plain(const QLabel* label)
{
    return OrderRowText::plainOf(label->text());
}

} // namespace

TEST_F(OrderDetailRowsTest, HeadRowTextsAndDoctorLineByRole)
{
    OrderModel order;
    order.id = QStringLiteral("201603050001");
    order.amount = 150;
    order.user.realname = QStringLiteral("王芳");
    OrderDetailModel detail;
    detail.unit = QStringLiteral("次");
    detail.start_time = QStringLiteral("2016/03/05 09:30:00");
    detail.end_time = QStringLiteral("2016/03/05 10:00:00");
    detail.created_at = QStringLiteral("2016/03/01 08:05:00");
    detail.doctor.realname = QStringLiteral("李明");
    detail.doctor.mobile = QStringLiteral("13800000001");
    // The role is read from the session, so signIn comes before the row is made and filled.
    for (const bool doctor : { true, false }) {
        signIn(doctor);
        PreClinicCell row;
        row.fillDataWithCellInfo(order, detail);
        EXPECT_EQ(row.amountLab->text(), "150元/次");
        // Month and day lose their leading zeros while the hours keep them, and the end shows its
        // time only.
        EXPECT_EQ(plain(row.preTimeLab), "预约时间：2016/3/5 09:30~10:00");
        EXPECT_EQ(row.productTimeLab->text(), "2016/3/1 08:05 生成该订单");
        // The row is never shown, so isVisible would be false for everything. isVisibleTo asks
        // whether the label would show if the row did.
        EXPECT_EQ(row.docNamePhLab->isVisibleTo(&row), !doctor);
        // QRect::bottom() is the last pixel inside the rectangle, so the edge below it is one
        // more.
        const int addressBottom = row.clinAddressLab->geometry().bottom() + 1;
        // Without the doctor line, the order number sits 5 below the address. With it, there is a
        // gap of 5, a line of 17 and another 5, so 27 below.
        EXPECT_EQ(row.detailOrderIdLab->y(), doctor ? addressBottom + 5 : addressBottom + 5 + 17 + 5);
        EXPECT_EQ(row.height(), row.userImg->geometry().bottom() + 1 + 10);
        if (!doctor) {
            EXPECT_TRUE(row.docNamePhLab->text().contains(QStringLiteral("#22ad38")));
        }
    }
}

TEST_F(OrderDetailRowsTest, PatientLinesTakeNoRoomWhenHidden)
{
    PatientModel full;
    full.realname = QStringLiteral("王芳");
    full.sex = 1;
    full.height = 165;
    full.weight = 55;
    full.blood = QStringLiteral("A");
    full.birthday = QStringLiteral("1985-06-12");
    full.mobile = QStringLiteral("13911112222");
    // Height 0 and an empty blood group hide their lines, so 7 become 5. The unknown sex value 7
    // keeps its line but leaves the text after the label empty.
    PatientModel partial = full;
    partial.height = 0;
    partial.blood.clear();
    partial.sex = 7;
    struct Case {
        std::optional<PatientModel> patient;
        int visibleLines;
        QString sex;
    };
    for (const Case& c :
        QList<Case> { { full, 7, "性别：男" }, { partial, 5, "性别：" }, { std::nullopt, 3, "性别：" } }) {
        AppointmentCell row;
        row.fillDataWithInfo(c.patient);
        QList<QLabel*> visible;
        for (QLabel* l :
            { row.nameLab, row.sexLab, row.heightLab, row.weightLab, row.BloodTypeLab, row.birthdayLab, row.phoneLab })
            if (l->isVisibleTo(&row))
                visible.push_back(l);
        ASSERT_EQ(visible.size(), c.visibleLines);
        EXPECT_EQ(visible.first()->y(), 10);
        // Walks the visible lines only: each starts 5 below the one before it, so a hidden line
        // must leave no gap.
        for (int i = 1; i < visible.size(); ++i)
            EXPECT_EQ(visible[i]->y(), visible[i - 1]->geometry().bottom() + 1 + 5);
        EXPECT_EQ(row.height(), visible.last()->geometry().bottom() + 1 + 5);
        EXPECT_EQ(plain(row.sexLab), c.sex);
        // The birthday arrives with dashes and is shown with slashes; without a patient there is
        // no date to compare.
        if (c.patient) {
            EXPECT_EQ(plain(row.birthdayLab), "生日：1985/06/12");
        }
    }
}

TEST_F(OrderDetailRowsTest, SymptomRowHeightsAndTaps)
{
    // The side of a picture button: a width of 375 less 50 for the gaps, over four buttons, gives
    // 81.25. A row with pictures is then 101.25 high.
    const double b = (375 - 50) / 4.0;
    struct Case {
        QString hrefs;
        QString text;
        int buttons;
        double height;
    };
    const QString six = QStringLiteral("http://127.0.0.1:1/1.png,http://127.0.0.1:1/2.png,http://127.0.0.1:1/3.png,"
                                       "http://127.0.0.1:1/4.png,http://127.0.0.1:1/5.png,http://127.0.0.1:1/6.png");
    // Six addresses still give four buttons. The trailing comma in the last case leaves an empty
    // third piece after splitting, and that piece counts as a button too.
    const QList<Case> cases {
        { six, {}, 4, b + 20 },
        { {}, {}, 0, 50 },
        { QStringLiteral("http://127.0.0.1:1/1.png,http://127.0.0.1:1/2.png,"), {}, 3, b + 20 },
    };
    struct Tap : symAdvDelegate {
        void postWithSymptomsCell(SymptomsCell*, int index, const QStringList& images) override
        {
            tapped = index;
            list = images;
        }
        // Starts at -1, so a tap on the first button, index 0, could be told from no tap.
        int tapped = -1;
        QStringList list;
    } tap;
    for (const Case& c : cases) {
        SymptomsCell row;
        row.setStDelegate(&tap);
        SymptomModel symptom;
        symptom.img_hrefs = c.hrefs;
        symptom.descriptions = c.text;
        row.fillDataWithsymptomsInfo(symptom);
        EXPECT_EQ(row.pictures().visibleCount(), c.buttons);
        EXPECT_DOUBLE_EQ(row.rowHeight(), c.height);
        EXPECT_EQ(row.noteLabel->isVisibleTo(&row), c.hrefs.isEmpty());
        // Tapping the last button reports index 3 together with all six addresses, so the receiver
        // can also page to those that have no button.
        if (c.buttons == 4) {
            harness::tap(row.pictures().button(3));
            EXPECT_EQ(tap.tapped, 3);
            EXPECT_EQ(tap.list.size(), 6);
        }
    }
    // With a text and no pictures, the height comes from the text alone: 10 above it and 10 below.
    SymptomsCell row;
    SymptomModel symptom;
    symptom.descriptions = QStringLiteral("头晕三天。");
    row.fillDataWithsymptomsInfo(symptom);
    EXPECT_EQ(row.descriptionLab->y(), 10);
    EXPECT_EQ(row.height(), row.descriptionLab->height() + 20);
}

TEST_F(OrderDetailRowsTest, MessageRowTimesAndBadges)
{
    struct Case {
        qint64 type;
        QString badge;
        int width;
    };
    // The badge has two widths: 32 for the labels of two characters and 47 for the one of three.
    for (const Case& c : QList<Case> { { 5, "用户", 32 }, { 10, "医生", 32 }, { 15, "管理员", 47 } }) {
        MsgCell row;
        MessageAdviceModel m;
        m.type = c.type;
        m.realname = QStringLiteral("赵");
        m.content = QStringLiteral("您好");
        m.created_at = QStringLiteral("2016-03-05 09:30:00");
        row.fillDataWithCellInfo(m);
        EXPECT_EQ(row.roleLab->text(), c.badge);
        EXPECT_EQ(row.roleLab->width(), c.width);
        EXPECT_EQ(row.dateLab->text(), "2016/3/5 09:30");
        // The fill also changes the model it is given: the dashes in the date become slashes. The
        // row's own label is shorter, without leading zeros or seconds.
        EXPECT_EQ(m.created_at, "2016/03/05 09:30:00");
        EXPECT_EQ(row.height(), row.msgLab->geometry().bottom() + 1 + 10);
    }
}

TEST_F(OrderDetailRowsTest, IntroductionMarksByPublishAndReferral)
{
    struct Case {
        qint64 publish;
        bool referral;
        QString first;
        QString second; // empty: hidden
    };
    // Without a referral the publish value picks one of several texts, and an unknown value such
    // as 99 gives an empty one. With a referral the same value yields two lines instead: 5 reads
    // as not verified, 20 as verified.
    const QList<Case> cases {
        { 0, false, "尚未提交审核", {} },
        { 5, false, "审核中", {} },
        { 10, false, "申请修改资料", {} },
        { 15, false, "审核通过", {} },
        { 18, false, "申请修改资料", {} },
        { 20, false, "申请修改资料审核中", {} },
        { 5, true, "身份证未认证", "医师职业证未认证" },
        { 20, true, "身份证已认证", "医师职业证已认证" },
        { 99, false, "", {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.publish);
        IntroductionCell row;
        // The referral mark is set before the fill, because the fill chooses the texts.
        if (c.referral)
            row.setFromReferral(QStringLiteral("fromReferral"));
        DoctorInfoModel doctor;
        doctor.realname = QStringLiteral("李明");
        doctor.publish = c.publish;
        row.fillDataWithModel(doctor);
        EXPECT_EQ(row.statusLab->text(), c.first);
        EXPECT_EQ(row.renzLab->isVisibleTo(&row), !c.second.isEmpty());
        if (!c.second.isEmpty()) {
            EXPECT_EQ(row.renzLab->text(), c.second);
        }
        EXPECT_EQ(row.height(), row.scientificResultsLab->geometry().bottom() + 1 + 10);
    }
}

TEST_F(OrderDetailRowsTest, IntroductionCutsWithoutSplittingAPairAndExpands)
{
    // The expanded marks live in the shared defaults and outlast the row. They are cleared at both
    // ends, so that neither an earlier test nor this one affects the next fill.
    IntroductionCell::removeExpandedMarks();
    struct Reload : showDelegate {
        void postWithNotification() override { ++count; }
        int count = 0;
    } reload;
    IntroductionCell row;
    row.setShowDelegate(&reload);
    DoctorInfoModel doctor;
    // Long enough to be cut. The emoji text has the same 400 UTF-16 units, as each emoji takes
    // two, while the winning text is too short to need a button.
    doctor.superioritys = QString(400, QChar(0x4E2D));
    // Emoji from the first unit on: any cut at an odd unit would split a pair.
    doctor.descriptions = QString::fromUtf8("😀").repeated(200);
    doctor.winning = QStringLiteral("短");
    row.fillDataWithModel(doctor);
    EXPECT_TRUE(row.firstButton->isVisibleTo(&row));
    EXPECT_EQ(row.firstButton->title(), "展开＞");
    const QString cutPairs = OrderRowText::plainOf(row.workExperienceLab->text());
    // Each high surrogate must be followed by its low half. The bounds check catches a cut that
    // leaves half a pair as the very last unit.
    for (int i = 0; i < cutPairs.size(); ++i)
        if (cutPairs.at(i).isHighSurrogate()) {
            EXPECT_TRUE(i + 1 < cutPairs.size() && cutPairs.at(i + 1).isLowSurrogate());
        }
    EXPECT_FALSE(row.thirdButton->isVisibleTo(&row));
    const int before = row.height();

    harness::tap(row.firstButton);
    // The tap only stores the mark and tells the delegate. The row grows when it is filled again,
    // which here the test does in place of a table reload.
    EXPECT_EQ(reload.count, 1);
    EXPECT_EQ(Services::defaults().stringForKey("goodat"), "1");
    row.fillDataWithModel(doctor);
    EXPECT_FALSE(row.firstButton->isVisibleTo(&row));
    // Each part expands on its own: the second text stays cut after the first one was opened.
    EXPECT_TRUE(row.secondButton->isVisibleTo(&row));
    EXPECT_GT(row.height(), before);
    IntroductionCell::removeExpandedMarks();
    EXPECT_TRUE(Services::defaults().stringForKey("goodat").isEmpty());
}

TEST_F(OrderDetailRowsTest, StarsOutsideTheScaleShowNothing)
{
    // The scale runs from 0 to 5 with both ends included; 6 and -1 give an empty image name.
    for (const auto& [star, name] :
        QList<std::pair<int, QString>> { { 0, "star0" }, { 5, "star5" }, { 6, "" }, { -1, "" } })
        EXPECT_EQ(VipEvaluationCell::starImageName(star), name);
    VipEvaluationCell row;
    OrderModel order;
    order.clinic_comment.star = 9;
    order.doctor_comment.star = 3;
    order.doctor_comment.content = QString(200, QChar(0x597D));
    row.fillDataWithInfo(order);
    // A star value of 9 leaves the picture empty instead of falling back to the nearest end of the
    // scale.
    EXPECT_TRUE(row.starForClinImg->pixmap().isNull());
    EXPECT_EQ(row.starForDocImg->accessibleName(), "star3");
    // The stars are aligned to the right: their edge lies at 365, 10 short of the row width of
    // 375.
    EXPECT_EQ(row.starForDocImg->geometry().right() + 1, 375 - 10);
    // Two hundred characters do not fit on one line, so the label has to grow, and the row's
    // height with it.
    EXPECT_GT(row.evaForDocLab->height(), 40);
    EXPECT_EQ(row.height(), row.evaForSeverLab->y() + row.evaForSeverLab->height() + 10);
}
