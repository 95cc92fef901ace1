/*
 * Fills the order list's row widgets with hand-built orders and checks the texts, heights and call
 * hooks that result. Two helpers build an item and the order around it; a test changes the fields
 * it cares about and passes both to the row. Several tests refill one row object, so text or
 * layout left over from the previous order would show up. The role is read from the stored
 * defaults and decides which lines open, so it has to be set before a row is filled.
 */
#include "Controllers/Orders/List/OrderCell.h"
#include "Controllers/Orders/List/OrderRowText.h"
#include "Controllers/Orders/List/QRVAudioVideoCell.h"
#include "Controllers/Orders/List/QRVOrderCell.h"
#include "Controllers/Utils/Builder.h"
#include "Models/Base/SessionKeys.h"
#include "Platform/Services.h"
#include "Platform/UserDefaults.h"
#include "support/Harness.h"

namespace {

using platform::Services;

// Builds a complete item, so that a test varies only what it is about. The default price is above
// zero because several state texts differ for free orders.
Order_item line(int type, int status, double price = 10, const QString& unit = QStringLiteral("次"))
{
    Order_item item;
    item.type = type;
    item.status = status;
    item.price = price;
    item.unit = unit;
    item.service_name = QStringLiteral("上门复诊预约");
    item.order_id = QStringLiteral("201612170001");
    // Month and day have no leading zeros here, while the service time has them; the rows have to
    // read both forms.
    item.created_at = QStringLiteral("2016/3/5 09:07:00");
    item.service_time = QStringLiteral("2016/03/07 14:30:00");
    item.service_address = QStringLiteral("北京市朝阳区望京西路48号");
    item.doctor.realname = QStringLiteral("李明");
    item.doctor.mobile = QStringLiteral("13800000001");
    // Presence is a flag of its own, set in addition to the name and number.
    item.doctor.setPresent(true);
    return item;
}

// The order holds a copy of the item, so a test that changes the item afterwards has to build the
// order again.
OrderModel orderOf(const Order_item& item, const QString& patient = QStringLiteral("王芳"))
{
    OrderModel order;
    order.id = item.order_id;
    order.user.realname = patient;
    order.user.mobile = QStringLiteral("13911112222");
    order.order_item = { item };
    return order;
}

class OrderRowsTest : public harness::AppTest {
protected:
    // Writes the role into the defaults under the session's own key. It affects rows filled
    // afterwards, not texts already set.
    void setRole(const char* role)
    {
        Services::defaults().setObject(QString::fromLatin1(SessionKeys::personType), QString::fromLatin1(role));
    }
};

// Every state text of the rows, by kind, status and price, exactly as the rows show them (the
// appointment texts keep their ASCII commas and semicolons).
TEST_F(OrderRowsTest, StateTextsByKindStatusAndPrice)
{
    // The price matters only as zero or not: kind 6 with status 2 and 0.5 reads as paid, while
    // kind 5 with status 2 and 0 asks for the service without mentioning payment. A status without
    // a text, such as 1/3, gives an empty string.
    const struct {
        int type;
        int status;
        double price;
        const char* text;
    } cases[] = {
        { 1, 2, 10, "会员提交订单,正在等待您确认。" },
        { 1, 4, 10, "您已拒绝接受此订单。" },
        { 1, 6, 10, "您已临时取消此订单。" },
        { 1, 8, 10, "您已确认订单,等待会员付款;如会员24小时内未付款,订单将到期自动取消。" },
        { 1, 10, 10, "会员已取消此订单。" },
        { 1, 12, 10, "请确认您已与该会员服务完毕，您确认服务后，服务金额将会在7个工作日内转至您的账户。" },
        { 1, 14, 10, "您已确认服务,待会员评价。" },
        { 1, 16, 10, "会员申请退款,等待您的确认。" },
        { 1, 18, 10, "您已同意退款。" },
        { 1, 20, 10, "您已拒绝退款。" },
        { 1, 22, 10, "订单已完成,待结算。" },
        { 1, 24, 10, "订单已完成。" },
        { 1, 3, 10, "" },
        { 2, 9, 10,
            "该会员已购买您上线的图文咨询服务，请您及时对TA的健康咨询做出回答。如果您在24小时内未做任何处理，系统将自动"
            "取消该订单并退还该会员的预付款。" },
        { 4, 2, 10, "" },
        { 5, 1, 10, "您接到一笔新订单，等待用户付款。" },
        { 6, 1, 0, "您接到一笔新订单，等待用户付款。" },
        { 5, 2, 10, "该订单用户已付款，请您为其提供服务。" },
        { 5, 2, 0, "您接到一笔新订单，请您为其提供服务。" },
        { 6, 2, 0.5, "该订单用户已付款，请您为其提供服务。" },
        { 5, 4, 10, "您拒绝了该订单，将会自动退款给用户。" },
        { 6, 4, 0, "您拒绝了该订单。" },
        { 5, 6, 10, "服务进行中。" },
        { 6, 6, 10, "服务完成，订单结束。" },
        { 5, 8, 10, "服务完成，费用已结算。" },
        { 5, 8, 0, "服务完成，订单结束。" },
        { 6, 8, 10, "" },
        { 5, 10, 10, "费用已结算，订单结束。" },
        { 5, 10, 0, "订单结束。" },
        { 6, 10, 10, "" },
        { 5, 12, 10, "服务失败或时间少于30秒，用户取消服务并申请退款。" },
        { 6, 12, 10, "服务失败，用户取消服务并申请退款。" },
        { 5, 18, 0, "退款完成，订单结束。" },
        { 6, 18, 10, "退款完成，订单结束。" },
        { 5, 3, 10, "" },
    };
    // Both rows live through the whole table, so an empty case also proves clearing: 1/3 comes
    // right after 1/24, whose text must be gone.
    QRVOrderCell orderRow;
    QRVAudioVideoCell callRow;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.type << "/" << c.status << "/" << c.price);
        const Order_item item = line(c.type, c.status, c.price);
        // Kinds 5 and 6 are shown by the call row, the other kinds in the table by the order row.
        const bool call = c.type == 5 || c.type == 6;
        QLabel* shown = call ? callRow.waitingLab : orderRow.waitingLab;
        if (call)
            callRow.fillDataWithInfo(item, orderOf(item));
        else
            orderRow.fillDataWithInfo(item, orderOf(item));
        EXPECT_EQ(shown->text(), QString::fromUtf8(c.text));
    }
}

// Calls stateText directly, without a widget. The sentence takes the patient from the order and
// the doctor from the item.
TEST_F(OrderRowsTest, AReferralNamesThePatientAndTheExpertOrThePlatform)
{
    Order_item item = line(3, 2);
    EXPECT_EQ(QRVOrderCell::stateText(item, orderOf(item, QStringLiteral("赵强"))),
        "您已将赵强的转诊申请提交给李明医生，您可以点击查看转诊进程。");
    // Replacing the whole doctor drops the name together with the presence flag, and the platform
    // is then named as the receiver.
    item.doctor = DoctorInfoModel();
    EXPECT_EQ(QRVOrderCell::stateText(item, orderOf(item, QStringLiteral("赵强"))),
        "您已将赵强的转诊申请提交给ziz平台，您可以点击查看转诊进程。");
}

// The date, address and doctor lines open and collapse by role and kind; the address line grows by
// its wrapped text.
TEST_F(OrderRowsTest, LinesCollapseByRoleAndKind)
{
    // Long enough to need a second line at the row's width; a short address could not show that
    // the height is measured.
    const QString longAddress
        = QStringLiteral("北京市朝阳区望京街道阜通东大街6号方恒国际中心B座十八层1802室(近地铁14号线阜通站C口)");
    // A collapsed line has both its gap and its height at zero. Kind 2 hides date and address for
    // either role, and only the manager gets the doctor line.
    const struct {
        const char* role;
        int type;
        int dateTop, dateHeight, addressTop, doctorTop, doctorHeight;
        bool addressMeasured;
        bool doctorShown;
    } cases[] = {
        { "doctor", 2, 0, 0, 0, 0, 0, false, false },
        { "doctor", 1, 10, 14, 10, 0, 0, true, false },
        { "manager", 2, 0, 0, 0, 10, 14, false, true },
        { "manager", 1, 10, 14, 10, 10, 14, true, true },
    };
    QRVOrderCell row;
    // The width must be known before filling, because the address height depends on it: 355 is the
    // row's 375 less 20.
    row.resize(375, 200);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.role << " " << c.type);
        setRole(c.role);
        Order_item item = line(c.type, 2);
        item.service_address = longAddress;
        row.fillDataWithInfo(item, orderOf(item));
        EXPECT_EQ(row.dateLabTopConstant, c.dateTop);
        EXPECT_EQ(row.dateLabHeight, c.dateHeight);
        EXPECT_EQ(row.addressLabTopConstant, c.addressTop);
        EXPECT_EQ(row.doctorLabTopConstant, c.doctorTop);
        EXPECT_EQ(row.doctorLabHeight, c.doctorHeight);
        if (c.addressMeasured) {
            // The caption is part of the measured text, since it takes up room on the first line.
            EXPECT_EQ(row.addressLabHeight,
                wrappedTextHeight(row.addressLab->font(), QStringLiteral("预约地址：") + longAddress, 355));
            EXPECT_GT(row.addressLabHeight, 14); // wrapped onto a second line
        } else {
            EXPECT_EQ(row.addressLabHeight, 0);
            EXPECT_TRUE(row.dateLab->text().isEmpty());
            EXPECT_TRUE(row.addressLab->text().isEmpty());
        }
        // The label holds markup for its colours, so the comparison is made on the plain text.
        const QString doctorLine = OrderRowText::plainOf(row.doctorLabInfo->text());
        EXPECT_EQ(doctorLine, c.doctorShown ? QStringLiteral("医生：李明  13800000001") : QString());
    }

    // The doctor's consultation row is shorter than an appointment of the same texts.
    setRole("doctor");
    const Order_item appointment = line(1, 2);
    Order_item consultation = line(2, 2);
    row.fillDataWithInfo(appointment, orderOf(appointment));
    // The height can be read straight after filling, with no layout pass in between.
    const int appointmentHeight = row.height();
    row.fillDataWithInfo(consultation, orderOf(consultation));
    EXPECT_LT(row.height(), appointmentHeight);
    // The row itself is never shown, so isVisible would be false for each child. isVisibleTo asks
    // whether the label would appear if the row did.
    EXPECT_FALSE(row.dateLab->isVisibleTo(&row));
    EXPECT_FALSE(row.doctorLabInfo->isVisibleTo(&row));
}

TEST_F(OrderRowsTest, PricesTimesAndCaptions)
{
    // The price is cut to whole units, not rounded: 99.9 gives 99 and 0.5 gives 0. The state text
    // still treats 0.5 as a paid order.
    EXPECT_EQ(OrderRowText::priceText(0.5, QStringLiteral("次")), "0元/次");
    EXPECT_EQ(OrderRowText::priceText(99.9, QStringLiteral("次")), "99元/次");
    EXPECT_EQ(OrderRowText::priceText(200, QStringLiteral("10分钟")), "200元/10分钟");
    // The seconds are dropped and the hour keeps its leading zero.
    EXPECT_EQ(OrderRowText::createdText(QStringLiteral("2016/3/5 09:07:00")), "2016/3/5 09:07生成该订单");
    EXPECT_EQ(OrderRowText::createdText(QStringLiteral("2016/12/17 19:45:30")), "2016/12/17 19:45生成该订单");
    // The device's zone (Asia/Shanghai in the tests) skipped from 2:00 to 3:00 on 10 April 1988; the
    // service's time still shows as written.
    EXPECT_EQ(OrderRowText::createdText(QStringLiteral("1988/04/10 02:30:00")), "1988/4/10 02:30生成该订单");
    // Only slashes are accepted as date separators, and 30 February does not exist even in a leap
    // year; both give an empty text.
    EXPECT_EQ(OrderRowText::createdText(QStringLiteral("2016-03-05 09:07:00")), "");
    EXPECT_EQ(OrderRowText::createdText(QStringLiteral("2016/02/30 09:07:00")), "");

    // The caption is green unless either text is "null"; markup in a server text stays text.
    EXPECT_TRUE(OrderRowText::fillWithaString(QStringLiteral("预约时间："), QStringLiteral("x")).contains("#22ad38"));
    EXPECT_FALSE(
        OrderRowText::fillWithaString(QStringLiteral("预约时间："), QStringLiteral("null")).contains("#22ad38"));
    EXPECT_FALSE(OrderRowText::fillWithaString(QStringLiteral("null"), QStringLiteral("x")).contains("#22ad38"));

    // The manager's role opens the doctor line, so that markup in the doctor's name is tested as
    // well.
    setRole("manager");
    Order_item item = line(1, 2, 0.5);
    item.service_name = QStringLiteral("<b>x</b>");
    item.service_address = QStringLiteral("<b>x</b><a href=\"http://a\">y</a>");
    item.doctor.realname = QStringLiteral("<i>李</i>");
    QRVOrderCell row;
    row.fillDataWithInfo(item, orderOf(item, QStringLiteral("<b>王</b>")));
    // These two labels are plain text, so the server's tags can be stored unchanged and appear as
    // written.
    EXPECT_EQ(row.orderClinicLab->text(), "<b>x</b>");
    EXPECT_EQ(row.orderClinicLab->textFormat(), Qt::PlainText);
    EXPECT_EQ(row.customerNameLab->text(), "<b>王</b>");
    EXPECT_EQ(row.customerNameLab->textFormat(), Qt::PlainText);
    // The address and doctor labels do hold markup. Getting the tags back as plain text shows that
    // they were escaped before being placed in it.
    EXPECT_EQ(OrderRowText::plainOf(row.addressLab->text()), "预约地址：<b>x</b><a href=\"http://a\">y</a>");
    EXPECT_EQ(OrderRowText::plainOf(row.doctorLabInfo->text()), "医生：<i>李</i>  13800000001");
    EXPECT_TRUE(row.priceLabel->text().startsWith("0元/"));
    EXPECT_EQ(row.produceDateLab->text(), "2016/3/5 09:07生成该订单");
}

TEST_F(OrderRowsTest, MessageMarkAndPatientLine)
{
    Order_item item = line(5, 2);
    OrderModel order = orderOf(item);
    QRVAudioVideoCell row;
    // The mark appears from one message upwards: 0 hides it, 1 and 7 show it. Starting with 0 also
    // checks that it comes back on the same row.
    for (const int count : { 0, 1, 7 }) {
        order.messagecount = count;
        row.fillDataWithInfo(item, order);
        EXPECT_EQ(row.msgLab->isHidden(), count < 1) << count;
    }
    EXPECT_EQ(OrderRowText::plainOf(row.orderid_Lab->text()), "订单编号：201612170001");

    // An empty, zero or unreadable sex reads as female, 1 as male, and 2 leaves the slash with
    // nothing after it. The age is the difference of the years and needs the clock to stand in
    // 2026: 2026 - 1985 = 41 and 2026 - 2026 = 0. Without a birthday the age is left out together
    // with its slash.
    const struct {
        const char* sex;
        const char* birthday;
        const char* text;
    } cases[] = {
        { "", "", "王芳/女" },
        { "0", "", "王芳/女" },
        { "abc", "", "王芳/女" },
        { "1", "", "王芳/男" },
        { "2", "", "王芳/" },
        // Calendar years: born in December, still counted a whole year in the test's December.
        { "1", "1985/12/31 00:00:00", "王芳/男/41岁" },
        { "0", "2026/01/01 00:00:00", "王芳/女/0岁" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        order.user.sex = QString::fromUtf8(c.sex);
        order.user.birthday = QString::fromUtf8(c.birthday);
        row.fillDataWithInfo(item, order);
        EXPECT_EQ(row.customerNameLab->text(), QString::fromUtf8(c.text));
    }
}

// The block receives the order of the latest fill, so the row must be filled before the icon is
// used.
TEST_F(OrderRowsTest, ThePhoneIconCallsTheBlockWhenThereIsOne)
{
    QRVOrderCell row;
    const Order_item item = line(1, 2);
    row.fillDataWithInfo(item, orderOf(item, QStringLiteral("赵强")));
    row.callRing(); // no block: nothing happens
    QString called;
    // The block writes to a local by reference, so it must not be called once the test has ended.
    row.setCallBlock([&](const OrderModel& o) { called = o.user.realname; });
    row.callRing();
    EXPECT_EQ(called, "赵强");
}

TEST_F(OrderRowsTest, MobileNumbersBecomeTelephoneAddressesOnlyWhenPlain)
{
    // Spaces, hyphens and round brackets are removed and one leading plus is kept: "+86 (139)
    // 1111-2222" becomes +8613911112222. Any other character refuses the whole number instead of
    // being skipped, and so does a plus in a second or later place. Full-width digits do not count
    // as digits, and " - " has none left after the removal.
    const struct {
        const char* mobile;
        std::optional<QString> address;
    } cases[] = {
        { "13911112222", QStringLiteral("tel://13911112222") },
        { "139-1111 2222", QStringLiteral("tel://13911112222") },
        { "+86 (139) 1111-2222", QStringLiteral("tel://+8613911112222") },
        { "139;rm -rf", std::nullopt },
        { "1391111#2222", std::nullopt },
        { "86+139", std::nullopt },
        { "++86139", std::nullopt },
        { "", std::nullopt },
        { " - ", std::nullopt },
        { "１３９", std::nullopt },
    };
    // A refused number gives no value at all, which differs from an address with nothing after the
    // scheme.
    for (const auto& c : cases)
        EXPECT_EQ(OrderRowText::telAddress(QString::fromUtf8(c.mobile)), c.address) << c.mobile;
}

// The row placed by frame arithmetic: a short patient name sits in the middle of its label, a long
// one at its left, both whole; a doctor's consultation row has no time, address or doctor line.
TEST_F(OrderRowsTest, TheClinicOrderRowPlacesItsElements)
{
    // The doctor's role is set first because it decides which lines the row leaves room for.
    setRole("doctor");
    OrderCell row;
    Order_item item = line(1, 2);
    row.fillDataWithInfo(item, orderOf(item, QStringLiteral("欧阳晓明")));
    // Four characters still count as short and are centred; the five-character name below switches
    // the same label to the left.
    EXPECT_TRUE(row.customerNameLab->alignment() & Qt::AlignHCenter);
    EXPECT_EQ(row.customerNameLab->text(), "欧阳晓明");
    // The label must be at least as wide as the measured name, otherwise the text would be
    // clipped.
    EXPECT_GE(row.customerNameLab->width(),
        QFontMetrics(row.customerNameLab->font()).horizontalAdvance(QStringLiteral("欧阳晓明")));
    // QRect::bottom is the last row inside the rectangle, so one is added before the margin of 10.
    // An image at y = 10 with height 40 has its bottom at 49, which gives a row height of 60.
    EXPECT_EQ(row.height(), row.customerImg->geometry().bottom() + 1 + 10);
    EXPECT_TRUE(row.dateLab->isVisibleTo(&row));

    row.fillDataWithInfo(item, orderOf(item, QStringLiteral("欧阳晓明明")));
    EXPECT_TRUE(row.customerNameLab->alignment() & Qt::AlignLeft);
    EXPECT_GE(row.customerNameLab->width(),
        QFontMetrics(row.customerNameLab->font()).horizontalAdvance(QStringLiteral("欧阳晓明明")));

    // The order is built anew from the changed item in the next call, so both arguments agree on
    // the kind.
    item.type = 2;
    row.fillDataWithInfo(item, orderOf(item));
    EXPECT_FALSE(row.dateLab->isVisibleTo(&row));
    EXPECT_FALSE(row.addressLab->isVisibleTo(&row));
    EXPECT_FALSE(row.doctorLabInfo->isVisibleTo(&row));
    // With the three lines gone, the separator moves up to 10 below the clinic image.
    EXPECT_EQ(row.ucSpaceLine->y(), row.clinicImg->geometry().bottom() + 1 + 10);

    // This row reports through a delegate and passes itself, whereas QRVOrderCell hands the order
    // to a block.
    struct Recorder : callDelegate {
        OrderCell* called = nullptr;
        void callTelPhoneWith(OrderCell* cell) override { called = cell; }
    } recorder;
    // Ringing before a delegate is set must do nothing; the second ring then has to name this very
    // row.
    row.callRing();
    row.setDelegate(&recorder);
    row.callRing();
    EXPECT_EQ(recorder.called, &row);
}

} // namespace
