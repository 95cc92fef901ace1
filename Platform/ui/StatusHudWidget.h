#pragma once

#include "Platform/StatusHud.h"
#include "Platform/Time.h"
#include "Platform/ui/Animation.h"
#include "Platform/ui/HudIndicators.h"
#include "Platform/ui/Palette.h"

#include "Platform/ui/OverlayWidget.h"
#include <QLabel>
#include <QPointer>

#include <QWidget>
#include <memory>

namespace platform {

// The view of the window-wide status HUD: it covers the whole window, dims it or lets touches
// through as its mask says, and draws a rounded box with a spinner or an icon above the text.
class StatusHudWidget final : public OverlayWidget {
    Q_OBJECT
public:
    explicit StatusHudWidget(QWidget* window);

    void present(StatusHud::Form form, const QString& text, StatusHud::Mask mask);
    // Fades away and hides; a present() meanwhile takes over.
    void fadeOut();

    void setColors(const QColor& background, const QColor& foreground);
    StatusHud::Form form() const { return m_form; }
    StatusHud::Mask mask() const { return m_mask; }
    QRect boxRect() const { return m_box; }
    QLabel* textLabel() const { return m_label; }
    SpinnerView* spinner() const { return m_spinner; }

    static constexpr qint64 kFadeMs = 150;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void relayout() override;

    StatusHud::Form m_form = StatusHud::Form::Hidden;
    StatusHud::Mask m_mask = StatusHud::Mask::None;
    QColor m_background = platform::palette::kDark;
    QColor m_foreground { platform::palette::kWhite };
    QLabel* m_label;
    SpinnerView* m_spinner;
    QRect m_box;
    QRect m_icon;
    Animation::Id m_fade = 0;
    bool m_fadingOut = false;
};

// The status HUD of the app: keeps its state whether or not a window is there, and shows it on the
// window of platform::OverlayHost when there is one.
class WindowStatusHud final : public StatusHud {
public:
    WindowStatusHud();
    ~WindowStatusHud() override;

    void showLoading(const QString& status, Mask mask) override;
    void showInfo(const QString& text, Mask mask = Mask::None) override;
    void showSuccess(const QString& text) override;
    void showError(const QString& text) override;
    void dismiss() override;
    Form form() const override { return m_form; }
    QString text() const override { return m_text; }
    quint64 showingId() const override { return m_showingId; }
    void setBackgroundColor(const QColor& color) override;
    void setForegroundColor(const QColor& color) override;

    // The view now on the window, if any.
    StatusHudWidget* widget() const { return m_widget; }

private:
    void show(Form form, const QString& text, Mask mask);
    StatusHudWidget* ensureWidget();
    void cancelDismissal();

    Form m_form = Form::Hidden;
    QString m_text;
    quint64 m_showingId = 0;
    QColor m_background = platform::palette::kDark;
    QColor m_foreground { platform::palette::kWhite };
    QPointer<StatusHudWidget> m_widget;
    std::unique_ptr<QObject> m_timerContext;
    Scheduler* m_scheduler = nullptr;
    Scheduler::TimerId m_dismissTimer = 0;
};

} // namespace platform
