#pragma once

#include <QColor>
#include <QString>
#include <memory>

namespace platform {

// The window-wide status HUD: one shared instance. Its loading form shows a spinner and a status text
// over a mask; the information, success and error forms show an icon and a text and go away by
// themselves after a time that grows with the text.
class StatusHud {
public:
    enum class Mask { None, Clear, Black };
    enum class Form { Hidden, Loading, Info, Success, Error };

    virtual ~StatusHud() = default;
    virtual void showLoading(const QString& status, Mask mask) = 0;
    // An information form over a mask (a dimmed window with Black) lets no touch through while it shows.
    virtual void showInfo(const QString& text, Mask mask = Mask::None) = 0;
    virtual void showSuccess(const QString& text) = 0;
    virtual void showError(const QString& text) = 0;
    virtual void dismiss() = 0;

    virtual Form form() const = 0;
    virtual QString text() const = 0;
    // Grows with every show call (loading, information, success, error), so that a caller that
    // dismisses later can tell whether what is up now is still the showing it meant. 0 from a HUD
    // that cannot tell showings apart.
    virtual quint64 showingId() const { return 0; }
    // The box and the text/icon colours; they stay until set again.
    virtual void setBackgroundColor(const QColor& color) { (void)color; }
    virtual void setForegroundColor(const QColor& color) { (void)color; }

    // How long an information, success or error form stays: longer for longer texts.
    static qint64 displayDurationMs(const QString& text)
    {
        const qint64 ms = 1500 + qint64(text.size()) * 60;
        return ms > 5000 ? 5000 : ms;
    }

    static std::shared_ptr<StatusHud> createDefault();
};

} // namespace platform
