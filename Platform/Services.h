#pragma once

#include <memory>
#include <typeindex>
#include <typeinfo>

namespace platform {

class Clock;
class Config;
class Keychain;
class NotificationCenter;
class Reachability;
class Scheduler;
class StatusHud;
class UserDefaults;

// The one registry of the platform layer: it hands out the current implementation of each stand-in
// and lets tests install fakes. A stand-in type T offers `static std::shared_ptr<T> createDefault()`,
// used the first time T is asked for.
class Services final {
public:
    template <class T> static T& get()
    {
        std::shared_ptr<void> p = find(std::type_index(typeid(T)));
        if (!p) {
            if constexpr (requires { T::createDefault(); }) {
                p = std::static_pointer_cast<void>(std::shared_ptr<T>(T::createDefault()));
                store(std::type_index(typeid(T)), p);
            } else {
                missing(typeid(T).name());
            }
        }
        return *static_cast<T*>(p.get());
    }

    template <class T> static void install(std::shared_ptr<T> impl)
    {
        store(std::type_index(typeid(T)), std::static_pointer_cast<void>(std::move(impl)));
    }

    template <class T> static bool has() { return find(std::type_index(typeid(T))) != nullptr; }

    // Drops every installed implementation; the next use creates the defaults again.
    static void reset();

    static UserDefaults& defaults();
    static Keychain& keychain();
    static NotificationCenter& notifications();
    static Clock& clock();
    static Scheduler& scheduler();
    static Reachability& reachability();
    static const Config& config();
    static StatusHud& statusHud();

private:
    [[noreturn]] static void missing(const char* typeName);
    static std::shared_ptr<void> find(std::type_index type);
    static void store(std::type_index type, std::shared_ptr<void> impl);
};

} // namespace platform
