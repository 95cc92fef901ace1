/*
 * Builds and lays out the row that sums up an appointment: the service with its price, clinic,
 * time, address and order number, then the member with a call button. The constructor creates the
 * widgets once without positions, and fillDataWithCellInfo() gives them text and geometry from top
 * to bottom and sets the row's height last. OrderDetail relies on that height for measuring, so a
 * cell has to be filled before its height is read. A tap on the call button goes to the delegate.
 */
#include "Controllers/Orders/Detail/PreClinicCell.h"

#include "Controllers/Base/Palette.h"
#include "Controllers/Orders/Detail/DetailRowParts.h"
#include "Controllers/Orders/List/OrderRowParts.h"
#include "Controllers/Orders/List/OrderRowText.h"
#include "Controllers/Utils/Builder.h"
#include "Controllers/Utils/Widgets/RemoteImage.h"
#include "Models/Base/CurrentRole.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/Image.h"

using namespace DetailRowParts;

namespace {
constexpr int kPreClinicAvatarSide = 30;
constexpr int kCallSide = 30;
constexpr int kCreatedWidth = 160;
} // namespace

PreClinicCell::PreClinicCell(QWidget* parent)
    : platform::TableViewCell(Style::Default, QString::fromLatin1(kReuseIdentifier), parent)
{
    QWidget* content = contentView();
    setBackgroundColor(Palette::kWhite);
    clinImg = OrderRowParts::picture(content, 0);
    titleLab = OrderRowParts::label(content, 15, Palette::kText, false);
    amountLab = OrderRowParts::label(content, 15, kOrange, false);
    clinicName = OrderRowParts::label(content, 14, Palette::kText, false);
    preTimeLab = OrderRowParts::label(content, 14, Palette::kText, false);
    clinAddressLab = OrderRowParts::label(content, 14, Palette::kText, true);
    docNamePhLab = OrderRowParts::label(content, 14, Palette::kText, false);
    detailOrderIdLab = OrderRowParts::label(content, 14, kGrey, false);
    // These four receive text with coloured parts in fillDataWithCellInfo(), so they are prepared
    // for rich text once here.
    for (QLabel* l : { clinicName, preTimeLab, clinAddressLab, docNamePhLab })
        OrderRowText::makeRichLabel(l);
    ucLineImg = hairline(content);
    userImg = OrderRowParts::picture(content, kPreClinicAvatarSide / 2);
    userNameLab = OrderRowParts::label(content, 14, Palette::kText, false);
    productTimeLab = OrderRowParts::label(content, 12, kGrey, false);
    telPhone
        = imageButton(content, QStringLiteral("phone"), QStringLiteral("拨打电话"), QRect(0, 0, kCallSide, kCallSide));
    connect(telPhone, &QAbstractButton::clicked, this, &PreClinicCell::telBtnAction);
    lineView = hairline(content);
}

void PreClinicCell::telBtnAction()
{
    // Without a delegate the tap does nothing. The cell passes itself, and OrderDetail reads the
    // member's name and number from it.
    if (m_delegate)
        m_delegate->callTelPhoneWith(this);
}

// A running y carries the layout downwards. For a doctor with an address 17 high it goes 75, 97,
// 119, 136 and 158; the avatar then starts at 179 and the row is 219 high. Other roles get the
// doctor line as well and end 22 lower, at 241.
void PreClinicCell::fillDataWithCellInfo(const OrderModel& order, const OrderDetailModel& detail)
{
    m_order = order;
    m_detail = detail;
    const int w = screenWidth();
    clinImg->setGeometry(10, 5, 60, 60);
    RemoteImage::setImage(clinImg, detail.service_avatar, QStringLiteral("advisory_32"));
    titleLab->setText(order.title);
    titleLab->setGeometry(80, 10, w - 90, 20);
    // The amount is whole yuan; written whole, as "%d" would wrap a large one.
    amountLab->setText(QStringLiteral("%1元/%2").arg(order.amount).arg(detail.unit));
    // Aligns the amount with the bottom of the picture, which ends at 5 + 60 = 65.
    amountLab->setGeometry(80, 65 - 20, w - 90, 20);

    int y = 65 + 10;
    clinicName->setText(OrderRowText::fillWithaString(QStringLiteral("云诊所："), detail.clinic.name));
    clinicName->setGeometry(10, y, w - 20, 17);
    y += 17 + 5;

    // Each side is added only if its time can be parsed, so a missing end leaves the start
    // followed by "~".
    QString period;
    if (const auto start = OrderRowText::parseServerTime(detail.start_time))
        period = OrderRowText::shortTime(*start);
    period += QStringLiteral("~");
    if (const auto end = OrderRowText::parseServerTime(detail.end_time))
        period += end->time.toString(QStringLiteral("HH:mm"));
    preTimeLab->setText(OrderRowText::fillWithaString(QStringLiteral("预约时间："), period));
    preTimeLab->setGeometry(10, y, w - 20, 17);
    y += 17 + 5;

    const QString address = detail.province + detail.city + detail.district + detail.address;
    const QString addressLine = QStringLiteral("预约地址：") + address;
    clinAddressLab->setText(OrderRowText::fillWithaString(QStringLiteral("预约地址："), address));
    // Measured from the plain text with its prefix, since the label itself holds marked-up text
    // whose tags must not count towards the width.
    const int addressHeight = wrappedTextHeight(clinAddressLab->font(), addressLine, w - 20);
    clinAddressLab->setGeometry(10, y, w - 20, addressHeight);
    y += addressHeight;

    if (CurrentRole::isDoctor()) {
        docNamePhLab->hide();
    } else {
        const DoctorInfoModel& doctor = detail.doctor;
        // A realname holding the literal text "null" or an empty mobile leaves the number in the
        // default colour.
        const bool greenMobile = doctor.realname != QLatin1String("null") && !doctor.mobile.isEmpty();
        docNamePhLab->setText(OrderRowText::coloured(
            { { QStringLiteral("医生："), kGreen }, { doctor.realname + QStringLiteral("  "), QColor() },
                { doctor.mobile, greenMobile ? kGreen : QColor() } }));
        docNamePhLab->setGeometry(10, y + 5, w - 20, 17);
        // Needed because a reused cell may have had this label hidden by an earlier fill.
        docNamePhLab->show();
        y += 5 + 17;
    }
    detailOrderIdLab->setText(QStringLiteral("订单编号：%1").arg(order.id));
    detailOrderIdLab->setGeometry(10, y + 5, w - 20, 17);
    y += 5 + 17;

    ucLineImg->setGeometry(0, y + 10, w, 1);
    const int avatarTop = y + 10 + 1 + 10;
    userImg->setGeometry(10, avatarTop, kPreClinicAvatarSide, kPreClinicAvatarSide);
    RemoteImage::setImage(userImg, order.user.avatar, QStringLiteral("user_24"));
    userNameLab->setText(order.user.realname);
    // What is left for the name: at a width of 320 it is 320 - 20 - 30 - 5 - 160 - 5 - 30 = 70. On
    // a very narrow screen this could turn negative, hence the lower bound of 0 below.
    const int nameLimit = w - 20 - kPreClinicAvatarSide - 5 - kCreatedWidth - 5 - kCallSide;
    const int nameWidth = OrderRowParts::textWidth(userNameLab, order.user.realname, std::max(0, nameLimit));
    const int centre = avatarTop + kPreClinicAvatarSide / 2;
    userNameLab->setGeometry(10 + kPreClinicAvatarSide + 10, centre - 10, nameWidth, 20);
    const QString created = dateText(detail.created_at);
    productTimeLab->setText(created.isEmpty() ? QString() : QStringLiteral("%1 生成该订单").arg(created));
    // QRect::right() is left + width - 1, so 1 is added before the gap: a name at 50 with width 70
    // puts this label at 130.
    productTimeLab->setGeometry(userNameLab->geometry().right() + 1 + 10, centre - 8, kCreatedWidth, 16);
    telPhone->setGeometry(w - 10 - kCallSide, centre - kCallSide / 2, kCallSide, kCallSide);

    const int bottom = avatarTop + kPreClinicAvatarSide;
    lineView->setGeometry(0, bottom + 9, w, 1);
    // The line above takes the last pixel row, bottom + 9, of this height; moving one means moving
    // the other.
    resize(w, bottom + 10);
}
