#include "Platform/ui/TableView.h"
#include "Platform/ui/TableViewCell.h"

#include <QApplication>
#include <QFile>
#include <benchmark/benchmark.h>
#include <unistd.h>

using platform::IndexPath;
using platform::TableView;
using platform::TableViewCell;

namespace {

double residentKb()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toDouble() * double(sysconf(_SC_PAGESIZE)) / 1024.0 : 0;
}

// Ten thousand orders, each a subtitle cell with a disclosure indicator, as the order lists show them.
struct Orders final : platform::TableViewDataSource {
    int made = 0;
    int numberOfRowsInSection(TableView*, int) override { return 10000; }
    TableViewCell* cellForRowAtIndexPath(TableView* table, const IndexPath& ip) override
    {
        TableViewCell* cell = table->dequeueReusableCell(QStringLiteral("order"));
        if (!cell) {
            cell = new TableViewCell(TableViewCell::Style::Subtitle, QStringLiteral("order"));
            cell->setAccessoryType(TableViewCell::AccessoryType::DisclosureIndicator);
            ++made;
        }
        cell->textLabel()->setText(QStringLiteral("订单 %1").arg(ip.row));
        cell->detailTextLabel()->setText(QStringLiteral("图文咨询 · 已支付"));
        return cell;
    }
};

// One screen (667 points) of finger scrolling in 16-point frames, down the list and round again.
void scrollOneScreen(TableView& table, int& y, const std::function<void()>& eachFrame = {})
{
    const int maxY = table.contentSize().height() - table.height();
    for (int moved = 0; moved < table.height(); moved += 16) {
        y = y + 16 > maxY ? 0 : y + 16;
        table.setContentOffset(QPoint(0, y));
        if (eachFrame)
            eachFrame();
    }
}

// A phone-sized table over the orders, shown; it lets go of its data source before the orders go.
struct OrderTable {
    Orders orders;
    TableView table;
    explicit OrderTable(bool loaded = true)
    {
        table.resize(375, 667);
        table.setDataSource(&orders);
        table.show();
        if (loaded)
            table.reloadData();
    }
    ~OrderTable() { table.setDataSource(nullptr); }
};

void BM_TableViewScrollScreen(benchmark::State& state)
{
    const double before = residentKb();
    OrderTable fixture;
    auto& [orders, table] = fixture;
    int y = 0;
    for (auto _ : state)
        scrollOneScreen(table, y);
    const double after = residentKb();
    state.counters["live_cells"] = table.liveCellCount();
    state.counters["cells_made"] = orders.made;
    state.counters["rss_before_kb"] = before;
    state.counters["rss_after_kb"] = after;
    state.counters["rss_growth_kb"] = after - before;
}
BENCHMARK(BM_TableViewScrollScreen)->Unit(benchmark::kMillisecond);

// The same with every frame drawn, as on screen.
void BM_TableViewScrollScreenDrawn(benchmark::State& state)
{
    OrderTable fixture;
    TableView& table = fixture.table;
    QImage frame(table.size(), QImage::Format_ARGB32_Premultiplied);
    int y = 0;
    for (auto _ : state)
        scrollOneScreen(table, y, [&] { table.render(&frame); });
    state.counters["live_cells"] = table.liveCellCount();
    state.counters["frames_per_screen"] = (table.height() + 15) / 16;
}
BENCHMARK(BM_TableViewScrollScreenDrawn)->Unit(benchmark::kMillisecond);

// Loading the list: every row's height is asked for, the first screen of cells made.
void BM_TableViewReload10000(benchmark::State& state)
{
    OrderTable fixture(false);
    TableView& table = fixture.table;
    for (auto _ : state)
        table.reloadData();
    state.counters["live_cells"] = table.liveCellCount();
}
BENCHMARK(BM_TableViewReload10000)->Unit(benchmark::kMicrosecond);

} // namespace
