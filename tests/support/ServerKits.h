#pragma once

#include "Platform/kits/MessagingKit.h"
#include "support/ProsodyServer.h"

#include <gtest/gtest.h>

namespace messaging_test {

// What a kit hears from the private server: received messages, deliveries, history syncs.
class Heard final : public platform::ChatManagerDelegate {
public:
    void didReceiveMessage(const platform::MessagingMessage& m) override { received << m; }
    void didUpdateDeliveryState(const platform::MessagingMessage& m) override
    {
        if (m.deliveryState == platform::MessageDeliveryState::Delivered)
            delivered << m.messageId;
    }
    void didFinishedReceiveOfflineMessages(const QList<platform::MessagingMessage>&) override { ++synced; }
    QList<platform::MessagingMessage> received;
    QStringList delivered;
    int synced = 0;
};

// Stops the shared server when the tests end, while the application still exists.
class StopServerAtEnd final : public ::testing::Environment {
public:
    void TearDown() override { ProsodyServer::shared().stop(); }
};
inline const auto* const kStopServerAtEnd = ::testing::AddGlobalTestEnvironment(new StopServerAtEnd);

} // namespace messaging_test
