#pragma once

#include "Models/Base/SessionKeys.h"
#include "Network/BaseRequest.h"
#include "Platform/NotificationCenter.h"
#include "Platform/Reachability.h"
#include "Platform/Services.h"
#include "Platform/UserDefaults.h"
#include "support/FakeReachability.h"

#include <QString>

// The services a screen under measurement needs when its requests must never be answered: defaults
// in the given folder, no network, and a signed-in token. The answers are then handed to the screen
// directly, as the request road would.
inline void installOfflineScreenServices(const QString& folder)
{
    using namespace platform;
    Services::reset();
    Services::install<UserDefaults>(std::make_shared<UserDefaults>(folder + QStringLiteral("/defaults.ini")));
    Services::install<NotificationCenter>(std::make_shared<NotificationCenter>());
    auto offline = std::make_shared<harness::FakeReachability>();
    offline->setStatus(Reachability::Status::NotReachable);
    Services::install<Reachability>(std::static_pointer_cast<Reachability>(offline));
    BaseRequest::shared().reset();
    BaseRequest::shared().setBaseUrl(QStringLiteral("http://127.0.0.1:9"));
    BaseRequest::shared().watchReachability();
    Services::defaults().setObject(QString::fromLatin1(SessionKeys::userToken), QStringLiteral("bench"));
}
