/*
 * Shows a message with its sender, text and pictures, and computes the row's height from what is
 * present. setIndexPath() decides whether the section title takes room, setVipMsgModel() decides
 * the same for text and pictures; both store their heights and gaps in fields and end in
 * layoutRows(), which stacks the parts from those fields. The two can therefore be called in
 * either order, and the later call gives the final height. Picture tiles are kept between fills
 * and adjusted in number by reloadTiles(). A tapped tile leaves the cell as a router event.
 */
#include "Controllers/Orders/Detail/QRVVipMessageCell.h"

#include "Controllers/Base/Palette.h"
#include "Controllers/Orders/Detail/DetailRowParts.h"
#include "Controllers/Orders/Detail/VideoAudioRowParts.h"
#include "Controllers/Orders/List/OrderRowParts.h"
#include "Controllers/Utils/Builder.h"
#include "Controllers/Utils/UIResponder+Router.h"
#include "Controllers/Utils/Widgets/LayerBorder.h"
#include "Controllers/Utils/Widgets/RemoteImage.h"
#include "Models/Orders/MessageSenderType.h"

#include <QScrollBar>

using namespace DetailRowParts;
using namespace VideoAudioRowParts;

PhotoCollectionCell::PhotoCollectionCell(QWidget* parent)
    : platform::Button(parent)
{
    fillBackground(this, kGreen);
    imageView = OrderRowParts::picture(this, 0);
    // The picture covers the whole button, so it must let mouse events through or the button would
    // never be clicked.
    imageView->setAttribute(Qt::WA_TransparentForMouseEvents);
}

void PhotoCollectionCell::setImageUrl(const QString& imageUrl)
{
    m_imageUrl = imageUrl;
    // The picture takes the button's present size, so the tile needs its geometry before this
    // call, as reloadTiles() does it.
    imageView->setGeometry(rect());
    RemoteImage::setImage(imageView, imageUrl, QStringLiteral("clinicDefault"));
}

QRVVipMessageCell::QRVVipMessageCell(QWidget* parent)
    : platform::TableViewCell(Style::Default, QString::fromLatin1(kReuseIdentifier), parent)
{
    setBackgroundColor(Palette::kWhite);
    QWidget* content = contentView();
    messageTitleLab = OrderRowParts::label(content, 17, kGreen, false);
    lineView = hairline(content, kGreen);
    userHeadView = OrderRowParts::picture(content, 0, QStringLiteral("用户头像"));
    LayerBorder::apply(userHeadView, 0.5, kLineColor, 15);
    userNameLab = OrderRowParts::label(content, 14, Palette::kText, false);
    roleBackView = new QWidget(content);
    fillBackground(roleBackView, kGreen);
    LayerBorder::apply(roleBackView, 0, Qt::transparent, 3);
    roleLab = OrderRowParts::label(roleBackView, 12, Palette::kWhite, false);
    roleLab->setAlignment(Qt::AlignCenter);
    creatTimesLab = OrderRowParts::label(content, 12, kCaptionGrey, false);
    creatTimesLab->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    commentLab = OrderRowParts::label(content, 14, Palette::kText, true);
    collectionView = new QScrollArea(content);
    collectionView->setFrameShape(QFrame::NoFrame);
    collectionView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    collectionView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Created without a parent because QScrollArea::setWidget() takes ownership of it.
    m_strip = new QWidget;
    fillBackground(m_strip, Palette::kWhite);
    collectionView->setWidget(m_strip);
    layoutRows();
}

QString QRVVipMessageCell::roleText(qint64 type)
{
    // Members get their text here; other senders take theirs from MessageSenderType, and an empty
    // one hides the badge in setVipMsgModel().
    return type == MessageSenderType::Member ? QStringLiteral("会员") : MessageSenderType::label(type);
}

int QRVVipMessageCell::tileSide()
{
    // Whole-number division drops the remainder: a width of 375 gives 325 / 4 = 81. Four tiles
    // with three gaps then take 339 of the 355 the strip can show.
    return (screenWidth() - 50) / 4;
}

void QRVVipMessageCell::setIndexPath(const platform::IndexPath& indexPath)
{
    m_indexPath = indexPath;
    // Rows after the first set all three heights to 0, which also undoes the title of a reused
    // cell that was the first row before.
    const bool first = indexPath.row == 0;
    fillBackground(lineView, first ? kGreen : kLineColor);
    lineHeight = first ? 1 : 0;
    titleTop = first ? 5 : 0;
    titleBottom = first ? 5 : 0;
    messageTitleLab->setText(first ? QStringLiteral("留言") : QString());
    layoutRows();
}

void QRVVipMessageCell::setVipMsgModel(MessageAdviceModel& vipMsgModel)
{
    RemoteImage::setImage(userHeadView, vipMsgModel.avatar, QStringLiteral("user_24"));
    m_imgUrls = splitHrefs(vipMsgModel.img_hrefs);
    // Missing pictures or text give up their gap together with their height, so that no double
    // space is left in the row.
    collectionHeight = m_imgUrls.isEmpty() ? 0 : tileSide();
    noImageSpaceH = m_imgUrls.isEmpty() ? 0 : 10;
    noCommentsSpaceH = vipMsgModel.content.isEmpty() ? 0 : 10;
    roleLab->setText(roleText(vipMsgModel.type));
    roleBackView->setVisible(!roleLab->text().isEmpty());
    // The caller's message itself is changed, so a later fill with the same message finds no "-"
    // and skips this.
    if (vipMsgModel.created_at.contains(QLatin1Char('-')))
        vipMsgModel.created_at.replace(QLatin1Char('-'), QLatin1Char('/'));
    creatTimesLab->setText(dateText(vipMsgModel.created_at));
    userNameLab->setText(vipMsgModel.realname);
    commentLab->setText(vipMsgModel.content);
    reloadTiles();
    layoutRows();
}

void QRVVipMessageCell::reloadTiles()
{
    // Tiles are removed and added at the end only, so the index captured in a tile's click handler
    // stays equal to its place in m_tiles, and handlers need no reconnecting when a cell is
    // reused.
    const int side = tileSide();
    while (m_tiles.size() > m_imgUrls.size())
        delete m_tiles.takeLast();
    while (m_tiles.size() < m_imgUrls.size()) {
        auto* tile = new PhotoCollectionCell(m_strip);
        const int index = int(m_tiles.size());
        tile->setAccessibleName(QStringLiteral("留言图片%1").arg(index + 1));
        connect(tile, &QAbstractButton::clicked, this, [this, index] { didSelectItemAtIndex(index); });
        m_tiles.push_back(tile);
    }
    for (int i = 0; i < m_tiles.size(); ++i) {
        // The geometry comes before the picture, since setImageUrl() reads the tile's size.
        m_tiles[i]->setGeometry(i * (side + kTileSpacing), 0, side, side);
        m_tiles[i]->setImageUrl(m_imgUrls[i]);
        // A child added to a parent that is already visible stays hidden until it is shown.
        m_tiles[i]->show();
    }
    const int count = int(m_tiles.size());
    // There is one gap fewer than there are tiles: three tiles of 81 give 243 + 10 = 253, and no
    // tiles give 0.
    m_strip->resize(std::max(0, count * side + std::max(0, count - 1) * kTileSpacing), side);
}

void QRVVipMessageCell::didSelectItemAtIndex(int index)
{
    // The whole list goes along with the index, so the receiver can open the tapped picture among
    // its neighbours without asking the cell.
    UIResponderRouter::routerEventWithName(this, QString::fromLatin1(kPhotoResponder),
        { { QString::fromLatin1(kImgUrlKey), m_imgUrls },
            { QString::fromLatin1(kIndexKey), QVariant::fromValue(platform::IndexPath { 0, index }) } });
}

void QRVVipMessageCell::layoutRows()
{
    const int w = screenWidth();
    // y runs down the row. In a first row the title lies at 5, the line at 30 and the sender at
    // 41; in later rows title and line are 0 high and the sender starts at 10.
    int y = titleTop;
    messageTitleLab->setGeometry(10, y, w - 20, titleTop ? 20 : 0);
    y += messageTitleLab->height() + titleBottom;
    lineView->setGeometry(10, y, w - 20, lineHeight);
    y += lineHeight + 10;
    userHeadView->setGeometry(10, y, 30, 30);
    // A long name is cut off at w - 210, which is 165 for a width of 375; the badge follows the
    // name's actual width.
    const int nameWidth = std::min(OrderRowParts::textWidth(userNameLab, userNameLab->text(), w - 210), w - 210);
    userNameLab->setGeometry(48, y, nameWidth, 30);
    // Three characters, as in "管理员", need the wider badge; two, as in "医生", fit in 32.
    const int badgeWidth = roleLab->text().size() > 2 ? 47 : 32;
    roleBackView->setGeometry(48 + nameWidth + 5, y + 7, badgeWidth, 16);
    roleLab->setGeometry(0, 0, badgeWidth, 16);
    creatTimesLab->setGeometry(w - 130, y, 120, 30);
    y += 30 + noCommentsSpaceH;
    const int textHeight
        = commentLab->text().isEmpty() ? 0 : wrappedTextHeight(commentLab->font(), commentLab->text(), w - 20);
    commentLab->setGeometry(10, y, w - 20, textHeight);
    y += textHeight + noImageSpaceH;
    collectionView->setGeometry(10, y, w - 20, collectionHeight);
    collectionView->setVisible(collectionHeight > 0);
    y += collectionHeight;
    resize(w, y + 10);
}
