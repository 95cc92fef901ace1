// A news channel page holding 1,000 articles of the three row kinds: what one frame of scrolling
// costs (budget: under 8 ms a frame), and that every row's height is measured only once however
// often the table asks.
#include "Controllers/News/NewsCollectionViewCell.h"
#include "Models/Messages/ListMod.h"
#include "OfflineScreen.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

QList<ListMod> newsArticles(int count)
{
    QList<ListMod> list;
    list.reserve(count);
    for (int i = 0; i < count; ++i) {
        ListMod article;
        article.id = i + 1;
        // Titles of one and of two lines.
        article.title = i % 2
            ? QStringLiteral("基层医生如何开展线上随访：第%1期").arg(i)
            : QStringLiteral("春季流感高发，如何做好家庭防护与儿童的日常护理，专家给出了建议（%1）").arg(i);
        article.source = i % 5 ? QStringLiteral("健康时报") : QString();
        article.public_at = QStringLiteral("2026-12-%1 08:00:00").arg(1 + i % 28, 2, 10, QLatin1Char('0'));
        article.imgcount = i % 3;
        for (int k = 0; k < (article.imgcount == 2 ? 3 : article.imgcount); ++k)
            article.image << ImageMod {};
        list << article;
    }
    return list;
}

// Scrolls the page from top to bottom a frame's distance at a time (a brisk flick: 60 points a
// frame) and reports the mean and the worst frame.
void BM_NewsPage1000Scroll(benchmark::State& state)
{
    QTemporaryDir dir;
    installOfflineScreenServices(dir.path());
    NewsCollectionViewCell page;
    page.resize(375, 559);
    page.show();
    page.setDataList(newsArticles(1000));
    platform::TableView* table = page.baseTable();
    QElapsedTimer clock;
    qint64 worstNs = 0;
    qint64 totalNs = 0;
    qint64 frames = 0;
    for (auto _ : state) {
        const int end = table->contentSize().height() - table->height();
        for (int y = 0; y < end; y += 60) {
            clock.start();
            table->setContentOffset(QPoint(0, y));
            const qint64 ns = clock.nsecsElapsed();
            worstNs = std::max(worstNs, ns);
            totalNs += ns;
            ++frames;
        }
        table->setContentOffset(QPoint(0, 0));
        page.setDataList(page.dataList());
    }
    state.counters["mean_frame_ms"] = frames ? double(totalNs) / double(frames) / 1e6 : 0;
    state.counters["worst_frame_ms"] = double(worstNs) / 1e6;
    state.counters["rows"] = double(page.dataList().size());
    state.counters["rows_measured"] = page.heightCache().measuredCount();
}
BENCHMARK(BM_NewsPage1000Scroll)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
