// The chat tab's rebuild of its rows: every conversation of the kit, every news channel and friend
// request, sorted, with the badge sum. It runs on every kit event and answer while the tab is shown;
// as in the app, a new message arrives in one conversation (a different one each time) before each
// rebuild, untimed.
#include "Controllers/Chat/ChatListViewController.h"
#include "Models/FriendRequestListModel.h"
#include "Models/QRVInformationModel.h"
#include "OfflineScreen.h"
#include "Platform/Services.h"
#include "support/fakes/MessagingKitFake.h"

#include <QDateTime>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

void ChatListRebuildWith2000Conversations(benchmark::State& state)
{
    QTemporaryDir dir;
    installOfflineScreenServices(dir.path());
    platform::Services::defaults().setObject(QStringLiteral("personType"), QStringLiteral("doctor"));
    platform::Services::defaults().setObject(QStringLiteral("doctorId"), QStringLiteral("101"));
    auto kit = std::make_shared<fakes::MessagingKitFake>();
    kit->loggedIn = true;
    kit->username = QStringLiteral("doc_101");
    platform::Services::install<platform::MessagingKit>(kit);
    const qint64 start = QDateTime(QDate(2016, 12, 1), QTime(8, 0)).toMSecsSinceEpoch();
    for (int i = 0; i < 2000; ++i) {
        const QString chatter = QStringLiteral("patient_%1").arg(i);
        platform::MessagingMessage m;
        m.messageId = QStringLiteral("m%1").arg(i);
        m.conversationChatter = chatter;
        m.from = chatter;
        m.timestamp = start + qint64(i) * 37 * 60 * 1000 % (20LL * 24 * 3600 * 1000);
        platform::MessageBody body;
        body.text = QStringLiteral("医生您好 [):]");
        m.bodies = { body };
        kit->insertMessage(m);
        kit->setConversationExt(chatter,
            { { "qrv_username", QStringLiteral("患者%1").arg(i) }, { "qrv_imageUrl", "http://127.0.0.1:9/a.png" } });
    }
    RecordList channels;
    for (int i = 0; i < 20; ++i) {
        auto channel = std::make_shared<QRVInformationModel>();
        channel->id = i;
        channel->name = QStringLiteral("频道%1").arg(i);
        channel->article_title = QStringLiteral("文章%1").arg(i);
        channel->article_time
            = i % 5 ? QStringLiteral("2016-12-%1 09:30:00").arg(i + 1, 2, 10, QLatin1Char('0')) : QString();
        channel->unreadCount = i % 3;
        channels << channel;
    }
    RecordList requests;
    for (int i = 0; i < 50; ++i) {
        auto request = std::make_shared<FriendRequestListModel>();
        request->id = i;
        request->created_at = QStringLiteral("2016-11-%1 10:00:00").arg(i % 28 + 1, 2, 10, QLatin1Char('0'));
        request->user.realname = QStringLiteral("医生%1").arg(i);
        requests << request;
    }
    ChatListViewController screen;
    screen.onRequestFinished(QString::fromLatin1(ChatListViewController::kTagNews), nullptr, 200, {}, {}, channels);
    screen.onRequestFinished(
        QString::fromLatin1(ChatListViewController::kTagAddFriend), nullptr, 200, {}, {}, requests);
    screen.onRequestFinished(QString::fromLatin1(ChatListViewController::kTagSystemMessage), nullptr, 200, {},
        QJsonObject { { "data", QJsonObject { { "content", "系统" }, { "information_count", 3 } } } }, {});
    qsizetype rows = 0;
    int arrived = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const QString chatter = QStringLiteral("patient_%1").arg(arrived % 2000);
        platform::MessagingMessage m;
        m.messageId = QStringLiteral("n%1").arg(arrived);
        m.conversationChatter = chatter;
        m.from = chatter;
        m.timestamp = start + 21LL * 24 * 3600 * 1000 + qint64(arrived) * 1000;
        platform::MessageBody body;
        body.text = QStringLiteral("好的，谢谢");
        m.bodies = { body };
        kit->insertMessage(m);
        ++arrived;
        state.ResumeTiming();
        const QList<ChatListMessageModelPtr> built = screen.loadDataSource();
        rows = built.size();
        benchmark::DoNotOptimize(built);
    }
    state.counters["rows"] = double(rows);
    platform::Services::reset();
}
BENCHMARK(ChatListRebuildWith2000Conversations)->Unit(benchmark::kMillisecond);

} // namespace
