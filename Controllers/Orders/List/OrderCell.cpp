/*
 * Shows an order as a row: its state, the service with its price, the date and address, the doctor
 * for a manager, and the patient with a phone picture. The constructor creates the views and gives
 * the fixed sizes; fillDataWithInfo then sets the texts, derives widths from them and finally
 * places everything from top to bottom. That order matters, because centring and chaining read
 * sizes set just before. The fill ends by setting the row's height. A tap on the phone picture
 * goes through callRing to the delegate.
 */
#include "Controllers/Orders/List/OrderCell.h"

#include "Controllers/Base/Palette.h"
#include "Controllers/Orders/List/OrderRowParts.h"
#include "Controllers/Orders/List/OrderRowText.h"
#include "Controllers/Orders/List/QRVOrderCell.h"
#include "Controllers/Utils/Builder.h"
#include "Controllers/Utils/Widgets/RemoteImage.h"
#include "Models/Base/CurrentRole.h"
#include "Models/Base/SessionKeys.h"
#include "Models/Orders/OrderItemType.h"
#include "Platform/ui/Image.h"
#include "Platform/ui/MainScreen.h"
#include "Platform/ui/TapGestureRecognizer.h"

#include <QFontMetrics>

using namespace OrderRowParts;

namespace {

// Centres a widget vertically on a y.
void centreOn(QWidget* w, int centreY)
{
    // Keeps x and needs the final height: a widget 17 high centred on y 40 goes to 40 - 8 = 32 and
    // covers rows 32 to 48. Callers therefore resize first and may pass any y to the move before
    // it.
    w->move(w->x(), centreY - w->height() / 2);
}
} // namespace

OrderCell::OrderCell(QWidget* parent)
    : BaseCell(Style::Default, QString::fromLatin1(kReuseIdentifier), parent)
{
    // The layout is measured against the screen's width, not the cell's, so it does not depend on
    // the cell being in a table yet.
    const int s = platform::MainScreen::main().width();
    QWidget* content = contentView();
    bottomLine = line(content, Palette::kHairline);
    QWidget* topLine = line(content, Palette::kHairline);
    topLine->setGeometry(0, 0, s, 1);

    customerImg = picture(content, kAvatarSide / 2);
    customerImg->setGeometry(kMargin, 0, kAvatarSide, kAvatarSide);
    customerNameLab = label(content, 14, Palette::kText, false);
    clinicImg = picture(content, 5);
    clinicImg->setGeometry(kMargin, 0, kServiceImageSide, kServiceImageSide);

    waitingLab = label(content, 14, OrderRowText::kOrange, true);
    waitingLab->move(kMargin, 10);
    addressLab = label(content, 14, Palette::kText, true);
    OrderRowText::makeRichLabel(addressLab);
    orangeSpaceLine = line(content, OrderRowText::kOrange);
    ucSpaceLine = line(content, Palette::kHairline);

    phoneImg = picture(content, 0, QStringLiteral("拨打电话"));
    phoneImg->setPixmap(platform::imageNamed(QStringLiteral("phone")));
    phoneImg->setGeometry(s - 40, 0, kPhoneSide, kPhoneSide);
    platform::onTap(phoneImg, this, [this] { callRing(); });
    doctorLabInfo = label(content, 14, Palette::kText, false);
    OrderRowText::makeRichLabel(doctorLabInfo);
    // The doctor line's height is fixed here; the fill only moves the label and counts on these 17
    // pixels when it places the line below.
    doctorLabInfo->resize(s - 20, 17);

    orderClinicLab = label(content, 15, Palette::kText, false);
    priceLabel = label(content, 15, OrderRowText::kOrange, false);
    msgLab = messageMark(content);
    msgLab->resize(44, 16);
    dateLab = label(content, 14, Palette::kText, false);
    OrderRowText::makeRichLabel(dateLab);
    produceDateLab = label(content, 12, Palette::kListGrey, false);
    rightImg = picture(content, 0);
    rightImg->setPixmap(platform::imageNamed(QStringLiteral("arrow_right")));
    rightImg->resize(kArrowWidth, kArrowHeight);
}

void OrderCell::fillDataWithInfo(const Order_item& item, const OrderModel& order)
{
    // The row keeps its own copies, so they stay in step with what it shows until the next fill.
    m_item = item;
    m_order = order;
    const int s = platform::MainScreen::main().width();

    orderClinicLab->setText(item.service_name);
    priceLabel->setText(OrderRowText::priceText(item.price, item.unit));
    produceDateLab->setText(OrderRowText::createdText(item.created_at));
    RemoteImage::setImage(clinicImg, item.service_avatar, QStringLiteral("clinicDefault"));
    RemoteImage::setImage(customerImg, order.user.avatar, QStringLiteral("user_24"));
    // The state's wording comes from QRVOrderCell, so both kinds of row describe a state in the
    // same words.
    waitingLab->setText(QRVOrderCell::stateText(item, order));
    msgLab->setHidden(order.messagecount < 1);
    customerNameLab->setText(order.user.realname);
    dateLab->setText(OrderRowText::fillWithaString(QStringLiteral("预约时间："), item.service_time));
    addressLab->setText(OrderRowText::fillWithaString(QStringLiteral("预约地址："), item.service_address));
    // Only a manager sees the doctor line. For other roles the text is cleared as well as hidden,
    // so a refilled row does not keep the previous order's doctor.
    const bool manager = CurrentRole::personType() == QLatin1String(SessionKeys::manager);
    if (manager)
        doctorLabInfo->setText(OrderRowText::coloured({ { QStringLiteral("医生："), OrderRowText::kGreen },
            { item.doctor.realname + QStringLiteral("  "), QColor() }, { item.doctor.mobile, OrderRowText::kGreen } }));
    else
        doctorLabInfo->clear();

    // Widths from the texts.
    const int priceWidth = textWidth(priceLabel, priceLabel->text(), 150);
    const int nameLimit = s - 20 - kAvatarSide - 5 - kProduceDateWidth - 5 - kPhoneSide;
    const QFontMetrics nameMetrics(customerNameLab->font());
    // The name takes the width of its text plus one pixel, up to nameLimit.
    const int nameWidth = std::min(nameLimit, nameMetrics.horizontalAdvance(order.user.realname) + 1);
    // The price is measured first because the service name's limit depends on it: on a screen 375
    // wide, a price of 60 and the mark's 44 leave 375 - 20 - 60 - 44 = 251. The mark's width is
    // deducted even when it is hidden.
    const int serviceWidth = textWidth(orderClinicLab, item.service_name, s - 20 - priceWidth - msgLab->width());
    // These sizes must be set before the chain below, which reads heights for centring and right
    // edges for what comes next.
    priceLabel->resize(priceWidth, 20);
    customerNameLab->resize(nameWidth, 20);
    orderClinicLab->resize(serviceWidth, 20);
    produceDateLab->resize(kProduceDateWidth, 16);
    // A short name sits in the middle of its label; a long one starts at its left.
    customerNameLab->setAlignment(
        (order.user.realname.size() < 5 ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignVCenter);

    // The vertical chain.
    const int stateHeight = wrappedTextHeight(waitingLab->font(), waitingLab->text(), s - 20);
    waitingLab->setGeometry(kMargin, 10, s - 20, stateHeight);
    // bottom() is the last row inside, so + 1 gives the edge below. A state text 17 high ends at
    // 27, the orange line lies at 37, orangeBottom is 38 and the picture starts at 48.
    orangeSpaceLine->setGeometry(0, waitingLab->geometry().bottom() + 1 + 10, s, 1);
    const int orangeBottom = orangeSpaceLine->geometry().bottom() + 1;
    clinicImg->move(kMargin, orangeBottom + 10);
    const QRect pic = clinicImg->geometry();
    const int picCentre = pic.top() + pic.height() / 2;
    const int picBottom = pic.bottom() + 1;
    // The y of 0 is provisional; centreOn sets the real one from the picture's centre.
    orderClinicLab->move(pic.right() + 1 + 10, 0);
    centreOn(orderClinicLab, picCentre);
    priceLabel->move(orderClinicLab->geometry().right() + 1 + 10, 0);
    centreOn(priceLabel, picCentre);
    // Placed from the right edge inwards, leaving room for the arrow, and set 5 below the orange
    // line rather than centred on the picture.
    msgLab->move(s - kMargin - kArrowWidth - kMargin - msgLab->width(), orangeBottom + 5);
    rightImg->move(s - kMargin - kArrowWidth, 0);
    centreOn(rightImg, picCentre);
    dateLab->setGeometry(kMargin, picBottom + 10, s - 20, 17);
    // The label holds markup, so the height is measured on the plain text; counting the tags as
    // words would make the label too tall.
    const int addressHeight = wrappedTextHeight(addressLab->font(), OrderRowText::plainOf(addressLab->text()), s - 20);
    addressLab->setGeometry(kMargin, dateLab->geometry().bottom() + 1 + 5, s - 20, addressHeight);
    const int addressBottom = addressLab->geometry().bottom() + 1;

    // A consultation hides the date and address, which are still positioned above; the chain then
    // resumes from the picture's bottom, so they leave no gap.
    const bool consultation = item.type == OrderItemType::Consultation;
    int lineTop = 0;
    dateLab->setVisible(!consultation);
    addressLab->setVisible(!consultation);
    doctorLabInfo->setVisible(manager);
    if (manager) {
        // With the picture's bottom at 100, a manager's consultation puts the doctor at 105 to 122
        // and the line at 132; other roles get the line at 110. For an appointment the same steps
        // start from the address's bottom instead.
        doctorLabInfo->move(kMargin, (consultation ? picBottom : addressBottom) + 5);
        lineTop = doctorLabInfo->geometry().bottom() + 1 + 10;
    } else {
        lineTop = (consultation ? picBottom : addressBottom) + 10;
    }
    ucSpaceLine->setGeometry(kMargin, lineTop, s - 20, 1);

    // The patient line.
    customerImg->move(kMargin, lineTop + 1 + 10);
    // The avatar sets the height of the patient line: the phone, the name and the creation date
    // are centred on it.
    const int avatarCentre = customerImg->y() + kAvatarSide / 2;
    phoneImg->move(s - 10 - kPhoneSide, 0);
    centreOn(phoneImg, avatarCentre);
    customerNameLab->move(customerImg->geometry().right() + 1 + 10, 0);
    centreOn(customerNameLab, avatarCentre);
    // Follows the name's right edge, so the name must already be in place.
    produceDateLab->move(customerNameLab->geometry().right() + 1 + 10, 0);
    centreOn(produceDateLab, avatarCentre);

    const int avatarBottom = customerImg->geometry().bottom() + 1;
    // The line takes the row's last pixel: with the avatar's bottom at 200 it lies at 209 and the
    // row is 210 high.
    bottomLine->setGeometry(0, avatarBottom + 9, s, 1);
    resize(s, avatarBottom + 10);
}

// Hands over the cell itself, so the delegate can tell which row was tapped; without a delegate
// the tap does nothing.
void OrderCell::callRing()
{
    if (m_delegate)
        m_delegate->callTelPhoneWith(this);
}
