#include "Controllers/Utils/Text/RealtimeSearchUtil.h"

#include <benchmark/benchmark.h>
#include <condition_variable>
#include <mutex>

namespace {

// Ten thousand conversation names, as the chat tab searches them while the user types: from the
// start of a search to its result on the search worker.
void RealtimeSearchOverTenThousandRows(benchmark::State& state)
{
    auto rows = std::make_shared<QVariantList>();
    for (int i = 0; i < 10000; ++i)
        rows->append(QStringLiteral("患者 Patient-%1 王%2").arg(i).arg(i % 97));
    const std::shared_ptr<const QVariantList> source = rows;
    RealtimeSearchUtil& util = RealtimeSearchUtil::currentUtil();
    std::mutex mutex;
    std::condition_variable delivered;
    qsizetype found = -1;
    for (auto _ : state) {
        {
            std::lock_guard lock(mutex);
            found = -1;
        }
        util.realtimeSearchWithSource(source, QStringLiteral("ENT-12"), {}, [&](const std::optional<QVariantList>& r) {
            std::lock_guard lock(mutex);
            found = r ? r->size() : 0;
            delivered.notify_all();
        });
        std::unique_lock lock(mutex);
        delivered.wait(lock, [&] { return found >= 0; });
    }
    state.counters["matches"] = double(found);
}
BENCHMARK(RealtimeSearchOverTenThousandRows)->Unit(benchmark::kMillisecond);

} // namespace
