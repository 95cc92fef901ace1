/*
 * Keeps the placeholder in the same place as the user's text and tells them apart by wording and
 * colour together. Starting to edit clears a placeholder on show, and finishing puts it back if
 * nothing was entered. Text and colour are both written through display(), which keeps the
 * recorded colour in step with the palette.
 */
#include "Controllers/Groups/EMTextView.h"

#include <QPalette>

EMTextView::EMTextView(QWidget* parent)
    : platform::PlaceholderTextView(parent)
{
    display(QString(), m_realTextColor);
    connect(this, &platform::PlaceholderTextView::didBeginEditing, this, &EMTextView::startEditing);
    connect(this, &platform::PlaceholderTextView::didEndEditing, this, &EMTextView::finishEditing);
}

bool EMTextView::isPlaceholderShown() const
{
    // The colour settles the doubtful case: a user who types the very words of the placeholder
    // does so in the real text colour, so they count as text.
    return PlaceholderTextView::text() == m_placeholder && m_displayedColor == m_placeholderColor;
}

QString EMTextView::text() const
{
    return isPlaceholderShown() ? QString() : PlaceholderTextView::text();
}

void EMTextView::setText(const QString& text)
{
    if (text.isEmpty())
        return;
    display(text, m_realTextColor);
}

void EMTextView::setTextColor(const QColor& color)
{
    m_realTextColor = color;
    display(PlaceholderTextView::text(), color);
}

void EMTextView::setPlaceholder(const QString& placeholder)
{
    // An old placeholder on show is no text of the user's.
    if (isPlaceholderShown())
        display(QString(), m_realTextColor);
    m_placeholder = placeholder;
    // Shows the new placeholder at once if the view is empty; text of the user's stays.
    finishEditing();
}

void EMTextView::startEditing()
{
    if (isPlaceholderShown())
        display(QString(), m_realTextColor);
}

void EMTextView::finishEditing()
{
    // A placeholder already on show matches neither branch and is left alone.
    const QString shown = PlaceholderTextView::text();
    if (!shown.isEmpty() && !isPlaceholderShown())
        display(shown, m_realTextColor);
    else if (shown.isEmpty())
        display(m_placeholder, m_placeholderColor);
}

void EMTextView::display(const QString& text, const QColor& color)
{
    // Recorded before the text is replaced, so code reacting to the new text already sees the
    // matching colour.
    m_displayedColor = color;
    QPalette pal = palette();
    pal.setColor(QPalette::Text, color);
    setPalette(pal);
    // A change of colour alone does not set the text again.
    if (PlaceholderTextView::text() != text)
        PlaceholderTextView::setText(text);
}
