/*
 * Holds one implementation per interface type and creates the defaults on first request. The
 * accessors return plain references into the registry, so replacing an entry or calling reset()
 * can leave an earlier reference dangling.
 */
#include "Platform/Services.h"

#include "Platform/Config.h"
#include "Platform/Keychain.h"
#include "Platform/NotificationCenter.h"
#include "Platform/Reachability.h"
#include "Platform/Time.h"
#include "Platform/UserDefaults.h"

#include <QtGlobal>
#include <unordered_map>

namespace platform {

namespace {
std::unordered_map<std::type_index, std::shared_ptr<void>>& registry()
{
    // Built on first use, so callers do not depend on the order of static initialisation.
    static std::unordered_map<std::type_index, std::shared_ptr<void>> r;
    return r;
}
} // namespace

void Services::missing(const char* typeName)
{
    qFatal("platform::Services: nothing installed for %s", typeName);
}

std::shared_ptr<void> Services::find(std::type_index type)
{
    auto& r = registry();
    const auto it = r.find(type);
    return it == r.end() ? nullptr : it->second;
}

void Services::store(std::type_index type, std::shared_ptr<void> impl)
{
    if (impl)
        registry()[type] = std::move(impl);
    else
        registry().erase(type);
}

void Services::reset()
{
    // Destroy outside the map: a destructor may ask the registry for something.
    auto old = std::move(registry());
    // A moved-from map has no guaranteed contents; clearing makes it empty before destructors run.
    registry().clear();
    old.clear();
}

template <class T, class Impl, class... Args> static T& getOr(Args&&... args)
{
    if (!Services::has<T>())
        Services::install<T>(std::make_shared<Impl>(std::forward<Args>(args)...));
    return Services::get<T>();
}

UserDefaults& Services::defaults()
{
    return getOr<UserDefaults, UserDefaults>(UserDefaults::defaultPath());
}

Keychain& Services::keychain()
{
    return getOr<Keychain, SecretServiceKeychain>();
}

NotificationCenter& Services::notifications()
{
    return getOr<NotificationCenter, NotificationCenter>();
}

Clock& Services::clock()
{
    return getOr<Clock, SystemClock>();
}

Scheduler& Services::scheduler()
{
    return getOr<Scheduler, QtScheduler>();
}

Reachability& Services::reachability()
{
    return getOr<Reachability, SystemReachability>();
}

const Config& Services::config()
{
    if (!has<Config>())
        install<Config>(std::make_shared<Config>(Config::load()));
    return get<Config>();
}

} // namespace platform
