#pragma once

#include <QLineEdit>
#include <functional>

// The text field of the log-in and registration forms: a borderless one-line field on the screen's
// background with a grey placeholder and a clear button. Like the phone's text-field delegate, the
// screen may look at every change a person makes before it happens (typing, deleting, pasting,
// dropping, input methods) and refuse it; text set by the code is never asked about.
class LoginTextField final : public QLineEdit {
    Q_OBJECT
public:
    // The range of the current text that would be replaced and what would replace it; false refuses
    // the change and the field keeps its text.
    using ShouldChange
        = std::function<bool(LoginTextField* textField, int location, int length, const QString& replacementString)>;

    explicit LoginTextField(QWidget* parent = nullptr);

    void setShouldChangeCharacters(ShouldChange filter) { m_shouldChange = std::move(filter); }
    // Text an input method composes is not asked about when this is off: the screen looks at it once
    // it is in the field (its editing-changed handler), as the phone does with marked text.
    void setAsksAboutInputMethod(bool asks) { m_asksAboutInputMethod = asks; }

protected:
    bool event(QEvent* event) override;

private:
    ShouldChange m_shouldChange;
    bool m_asksAboutInputMethod = true;
};
