#pragma once

namespace platform {

// The phone's "ignore interaction events": while at least one caller holds it, every touch and key
// event of the application is dropped (used while a hand-driven transition animates to its end).
class Interaction final {
public:
    static void beginIgnoringEvents();
    static void endIgnoringEvents();
    static bool isIgnoringEvents();
};

} // namespace platform
