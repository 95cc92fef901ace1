/*
 * Reads a setting as a switch: true, yes, 1 or on, in any case, mean set.
 */
#include "Platform/kits/KitConfig.h"

#include "Platform/Config.h"
#include "Platform/Services.h"

namespace platform {

bool configFlag(const QString& key)
{
    const QString v = Services::config().value(key).trimmed().toLower();
    return v == u"true" || v == u"yes" || v == u"1" || v == u"on";
}

} // namespace platform
