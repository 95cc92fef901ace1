#pragma once

#include "support/Harness.h"

#include <QApplication>
#include <functional>

namespace servicestest {

// A picture of the window once the loading HUD has faded out; `settle` runs virtual time on.
inline void settledShot(QWidget* window, const QString& name, const std::function<void(qint64)>& settle)
{
    settle(400);
    EXPECT_TRUE(harness::waitUntil([] {
        for (QWidget* w : QApplication::allWidgets())
            if (w->isVisible() && w->inherits("platform::StatusHudWidget"))
                return false;
        return true;
    }));
    harness::screenshot(window, name);
}

} // namespace servicestest
