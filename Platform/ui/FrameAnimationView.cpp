/*
 * Plays pixmaps in a loop on a label through a repeating timer whose non-zero id doubles as the
 * playing flag; stopping brings the still image back.
 */
#include "Platform/ui/FrameAnimationView.h"

namespace platform {

FrameAnimationView::FrameAnimationView(QWidget* parent)
    : QLabel(parent)
{
    setScaledContents(true);
}

FrameAnimationView::~FrameAnimationView()
{
    stopAnimating();
}

void FrameAnimationView::setImage(const QPixmap& image)
{
    m_still = image;
    if (!isAnimating())
        setPixmap(m_still);
}

void FrameAnimationView::setAnimationImages(const QList<QPixmap>& frames)
{
    m_frames = frames;
    // Restarting recomputes the step for the new frame count.
    if (isAnimating()) {
        stopAnimating();
        startAnimating();
    }
}

void FrameAnimationView::startAnimating()
{
    if (isAnimating() || m_frames.isEmpty())
        return;
    m_frame = 0;
    showFrame();
    // One pass lasts the whole duration: 1000 ms over 4 frames gives 250 ms each, and never less
    // than 1.
    const qint64 step = std::max<qint64>(1, m_durationMs / m_frames.size());
    m_timer = every(step, this, [this] {
        m_frame = (m_frame + 1) % int(m_frames.size());
        showFrame();
    });
}

void FrameAnimationView::stopAnimating()
{
    if (!m_timer)
        return;
    cancelTimer(m_timer);
    m_timer = 0;
    m_frame = 0;
    setPixmap(m_still);
}

void FrameAnimationView::showFrame()
{
    setPixmap(m_frames.value(m_frame));
}

} // namespace platform
