// The messaging kit on a private Prosody over loopback, side by side in one run: log-in, a text from
// sending to the peer's delivery receipt (median and 95th percentile), loading the newest page and
// the conversation list of a store with 100,000 messages in one conversation, the CPU a signed-in kit
// uses while idle and while the server is away, and the time from the server's return to the first
// message received.
#include "Platform/Keychain.h"
#include "Platform/Services.h"
#include "Platform/kits/MessageStore.h"
#include "Platform/kits/XmppMessagingKit.h"
#include "support/ProsodyServer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <sys/resource.h>

namespace {

using namespace platform;

// Runs the event loop, blocking between events (no busy wait), until done() holds or the time is up.
bool spinUntil(const std::function<bool()>& done, int timeoutMs = 5000)
{
    QElapsedTimer t;
    t.start();
    QTimer bound;
    bound.start(timeoutMs); // wakes the loop at the end at the latest
    while (!done()) {
        if (t.elapsed() >= timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
    return true;
}

double median(std::vector<double> v)
{
    if (v.empty())
        return -1;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

double percentile95(std::vector<double> v)
{
    if (v.empty())
        return -1;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, v.size() * 95 / 100)];
}

double cpuSeconds()
{
    rusage u {};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

class DeliveryWatch final : public ChatManagerDelegate {
public:
    void didUpdateDeliveryState(const MessagingMessage& m) override
    {
        if (m.deliveryState == MessageDeliveryState::Delivered)
            delivered.insert(m.messageId);
    }
    void didReceiveMessage(const MessagingMessage& m) override { received.insert(m.messageId); }
    void didReceiveOfflineMessages(const QList<MessagingMessage>& list) override
    {
        for (const MessagingMessage& m : list)
            received.insert(m.messageId);
    }
    QSet<QString> delivered;
    QSet<QString> received;
};

MessagingMessage text(const QString& to, const QString& body)
{
    MessagingMessage m;
    m.conversationChatter = to;
    MessageBody b;
    b.text = body;
    m.bodies = { b };
    return m;
}

void BM_MessagingKit(benchmark::State& state)
{
    Services::install<Keychain>(std::make_shared<MemoryKeychain>());
    messaging_test::ProsodyServer server;
    QTemporaryDir dir;
    if (!server.start() || !server.registerUser(QStringLiteral("alice"))
        || !server.registerUser(QStringLiteral("bob"))) {
        state.SkipWithError("prosody did not start");
        return;
    }
    XmppServer config;
    config.port = server.port();
    const auto makeKit = [&](const QString& folder) {
        auto kit = std::make_unique<XmppMessagingKit>(config, dir.filePath(folder));
        kit->start(QStringLiteral("bench#kit"), QStringLiteral("apns"));
        return kit;
    };
    const auto logIn = [&](XmppMessagingKit& kit, const QString& user) {
        bool in = false;
        kit.login(user, messaging_test::ProsodyServer::passwordOf(user),
            [&](const auto& i, const auto&) { in = i.has_value(); });
        return spinUntil([&] { return in; });
    };

    for (auto _ : state) {
        // Log-in: a fresh kit each time, until its completion.
        std::vector<double> logins;
        for (int i = 0; i < 20; ++i) {
            auto kit = makeKit(QStringLiteral("login%1").arg(i));
            QElapsedTimer t;
            t.start();
            if (!logIn(*kit, QStringLiteral("alice"))) {
                state.SkipWithError("log-in failed");
                return;
            }
            logins.push_back(double(t.nsecsElapsed()) / 1e6);
            bool off = false;
            kit->logoff(false, [&](const auto&) { off = true; });
            spinUntil([&] { return off; });
        }

        // Send → delivered (the peer's receipt), one message at a time.
        auto alice = makeKit(QStringLiteral("alice"));
        auto bob = makeKit(QStringLiteral("bob"));
        DeliveryWatch watch;
        alice->addDelegate(&watch);
        if (!logIn(*alice, QStringLiteral("alice")) || !logIn(*bob, QStringLiteral("bob"))) {
            state.SkipWithError("log-in failed");
            return;
        }
        std::vector<double> deliveries;
        for (int i = 0; i < 200; ++i) {
            QElapsedTimer t;
            t.start();
            const QString id
                = alice->sendMessage(text(QStringLiteral("bob"), QStringLiteral("ping %1").arg(i))).messageId;
            if (!spinUntil([&] { return watch.delivered.contains(id); }))
                break;
            deliveries.push_back(double(t.nsecsElapsed()) / 1e6);
        }

        // Idle: a signed-in kit with nothing to do.
        spinUntil([] { return false; }, 300);
        const double cpu0 = cpuSeconds();
        QElapsedTimer idle;
        idle.start();
        spinUntil([] { return false; }, 3000);
        const double idleShare = (cpuSeconds() - cpu0) / (double(idle.nsecsElapsed()) / 1e9);

        // The server away for ten seconds, three times: the CPU of both kits meanwhile, then the time
        // from its return to alice's receiving what bob sends then.
        DeliveryWatch heard;
        alice->addDelegate(&heard);
        std::vector<double> awayShares, returns;
        for (int round = 0; round < 3; ++round) {
            server.stop();
            if (!spinUntil([&] { return !alice->isConnected() && !bob->isConnected(); })) {
                state.SkipWithError("the kits did not notice the server going");
                return;
            }
            const double away0 = cpuSeconds();
            QElapsedTimer away;
            away.start();
            spinUntil([] { return false; }, 10000);
            awayShares.push_back((cpuSeconds() - away0) / (double(away.nsecsElapsed()) / 1e9));
            if (!server.start()) {
                state.SkipWithError("prosody did not start again");
                return;
            }
            QElapsedTimer back;
            back.start();
            // Sent the moment the server is back: it waits for bob's kit to come back, and reaches
            // alice once hers has.
            const QString queued
                = bob->sendMessage(text(QStringLiteral("alice"), QStringLiteral("back %1").arg(round))).messageId;
            if (!spinUntil([&] { return heard.received.contains(queued); }, 60000)) {
                state.SkipWithError("the message sent while away never came");
                return;
            }
            returns.push_back(double(back.nsecsElapsed()) / 1e6);
        }
        alice->removeDelegate(&heard);

        // The store: 100,000 messages in one conversation, 50 more conversations beside it.
        MessageStore store(dir.filePath(QStringLiteral("store/messages.db")));
        QList<MessagingMessage> batch;
        const qint64 t0 = 1700000000000;
        for (int i = 0; i < 100000; ++i) {
            MessagingMessage m = text(QStringLiteral("patient"), QStringLiteral("第 %1 条消息").arg(i));
            m.messageId = QStringLiteral("m%1").arg(i);
            m.from = QStringLiteral("patient");
            m.to = QStringLiteral("doc");
            m.timestamp = t0 + i;
            m.ext = { { QStringLiteral("real_name"), QStringLiteral("患者") } };
            batch << m;
            if (batch.size() == 10000) {
                store.insert(batch);
                batch.clear();
            }
        }
        for (int c = 0; c < 50; ++c)
            for (int i = 0; i < 20; ++i) {
                MessagingMessage m = text(QStringLiteral("peer%1").arg(c), QStringLiteral("hi"));
                m.messageId = QStringLiteral("p%1-%2").arg(c).arg(i);
                m.from = m.conversationChatter;
                m.timestamp = t0 + i;
                batch << m;
            }
        store.insert(batch);
        std::vector<double> pages, lists;
        for (int i = 0; i < 200; ++i) {
            QElapsedTimer t;
            t.start();
            const auto page = store.load(QStringLiteral("patient"), std::numeric_limits<qint64>::max(), 20);
            pages.push_back(double(t.nsecsElapsed()) / 1e6);
            benchmark::DoNotOptimize(page);
        }
        // The list as a screen reads it after each new message (a different conversation each time),
        // and again with nothing written in between: the kept copy.
        std::vector<double> unchanged;
        for (int i = 0; i < 50; ++i) {
            MessagingMessage m = text(QStringLiteral("peer%1").arg(i % 50), QStringLiteral("again"));
            m.messageId = QStringLiteral("w%1").arg(i);
            m.from = m.conversationChatter;
            m.timestamp = t0 + 200000 + i;
            store.insert(m);
            QElapsedTimer t;
            t.start();
            const auto list = store.conversations();
            lists.push_back(double(t.nsecsElapsed()) / 1e6);
            benchmark::DoNotOptimize(list);
            t.start();
            const auto again = store.conversations();
            unchanged.push_back(double(t.nsecsElapsed()) / 1e6);
            benchmark::DoNotOptimize(again);
        }

        state.counters["login_ms"] = median(logins);
        state.counters["send_to_delivered_ms"] = median(deliveries);
        state.counters["send_to_delivered_p95_ms"] = percentile95(deliveries);
        state.counters["return_to_first_message_ms"] = median(returns);
        state.counters["return_to_first_message_max_ms"] = *std::max_element(returns.begin(), returns.end());
        state.counters["away_cpu_percent"] = median(awayShares) * 100;
        state.counters["newest_20_of_100k_ms"] = median(pages);
        state.counters["conversation_list_ms"] = median(lists);
        state.counters["conversation_list_unchanged_ms"] = median(unchanged);
        state.counters["idle_cpu_percent"] = idleShare * 100;
    }
    server.stop();
}

BENCHMARK(BM_MessagingKit)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
