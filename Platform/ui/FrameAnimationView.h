#pragma once

#include "Platform/Time.h"

#include <QLabel>
#include <QList>
#include <QPixmap>

namespace platform {

// An image view that can play a list of frames in a loop, one pass every `duration` milliseconds, on
// platform::Scheduler; it shows its still image while it does not play.
class FrameAnimationView final : public QLabel {
public:
    explicit FrameAnimationView(QWidget* parent = nullptr);
    ~FrameAnimationView() override;

    void setImage(const QPixmap& image);
    void setAnimationImages(const QList<QPixmap>& frames);
    void setAnimationDuration(qint64 ms) { m_durationMs = ms; }
    void startAnimating();
    void stopAnimating();
    bool isAnimating() const { return m_timer != 0; }
    // The frame on show while playing, from 0.
    int currentFrame() const { return m_frame; }

private:
    void showFrame();

    QPixmap m_still;
    QList<QPixmap> m_frames;
    qint64 m_durationMs = 1000;
    Scheduler::TimerId m_timer = 0;
    int m_frame = 0;
};

} // namespace platform
