#include "Controllers/Chat/EMChatViewCell.h"

#include <QRandomGenerator>
#include <benchmark/benchmark.h>

namespace {

// The chat table asks for every row's height on each reload, without building a cell: ten thousand
// rows of every kind, on both sides, in single and group chats, with texts up to 1,000 characters
// (Chinese, Latin, links) and 0–8 pictures.
void HeightsOfTenThousandMixedRows(benchmark::State& state)
{
    QRandomGenerator random(7);
    const QString pieces[] = { QStringLiteral("请问这个药一天吃几次？"), QStringLiteral("Take it twice a day "),
        QStringLiteral("https://quor.example.com/report/1 "), QStringLiteral("好的，谢谢医生。") };
    QList<MessageModel> rows(10000);
    for (MessageModel& m : rows) {
        m.type = 1 + random.bounded(6); // 6: a kind no bubble shows
        m.isSender = random.bounded(2) == 0;
        m.messageType = random.bounded(3);
        const int length = random.bounded(1001);
        while (m.content.size() < length)
            m.content += pieces[random.bounded(4)];
        m.content.truncate(length);
        const int pictures = random.bounded(9);
        if (pictures)
            m.imageUrls = QStringList(pictures, QStringLiteral("http://127.0.0.1/p.png"));
        if (random.bounded(4) == 0)
            m.private_to = QStringList { QStringLiteral("doc_2") };
        m.size = QSize(random.bounded(1200), random.bounded(1200));
    }
    for (auto _ : state) {
        qint64 sum = 0;
        for (const MessageModel& m : rows)
            sum += EMChatViewCell::heightForRowAtIndexPath(nullptr, {}, m);
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(HeightsOfTenThousandMixedRows)->Unit(benchmark::kMillisecond);

} // namespace
