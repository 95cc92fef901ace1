/*
 * Shows one message on an order: sender with role badge and date, the text, and a strip of
 * pictures. The fill places these from the avatar downwards and resizes the row at the end. It
 * also keeps the message's picture addresses, which a later tap hands to the delegate together
 * with the tapped index.
 */
#include "Controllers/Orders/Detail/MsgCell.h"

#include "Controllers/Base/Palette.h"
#include "Controllers/Orders/List/OrderRowParts.h"
#include "Controllers/Orders/List/OrderRowText.h"
#include "Controllers/Orders/Style.h"
#include "Controllers/Utils/Builder.h"
#include "Controllers/Utils/Widgets/LayerBorder.h"
#include "Controllers/Utils/Widgets/RemoteImage.h"
#include "Models/Orders/MessageSenderType.h"

#include <QFontMetrics>
#include <cmath>

using namespace DetailRowParts;

MsgCell::MsgCell(QWidget* parent)
    : platform::TableViewCell(Style::Default, QString::fromLatin1(kReuseIdentifier), parent)
    , m_strip(std::make_unique<PictureStrip>(contentView(), QStringLiteral("留言图片")))
{
    setBackgroundColor(Palette::kWhite);
    const int w = screenWidth();
    userHeadImg = OrderRowParts::picture(contentView(), kAvatarSide / 2);
    userHeadImg->setGeometry(10, 10, kAvatarSide, kAvatarSide);
    userNameLab = OrderRowParts::label(contentView(), 14, Palette::kText, false);
    roleLab = OrderRowParts::label(contentView(), 12, Palette::kWhite, false);
    roleLab->setAlignment(Qt::AlignCenter);
    fillBackground(roleLab, Palette::kSoftGreen);
    LayerBorder::apply(roleLab, 0, Qt::transparent, 3);
    roleLab->setGeometry(0, 0, 32, 15);
    dateLab = OrderRowParts::label(contentView(), 12, kGrey, false);
    dateLab->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    dateLab->setGeometry(w - 10 - 120, 10, 120, kAvatarSide);
    msgLab = OrderRowParts::label(contentView(), 14, Palette::kText, true);
    lineView = hairline(contentView());
    m_strip->setOnTap([this](int index) { imgBtnAction(index); });
}

// Passes on the whole list of addresses, not just the four places laid out, so the receiver can
// reach pictures beyond the strip.
void MsgCell::imgBtnAction(int index)
{
    if (m_delegate)
        m_delegate->postWithMsgCell(this, index, m_images);
}

void MsgCell::fillDataWithCellInfo(MessageAdviceModel& message)
{
    const int w = screenWidth();
    RemoteImage::setImage(userHeadImg, message.avatar, QStringLiteral("user_24"));
    userNameLab->setText(message.realname);
    const QRect a = userHeadImg->geometry();
    // The name is measured in a box of 300 by 15 and capped at that size, so a very long name
    // cannot push the layout further.
    const QSize nameSize = QFontMetrics(fontOf(OrdersStyle::kMessageName))
                               .boundingRect(QRect(0, 0, 300, 15), Qt::AlignLeft, message.realname)
                               .size()
                               .boundedTo(QSize(300, 15));
    const bool shortBadge = message.type == MessageSenderType::Member || message.type == MessageSenderType::Doctor;
    const int priorBadgeWidth = roleLab->width();
    // Members and doctors get the narrow badge. The other roles' badge is 15 wider, and the name's
    // column gives up the same 15 (200 instead of 185).
    const int badgeWidth = shortBadge ? 32 : 47;
    const int nameWidth = shortBadge ? w - a.width() - 185 : w - a.width() - 200;
    const int nameY = a.y() + (shortBadge ? 5 : 2);
    userNameLab->setGeometry(a.x() + 35, nameY, nameWidth, nameSize.height());
    // A short name has the badge right after its measured text: with the avatar at x 10 and a name
    // 40 wide, that is 10 + 40 + 35 = 85. A long name has it 5 past the end of the label.
    const int badgeX = nameSize.width() > w - a.width() - 130 - priorBadgeWidth
        ? userNameLab->geometry().right() + 1 + 5
        : a.x() + nameSize.width() + 35;
    // Name and badge sit on the avatar's middle line.
    const int centre = a.center().y();
    userNameLab->move(userNameLab->x(), centre - userNameLab->height() / 2);
    roleLab->setGeometry(badgeX, 0, badgeWidth, std::max(0, nameSize.height() - 2));
    roleLab->move(badgeX, centre - roleLab->height() / 2);
    const QString badge = MessageSenderType::label(message.type);
    if (!badge.isEmpty())
        roleLab->setText(badge);

    // The date is parsed with slashes. The change is made in the caller's message, so filling from
    // it again finds no dashes.
    if (message.created_at.contains(QLatin1Char('-')))
        message.created_at.replace(QLatin1Char('-'), QLatin1Char('/'));
    dateLab->setText(dateText(message.created_at));

    msgLab->setText(message.content);
    const int textTop = a.bottom() + 1 + 10;
    // An empty text takes no height, though the gaps of 10 above and below it remain.
    const int textHeight = message.content.isEmpty() ? 0 : wrappedTextHeight(msgLab->font(), message.content, w - 20);
    msgLab->setGeometry(10, textTop, w - 20, textHeight);

    m_images = splitHrefs(message.img_hrefs);
    // A message with more than four pictures lays out four places and loads none of them.
    const QStringList shown = m_images.size() > 4 ? QStringList(4, QString()) : m_images;
    const double stripBottom = m_strip->show(shown, textTop + textHeight + 10, QStringLiteral("clinicDefault"));
    // Without pictures the strip's gap already serves as the bottom margin, so no second 10 is
    // added. If the text ends at 70, the row is 80 high; with pictures 81.25 wide it is 80 + 81.25
    // + 10, rounded to 171.
    const double height = m_images.isEmpty() ? textTop + textHeight + 10 : stripBottom + 10;
    const int rowHeight = int(std::lround(height));
    lineView->setGeometry(0, rowHeight - 1, w, 1);
    resize(w, rowHeight);
}
