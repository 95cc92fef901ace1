// The public group list holding 5,000 groups when the next page of 50 arrives: the rows appended, the
// search source rebuilt, the table reloaded and drawn again. The budget is 16 ms, one frame.
#include "Controllers/Groups/PublicGroupListViewController.h"
#include "Platform/NotificationCenter.h"
#include "Platform/Services.h"
#include "Platform/ui/TableView.h"
#include "support/fakes/MessagingKitFake.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <benchmark/benchmark.h>

namespace {

// Runs the event loop until the list stops getting more, for five seconds at most. False means a
// fetch was still pending at the deadline; true says only that none is under way, not that rows
// were added.
bool publicGroupsBenchSettle(PublicGroupListViewController& list)
{
    QElapsedTimer waited;
    waited.start();
    while (list.isGettingMore() && waited.elapsed() < 5000)
        QCoreApplication::processEvents();
    return !list.isGettingMore();
}

void BM_PublicGroupsAppendAPageToFiveThousand(benchmark::State& state)
{
    using namespace platform;
    Services::reset();
    Services::install<NotificationCenter>(std::make_shared<NotificationCenter>());
    auto kit = std::make_shared<fakes::MessagingKitFake>();
    kit->loggedIn = true;
    kit->username = QStringLiteral("me");
    // Enough for the iterations to come, each adding one page.
    for (int i = 0; i < 5000 + 50 * 64; ++i) {
        MessagingGroup g;
        g.groupId = QStringLiteral("%1").arg(1400000000000LL + i * 7919LL);
        // Every ninth group (i = 0, 9, 18…) has a null subject, so nameless rows are measured too.
        g.subject = i % 9 ? QStringLiteral("公开群 互联网医院交流 %1").arg(i) : QString();
        g.isPublic = true;
        g.style = i % 2 ? 3 : 2;
        kit->publicGroups << g;
    }
    Services::install<MessagingKit>(std::static_pointer_cast<MessagingKit>(kit));
    auto list = std::make_unique<PublicGroupListViewController>();
    list->view()->resize(375, 667);
    list->view()->show();
    QCoreApplication::processEvents();
    while (list->dataSource().size() < 5000) {
        const int last = int(list->dataSource().size()) - 1;
        // An empty list gives last = -1: there is no row to announce, so that pass only waits for
        // rows.
        if (last >= 0)
            list->willDisplayCell(list->tableView(), nullptr, { 0, last });
        // Events run once first because the settle returns at once when no fetch is marked as
        // under way.
        QCoreApplication::processEvents();
        if (!publicGroupsBenchSettle(*list)) {
            state.SkipWithError("the list did not fill");
            return;
        }
    }
    for (auto _ : state) {
        // The last row is looked up again on each pass, since the page before has moved it.
        list->willDisplayCell(list->tableView(), nullptr, { 0, int(list->dataSource().size()) - 1 });
        QCoreApplication::processEvents();
        if (!publicGroupsBenchSettle(*list)) {
            state.SkipWithError("no page came");
            break;
        }
        // Grabbing renders the table into a pixmap, which puts the drawing inside the measured
        // time.
        benchmark::DoNotOptimize(list->tableView()->grab());
    }
    state.counters["rows"] = double(list->dataSource().size());
    list.reset();
    Services::reset();
}

} // namespace

// The count is tied to the groups prepared: 5000 + 64 × 50 = 8200, so more iterations need more
// groups.
BENCHMARK(BM_PublicGroupsAppendAPageToFiveThousand)->Iterations(64)->Unit(benchmark::kMillisecond);
