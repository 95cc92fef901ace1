#pragma once

#include <QUrl>

namespace platform {

// Where the app may send a session: https anywhere; plain http only to this machine (the local
// stand-in service and the tests' fake server).
bool isAllowedServiceUrl(const QUrl& url);

} // namespace platform
