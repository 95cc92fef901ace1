// The orders tab's list page with many orders loaded by load-more: how many row widgets it keeps
// while scrolling, and what one more page costs against the first page.
#include "Controllers/Orders/List/PageNViewController.h"
#include "Models/Base/SessionKeys.h"
#include "Network/BaseRequest.h"
#include "OfflineScreen.h"
#include "Platform/NotificationCenter.h"
#include "Platform/Services.h"
#include "Platform/UserDefaults.h"
#include "support/FakeReachability.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <map>
#include <string>

namespace {

constexpr int kPageSize = 10;

QJsonObject orderJson(int n)
{
    const int type = (n % 4 == 3) ? 5 : 1 + n % 3;
    return QJsonObject { { "id", QString::number(201612170000LL + n) }, { "messagecount", n % 5 == 0 ? 1 : 0 },
        { "user",
            QJsonObject { { "realname", QStringLiteral("患者%1").arg(n) }, { "mobile", "13911112222" }, { "sex", "1" },
                { "birthday", "1980/01/01 00:00:00" }, { "avatar", "" } } },
        { "order_item",
            QJsonArray { QJsonObject { { "id", n }, { "order_id", QString::number(201612170000LL + n) },
                { "type", type }, { "status", 2 }, { "price", 30 + n % 50 }, { "unit", "次" },
                { "service_name", QStringLiteral("图文咨询") }, { "service_avatar", "" },
                { "created_at", "2016/12/17 09:07:00" }, { "service_time", "2016/12/19 14:30:00" },
                { "service_address",
                    n % 2 ? QStringLiteral("北京市朝阳区望京西路48号")
                          : QStringLiteral("北京市朝阳区望京街道阜通东大街6号方恒国际中心B座十八层1802室") } } } } };
}

QJsonObject pageAnswer(int index, int pagecount)
{
    QJsonArray list;
    for (int i = 0; i < kPageSize; ++i)
        list.push_back(orderJson((index - 1) * kPageSize + i));
    return QJsonObject { { "status", 200 },
        { "data",
            QJsonObject {
                { "pagecount", pagecount }, { "pageindex", index }, { "pagesize", kPageSize }, { "list", list } } } };
}

// A doctor's list page on a phone-sized screen whose requests never get an answer: the answers are
// handed to it directly, as the request road would.
struct ListPage {
    QTemporaryDir dir;
    std::unique_ptr<PageNViewController> page;

    ListPage()
    {
        installOfflineScreenServices(dir.path());
        platform::Services::defaults().setObject(
            QString::fromLatin1(SessionKeys::personType), QStringLiteral("doctor"));
        page = std::make_unique<PageNViewController>(0);
        page->resize(375, 514);
        page->loadViewIfNeeded();
        page->show();
    }
    ~ListPage()
    {
        page.reset();
        BaseRequest::shared().reset();
    }

    void answer(const char* tag, const QJsonObject& result)
    {
        page->onRequestFinished(QString::fromLatin1(tag), nullptr, 200, std::nullopt, result, std::nullopt);
    }
    void loadPages(int pages)
    {
        answer(PageNViewController::kOrderList, pageAnswer(1, pages));
        for (int i = 2; i <= pages; ++i)
            answer(PageNViewController::kUporderList, pageAnswer(i, pages));
    }
};

// Loads 2,000 orders page by page, then scrolls through all of them: the row widgets alive stay a
// screenful, whatever was loaded.
void BM_OrderList2000Loaded(benchmark::State& state)
{
    ListPage list;
    int maxLive = 0;
    int maxVisible = 0;
    for (auto _ : state) {
        list.loadPages(200);
        platform::TableView* table = list.page->baseTable();
        const int end = table->contentSize().height() - table->height();
        for (int y = 0; y < end; y += 97) {
            table->setContentOffset(QPoint(0, y));
            maxLive = std::max(maxLive, table->liveCellCount());
            maxVisible = std::max(maxVisible, int(table->visibleCells().size()));
        }
    }
    state.counters["orders"] = double(list.page->dataList().size());
    state.counters["max_visible_rows"] = maxVisible;
    state.counters["max_live_rows"] = maxLive;
    state.counters["rows_measured"] = list.page->heightCache().measuredCount();
}
BENCHMARK(BM_OrderList2000Loaded)->Unit(benchmark::kMillisecond)->Iterations(1);

// One more page on top of 1,990 orders against the first page on an empty list, timed in the same
// iteration: `more_vs_first_page` is the later page's cost as a multiple of the first (budget 2.0).
void BM_OrderListOneMorePage(benchmark::State& state)
{
    QElapsedTimer clock;
    qint64 firstNs = 0;
    qint64 moreNs = 0;
    std::optional<ListPage> fresh;
    for (auto _ : state) {
        state.PauseTiming();
        fresh.reset();
        ListPage& list = fresh.emplace();
        state.ResumeTiming();
        clock.start();
        list.answer(PageNViewController::kOrderList, pageAnswer(1, 200));
        firstNs += clock.nsecsElapsed();
        state.PauseTiming();
        for (int i = 2; i < 200; ++i)
            list.answer(PageNViewController::kUporderList, pageAnswer(i, 200));
        state.ResumeTiming();
        clock.start();
        list.answer(PageNViewController::kUporderList, pageAnswer(200, 200));
        moreNs += clock.nsecsElapsed();
    }
    state.counters["first_page_us"] = double(firstNs) / 1000.0 / double(state.iterations());
    state.counters["more_page_us"] = double(moreNs) / 1000.0 / double(state.iterations());
    state.counters["more_vs_first_page"] = firstNs ? double(moreNs) / double(firstNs) : 0;
}
BENCHMARK(BM_OrderListOneMorePage)->Unit(benchmark::kMillisecond)->Iterations(5);

// The figure of a growth case at its smaller length, kept for the larger one's ratio when both run.
std::map<std::string, double>& smallerOrderCase()
{
    static std::map<std::string, double> figures;
    return figures;
}

// Reports the figure and, at the larger length, how many times the smaller length's it is: the cost
// of a list that grows with its length shows as a ratio well above 1.
void reportOrderGrowth(benchmark::State& state, const std::string& name, double figure, bool larger)
{
    state.counters[name] = figure;
    if (!larger) {
        smallerOrderCase()[name] = figure;
        return;
    }
    const auto smaller = smallerOrderCase().find(name);
    if (smaller != smallerOrderCase().end() && smaller->second > 0)
        state.counters[name + "_vs_100"] = figure / smaller->second;
}

// A screen (514 points) of finger scrolling in 16-point frames at the bottom of a list of 100 or
// 10,000 orders, up and down in turns.
void BM_OrderListScreenOfScrollAtLength(benchmark::State& state)
{
    const int orders = int(state.range(0));
    ListPage list;
    list.loadPages(orders / kPageSize);
    platform::TableView* table = list.page->baseTable();
    const int bottom = table->contentSize().height() - table->height();
    table->setContentOffset(QPoint(0, bottom));
    QElapsedTimer clock;
    qint64 ns = 0;
    bool up = true;
    for (auto _ : state) {
        clock.start();
        for (int moved = 16; moved <= table->height(); moved += 16)
            table->setContentOffset(QPoint(0, up ? bottom - moved : bottom - table->height() + moved));
        ns += clock.nsecsElapsed();
        up = !up;
    }
    state.counters["orders"] = double(list.page->dataList().size());
    reportOrderGrowth(state, "screen_ms", double(ns) / 1e6 / double(state.iterations()), orders > 100);
}
BENCHMARK(BM_OrderListScreenOfScrollAtLength)->Arg(100)->Arg(10000)->Unit(benchmark::kMillisecond);

// One more page of ten orders at the end of a list of 100 or 10,000 (each iteration adds its page).
void BM_OrderListOneMorePageAtLength(benchmark::State& state)
{
    const int orders = int(state.range(0));
    const int pages = orders / kPageSize;
    ListPage list;
    list.loadPages(pages);
    QElapsedTimer clock;
    qint64 ns = 0;
    int next = pages + 1;
    for (auto _ : state) {
        const QJsonObject answer = pageAnswer(next++, 1000000);
        clock.start();
        list.answer(PageNViewController::kUporderList, answer);
        ns += clock.nsecsElapsed();
    }
    state.counters["orders_at_end"] = double(list.page->dataList().size());
    reportOrderGrowth(state, "page_us", double(ns) / 1e3 / double(state.iterations()), orders > 100);
}
BENCHMARK(BM_OrderListOneMorePageAtLength)->Arg(100)->Arg(10000)->Iterations(20)->Unit(benchmark::kMicrosecond);

} // namespace
