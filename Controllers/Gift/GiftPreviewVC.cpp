/*
 * Shows the desk card in a scroll area without visible scroll bars. The doctor and the good-at
 * text are read once, at load, so both must be set before the page is shown.
 */
#include "Controllers/Gift/GiftPreviewVC.h"

#include "Controllers/Base/Palette.h"
#include "Controllers/Gift/Style.h"
#include "Controllers/Utils/Builder.h"
#include "Platform/ui/MainScreen.h"

GiftPreviewVC::GiftPreviewVC(QWidget* parent)
    : BaseViewController(parent)
{
}

QRect GiftPreviewVC::cardFrame(int screenWidth)
{
    const int w = screenWidth - 40;
    // Multiplies before dividing, as 397 / 280 alone would be 1. A 375 wide screen gives 335 ×
    // 474.
    return QRect(20, 20, w, w * 397 / 280);
}

void GiftPreviewVC::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    setCustomLabP(QStringLiteral("预览"));
    setSubViewExternNone();
    backBtn();
    const QSize screen = platform::MainScreen::main().bounds();
    m_scroll = new QScrollArea(view());
    m_scroll->setGeometry(0, 0, screen.width(), screen.height() - 64);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* content = new QWidget;
    fillBackground(content, GiftStyle::kBackground);
    const QRect card = cardFrame(screen.width());
    m_docGiftInfoView = new DocGiftInfoView(card, content);
    m_docGiftInfoView->setDoctorInfoModel(docModel);
    // Comes after the doctor, because this call builds the card.
    m_docGiftInfoView->setGoodAtStr(goodAtStr);
    // At least fills the visible area, with 20 left below a taller card.
    content->resize(screen.width(), std::max(screen.height() - 64, card.bottom() + 1 + 20));
    fillBackground(view(), Palette::kWhite);
    m_scroll->setWidget(content);
}
