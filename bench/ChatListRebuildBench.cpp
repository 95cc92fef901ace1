// The chat tab with 1,000 or 10,000 conversations, 20 news channels, 50 friend requests and the system
// row, shown on a phone-sized screen, while a new message arrives in one conversation (a different one
// each time; storing it is not timed):
// - the kit's road for a received message, as the app has it: the tab hears of the message and of the
//   unread count, and its rows and table follow;
// - the whole rebuild with the table's reload, as after a read mark or an answer of the service.
#include "Controllers/Chat/ChatListViewController.h"
#include "Models/Contacts/FriendRequestListModel.h"
#include "Models/Messages/QRVInformationModel.h"
#include "OfflineScreen.h"
#include "Platform/Services.h"
#include "support/fakes/MessagingKitFake.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <map>
#include <string>

namespace {

// A filled chat tab with its messaging kit and services. The folder is declared first and so
// destroyed last, after the screen and the services that were given its path.
struct ChatTab {
    QTemporaryDir dir;
    std::shared_ptr<fakes::MessagingKitFake> kit = std::make_shared<fakes::MessagingKitFake>();
    std::unique_ptr<ChatListViewController> screen;
    const qint64 start = QDateTime(QDate(2016, 12, 1), QTime(8, 0)).toMSecsSinceEpoch();
    const int conversations;
    int arrived = 0;

    // The role, the id, the kit and its messages are put in place before the screen is made, so
    // whatever the screen looks up while loading is already there.
    explicit ChatTab(int count)
        : conversations(count)
    {
        installOfflineScreenServices(dir.path());
        platform::Services::defaults().setObject(QStringLiteral("personType"), QStringLiteral("doctor"));
        platform::Services::defaults().setObject(QStringLiteral("doctorId"), QStringLiteral("101"));
        kit->loggedIn = true;
        kit->username = QStringLiteral("doc_101");
        platform::Services::install<platform::MessagingKit>(kit);
        for (int i = 0; i < count; ++i) {
            const QString chatter = QStringLiteral("patient_%1").arg(i);
            platform::MessagingMessage m;
            m.messageId = QStringLiteral("m%1").arg(i);
            m.conversationChatter = chatter;
            m.from = chatter;
            // Times step by 37 minutes and wrap after 20 days (28,800 minutes): conversation 778
            // is 28,786 minutes after the start, 779 only 23. Storage order is therefore not time
            // order. 37 and 28,800 share no factor, so even 10,000 conversations get distinct
            // times. The qint64 cast matters: in int the product would overflow from i = 968 on.
            m.timestamp = start + qint64(i) * 37 * 60 * 1000 % (20LL * 24 * 3600 * 1000);
            platform::MessageBody body;
            body.text = QStringLiteral("医生您好 [):]");
            m.bodies = { body };
            kit->insertMessage(m);
            kit->setConversationExt(chatter,
                { { "qrv_username", QStringLiteral("患者%1").arg(i) },
                    { "qrv_imageUrl", "http://127.0.0.1:9/a.png" } });
        }
        RecordList channels;
        for (int i = 0; i < 20; ++i) {
            auto channel = std::make_shared<QRVInformationModel>();
            channel->id = i;
            channel->name = QStringLiteral("频道%1").arg(i);
            channel->article_title = QStringLiteral("文章%1").arg(i);
            // Channels 0, 5, 10 and 15 have no time; the others run from 2 to 20 December, inside
            // the span of the conversations' messages.
            channel->article_time
                = i % 5 ? QStringLiteral("2016-12-%1 09:30:00").arg(i + 1, 2, 10, QLatin1Char('0')) : QString();
            channel->unreadCount = i % 3;
            channels << channel;
        }
        RecordList requests;
        for (int i = 0; i < 50; ++i) {
            auto request = std::make_shared<FriendRequestListModel>();
            request->id = i;
            // The day stays within 1 to 28, so request 28 has the same time as request 0. These
            // November times are all older than the first message.
            request->created_at = QStringLiteral("2016-11-%1 10:00:00").arg(i % 28 + 1, 2, 10, QLatin1Char('0'));
            request->user.realname = QStringLiteral("医生%1").arg(i);
            requests << request;
        }
        screen = std::make_unique<ChatListViewController>();
        screen->resize(375, 618);
        screen->loadViewIfNeeded();
        screen->show();
        screen->registerNotifications();
        screen->onRequestFinished(
            QString::fromLatin1(ChatListViewController::kTagNews), nullptr, 200, {}, {}, channels);
        screen->onRequestFinished(
            QString::fromLatin1(ChatListViewController::kTagAddFriend), nullptr, 200, {}, {}, requests);
        // The system row is handed over as a JSON object in the response argument, where the two
        // answers above pass record lists.
        screen->onRequestFinished(QString::fromLatin1(ChatListViewController::kTagSystemMessage), nullptr, 200, {},
            QJsonObject { { "data", QJsonObject { { "content", "系统" }, { "information_count", 3 } } } }, {});
    }
    ~ChatTab()
    {
        // The screen goes first, while the services it was built on are still installed.
        screen.reset();
        platform::Services::reset();
    }

    // Stores a new message in the next conversation, as the kit does before it tells its delegates.
    platform::MessagingMessage storeNext()
    {
        // 7919 is prime and divides neither 1,000 nor 10,000, so the steps reach each conversation
        // once before any repeats: with 1,000 of them the order begins 0, 919, 838.
        const QString chatter = QStringLiteral("patient_%1").arg(arrived * 7919 % conversations);
        platform::MessagingMessage m;
        m.messageId = QStringLiteral("n%1").arg(arrived);
        m.conversationChatter = chatter;
        m.from = chatter;
        // The stored messages lie within 20 days of the start, so 21 days makes each arrival the
        // newest message of the whole list, one second after the arrival before it.
        m.timestamp = start + 21LL * 24 * 3600 * 1000 + qint64(arrived) * 1000;
        platform::MessageBody body;
        body.text = QStringLiteral("好的，谢谢");
        m.bodies = { body };
        kit->insertMessage(m);
        ++arrived;
        return m;
    }
};

// The figure at 1,000 conversations, kept for the ratio of the figure at 10,000 when both run.
void reportChatGrowth(benchmark::State& state, const std::string& name, double figure, bool larger)
{
    // Static, so the figure survives from one benchmark run to the next; the name as key keeps the
    // two benchmarks' figures apart.
    static std::map<std::string, double> smaller;
    state.counters[name] = figure;
    if (!larger) {
        smaller[name] = figure;
        return;
    }
    // Without a run at 1,000, as when a filter picks only the larger one, no ratio is reported,
    // and a zero figure is never divided by. 2 ms at 1,000 and 5 ms at 10,000 give 2.5.
    const auto found = smaller.find(name);
    if (found != smaller.end() && found->second > 0)
        state.counters[name + "_vs_1000"] = figure / found->second;
}

void BM_ChatListNewMessage(benchmark::State& state)
{
    ChatTab tab(int(state.range(0)));
    QElapsedTimer clock;
    qint64 ns = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const platform::MessagingMessage m = tab.storeNext();
        state.ResumeTiming();
        // A clock of its own beside the benchmark's, because the function needs the figure itself
        // for the counter and the ratio. It starts after the message is stored and stops once both
        // notifications have returned.
        clock.start();
        tab.kit->notify([&m](platform::ChatManagerDelegate& d) { d.didReceiveMessage(m); });
        tab.kit->notify([](platform::ChatManagerDelegate& d) { d.didUnreadMessagesCountChanged(); });
        ns += clock.nsecsElapsed();
    }
    state.counters["rows"] = double(tab.screen->dataSource().size());
    // The nanosecond total becomes the mean in milliseconds: 5,000,000 ns over 10 iterations is
    // 0.5.
    reportChatGrowth(state, "message_ms", double(ns) / 1e6 / double(state.iterations()), state.range(0) > 1000);
}
// 1,000 has to stay ahead of 10,000, since the larger run looks up the figure the smaller one
// left.
BENCHMARK(BM_ChatListNewMessage)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// Takes the same arrivals as the benchmark above but sends the tab no notification: the direct
// refresh is what has to pick up the new message.
void BM_ChatListRebuildAndReload(benchmark::State& state)
{
    ChatTab tab(int(state.range(0)));
    QElapsedTimer clock;
    qint64 ns = 0;
    for (auto _ : state) {
        state.PauseTiming();
        tab.storeNext();
        state.ResumeTiming();
        clock.start();
        tab.screen->refreshDataSource();
        ns += clock.nsecsElapsed();
    }
    state.counters["rows"] = double(tab.screen->dataSource().size());
    reportChatGrowth(state, "rebuild_ms", double(ns) / 1e6 / double(state.iterations()), state.range(0) > 1000);
}
BENCHMARK(BM_ChatListRebuildAndReload)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace
