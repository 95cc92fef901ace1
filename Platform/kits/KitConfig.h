#pragma once

#include <QString>

namespace platform {

// A yes/no setting of the configuration ("true", "yes", "1", "on"); anything else, or none, is no.
bool configFlag(const QString& key);

} // namespace platform
