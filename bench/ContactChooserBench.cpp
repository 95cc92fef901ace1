// The contact chooser loading a buddy list of 5,000: the followed buddies taken from the kit, filed
// into the letter sections (Latin and Chinese initials) and sorted, and the list and its index
// reloaded. The budget is 50 ms.
#include "Controllers/Groups/ContactSelectionViewController.h"
#include "Platform/NotificationCenter.h"
#include "Platform/Services.h"
#include "support/fakes/MessagingKitFake.h"

#include <benchmark/benchmark.h>

namespace {

void BM_ContactChooserFilesBuddies(benchmark::State& state)
{
    using namespace platform;
    Services::reset();
    Services::install<NotificationCenter>(std::make_shared<NotificationCenter>());
    auto kit = std::make_shared<fakes::MessagingKitFake>();
    static const QStringList stems { "wang", "Li", "zhang", "刘医生", "陈", "Yang", "赵", "黄", "zhou", "吴", "1号",
        "Ann" };
    for (int i = 0; i < int(state.range(0)); ++i)
        kit->buddies << MessagingBuddy { stems[i % stems.size()] + QString::number(i * 7919 % 100000), 1 + i % 3 };
    Services::install<MessagingKit>(std::static_pointer_cast<MessagingKit>(kit));
    auto chooser = std::make_unique<ContactSelectionViewController>();
    chooser->loadViewIfNeeded();
    qsizetype filed = 0;
    for (auto _ : state) {
        chooser->loadDataSource();
        filed = 0;
        for (const QVariantList& section : chooser->dataSource())
            filed += section.size();
        benchmark::DoNotOptimize(filed);
    }
    state.counters["filed"] = double(filed);
    chooser.reset();
    Services::reset();
}

} // namespace

BENCHMARK(BM_ContactChooserFilesBuddies)->Arg(5000)->Unit(benchmark::kMillisecond);
