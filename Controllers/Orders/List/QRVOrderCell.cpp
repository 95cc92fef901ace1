/*
 * Builds, fills and lays out an order row whose date, address and doctor lines come and go.
 * fillDataWithInfo stores the models, sets the texts and chooses a spacing and a height for each
 * of those three lines from the user's role and the order's type. layoutRows turns these numbers
 * into positions, hides the lines of height zero and resizes the row to fit. fillEmpty sets the
 * same numbers to zero for an order without an item. A tap on the phone icon reaches callRing,
 * which hands the stored order to the call block.
 */
#include "Controllers/Orders/List/QRVOrderCell.h"

#include "Controllers/Base/Palette.h"
#include "Controllers/Orders/List/OrderRowParts.h"
#include "Controllers/Orders/List/OrderRowText.h"
#include "Controllers/Utils/Builder.h"
#include "Controllers/Utils/Widgets/RemoteImage.h"
#include "Models/Base/CurrentRole.h"
#include "Models/Base/SessionKeys.h"
#include "Models/Orders/OrderItemStatus.h"
#include "Models/Orders/OrderItemType.h"
#include "Platform/ui/Image.h"
#include "Platform/ui/TapGestureRecognizer.h"

using namespace OrderRowParts;

namespace {

// A status without a case gives an empty text, for which layoutRows reserves no height.
QString appointmentText(int status)
{
    switch (status) {
    case OrderItemStatus::AwaitingConfirmation:
        return QStringLiteral("会员提交订单,正在等待您确认。");
    case OrderItemStatus::RefusedByDoctor:
        return QStringLiteral("您已拒绝接受此订单。");
    case OrderItemStatus::CancelledByDoctor:
        return QStringLiteral("您已临时取消此订单。");
    case OrderItemStatus::AwaitingPayment:
        return QStringLiteral("您已确认订单,等待会员付款;如会员24小时内未付款,订单将到期自动取消。");
    case OrderItemStatus::CancelledByMember:
        return QStringLiteral("会员已取消此订单。");
    case OrderItemStatus::Paid:
        return QStringLiteral("请确认您已与该会员服务完毕，您确认服务后，服务金额将会在7个工作日内转至您的账户。");
    case OrderItemStatus::AwaitingReview:
        return QStringLiteral("您已确认服务,待会员评价。");
    case OrderItemStatus::RefundAsked:
        return QStringLiteral("会员申请退款,等待您的确认。");
    case OrderItemStatus::RefundAgreed:
        return QStringLiteral("您已同意退款。");
    case OrderItemStatus::RefundRefused:
        return QStringLiteral("您已拒绝退款。");
    case OrderItemStatus::AwaitingSettlement:
        return QStringLiteral("订单已完成,待结算。");
    case OrderItemStatus::Complete:
        return QStringLiteral("订单已完成。");
    default:
        return {};
    }
}

} // namespace

QRVOrderCell::QRVOrderCell(QWidget* parent)
    : platform::TableViewCell(Style::Default, QString::fromLatin1(kReuseIdentifier), parent)
{
    QWidget* content = contentView();
    clinicImg = picture(content, 5);
    customerImg = picture(content, 12);
    waitingLab = label(content, 14, OrderRowText::kOrange, true);
    orangeSpaceLine = line(content, OrderRowText::kOrange);
    orderClinicLab = label(content, 15, Palette::kText, false);
    priceLabel = label(content, 15, OrderRowText::kOrange, false);
    msgLab = messageMark(content);
    dateLab = label(content, 14, Palette::kText, false);
    OrderRowText::makeRichLabel(dateLab);
    addressLab = label(content, 14, Palette::kText, true);
    OrderRowText::makeRichLabel(addressLab);
    doctorLabInfo = label(content, 14, Palette::kText, false);
    OrderRowText::makeRichLabel(doctorLabInfo);
    customerNameLab = label(content, 14, Palette::kText, false);
    produceDateLab = label(content, 12, Palette::kListGrey, false);
    phoneImg = picture(content, 0, QStringLiteral("拨打电话"));
    phoneImg->setPixmap(platform::imageNamed(QStringLiteral("phone")));
    ucSpaceLine = line(content, Palette::kHairline);
    rightImg = picture(content, 0);
    rightImg->setPixmap(platform::imageNamed(QStringLiteral("arrow_right")));
    platform::onTap(phoneImg, this, [this] { callRing(); });
    // The icon has to receive mouse events itself, or the tap registered above would not reach it.
    phoneImg->setAttribute(Qt::WA_TransparentForMouseEvents, false);
}

// The type is looked at first, and only an appointment's text depends on the status as well. A
// consultation has one fixed text whatever its status.
QString QRVOrderCell::stateText(const Order_item& item, const OrderModel& order)
{
    switch (item.type) {
    case OrderItemType::Referral:
        // With a doctor present the text names both the patient and that doctor; otherwise it
        // names the patient and the platform. The patient comes from the order, the doctor from
        // the item.
        if (item.doctor.isPresent())
            return QStringLiteral("您已将%1的转诊申请提交给%2医生，您可以点击查看转诊进程。")
                .arg(order.user.realname, item.doctor.realname);
        return QStringLiteral("您已将%1的转诊申请提交给ziz平台，您可以点击查看转诊进程。").arg(order.user.realname);
    case OrderItemType::Consultation:
        return QStringLiteral(
            "该会员已购买您上线的图文咨询服务，请您及时对TA的健康咨询做出回答。如果您在24小时内未做任何"
            "处理，系统将自动取消该订单并退还该会员的预付款。");
    case OrderItemType::Appointment:
        return appointmentText(item.status);
    default:
        return {};
    }
}

// The texts are set first and the branches further down clear those that this role and type don't
// show. The layout must run after both, since it reads the label texts and the chosen heights.
void QRVOrderCell::fillDataWithInfo(const Order_item& item, const OrderModel& order)
{
    m_item = item;
    m_order = order;
    orderClinicLab->setText(item.service_name);
    priceLabel->setText(OrderRowText::priceText(item.price, item.unit));
    produceDateLab->setText(OrderRowText::createdText(item.created_at));
    RemoteImage::setImage(clinicImg, item.service_avatar, QStringLiteral("clinicDefault"));
    RemoteImage::setImage(customerImg, order.user.avatar, QStringLiteral("user_24"));
    waitingLab->setText(stateText(item, order));
    msgLab->setHidden(order.messagecount < 1);
    customerNameLab->setText(order.user.realname);

    dateLab->setText(OrderRowText::fillWithaString(QStringLiteral("预约时间："), item.service_time));
    addressLab->setText(OrderRowText::fillWithaString(QStringLiteral("预约地址："), item.service_address));
    // The role is read on each fill, so a row filled before a change of role keeps its old lines
    // until it is filled again.
    const bool manager = CurrentRole::personType() == QLatin1String(SessionKeys::manager);
    if (manager) {
        // The prefix and the mobile number are green; the name between them carries an invalid
        // QColor, meaning no colour of its own, and two spaces to set it off from the number.
        doctorLabInfo->setText(OrderRowText::coloured({ { QStringLiteral("医生："), OrderRowText::kGreen },
            { item.doctor.realname + QStringLiteral("  "), QColor() }, { item.doctor.mobile, OrderRowText::kGreen } }));
        doctorLabInfo->setVisible(true);
    } else {
        doctorLabInfo->clear();
    }

    const bool consultation = item.type == OrderItemType::Consultation;
    // The address is measured with its prefix as plain text, because the label holds the rich
    // form. The 20 taken off must match the side margins that layoutRows leaves, and 355 is that
    // method's fallback width of 375 less the same 20. The result is kept in addressLabHeight,
    // which layoutRows only reads.
    const int measured = wrappedTextHeight(
        addressLab->font(), QStringLiteral("预约地址：") + item.service_address, width() > 0 ? width() - 20 : 355);
    // A consultation seen by someone other than a manager shows none of the three lines, so the
    // hairline moves up to one margin below the service picture.
    if (!manager && consultation) {
        dateLabTopConstant = dateLabHeight = addressLabTopConstant = addressLabHeight = 0;
        doctorLabTopConstant = doctorLabHeight = 0;
        dateLab->clear();
        addressLab->clear();
        doctorLabInfo->clear();
    } else if (!manager) {
        // Date and address without the doctor, for the types other than a consultation. With an
        // address 30 high the lines take 10 + 14 + 10 + 30 = 64.
        dateLabTopConstant = kLineSpacing;
        dateLabHeight = kLineHeight;
        addressLabTopConstant = kLineSpacing;
        addressLabHeight = measured;
        doctorLabTopConstant = doctorLabHeight = 0;
        doctorLabInfo->clear();
    } else if (consultation) {
        // A manager sees only the doctor line on a consultation, which takes 10 + 14 = 24.
        dateLabTopConstant = dateLabHeight = addressLabTopConstant = addressLabHeight = 0;
        doctorLabTopConstant = kLineSpacing;
        doctorLabHeight = kLineHeight;
        dateLab->clear();
        addressLab->clear();
    } else {
        // A manager sees all three lines on the other types: with an address 30 high they take 10
        // + 14 + 10 + 30 + 10 + 14 = 88.
        dateLabTopConstant = kLineSpacing;
        dateLabHeight = kLineHeight;
        addressLabTopConstant = kLineSpacing;
        addressLabHeight = measured;
        // The spacing above the doctor line is the layout's own.
        doctorLabTopConstant = kLineSpacing;
        doctorLabHeight = kLineHeight;
    }
    layoutRows();
}

// The item is reset to a default one, so order_item() doesn't return that of an earlier fill. The
// order is still stored, because the phone icon and the message mark work from it.
void QRVOrderCell::fillEmpty(const OrderModel& order)
{
    m_item = Order_item();
    m_order = order;
    for (QLabel* l :
        { orderClinicLab, priceLabel, produceDateLab, waitingLab, customerNameLab, dateLab, addressLab, doctorLabInfo })
        l->clear();
    RemoteImage::setImage(clinicImg, {}, QStringLiteral("clinicDefault"));
    RemoteImage::setImage(customerImg, {}, QStringLiteral("user_24"));
    msgLab->setHidden(order.messagecount < 1);
    // Zero spacings and heights make layoutRows hide the three lines and close the gap they would
    // leave.
    dateLabTopConstant = dateLabHeight = addressLabTopConstant = addressLabHeight = 0;
    doctorLabTopConstant = doctorLabHeight = 0;
    layoutRows();
}

// Without a call block a tap does nothing. The block gets a reference to the cell's own copy of
// the order, which the next fill overwrites, so a block that needs it for longer must copy it.
void QRVOrderCell::callRing()
{
    if (m_callBlock)
        m_callBlock(m_order);
}

void QRVOrderCell::layoutSubviews()
{
    // The base class lays out first, so that the positions set by layoutRows are the ones that
    // remain.
    platform::TableViewCell::layoutSubviews();
    layoutRows();
}

void QRVOrderCell::layoutRows()
{
    const int w = width() > 0 ? width() : 375;
    const QString state = waitingLab->text();
    const int stateHeight = state.isEmpty() ? 0 : wrappedTextHeight(waitingLab->font(), state, w - 2 * kMargin);
    waitingLab->setGeometry(kMargin, kMargin, w - 2 * kMargin, stateHeight);
    const int orangeTop = kMargin + stateHeight + kMargin;
    // The line height is a qreal cut to whole pixels: 1 stays 1, while 0.5 would become 0 and make
    // the line vanish.
    orangeSpaceLine->setGeometry(0, orangeTop, w, int(orangeLineHeight));

    const int pictureTop = orangeTop + int(orangeLineHeight) + kMargin;
    clinicImg->setGeometry(kMargin, pictureTop, kServiceImageSide, kServiceImageSide);
    const int centre = pictureTop + kServiceImageSide / 2;
    msgLab->setGeometry(w - kMargin - kArrowWidth - kMargin - 44, orangeTop + int(orangeLineHeight) + 5, 44, 16);
    rightImg->setGeometry(w - kMargin - kArrowWidth, centre - kArrowHeight / 2, kArrowWidth, kArrowHeight);
    const int nameLeft = kMargin + kServiceImageSide + kMargin;
    const int priceWidth = textWidth(priceLabel, priceLabel->text(), 150);
    const int nameWidth = textWidth(orderClinicLab, orderClinicLab->text(),
        std::max(0, w - nameLeft - kMargin - priceWidth - kMargin - 44 - kArrowWidth - kMargin));
    orderClinicLab->setGeometry(nameLeft, centre - 10, nameWidth, 20);
    priceLabel->setGeometry(nameLeft + nameWidth + kMargin, centre - 10, priceWidth, 20);

    const int pictureBottom = pictureTop + kServiceImageSide;
    // Each line starts at the bottom of the one above plus its own spacing. When all six numbers
    // are 0, the three tops equal pictureBottom.
    const int dateTop = pictureBottom + dateLabTopConstant;
    dateLab->setGeometry(kMargin, dateTop, w - 2 * kMargin, dateLabHeight);
    const int addressTop = dateTop + dateLabHeight + addressLabTopConstant;
    addressLab->setGeometry(kMargin, addressTop, w - 2 * kMargin, addressLabHeight);
    const int doctorTop = addressTop + addressLabHeight + doctorLabTopConstant;
    doctorLabInfo->setGeometry(kMargin, doctorTop, w - 2 * kMargin, doctorLabHeight);
    // The height alone decides here whether a line is visible, which overrides the setVisible call
    // made while filling.
    for (QLabel* l : { dateLab, addressLab, doctorLabInfo })
        l->setVisible(l->height() > 0);

    const int lineTop = doctorTop + doctorLabHeight + kMargin;
    ucSpaceLine->setGeometry(kMargin, lineTop, w - 2 * kMargin, 1);
    const int avatarTop = lineTop + 1 + kMargin;
    customerImg->setGeometry(kMargin, avatarTop, kAvatarSide, kAvatarSide);
    const int avatarCentre = avatarTop + kAvatarSide / 2;
    phoneImg->setGeometry(w - kMargin - kPhoneSide, avatarTop, kPhoneSide, kPhoneSide);
    const int nameX = kMargin + kAvatarSide + kMargin;
    // The customer's name is limited to 120, as the date to its right and the phone icon at the
    // row's edge share this line.
    const int customerWidth = textWidth(customerNameLab, customerNameLab->text(), 120);
    customerNameLab->setGeometry(nameX, avatarCentre - 10, customerWidth, 20);
    produceDateLab->setGeometry(nameX + customerWidth + kMargin, avatarCentre - 8, 160, 16);

    const int height = avatarTop + kAvatarSide + kMargin;
    // The row is resized only when its height changes, so that a layout started by a resize
    // doesn't keep starting others.
    if (this->height() != height)
        resize(w, height);
}
