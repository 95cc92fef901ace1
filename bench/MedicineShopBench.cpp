// The medicines picker with a large pharmacy: 5,000 medicines in 100 categories of 500 each.
// Choosing a category rebuilds the right column; the budget is one frame (16 ms).
#include "Controllers/Consultation/QRVMedicineShopVc.h"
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

namespace {

constexpr int kMedicines = 5000;
constexpr int kCategories = 100;
constexpr int kPerCategory = 500;

// Category i holds 500 consecutive ids from i × 50 on, so every medicine is in ten categories.
QJsonObject catalogue()
{
    QJsonObject medicines;
    for (int id = 0; id < kMedicines; ++id)
        medicines.insert(QString::number(id),
            QJsonObject { { "id", id }, { "name", QStringLiteral("药品%1号片").arg(id) },
                { "pinyin_name", QStringLiteral("yaopin%1").arg(id) },
                { "company", QStringLiteral("第%1制药有限公司").arg(id % 37) },
                { "descriptions", id % 3 ? QStringLiteral("用于缓解感冒引起的头痛、发热、鼻塞。") : QString() } });
    QJsonArray types;
    for (int c = 0; c < kCategories; ++c) {
        QJsonArray ids;
        for (int k = 0; k < kPerCategory; ++k)
            ids.push_back(QString::number((c * (kMedicines / kCategories) + k) % kMedicines));
        types.push_back(
            QJsonObject { { "id", c }, { "name", QStringLiteral("分类%1").arg(c) }, { "medicine_ids", ids } });
    }
    return QJsonObject { { "status", 200 },
        { "data", QJsonObject { { "type_list", types }, { "medicine", medicines } } } };
}

// A picker on a phone-sized screen whose request never gets an answer: the catalogue is handed to
// it directly, as the request road would.
struct Picker {
    QTemporaryDir dir;
    std::unique_ptr<QRVMedicineShopVc> shop;

    Picker()
    {
        installOfflineScreenServices(dir.path());
        shop = std::make_unique<QRVMedicineShopVc>();
        shop->resize(375, 603);
        shop->loadViewIfNeeded();
        shop->show();
        shop->onRequestFinished(QString::fromLatin1(QRVMedicineShopVc::kGetClassificationList), nullptr, 200,
            std::nullopt, catalogue(), std::nullopt);
    }
    ~Picker()
    {
        shop.reset();
        BaseRequest::shared().reset();
    }
};

void BM_MedicineShopChooseCategory(benchmark::State& state)
{
    Picker picker;
    DockTable* dock = picker.shop->dockTavleView();
    int category = 0;
    int rows = 0;
    for (auto _ : state) {
        category = (category + 1) % kCategories;
        dock->selectCategory(platform::IndexPath { category, 0 });
        rows = int(picker.shop->rightTableView()->rightArray().size());
        benchmark::DoNotOptimize(picker.shop->rightTableView()->visibleCells().size());
    }
    state.counters["medicines_in_column"] = rows;
    state.counters["categories"] = double(picker.shop->dockArray().size());
}
BENCHMARK(BM_MedicineShopChooseCategory)->Unit(benchmark::kMillisecond);

} // namespace
