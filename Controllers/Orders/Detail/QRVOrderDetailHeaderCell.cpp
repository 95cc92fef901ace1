/*
 * Fills and stacks the head of an order page: state, service, patient details, order number and
 * the ordering user. The two setters are independent: setOrderModel fills the user's picture and
 * name, setOrderItem the rest. Age and talk time are optional lines; setOrderItem records their
 * heights and gaps in members, and layoutRows turns these into positions and the height of the
 * cell.
 */
#include "Controllers/Orders/Detail/QRVOrderDetailHeaderCell.h"

#include "Controllers/Base/Palette.h"
#include "Controllers/Orders/Detail/DetailRowParts.h"
#include "Controllers/Orders/List/OrderRowParts.h"
#include "Controllers/Orders/List/OrderRowText.h"
#include "Controllers/Orders/List/QRVAudioVideoCell.h"
#include "Controllers/Utils/Builder.h"
#include "Controllers/Utils/Widgets/LayerBorder.h"
#include "Controllers/Utils/Widgets/RemoteImage.h"
#include "Models/Orders/OrderListState.h"
#include "Platform/Services.h"
#include "Platform/Time.h"
#include "Platform/ui/Image.h"

using namespace DetailRowParts;

namespace {

QString captioned(const QString& caption, const QString& value)
{
    return OrderRowText::coloured({ { caption, kGreen }, { value, Palette::kQuietGrey } });
}

QLabel* captionLabel(QWidget* parent)
{
    QLabel* label = OrderRowParts::label(parent, 14, Palette::kQuietGrey, false);
    OrderRowText::makeRichLabel(label);
    return label;
}

} // namespace

QRVOrderDetailHeaderCell::QRVOrderDetailHeaderCell(QWidget* parent)
    : platform::TableViewCell(Style::Default, QString::fromLatin1(kReuseIdentifier), parent)
{
    setBackgroundColor(Palette::kWhite);
    QWidget* content = contentView();
    orderStateLab = OrderRowParts::label(content, 14, kOrange, false);
    firstOrangeLine = hairline(content, kOrange);
    headerImgView = OrderRowParts::picture(content, 0, QStringLiteral("服务图片"));
    LayerBorder::apply(headerImgView, 0.5, kLineColor);
    serviceLab = OrderRowParts::label(content, 15, Palette::kText, false);
    priceLab = OrderRowParts::label(content, 14, kOrange, false);
    rightArrow = ::imageView(content, QStringLiteral("right"), {});
    nameLab = captionLabel(content);
    sexLab = captionLabel(content);
    ageLab = captionLabel(content);
    callTimesLab = captionLabel(content);
    orderIDLab = OrderRowParts::label(content, 14, Palette::kQuietGrey, false);
    secondOrangeLine = hairline(content, kLineColor);
    userImgView = OrderRowParts::picture(content, 0, QStringLiteral("用户头像"));
    LayerBorder::apply(userImgView, 0.5, kLineColor, 12);
    userNameLab = OrderRowParts::label(content, 14, Palette::kText, false);
    creatAtLab = OrderRowParts::label(content, 12, Palette::kCaptionGrey, false);
    creatAtLab->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Gives the cell a size and its fixed positions before any order is set.
    layoutRows();
}

int QRVOrderDetailHeaderCell::ageOn(const QDate& birth, const QDate& today)
{
    // An invalid date, a birth in the current year or one in the future counts as 0, so the result
    // is never negative.
    if (!birth.isValid() || birth.year() >= today.year())
        return 0;
    int age = today.year() - birth.year();
    // Takes one year off while this year's birthday is still ahead. Born on 15 June 2000, a person
    // is 24 - 1 = 23 on 14 June 2024 and 24 the next day.
    if (birth.month() > today.month() || (birth.month() == today.month() && birth.day() > today.day()))
        --age;
    return age;
}

QString QRVOrderDetailHeaderCell::talkTimeText(const QString& seconds)
{
    // Text that is not a number converts to 0, and a negative value is raised to 0, so both give
    // 00:00:00. 3725 seconds give 1 hour, 62 % 60 = 2 minutes and 5 seconds, shown as 01:02:05.
    // The hours are not wrapped at 24.
    const qint64 total = std::max<qint64>(0, seconds.trimmed().toLongLong());
    return QString::asprintf("%02lld:%02lld:%02lld", total / 3600, total / 60 % 60, total % 60);
}

void QRVOrderDetailHeaderCell::setOrderModel(const OrderModel& orderModel)
{
    // No new layout is needed here, since the user's line has a fixed height whatever its content.
    m_orderModel = orderModel;
    RemoteImage::setImage(userImgView, orderModel.user.avatar, QStringLiteral("user_24"));
    userNameLab->setText(orderModel.user.realname);
}

void QRVOrderDetailHeaderCell::setOrderItem(const Order_item& orderItem)
{
    m_orderItem = orderItem;
    const OrderDetailModel& detail = orderItem.appointment;
    const PatientModel& patient = detail.patients;
    nameLab->setText(captioned(QStringLiteral("用户姓名："), patient.realname));
    // A value other than 1 or 0 leaves the sex blank, but its line stays in place.
    const QString sex = patient.sex == 1 ? QStringLiteral("男") : patient.sex == 0 ? QStringLiteral("女") : QString();

    const std::optional<OrderRowText::ServerTime> birth
        = patient.birthday.isEmpty() ? std::nullopt : OrderRowText::parseServerTime(patient.birthday);
    // An empty or unreadable birthday removes the age line together with its gap. The else branch
    // has to reset both, because the cell may have shown an order with an age before.
    if (birth) {
        const int age = ageOn(birth->date, platform::Services::clock().now().date());
        ageLab->setText(captioned(QStringLiteral("年龄："), QStringLiteral("%1岁").arg(age)));
        ageConstantH = kLineHeight;
        noAgeSpaceH = kLineSpace;
    } else {
        ageLab->clear();
        ageConstantH = 0;
        noAgeSpaceH = 0;
    }
    sexLab->setText(captioned(QStringLiteral("性别："), sex));

    // Talk time appears for ended orders alone; for the others the line and its gap collapse in
    // the same way as the age.
    if (orderItem.order_typeId == OrderListState::Ended) {
        callTimesLab->setText(captioned(QStringLiteral("通话时长："), talkTimeText(detail.talk_time)));
        callTimeH = kLineHeight;
        callTimeSpaceH = kLineSpace;
    } else {
        callTimesLab->clear();
        callTimeH = 0;
        callTimeSpaceH = 0;
    }
    orderIDLab->setText(QStringLiteral("订单编号：%1").arg(orderItem.order_id));
    priceLab->setText(OrderRowText::priceText(double(detail.price), orderItem.unit));
    serviceLab->setText(orderItem.service_name);
    RemoteImage::setImage(headerImgView, orderItem.service_avatar, QStringLiteral("advisory_32"));
    orderStateLab->setText(QRVAudioVideoCell::stateText(orderItem.type, orderItem.status, orderItem.price));
    const std::optional<OrderRowText::ServerTime> created = OrderRowText::parseServerTime(orderItem.created_at);
    // A creation time that cannot be parsed leaves the label empty instead of showing the suffix
    // by itself.
    creatAtLab->setText(created ? OrderRowText::shortTime(*created) + QStringLiteral(" 生成该订单") : QString());
    // Has to come after the age and talk time blocks, because it reads the four heights and gaps
    // they set.
    layoutRows();
}

void QRVOrderDetailHeaderCell::layoutRows()
{
    const int w = screenWidth();
    orderStateLab->setGeometry(10, 10, w - 20, 20);
    firstOrangeLine->setGeometry(10, 35, w - 20, 1);
    headerImgView->setGeometry(10, 46, 50, 50);
    serviceLab->setGeometry(70, 50, w - 100, 20);
    priceLab->setGeometry(70, 74, w - 100, 18);
    rightArrow->setGeometry(w - 18, 65, 8, 13);
    int y = 106;
    nameLab->setGeometry(10, y, w - 20, kLineHeight);
    y += kLineHeight + kLineSpace;
    sexLab->setGeometry(10, y, w - 20, kLineHeight);
    // Each optional line adds the gap above itself, so a hidden one takes up no space. With both
    // hidden, y moves on by kLineHeight and then by the fixed kLineSpace further down, which puts
    // the order number directly under the sex.
    y += kLineHeight + noAgeSpaceH;
    ageLab->setGeometry(10, y, w - 20, ageConstantH);
    ageLab->setVisible(ageConstantH > 0);
    y += ageConstantH + callTimeSpaceH;
    callTimesLab->setGeometry(10, y, w - 20, callTimeH);
    callTimesLab->setVisible(callTimeH > 0);
    y += callTimeH + kLineSpace;
    orderIDLab->setGeometry(10, y, w - 20, kLineHeight);
    y += kLineHeight + 10;
    secondOrangeLine->setGeometry(10, y, w - 20, 1);
    y += 11;
    userImgView->setGeometry(10, y, 24, 24);
    userNameLab->setGeometry(40, y, w / 2 - 40, 24);
    creatAtLab->setGeometry(w / 2, y, w / 2 - 10, 24);
    // The last line is 24 high with 10 below it, so the height follows from wherever y ended up.
    resize(w, y + 24 + 10);
}
