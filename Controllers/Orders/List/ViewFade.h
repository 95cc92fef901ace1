#pragma once

#include <QWidget>
#include <functional>

// A view's alpha, as the phone animates it: the whole view and its children drawn at that opacity.
namespace ViewFade {

void setAlpha(QWidget* view, double alpha);
double alpha(const QWidget* view);
// Fades the view's alpha to `to` over the time (platform animation), then runs `done`.
void animate(QWidget* view, double to, qint64 durationMs, std::function<void()> done = {});

} // namespace ViewFade
