/*
 * Draws two side-by-side buttons of which one is selected, and reports taps as an index through a
 * block. The constructor styles both buttons from one table and wires their clicks to choose, the
 * one place where a selection moves after construction. The button class places its picture and
 * title at fixed offsets from its middle, so the pair keeps its spacing at any width.
 */
#include "Controllers/Clinic/QRVClinicBarView.h"

#include "Controllers/Base/AppStyle.h"
#include "Controllers/Base/Palette.h"
#include "Platform/ui/Image.h"

namespace {

constexpr qreal kClinicBarImageSide = 24;

} // namespace

QRVClinicBarButton::QRVClinicBarButton(QWidget* parent)
    : LayoutButton(parent)
{
    // Together with the setHighlighted override, this keeps the picture unchanged while the button
    // is pressed.
    setAdjustsImageWhenHighlighted(false);
}

void QRVClinicBarButton::setHighlighted(bool)
{
    // Pressing shows nothing: the selected state is the bar's only feedback.
    LayoutButton::setHighlighted(false);
}

QRectF QRVClinicBarButton::titleRectForContentRect(const QRectF& contentRect) const
{
    const qreal w = contentRect.width();
    // The title starts 20 left of the middle. In a content 160 wide it begins at 60, while the
    // picture covers 26 to 50, which leaves a gap of 10.
    return QRectF(contentRect.x() + w / 2 - 20, contentRect.y(), w, contentRect.height());
}

QRectF QRVClinicBarButton::imageRectForContentRect(const QRectF& contentRect) const
{
    const qreal w = contentRect.width();
    const qreal h = contentRect.height();
    // The 12 is half the picture's side and centres it vertically: in a height of 44 it spans 10
    // to 34. Changing kClinicBarImageSide means changing this offset as well.
    return QRectF(contentRect.x() + w / 2 - 54, contentRect.y() + h / 2 - 12, kClinicBarImageSide, kClinicBarImageSide);
}

QRVClinicBarView::QRVClinicBarView(const QRect& frame, QWidget* parent)
    : QWidget(parent)
    , m_btnDoc(new QRVClinicBarButton(this))
    , m_btnSer(new QRVClinicBarButton(this))
{
    const struct {
        QRVClinicBarButton* button;
        const char* image;
        const char* selectedImage;
        int index;
    } buttons[] = {
        { m_btnDoc, "Clinic_-doctorList", "Clinic_-doctorList_w", 0 },
        { m_btnSer, "Clinic_ServicesList", "Clinic_ServicesList_w", 1 },
    };
    for (const auto& b : buttons) {
        b.button->setBackgroundColor(Palette::kWhite, platform::Button::State::Normal);
        b.button->setBackgroundColor(AppStyle::kGreen, platform::Button::State::Selected);
        b.button->setTitleColor(Palette::kSecondaryText, platform::Button::State::Normal);
        b.button->setTitleColor(Palette::kWhite, platform::Button::State::Selected);
        b.button->setTitleFont(AppStyle::systemFont(17));
        b.button->setImage(platform::imageNamed(QString::fromLatin1(b.image)), platform::Button::State::Normal);
        b.button->setImage(
            platform::imageNamed(QString::fromLatin1(b.selectedImage)), platform::Button::State::Selected);
        // The click handler outlives the local table, so it captures copies of the button and
        // index instead of the loop's reference.
        QRVClinicBarButton* button = b.button;
        const int index = b.index;
        connect(button, &QAbstractButton::clicked, this, [this, button, index] { choose(button, index); });
    }
    // The first selection is set directly, without choose, so no index is reported for it.
    m_btnDoc->setSelected(true);
    m_selectedBtn = m_btnDoc;
    setGeometry(frame);
}

void QRVClinicBarView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_btnDoc->setGeometry(0, 0, width() / 2, height());
    // The second button takes what the integer division leaves over: a width of 375 gives 187 and
    // 188, with no gap at the edge.
    m_btnSer->setGeometry(width() / 2, 0, width() - width() / 2, height());
}

void QRVClinicBarView::setDocStr(const QString& text)
{
    m_docStr = text;
    m_btnDoc->setTitle(text, platform::Button::State::Normal);
    m_btnDoc->setTitle(text, platform::Button::State::Selected);
}

void QRVClinicBarView::setServeStr(const QString& text)
{
    m_serveStr = text;
    m_btnSer->setTitle(text, platform::Button::State::Normal);
    m_btnSer->setTitle(text, platform::Button::State::Selected);
}

void QRVClinicBarView::choose(QRVClinicBarButton* button, int index)
{
    // The old button is cleared before the new one is set. In the reverse order, a tap on the
    // selected button would leave it unselected.
    if (m_selectedBtn)
        m_selectedBtn->setSelected(false);
    button->setSelected(true);
    m_selectedBtn = button;
    if (m_block)
        m_block(index);
}
