/*
 * Builds, fills and lays out the table row of a video or voice order. The constructor creates the
 * child widgets once; fillDataWithInfo then stores the item and order, sets the texts and pictures
 * and ends in layoutRows. That method places the parts from top to bottom and resizes the row to
 * the height it reached. layoutSubviews runs the same layout again, so the positions follow from
 * the current width and the texts held by the labels. The static text helpers use no cell state
 * and can be called without a cell.
 */
#include "Controllers/Orders/List/QRVAudioVideoCell.h"

#include "Controllers/Base/Palette.h"
#include "Controllers/Orders/List/OrderRowParts.h"
#include "Controllers/Orders/List/OrderRowText.h"
#include "Controllers/Utils/Builder.h"
#include "Controllers/Utils/Widgets/RemoteImage.h"
#include "Models/Base/JsonNumber.h"
#include "Models/Orders/OrderItemStatus.h"
#include "Models/Orders/OrderItemType.h"
#include "Platform/Services.h"
#include "Platform/Time.h"
#include "Platform/ui/Image.h"

using namespace OrderRowParts;

QRVAudioVideoCell::QRVAudioVideoCell(QWidget* parent)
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
    orderid_Lab = label(content, 14, Palette::kText, true);
    OrderRowText::makeRichLabel(orderid_Lab);
    customerNameLab = label(content, 14, Palette::kText, false);
    produceDateLab = label(content, 12, Palette::kListGrey, false);
    ucSpaceLine = line(content, Palette::kHairline);
    rightImg = picture(content, 0);
    rightImg->setPixmap(platform::imageNamed(QStringLiteral("arrow_right")));
}

// A type other than Video or Voice gives an empty text, and so does a status without a case. A
// price above zero counts as paid: ToServe with price 0 announces a new order to serve, while with
// price 20 it says that the user has paid.
QString QRVAudioVideoCell::stateText(int type, int status, double price)
{
    const bool video = type == OrderItemType::Video;
    if (!video && type != OrderItemType::Voice)
        return {};
    const bool paid = price > 0;
    switch (status) {
    case OrderItemStatus::New:
        return QStringLiteral("您接到一笔新订单，等待用户付款。");
    case OrderItemStatus::ToServe:
        return paid ? QStringLiteral("该订单用户已付款，请您为其提供服务。")
                    : QStringLiteral("您接到一笔新订单，请您为其提供服务。");
    case OrderItemStatus::Refused:
        return paid ? QStringLiteral("您拒绝了该订单，将会自动退款给用户。") : QStringLiteral("您拒绝了该订单。");
    // One status value serves both kinds: for video the service is still running, for voice it is
    // already over.
    case OrderItemStatus::InProgressOrVoiceComplete:
        return video ? QStringLiteral("服务进行中。") : QStringLiteral("服务完成，订单结束。");
    // This status and Settled have a text for video only; a voice order with either one gets an
    // empty text.
    case OrderItemStatus::VideoComplete:
        if (!video)
            return {};
        return paid ? QStringLiteral("服务完成，费用已结算。") : QStringLiteral("服务完成，订单结束。");
    case OrderItemStatus::Settled:
        if (!video)
            return {};
        return paid ? QStringLiteral("费用已结算，订单结束。") : QStringLiteral("订单结束。");
    case OrderItemStatus::Failed:
        return video ? QStringLiteral("服务失败或时间少于30秒，用户取消服务并申请退款。")
                     : QStringLiteral("服务失败，用户取消服务并申请退款。");
    case OrderItemStatus::Refunded:
        return QStringLiteral("退款完成，订单结束。");
    default:
        return {};
    }
}

// An empty result still leaves its slash in patientText: a sex of "2" gives "name/" without a
// birthday.
QString QRVAudioVideoCell::sexText(const QString& sex)
{
    switch (JsonNumber::integerOf<int>(QJsonValue(sex))) {
    case 1:
        return QStringLiteral("男");
    case 0:
        return QStringLiteral("女");
    default:
        return {};
    }
}

// Only the years are subtracted, so someone born in December 1990 shows 34岁 from the first day of
// 2024.
QString QRVAudioVideoCell::patientText(const UserInfoModel& user, int currentYear)
{
    const QString sex = sexText(user.sex);
    if (user.birthday.isEmpty())
        return QStringLiteral("%1/%2").arg(user.realname, sex);
    const std::optional<OrderRowText::ServerTime> birth = OrderRowText::parseServerTime(user.birthday);
    // A birthday in another form has no age to show.
    const QString age = birth ? QStringLiteral("%1岁").arg(currentYear - birth->date.year()) : QString();
    // The three values go into one arg call, which replaces the markers in a single pass, so a
    // "%2" inside a name stays as it is. With a birthday that can't be parsed the last part is
    // empty and its slash remains.
    return QStringLiteral("%1/%2/%3").arg(user.realname, sex, age);
}

void QRVAudioVideoCell::fillDataWithInfo(const Order_item& item, const OrderModel& order)
{
    m_item = item;
    m_order = order;
    orderClinicLab->setText(item.service_name);
    priceLabel->setText(OrderRowText::priceText(item.price, item.unit));
    produceDateLab->setText(OrderRowText::createdText(item.created_at));
    RemoteImage::setImage(clinicImg, item.service_avatar, QStringLiteral("clinicDefault"));
    RemoteImage::setImage(customerImg, order.user.avatar, QStringLiteral("user_24"));
    waitingLab->setText(stateText(item.type, item.status, item.price));
    msgLab->setHidden(order.messagecount < 1);
    // The year comes from the clock service and is passed in, which keeps patientText independent
    // of the current time.
    const int year = platform::Services::clock().now().date().year();
    customerNameLab->setText(patientText(order.user, year));
    orderid_Lab->setText(OrderRowText::fillWithaString(QStringLiteral("订单编号："), item.order_id));
    // This has to come last, because the layout measures the texts set above.
    layoutRows();
}

void QRVAudioVideoCell::layoutSubviews()
{
    platform::TableViewCell::layoutSubviews();
    layoutRows();
}

void QRVAudioVideoCell::layoutRows()
{
    // A row that has no width yet is laid out as if it were 375 wide.
    const int w = width() > 0 ? width() : 375;
    const QString state = waitingLab->text();
    // An empty state text takes no height, but the margins above and below it stay, so the orange
    // line then sits at 2 * kMargin.
    const int stateHeight = state.isEmpty() ? 0 : wrappedTextHeight(waitingLab->font(), state, w - 2 * kMargin);
    waitingLab->setGeometry(kMargin, kMargin, w - 2 * kMargin, stateHeight);
    const int orangeTop = kMargin + stateHeight + kMargin;
    orangeSpaceLine->setGeometry(0, orangeTop, w, 1);

    const int pictureTop = orangeTop + 1 + kMargin;
    clinicImg->setGeometry(kMargin, pictureTop, kServiceImageSide, kServiceImageSide);
    const int centre = pictureTop + kServiceImageSide / 2;
    msgLab->setGeometry(w - kMargin - kArrowWidth - kMargin - 44, orangeTop + 1 + 5, 44, 16);
    rightImg->setGeometry(w - kMargin - kArrowWidth, centre - kArrowHeight / 2, kArrowWidth, kArrowHeight);
    const int nameLeft = kMargin + kServiceImageSide + kMargin;
    const int priceWidth = textWidth(priceLabel, priceLabel->text(), 150);
    // The name may use what the price, the 44 wide message mark, the arrow and the margins leave
    // over. On a very narrow row that would be negative, so the limit stops at 0.
    const int nameWidth = textWidth(orderClinicLab, orderClinicLab->text(),
        std::max(0, w - nameLeft - kMargin - priceWidth - kMargin - 44 - kArrowWidth - kMargin));
    orderClinicLab->setGeometry(nameLeft, centre - 10, nameWidth, 20);
    priceLabel->setGeometry(nameLeft + nameWidth + kMargin, centre - 10, priceWidth, 20);

    const int idTop = pictureTop + kServiceImageSide + kMargin;
    // The order number is a rich label, so its height is measured on the plain form of its text
    // rather than on the markup.
    const int idHeight
        = wrappedTextHeight(orderid_Lab->font(), OrderRowText::plainOf(orderid_Lab->text()), w - 2 * kMargin);
    orderid_Lab->setGeometry(kMargin, idTop, w - 2 * kMargin, idHeight);

    const int lineTop = idTop + idHeight + kMargin;
    ucSpaceLine->setGeometry(kMargin, lineTop, w - 2 * kMargin, 1);
    const int avatarTop = lineTop + 1 + kMargin;
    customerImg->setGeometry(kMargin, avatarTop, kAvatarSide, kAvatarSide);
    const int avatarCentre = avatarTop + kAvatarSide / 2;
    const int nameX = kMargin + kAvatarSide + kMargin;
    const int customerWidth = textWidth(customerNameLab, customerNameLab->text(), 150);
    // The name is 20 high and starts 10 above the avatar's centre, the date is 16 high and starts
    // 8 above it, so both are centred on the same line.
    customerNameLab->setGeometry(nameX, avatarCentre - 10, customerWidth, 20);
    produceDateLab->setGeometry(nameX + customerWidth + kMargin, avatarCentre - 8, 160, 16);

    const int height = avatarTop + kAvatarSide + kMargin;
    // Resizing only when the height differs lets a layout that was itself started by a resize come
    // to rest.
    if (this->height() != height)
        resize(w, height);
}
