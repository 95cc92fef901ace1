#include "Controllers/Utils/Widgets/LoginTextField.h"
#include "Controllers/Utils/Style.h"

#include "Platform/ui/TextChange.h"

#include <QAction>
#include <QEvent>
#include <QSignalBlocker>

LoginTextField::LoginTextField(QWidget* parent)
    : QLineEdit(parent)
{
    setFrame(false);
    setClearButtonEnabled(true);
    // Qt's clear button says nothing to assistive technology; its action's text becomes its name.
    if (auto* clear = findChild<QAction*>(QStringLiteral("_q_qlineeditclearaction")))
        clear->setText(QStringLiteral("清除文本"));
    setFont(AppStyle::systemFont(UtilsStyle::loginField::kFieldFontSize));
    setAttribute(Qt::WA_MacShowFocusRect, false);
    QPalette pal = palette();
    pal.setColor(QPalette::Base, Qt::transparent);
    pal.setColor(QPalette::Text, UtilsStyle::loginField::kFieldText);
    pal.setColor(QPalette::PlaceholderText, UtilsStyle::loginField::kFieldPlaceholder);
    setPalette(pal);
}

// Qt tells a field's edits only after they happened, and by several roads (keys, input methods,
// drops, the context menu's paste). Every one of them runs inside an event of the field, so the
// change is read off around the event and taken back when the screen refuses it.
bool LoginTextField::event(QEvent* event)
{
    if (!m_shouldChange || (!m_asksAboutInputMethod && event->type() == QEvent::InputMethod))
        return QLineEdit::event(event);
    const QString before = text();
    const int cursor = cursorPosition();
    const int selStart = selectionStart();
    const int selLength = int(selectedText().size());
    const bool handled = QLineEdit::event(event);
    const QString after = text();
    if (after == before)
        return handled;

    const auto [prefix, replaced, replacement] = platform::textChange(before, after);
    // The screen is asked with the field as it was, as on the phone.
    const int afterCursor = cursorPosition();
    {
        const QSignalBlocker quiet(this);
        setText(before);
    }
    const bool accepted = m_shouldChange(this, prefix, replaced, replacement);
    if (accepted) {
        const QSignalBlocker quiet(this);
        setText(after);
        setCursorPosition(afterCursor);
        return handled;
    }

    setText(before);
    if (selStart >= 0 && selLength > 0)
        setSelection(selStart, selLength);
    else
        setCursorPosition(cursor);
    return handled;
}
