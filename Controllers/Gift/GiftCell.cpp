/*
 * Builds the card's widgets once, then fills and measures them for each gift it is given. Setting
 * a gift works out the layout from top to bottom and ends by resizing the cell itself, which is
 * what lets a table measure a row with a spare cell. A tap goes from the button through
 * receiveAction to the delegate, along with the stored gift.
 */
#include "Controllers/Gift/GiftCell.h"

#include "Controllers/Base/Palette.h"
#include "Controllers/Gift/Style.h"
#include "Controllers/Utils/Builder.h"
#include "Controllers/Utils/Global.h"
#include "Controllers/Utils/Widgets/LayerBorder.h"
#include "Controllers/Utils/Widgets/RemoteImage.h"
#include "Platform/ui/MainScreen.h"

#include <algorithm>

namespace gift_cell_detail {
constexpr int kPictureSide = 75;
constexpr int kNameHeight = 20;
} // namespace gift_cell_detail

GiftCell::GiftCell(QWidget* parent)
    : platform::TableViewCell(Style::Default, QString::fromLatin1(kReuseIdentifier), parent)
{
    initSubViews();
}

void GiftCell::initSubViews()
{
    namespace d = gift_cell_detail;
    const int cardWidth = platform::MainScreen::main().width() - 20;
    backView = new QWidget(contentView());
    backView->setGeometry(10, 0, cardWidth, 0);
    fillBackground(backView, Palette::kWhite);
    LayerBorder::apply(backView, 0.5, GiftStyle::kLine);
    headImgView = new QLabel(backView);
    headImgView->setGeometry(10, 10, d::kPictureSide, d::kPictureSide);
    headImgView->setScaledContents(true);
    LayerBorder::apply(headImgView, 0.5, GiftStyle::kLine);
    const int textLeft = 10 + d::kPictureSide + 10;
    // The 30 is three gaps of 10: before the picture, after it and at the right. On a 320 wide
    // screen the card is 300 and the text runs from 95 to 290.
    const int textWidth = cardWidth - 30 - d::kPictureSide;
    titleLab = plainLabel(backView, {}, GiftStyle::kGiftTitle, QRect(textLeft, 10, textWidth, d::kNameHeight));
    // Height 0 for now; setDocGiftModel sets it from the description.
    subTitleLab
        = plainLabel(backView, {}, GiftStyle::kGiftSubtitle, QRect(textLeft, 10 + d::kNameHeight + 10, textWidth, 0));
    lineView = new QWidget(backView);
    lineView->setGeometry(0, 0, cardWidth, 1);
    fillBackground(lineView, GiftStyle::kLine);
    receiveBtn = Global::buttonWithLightWhiteAndHeilightDarkWhiteButtonTitle(QStringLiteral("领取礼品"));
    receiveBtn->setParent(backView);
    receiveBtn->setGeometry(0, 0, cardWidth, Global::kActionButtonHeight);
    receiveBtn->setCornerRadius(0);
    connect(receiveBtn, &QAbstractButton::clicked, this, [this] { receiveAction(); });
}

void GiftCell::setDocGiftModel(const DocGiftModel& model)
{
    // Kept so that receiveAction can hand over the gift now shown, also after the cell is reused.
    m_docGiftModel = model;
    RemoteImage::setImage(headImgView, model.avatar, QStringLiteral("check"));
    titleLab->setText(model.name);
    subTitleLab->setText(model.descriptions);
    const QRect sub = subTitleLab->geometry();
    subTitleLab->setGeometry(
        sub.x(), sub.y(), sub.width(), wrappedTextHeight(subTitleLab->font(), model.descriptions, sub.width()));
    // The taller column decides. The picture ends at 85; a description 34 high ends at 74, so the
    // line goes to 95, while one 60 high ends at 100 and pushes it to 110.
    const int lowest = std::max(headImgView->geometry().bottom(), subTitleLab->geometry().bottom()) + 1;
    lineView->move(0, lowest + 10);
    // Changes the button's title and colour only: a claimed gift's button still reports its tap.
    const bool claimed = model.receive != 0;
    receiveBtn->setTitle(QString::fromUtf8(claimed ? kClaimedTitle : kFreeTitle));
    receiveBtn->setTitleColor(claimed ? GiftStyle::kGrey : GiftStyle::kGreen);
    // The button covers the hairline's lower half: the line reads as the button's top border.
    receiveBtn->move(0, lineView->geometry().bottom() + 1 - 1);
    const int cardHeight = receiveBtn->geometry().bottom() + 1;
    backView->resize(backView->width(), cardHeight);
    resize(platform::MainScreen::main().width(), cardHeight);
}

void GiftCell::receiveAction()
{
    // The delegate is optional; without one, as in a cell used only for measuring, a tap does
    // nothing.
    if (rDelegate)
        rDelegate->postWithModel(m_docGiftModel);
}
