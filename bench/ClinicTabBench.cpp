// The manager's clinic tab with 2,000 doctors: how many row widgets it keeps while scrolling, and
// what a reload with the heights already measured costs against the first one.
#include "Controllers/Clinic/QRVCloudClinicVc.h"
#include "Models/Base/SessionKeys.h"
#include "Network/BaseRequest.h"
#include "OfflineScreen.h"
#include "Platform/Services.h"
#include "Platform/UserDefaults.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

constexpr int kClinicBenchDoctors = 2000;

RecordList clinicBenchDoctors()
{
    QJsonArray rows;
    for (int i = 0; i < kClinicBenchDoctors; ++i) {
        QJsonArray services;
        for (int s = 0; s < i % 4; ++s)
            services.push_back(QStringLiteral("慢病管理随访服务%1").arg(s));
        rows.push_back(QJsonObject { { "id", i + 1 }, { "realname", QStringLiteral("医生%1").arg(i) },
            { "title", "主治医师" }, { "hospital", "北京朝阳医院" }, { "projectname", "全科" },
            { "publish", (i % 4) * 5 }, { "state", (i % 3) * 10 }, { "service_list", services } });
    }
    return BaseInfo::getListByJSONModel(rows, RecordClass::of<DoctorInfoModel>());
}

// The tab on a phone-sized screen whose requests never get an answer: the answers are handed to it
// directly, as the request road would.
struct ClinicTabScreen {
    QTemporaryDir dir;
    std::unique_ptr<QRVCloudClinicVc> tab;

    ClinicTabScreen()
    {
        installOfflineScreenServices(dir.path());
        platform::Services::defaults().setObject(
            QString::fromLatin1(SessionKeys::personType), QStringLiteral("manager"));
        tab = std::make_unique<QRVCloudClinicVc>();
        tab->resize(375, 554);
        tab->loadViewIfNeeded();
        tab->show();
        auto clinic = std::make_shared<ClinicModel>();
        clinic->id = 301;
        clinic->name = QStringLiteral("朝阳社区诊所");
        clinic->publish = 15;
        tab->onRequestFinished(
            QString::fromLatin1(QRVCloudClinicVc::kClinicTag), clinic, 200, std::nullopt, std::nullopt, std::nullopt);
    }
    ~ClinicTabScreen()
    {
        tab.reset();
        BaseRequest::shared().reset();
    }
    void answerDoctors(const RecordList& rows)
    {
        tab->onRequestFinished(
            QString::fromLatin1(QRVCloudClinicVc::kDoctorTag), nullptr, 200, std::nullopt, std::nullopt, rows);
    }
};

// Scrolls through 2,000 doctors: the row widgets alive stay a screenful.
void BM_ClinicTab2000Doctors(benchmark::State& state)
{
    ClinicTabScreen screen;
    const RecordList rows = clinicBenchDoctors();
    int maxLive = 0;
    int maxVisible = 0;
    for (auto _ : state) {
        screen.answerDoctors(rows);
        platform::TableView* table = screen.tab->clinicTableView();
        const int end = table->contentSize().height() - table->height();
        for (int y = 0; y < end; y += 97) {
            table->setContentOffset(QPoint(0, y));
            maxLive = std::max(maxLive, table->liveCellCount());
            maxVisible = std::max(maxVisible, int(table->visibleCells().size()));
        }
    }
    state.counters["doctors"] = double(screen.tab->clinicDocArr()->size());
    state.counters["max_visible_rows"] = maxVisible;
    state.counters["max_live_rows"] = maxLive;
}
BENCHMARK(BM_ClinicTab2000Doctors)->Unit(benchmark::kMillisecond)->Iterations(1);

// The first reload of 2,000 doctors measures every row; a second one takes the heights from the
// cache: `second_vs_first_reload` is its cost as a multiple of the first (budget 2.0).
void BM_ClinicTabSecondReload(benchmark::State& state)
{
    QElapsedTimer clock;
    qint64 firstNs = 0;
    qint64 secondNs = 0;
    const RecordList rows = clinicBenchDoctors();
    std::optional<ClinicTabScreen> fresh;
    for (auto _ : state) {
        state.PauseTiming();
        fresh.reset();
        ClinicTabScreen& screen = fresh.emplace();
        state.ResumeTiming();
        clock.start();
        screen.answerDoctors(rows);
        firstNs += clock.nsecsElapsed();
        clock.start();
        screen.tab->clinicTableView()->reloadData();
        secondNs += clock.nsecsElapsed();
    }
    state.counters["first_reload_us"] = double(firstNs) / 1000.0 / double(state.iterations());
    state.counters["second_reload_us"] = double(secondNs) / 1000.0 / double(state.iterations());
    state.counters["second_vs_first_reload"] = firstNs ? double(secondNs) / double(firstNs) : 0;
}
BENCHMARK(BM_ClinicTabSecondReload)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
