// The chat screen over a conversation of 100,000 stored messages: from viewDidLoad to the first
// page's rows laid out on the table, and one older page pulled in above them.
#include "Controllers/Chat/ChatViewController.h"
#include "OfflineScreen.h"
#include "Platform/Services.h"
#include "Platform/Time.h"
#include "support/fakes/MessagingKitFake.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

constexpr int kStored = 100000;
constexpr auto kChatter = "pat_bench";

// The kit with its store filled once: texts, pictures and voices from both sides, a minute apart
// at times, so that time rows come and go.
std::shared_ptr<fakes::MessagingKitFake> filledKit()
{
    // Filled on the first call and shared by each later screen, so the cost of 100,000 messages is
    // paid once per process. A benchmark that changed the store would change it for those that
    // follow.
    static std::shared_ptr<fakes::MessagingKitFake> kit = [] {
        auto k = std::make_shared<fakes::MessagingKitFake>();
        k->loggedIn = true;
        k->username = QStringLiteral("doc_bench");
        QList<platform::MessagingMessage> batch;
        qint64 t = 1480000000000LL;
        for (int i = 0; i < kStored; ++i) {
            platform::MessagingMessage m;
            m.messageId = QStringLiteral("m%1").arg(i);
            m.conversationChatter = QString::fromLatin1(kChatter);
            // Messages 0, 3, 6 and so on are the user's own, which swaps sender and receiver; the
            // other two of each three come from the patient's side.
            const bool mine = i % 3 == 0;
            m.from = mine ? k->username : m.conversationChatter;
            m.to = mine ? m.conversationChatter : k->username;
            m.isOutgoing = mine;
            m.isReadAcked = true;
            m.deliveryState = platform::MessageDeliveryState::Delivered;
            // Time only moves forward, so insertion order is time order. Each seventh message
            // comes 95 seconds after the one before, the rest 20 seconds.
            t += (i % 7 == 0) ? 95000 : 20000;
            m.timestamp = t;
            platform::MessageBody body;
            // Of each ten messages one is a picture and one a voice: 14 is a picture, 17 a voice,
            // 12 a text.
            body.type = i % 10 == 4 ? platform::MessageBodyType::Image
                : i % 10 == 7       ? platform::MessageBodyType::Voice
                                    : platform::MessageBodyType::Text;
            body.text = QStringLiteral("请问这个药一天吃几次？第 %1 条").arg(i);
            body.thumbnailDownloadState = platform::AttachmentDownloadState::Successed;
            body.attachmentDownloadState = platform::AttachmentDownloadState::Successed;
            body.duration = 3;
            body.size = QSize(640, 480);
            m.bodies << body;
            m.ext = { { QStringLiteral("real_name"), QStringLiteral("王芳") },
                { QStringLiteral("head_image"), QString() }, { QStringLiteral("image_urls"), QString() } };
            batch << m;
            if (batch.size() == 5000) {
                k->store.insert(batch);
                batch.clear();
            }
        }
        // Stores what is left of the last batch. With 100,000 messages in batches of 5,000 nothing
        // is left, but another kStored could leave a remainder.
        k->store.insert(batch);
        return k;
    }();
    return kit;
}

// Making and loading are separate steps so that a benchmark can time the loading alone. The kit is
// shared between instances, while the folder and the screen belong to one.
struct ChatBenchScreen {
    QTemporaryDir dir;
    std::unique_ptr<ChatViewController> chat;

    ChatBenchScreen()
    {
        installOfflineScreenServices(dir.path());
        platform::Services::install<platform::MessagingKit>(
            std::static_pointer_cast<platform::MessagingKit>(filledKit()));
    }
    // The screen as its opener makes it, before it is shown.
    void make()
    {
        chat = std::make_unique<ChatViewController>(QString::fromLatin1(kChatter), false);
        chat->resize(375, 603);
    }
    // viewDidLoad to the first page's rows laid out on the table.
    void load()
    {
        chat->loadViewIfNeeded();
        chat->show();
        // Wait for the queued work before asking for rows; otherwise the table could be measured
        // without its page.
        chat->waitForQueue();
        // The result is dropped: the call is there to have the rows laid out within the timed
        // part.
        chat->tableView()->indexPathsForVisibleRows();
    }
    void open()
    {
        make();
        load();
    }
};

void OpenToFirstLaidOutRows(benchmark::State& state)
{
    ChatBenchScreen screen;
    for (auto _ : state) {
        state.PauseTiming();
        // Drops the last round's screen before make() builds the next, as assigning over it would
        // construct the new one while the old is still alive. In the first round there is none.
        screen.chat.reset();
        // Objects given to deleteLater go only when this event is delivered. Delivering it while
        // the timer is paused keeps the old screen's cleanup out of the next measurement.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        screen.make();
        state.ResumeTiming();
        screen.load();
        benchmark::DoNotOptimize(screen.chat->tableView()->visibleCells().size());
    }
}
BENCHMARK(OpenToFirstLaidOutRows)->Unit(benchmark::kMillisecond);

void OlderPage(benchmark::State& state)
{
    ChatBenchScreen screen;
    // Opened before the loop, so the first page is not part of the time for an older one.
    screen.open();
    for (auto _ : state) {
        screen.chat->loadMore();
        screen.chat->waitForQueue();
        benchmark::DoNotOptimize(screen.chat->tableView()->visibleCells().size());
        // Each pull makes the list longer. Past 5,000 messages the screen is replaced with the
        // timer paused, which bounds the list a pull is measured on and stays far from the end of
        // the 100,000 stored.
        if (screen.chat->messages().size() > 5000) {
            state.PauseTiming();
            screen.chat.reset();
            screen.open();
            state.ResumeTiming();
        }
    }
}
BENCHMARK(OlderPage)->Unit(benchmark::kMillisecond);

} // namespace
