#include "Controllers/Orders/Referral/PinyinGroups.h"
#include "Controllers/Utils/ChineseString.h"
#include "Models/DoctorInfoModel.h"

#include <benchmark/benchmark.h>

namespace {

// Two thousand experts as the expert choice receives them: Chinese names of two and three
// characters, some Latin and some digit-first names, a few without a name.
QList<DoctorInfoModel> experts()
{
    const QString surnames
        = QStringLiteral("王李张刘陈杨黄赵吴周徐孙马朱胡郭何高林罗郑梁谢宋唐许韩冯邓曹彭曾肖田董袁潘");
    const QString given = QStringLiteral("伟芳娜秀英敏静丽强磊军洋勇艳杰娟涛明超秀兰霞平刚桂英华");
    QList<DoctorInfoModel> list;
    for (int i = 0; i < 2000; ++i) {
        DoctorInfoModel d;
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
        list.append(d);
    }
    return list;
}

QStringList namesOf(const QList<DoctorInfoModel>& list)
{
    QStringList names;
    for (const DoctorInfoModel& d : list)
        if (!d.realname.isEmpty())
            names.append(d.realname);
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
    const QList<DoctorInfoModel> list = experts();
    for (auto _ : state)
        benchmark::DoNotOptimize(
            PinyinGroups<DoctorInfoModel>::of(list, [](const DoctorInfoModel& d) { return d.realname; }));
}
BENCHMARK(GroupingTwoThousandExperts)->Unit(benchmark::kMicrosecond);

} // namespace
