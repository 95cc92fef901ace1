/*
 * Keeps a label's text away from its edges by handing the insets to QLabel as contents margins.
 * The constructors that take insets go through setInsets, so the stored value and the margins stay
 * in step.
 */
#include "Controllers/Utils/Widgets/InsetsLabel.h"

#include "Controllers/Utils/Builder.h"

InsetsLabel::InsetsLabel(QWidget* parent)
    : QLabel(parent)
{
    styleLabel(this, {});
}

InsetsLabel::InsetsLabel(const QRect& frame, const QMarginsF& insets, QWidget* parent)
    : QLabel(parent)
{
    styleLabel(this, {});
    setGeometry(frame);
    setInsets(insets);
}

InsetsLabel::InsetsLabel(const QMarginsF& insets, QWidget* parent)
    : QLabel(parent)
{
    styleLabel(this, {});
    setInsets(insets);
}

void InsetsLabel::setInsets(const QMarginsF& insets)
{
    // Kept unrounded for drawTextInRect, while the margins below are rounded to whole pixels.
    m_insets = insets;
    // QLabel draws into its contents rectangle: the margins are the insets.
    setContentsMargins(insets.toMargins());
    update();
}

QRectF InsetsLabel::drawTextInRect(const QRectF& rect) const
{
    // Insets of 4 on each side turn a 100 by 20 rectangle at 0, 0 into 92 by 12 at 4, 4.
    return QRectF(rect.x() + m_insets.left(), rect.y() + m_insets.top(),
        rect.width() - (m_insets.left() + m_insets.right()), rect.height() - (m_insets.top() + m_insets.bottom()));
}
