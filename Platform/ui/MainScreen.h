#pragma once

#include <QSize>
#include <memory>
#include <optional>

namespace platform {

// The phone's main screen: its bounds in points and the pixel size of its current display mode.
// Widgets that size themselves "to the screen" read it when they are made. The app runs as a
// 375 × 667 phone at twice the density; tests install other screens to see the layouts of narrower
// and wider phones.
class MainScreen {
public:
    MainScreen(QSize bounds, std::optional<QSize> currentModePixels)
        : m_bounds(bounds)
        , m_mode(currentModePixels)
    {
    }
    virtual ~MainScreen() = default;

    static std::shared_ptr<MainScreen> createDefault();
    // The screen of platform::Services.
    static const MainScreen& main();

    QSize bounds() const { return m_bounds; }
    int width() const { return m_bounds.width(); }
    int height() const { return m_bounds.height(); }
    // Absent when the screen reports no current mode.
    std::optional<QSize> currentModePixels() const { return m_mode; }

private:
    QSize m_bounds;
    std::optional<QSize> m_mode;
};

} // namespace platform
