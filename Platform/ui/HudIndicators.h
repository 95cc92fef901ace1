#pragma once

#include "Platform/Time.h"
#include "Platform/ui/Palette.h"

#include <QColor>
#include <QPixmap>
#include <QWidget>

class QPainter;

namespace platform {

// The spinning indicator of the HUDs: the phone's twelve fading spokes (progress HUD), or the thin
// rotating arc of the status HUD. It turns only while animating and visible.
class SpinnerView final : public QWidget {
    Q_OBJECT
public:
    enum class Style { Spokes, Arc };
    explicit SpinnerView(Style style, QWidget* parent = nullptr);
    ~SpinnerView() override;

    void setColor(const QColor& color);
    QColor color() const { return m_color; }
    void startAnimating();
    void stopAnimating();
    bool isAnimating() const { return m_animating; }
    // Where the turn stands, in steps of its own timer; lets tests see that it moves.
    int phase() const { return m_phase; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void startTimer();
    void stopTimer();

    Style m_style;
    QColor m_color { platform::palette::kWhite };
    bool m_animating = false;
    int m_phase = 0;
    Scheduler* m_scheduler = nullptr;
    Scheduler::TimerId m_timer = 0;
};

// The annular determinate indicator: a faint full ring under an arc that grows clockwise from the top.
class RingProgressView final : public QWidget {
    Q_OBJECT
public:
    explicit RingProgressView(QWidget* parent = nullptr);

    void setProgress(double progress); // clamped to 0..1
    double progress() const { return m_progress; }
    void setColor(const QColor& color);
    QSize sizeHint() const override { return { 37, 37 }; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double m_progress = 0;
    QColor m_color { platform::palette::kWhite };
};

// The HUDs' drawn glyphs, so that no image file is needed and they stay sharp at any scale.
namespace HudIcons {
enum class Kind { Info, Success, Error };
void paint(QPainter& painter, Kind kind, const QRectF& rect, const QColor& color);
QPixmap pixmap(Kind kind, int size, const QColor& color, qreal devicePixelRatio = 2.0);
} // namespace HudIcons

} // namespace platform
