#include "Controllers/Orders/Referral/PinyinGroups.h"
#include "Controllers/Utils/Text/ChineseString.h"
#include "Models/Account/DoctorInfoModel.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <memory>

namespace {

// Two thousand experts as the expert choice receives them: Chinese names of two and three
// characters, some Latin and some digit-first names, a few without a name.
QList<std::shared_ptr<DoctorInfoModel>> experts()
{
    const QString surnames
        = QStringLiteral("王李张刘陈杨黄赵吴周徐孙马朱胡郭何高林罗郑梁谢宋唐许韩冯邓曹彭曾肖田董袁潘");
    const QString given = QStringLiteral("伟芳娜秀英敏静丽强磊军洋勇艳杰娟涛明超秀兰霞平刚桂英华");
    QList<std::shared_ptr<DoctorInfoModel>> list;
    for (int i = 0; i < 2000; ++i) {
        auto expert = std::make_shared<DoctorInfoModel>();
        DoctorInfoModel& d = *expert;
        d.id = i + 1;
        if (i % 50 == 7)
            d.realname = QString();
        else if (i % 10 == 3)
            d.realname = QStringLiteral("Doctor %1").arg(QChar(u'A' + i % 26));
        else if (i % 25 == 4)
            d.realname = QStringLiteral("%1号专家").arg(i);
        else
            d.realname = QString(surnames[i % surnames.size()]) + given[(i * 7) % given.size()]
                + (i % 3 ? QString(given[(i * 13) % given.size()]) : QString());
        d.hospital = QStringLiteral("北京协和医院");
        list.append(expert);
    }
    return list;
}

QStringList namesOf(const QList<std::shared_ptr<DoctorInfoModel>>& list)
{
    QStringList names;
    for (const auto& d : list)
        if (!d->realname.isEmpty())
            names.append(d->realname);
    return names;
}

// The reference: ChineseString's own sort of the same names.
void ChineseStringSortOfTwoThousandExperts(benchmark::State& state)
{
    const QStringList names = namesOf(experts());
    for (auto _ : state)
        benchmark::DoNotOptimize(ChineseString::ReturnSortChineseArrar(names));
}
BENCHMARK(ChineseStringSortOfTwoThousandExperts)->Unit(benchmark::kMicrosecond);

// The expert choice's grouping: letters, groups of the records, "#" last and the nameless group.
void GroupingTwoThousandExperts(benchmark::State& state)
{
    const QList<std::shared_ptr<DoctorInfoModel>> list = experts();
    for (auto _ : state)
        benchmark::DoNotOptimize(PinyinGroups<std::shared_ptr<DoctorInfoModel>>::of(
            list, [](const std::shared_ptr<DoctorInfoModel>& d) { return d->realname; }));
}
BENCHMARK(GroupingTwoThousandExperts)->Unit(benchmark::kMicrosecond);

// Both in turn under the same load, for the budget: grouping costs at most 1.5 times the sort.
void GroupingOverSortRatio(benchmark::State& state)
{
    const QList<std::shared_ptr<DoctorInfoModel>> list = experts();
    const QStringList names = namesOf(list);
    std::chrono::nanoseconds sorting {};
    std::chrono::nanoseconds grouping {};
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(ChineseString::ReturnSortChineseArrar(names));
        const auto t1 = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(PinyinGroups<std::shared_ptr<DoctorInfoModel>>::of(
            list, [](const std::shared_ptr<DoctorInfoModel>& d) { return d->realname; }));
        const auto t2 = std::chrono::steady_clock::now();
        sorting += t1 - t0;
        grouping += t2 - t1;
    }
    state.counters["ratio"] = double(grouping.count()) / double(std::max<qint64>(1, sorting.count()));
}
BENCHMARK(GroupingOverSortRatio)->Unit(benchmark::kMicrosecond);

} // namespace
