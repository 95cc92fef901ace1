#pragma once

#include <memory>

namespace platform {

// An interface that a lower layer calls and the application installs at start, so that the lower
// layer can reach something above it (the roots, the consultation screens) without including it.
// Until an implementation is installed, `current()` answers null and the caller does without.
template <class Interface> class Hook {
public:
    static void install(std::shared_ptr<Interface> implementation) { slot() = std::move(implementation); }
    static Interface* current() { return slot().get(); }

private:
    static std::shared_ptr<Interface>& slot()
    {
        static std::shared_ptr<Interface> installed;
        return installed;
    }
};

} // namespace platform
