#pragma once

#include "Platform/kits/MessagingKit.h"
#include "Platform/kits/XmppMessagingKit.h"
#include "support/Harness.h"
#include "support/ProsodyServer.h"

#include <QCoreApplication>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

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

// A new account on the shared server, named from the stem, this process and a counter, so that the
// tests of one process never meet each other's accounts.
inline QString newServerUser(const char* stem)
{
    static int n = 0;
    const QString name
        = QStringLiteral("%1%2x%3").arg(QLatin1String(stem)).arg(QCoreApplication::applicationPid()).arg(++n);
    EXPECT_TRUE(ProsodyServer::shared().registerUser(name));
    return name;
}

// The app's kit signed in to the shared server as that account, its store in a folder of its own under
// `folder`, telling `listener` what it hears; back once `synced` says the first history sync came.
inline std::shared_ptr<platform::XmppMessagingKit> signedInKit(const QString& user, const QString& folder,
    platform::ChatManagerDelegate& listener, const std::function<bool()>& synced, int timeoutMs = 10000)
{
    platform::XmppServer server;
    server.port = ProsodyServer::shared().port();
    auto kit = std::make_shared<platform::XmppMessagingKit>(server, folder + u'/' + user);
    kit->start(QStringLiteral("quor#doctor"), QStringLiteral("apns"));
    kit->addDelegate(&listener);
    bool in = false;
    kit->login(user, ProsodyServer::passwordOf(user), [&](const auto& info, const auto&) { in = info.has_value(); });
    EXPECT_TRUE(harness::waitUntil([&] { return in && synced(); }, timeoutMs)) << user.toStdString();
    return kit;
}

// Stops the shared server when the tests end, while the application still exists.
class StopServerAtEnd final : public ::testing::Environment {
public:
    void TearDown() override { ProsodyServer::shared().stop(); }
};
inline const auto* const kStopServerAtEnd = ::testing::AddGlobalTestEnvironment(new StopServerAtEnd);

} // namespace messaging_test
