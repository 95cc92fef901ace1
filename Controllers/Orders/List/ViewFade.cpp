/*
 * Sets, reads and animates a widget's opacity through its graphics effect, which is the only place
 * the value is kept.
 */
#include "Controllers/Orders/List/ViewFade.h"

#include "Platform/ui/Animation.h"

#include <QGraphicsOpacityEffect>
#include <QPointer>

namespace ViewFade {

void setAlpha(QWidget* view, double alpha)
{
    if (alpha >= 1) {
        // Drawing through the effect costs an offscreen pass; an opaque view does without.
        view->setGraphicsEffect(nullptr);
        return;
    }
    auto* effect = qobject_cast<QGraphicsOpacityEffect*>(view->graphicsEffect());
    // An effect of another kind counts as none and is replaced.
    if (!effect) {
        effect = new QGraphicsOpacityEffect(view);
        view->setGraphicsEffect(effect);
    }
    effect->setOpacity(alpha);
}

double alpha(const QWidget* view)
{
    const auto* effect = qobject_cast<const QGraphicsOpacityEffect*>(view->graphicsEffect());
    return effect ? effect->opacity() : 1.0;
}

void animate(QWidget* view, double to, qint64 durationMs, std::function<void()> done)
{
    // Reading the current value lets a fade start from wherever an earlier one left the view.
    const double from = alpha(view);
    QPointer<QWidget> guard(view);
    platform::Animation::run(
        view, durationMs,
        [guard, from, to](double t) {
            // Fading from 1 to 0, t = 0.25 gives 0.75.
            if (guard)
                setAlpha(guard, from + (to - from) * t);
        },
        std::move(done));
}

} // namespace ViewFade
