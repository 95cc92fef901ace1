#pragma once

#include "Platform/Hook.h"

namespace platform {
class ViewController;
}

// The window's roots, which only the application knows how to build: the session shows the main UI
// after a log-in, the agreement screen goes back to the manager's log-in. The application installs
// its implementation at start.
class AppRoots : public platform::Hook<AppRoots> {
public:
    virtual ~AppRoots() = default;
    // The main UI of the role, with the profile tab selected when `isProfile`.
    virtual void showMainView(bool isProfile, bool isDoc) = 0;
    virtual void setLoginRootView() = 0;
    virtual void setMangerLoginRootView() = 0;
    // A new root tab bar alone, without the drawer around it; the caller makes it the root.
    virtual platform::ViewController* newTabBar() = 0;
};
