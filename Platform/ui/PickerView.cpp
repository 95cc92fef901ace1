/*
 * Draws a one-column wheel and turns drags, taps, notches and calls into a resting row. The
 * position is m_offset, in pixels: row r rests in the band when it equals r times the row height,
 * and both painting and selectedRow derive from it. A drag writes it directly; the other ways go
 * through settleOn, which ends exactly on a row and reports it when a person chose it.
 */
#include "Platform/ui/PickerView.h"

#include "Platform/ui/Palette.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

namespace platform {

namespace {
constexpr int kFontSize = 20;
constexpr int kTapSlop = 4;
} // namespace

PickerView::PickerView(QWidget* parent)
    : QWidget(parent)
{
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, platform::palette::kWhite);
    setPalette(pal);
    setAccessibleName(QStringLiteral("选择器"));
}

PickerView::~PickerView()
{
    // The animation's callbacks hold this view, so it must not outlive it.
    if (m_animation)
        Animation::stop(m_animation);
}

void PickerView::setTitles(const QStringList& titles)
{
    m_titles = titles;
    // A shorter list may end before the current position. With 3 rows of 30 the limit is 60.
    m_offset = std::clamp(m_offset, 0.0, maxOffset());
    update();
}

void PickerView::setRowHeight(int height)
{
    // At least 1, since other methods divide by the row height.
    m_rowHeight = std::max(1, height);
    update();
}

double PickerView::maxOffset() const
{
    return std::max(0.0, double(m_titles.size() - 1) * m_rowHeight);
}

int PickerView::selectedRow() const
{
    if (m_titles.isEmpty())
        return -1;
    // The nearest row counts, even in mid-turn: with rows of 30, an offset of 44 gives row 1 and
    // 46 gives row 2.
    return std::clamp(int(std::lround(m_offset / m_rowHeight)), 0, int(m_titles.size()) - 1);
}

void PickerView::selectRow(int row, bool animated)
{
    if (m_titles.isEmpty())
        return;
    settleOn(std::clamp(row, 0, int(m_titles.size()) - 1), animated, false);
}

// The row must be in range, which the callers see to. With notify set, didSelectRow also runs when
// the wheel already rests on that row.
void PickerView::settleOn(int row, bool animated, bool notify)
{
    if (m_animation) {
        Animation::stop(m_animation);
        m_animation = 0;
    }
    const double from = m_offset;
    const double to = double(row) * m_rowHeight;
    auto done = [this, row, notify] {
        // Cleared before the callback, which may itself start another turn.
        m_animation = 0;
        if (notify && didSelectRow)
            didSelectRow(row);
    };
    if (!animated || from == to) {
        m_offset = to;
        update();
        done();
        return;
    }
    m_animation = Animation::run(
        this, kSettleMs,
        [this, from, to](double t) {
            m_offset = from + (to - from) * t;
            update();
        },
        done);
}

void PickerView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const double mid = height() / 2.0;
    const QRectF band(0, mid - m_rowHeight / 2.0, width(), m_rowHeight);
    p.setPen(QPen(platform::palette::kSeparator, 1));
    p.drawLine(band.topLeft(), band.topRight());
    p.drawLine(band.bottomLeft(), band.bottomRight());
    QFont f = font();
    f.setPixelSize(kFontSize);
    p.setFont(f);
    // Rows out of view are skipped, with a spare one at either end. For a height of 216, rows of
    // 30 and an offset of 60, this gives max(0, -3) = 0 and at most row 7.
    const int first = std::max(0, int(std::floor((m_offset - mid) / m_rowHeight)) - 1);
    const int last = std::min(int(m_titles.size()) - 1, int(std::ceil((m_offset + mid) / m_rowHeight)) + 1);
    for (int row = first; row <= last; ++row) {
        const double centre = mid + row * m_rowHeight - m_offset;
        // Rows away from the band fade and shrink, as on a wheel seen from the front.
        const double away = std::min(1.0, std::fabs(centre - mid) / std::max(1.0, mid));
        QColor c = platform::palette::kBlack;
        // Opacity falls from 1 in the band to 0.3 at the view's edge.
        c.setAlphaF(1.0 - 0.7 * away);
        p.setPen(c);
        const QRectF box(0, centre - m_rowHeight / 2.0, width(), m_rowHeight);
        p.drawText(box, Qt::AlignCenter, m_titles[row]);
    }
}

void PickerView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // A turn still running would go on writing m_offset under the finger.
    if (m_animation) {
        Animation::stop(m_animation);
        m_animation = 0;
    }
    m_dragging = true;
    m_moved = false;
    m_pressY = event->position().y();
    m_pressOffset = m_offset;
}

void PickerView::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_dragging)
        return;
    const double dy = event->position().y() - m_pressY;
    // Under 4 pixels the touch still counts as a tap. Once m_moved is set, dragging back to the
    // start does not make it a tap again.
    if (!m_moved && std::fabs(dy) < kTapSlop)
        return;
    m_moved = true;
    m_offset = std::clamp(m_pressOffset - dy, 0.0, maxOffset());
    update();
}

void PickerView::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_dragging)
        return;
    m_dragging = false;
    if (m_titles.isEmpty())
        return;
    if (!m_moved) {
        const double mid = height() / 2.0;
        // Reverses the row centre used in painting: with mid 108, offset 60 and rows of 30, a tap
        // at y 150 gives 102 / 30, so row 3.
        const int row = int(std::lround((event->position().y() - mid + m_offset) / m_rowHeight));
        if (row >= 0 && row < m_titles.size())
            settleOn(row, true, true);
        return;
    }
    settleOn(selectedRow(), true, true);
}

void PickerView::wheelEvent(QWheelEvent* event)
{
    if (m_titles.isEmpty())
        return;
    // Qt counts 120 units to a notch. A positive delta leads to a lower row, and less than a notch
    // gives 0.
    const int notches = event->angleDelta().y() / 120;
    if (notches == 0)
        return;
    settleOn(std::clamp(selectedRow() - notches, 0, int(m_titles.size()) - 1), true, true);
    event->accept();
}

} // namespace platform
