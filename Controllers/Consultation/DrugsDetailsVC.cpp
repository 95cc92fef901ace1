/*
 * Lays a dim layer and a centred card with a medicine's description over a window. The medicine
 * has to be set before initFristView, which reads it once while building the card; the close
 * button then leads to removeViewTap, which disposes of the whole overlay.
 */
#include "Controllers/Consultation/DrugsDetailsVC.h"

#include "Controllers/Base/Palette.h"
#include "Controllers/Consultation/MedicineStyle.h"
#include "Platform/ui/Button.h"

#include <QLabel>

namespace MS = MedicineStyle;

namespace {

constexpr int kHeaderHeight = 44;
constexpr int kCloseSide = 30;
constexpr int kBodyTop = 54;
constexpr int kBodyWidth = 280;
constexpr int kSmallBodyBottom = 86;

} // namespace

DrugsDetailsVC::DrugsDetailsVC(QWidget* window)
    : QWidget(window)
{
    setObjectName(QStringLiteral("DrugsDetailsVC"));
    if (window)
        setGeometry(window->rect());
}

void DrugsDetailsVC::initFristView()
{
    // Taps on the dim layer do nothing: it only keeps them from the screen below.
    m_fristView = new QWidget(this);
    // Created before the card, so it lies beneath it.
    m_fristView->setGeometry(rect());
    fillBackground(m_fristView, Palette::withAlpha(Palette::kBlack, 128));

    m_card = new QWidget(this);
    m_card->setObjectName(QStringLiteral("drugCard"));
    fillBackground(m_card, Palette::kWhite);
    m_card->setStyleSheet(MS::drugCardSheet());

    QLabel* header = plainLabel(m_card, QStringLiteral("   %1").arg(QStringLiteral("药品名称")), MS::kCardHeader,
        QRect(0, 0, kCardWidth, kHeaderHeight));
    fillBackground(header, AppStyle::kGreen);
    auto* close = imageButton(
        m_card, QStringLiteral("delete@3x.png"), QStringLiteral("关闭"), QRect(260, 7, kCloseSide, kCloseSide));
    connect(close, &QAbstractButton::clicked, this, &DrugsDetailsVC::removeViewTap);

    const QString text
        = m_medModel && !m_medModel->descriptions.isEmpty() ? m_medModel->descriptions : QStringLiteral("暂无介绍");
    m_body = plainLabel(m_card, text, MS::kCardBody);
    const int screenHeight = height();
    const int fitted = m_medModel && !m_medModel->descriptions.isEmpty()
        ? wrappedTextHeight(m_body->font(), m_medModel->descriptions, kBodyWidth, screenHeight - 100)
        : 0;
    // Without a description the body is 20 high and ends at 74, below the limit of 86, so the card
    // takes its fixed height of 150. A body of 100 ends at 154 and gives a card of 164.
    m_body->setGeometry(10, kBodyTop, kBodyWidth, std::max(20, fitted));
    const int bodyBottom = m_body->geometry().y() + m_body->height();
    const int cardHeight = bodyBottom < kSmallBodyBottom ? kSmallCardHeight : bodyBottom + 10;
    m_card->setGeometry((width() - kCardWidth) / 2, (screenHeight - cardHeight) / 2, kCardWidth, cardHeight);
    show();
    // Puts the overlay above the window's other children.
    raise();
}

void DrugsDetailsVC::removeViewTap()
{
    // Hiding takes effect at once, but deletion waits for the event loop, because the close button
    // that sent the click belongs to this widget.
    hide();
    deleteLater();
}
