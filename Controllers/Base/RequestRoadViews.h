#pragma once

// What the request road shows on the screens: a failed request's text on the status HUD and an
// upload's progress as a ring over the calling screen. Installed once at launch.
class RequestRoadViews final {
public:
    static void install();
    // Back to none (between tests).
    static void remove();
};
