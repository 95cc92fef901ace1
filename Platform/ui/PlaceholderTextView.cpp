/*
 * Lets a filter veto edits in a plain text editor. Key presses, pastes and input method events
 * pass through guarded, which has QTextEdit make the edit, works out the difference, restores the
 * old text and repeats the change if the filter agrees. A plain Return asks the filter directly,
 * as its change is known beforehand. setText does not ask it.
 */
#include "Platform/ui/PlaceholderTextView.h"

#include "Platform/ui/TextChange.h"

#include "Platform/ui/Keyboard.h"

#include <QKeyEvent>
#include <QPainter>
#include <QTextCursor>
#include <QTextDocument>
#include <cmath>

namespace platform {

PlaceholderTextView::PlaceholderTextView(QWidget* parent)
    : QTextEdit(parent)
{
    setAcceptRichText(false);
    setFrameShape(QFrame::NoFrame);
    setAttribute(Qt::WA_InputMethodEnabled);
    Keyboard::watchFocus();
}

void PlaceholderTextView::setText(const QString& text)
{
    setPlainText(text);
    // setPlainText leaves the cursor at the start.
    moveCursor(QTextCursor::End);
}

void PlaceholderTextView::setBorder(const QColor& color, qreal width, qreal radius)
{
    m_borderColor = color;
    m_borderWidth = width;
    m_radius = radius;
    // A scroll area paints its content on the viewport, so that is the widget to update.
    viewport()->update();
}

int PlaceholderTextView::contentHeight() const
{
    const QMargins m = contentsMargins();
    return int(std::ceil(document()->size().height())) + m.top() + m.bottom() + 2 * frameWidth();
}

void PlaceholderTextView::guarded(const std::function<void()>& edit)
{
    if (!m_filter) {
        edit();
        return;
    }
    const QString before = toPlainText();
    const QTextCursor cursorBefore = textCursor();
    // Anchor and position are kept apart so that a selection comes back with its direction.
    const int anchor = cursorBefore.anchor();
    const int position = cursorBefore.position();
    // The view's own change signal waits for the verdict, so nobody sees a change that is taken back.
    const bool wasBlocked = blockSignals(true);
    edit();
    // Puts back the earlier state rather than false, which respects a block set by the caller.
    blockSignals(wasBlocked);
    const QString after = toPlainText();
    if (after == before)
        return;
    // The change as one replaced range: "cat" becoming "cart" is position 2, length 0 and "r".
    const auto [prefix, length, replacement] = textChange(before, after);
    const QTextCursor cursorAfter = textCursor();
    const int anchorAfter = cursorAfter.anchor();
    const int positionAfter = cursorAfter.position();

    // The filter judges the change against the text as it was, as a change request is asked before
    // it is made; the change is made again only once allowed.
    const bool blocked = blockSignals(true);
    setPlainText(before);
    QTextCursor restored(document());
    restored.setPosition(anchor);
    restored.setPosition(position, QTextCursor::KeepAnchor);
    setTextCursor(restored);
    blockSignals(blocked);
    // On a refusal the old text and selection are already back, so returning is enough.
    if (!m_filter(prefix, length, replacement))
        return;

    const bool blockedAgain = blockSignals(true);
    QTextCursor redo(document());
    redo.setPosition(prefix);
    // insertText replaces the selected range; with a length of 0 it just inserts.
    redo.setPosition(prefix + length, QTextCursor::KeepAnchor);
    redo.insertText(replacement);
    QTextCursor placed(document());
    placed.setPosition(std::min<int>(anchorAfter, int(after.size())));
    placed.setPosition(std::min<int>(positionAfter, int(after.size())), QTextCursor::KeepAnchor);
    setTextCursor(placed);
    blockSignals(blockedAgain);
    // The steps above were silent, so listeners hear of the whole change once, here.
    emit textChanged();
}

void PlaceholderTextView::keyPressEvent(QKeyEvent* event)
{
    // Enter on the number pad counts too, as the keypad modifier is not among those excluded.
    const bool isReturn = (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        && !(event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier));
    if (isReturn) {
        // Accepted before the checks, so a Return that inserts nothing does not travel on to the
        // parent widget.
        event->accept();
        if (m_returnNeedsText && toPlainText().isEmpty())
            return;
        const QTextCursor cursor = textCursor();
        // The selection is the range to be replaced; without one the length is 0.
        if (!m_filter || m_filter(cursor.selectionStart(), cursor.selectionEnd() - cursor.selectionStart(), "\n"))
            insertPlainText(QStringLiteral("\n"));
        return;
    }
    guarded([&] { QTextEdit::keyPressEvent(event); });
}

void PlaceholderTextView::insertFromMimeData(const QMimeData* source)
{
    guarded([&] { QTextEdit::insertFromMimeData(source); });
}

void PlaceholderTextView::inputMethodEvent(QInputMethodEvent* event)
{
    guarded([&] { QTextEdit::inputMethodEvent(event); });
}

void PlaceholderTextView::focusInEvent(QFocusEvent* event)
{
    emit willBeginEditing();
    QTextEdit::focusInEvent(event);
    emit didBeginEditing();
}

void PlaceholderTextView::focusOutEvent(QFocusEvent* event)
{
    QTextEdit::focusOutEvent(event);
    emit didEndEditing();
}

void PlaceholderTextView::paintEvent(QPaintEvent* event)
{
    QTextEdit::paintEvent(event);
    if (m_borderWidth <= 0)
        return;
    QPainter p(viewport());
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(m_borderColor, m_borderWidth));
    p.setBrush(Qt::NoBrush);
    // A pen is centred on its line. Without the inset of half its width, the viewport would clip
    // the outer half of the border.
    const qreal half = m_borderWidth / 2;
    p.drawRoundedRect(QRectF(viewport()->rect()).adjusted(half, half, -half, -half), m_radius, m_radius);
}

} // namespace platform
