/*
 * Sizes a row around one wrapped text. The constructor fixes the text width from the screen, and
 * setTitle() measures at that width, then moves the bottom line and resizes the cell from the
 * result.
 */
#include "Controllers/Utils/Cells/OneLabelCell.h"

#include "Controllers/Utils/Builder.h"
#include "Controllers/Utils/Style.h"
#include "Platform/ui/MainScreen.h"

#include <QPainter>

namespace {
// A half-point line: its widget is one point high and paints the upper half.
class HalfLine final : public QWidget {
public:
    explicit HalfLine(QWidget* parent)
        : QWidget(parent)
    {
        // Taps on the line go through to what lies under it.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(QRectF(0, 0, width(), 0.5), OneLabelCell::kLineColor);
    }
};
} // namespace

OneLabelCell::OneLabelCell(QWidget* parent)
    : platform::TableViewCell(Style::Default, QString::fromLatin1(kReuseIdentifier), parent)
    , m_titleLab(new QLabel(contentView()))
    , m_topLine(new HalfLine(contentView()))
    , m_bottomLine(new HalfLine(contentView()))
{
    const int screenWidth = platform::MainScreen::main().width();
    resize(screenWidth, 44);
    m_titleLab->setGeometry(10, 10, screenWidth - 20, 21);
    styleLabel(m_titleLab, UtilsStyle::kWrappedBody);
    m_topLine->setGeometry(0, 0, screenWidth, 1);
    m_bottomLine->setGeometry(0, 0, 0, 1);
    m_bottomLineFrame = QRectF(0, 0, 0, 0.5);
}

void OneLabelCell::setTitle(const QString& title)
{
    m_title = title;
    m_titleLab->setText(title);
    // Measured at the label's fixed width; the steps below read the new bottom, so this comes
    // first.
    m_titleLab->resize(m_titleLab->width(), wrappedTextHeight(m_titleLab->font(), title, m_titleLab->width()));
    const qreal labelBottom = m_titleLab->geometry().bottom() + 1;
    // A text 21 high ends at 31: the line frame spans 40 to 40.5, its widget sits at 40 and the
    // cell becomes 41 high.
    m_bottomLineFrame.moveBottom(labelBottom + 9.5);
    m_bottomLine->move(0, int(m_bottomLineFrame.top()));
    resize(width(), int(labelBottom) + 10);
}
