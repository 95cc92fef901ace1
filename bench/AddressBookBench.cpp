// The address book's whole road for 5,000 contacts: the vCard file read, the names and phones made as
// the match request sends them, the request answered by the stand-in engine on loopback (a record per
// contact), the answer mapped and unescaped, and the records put into sections.
#include "Controllers/Friends/MobileAddressBookVC.h"
#include "Network/BaseRequest.h"
#include "Platform/Config.h"
#include "Platform/Services.h"
#include "Platform/kits/AddressBook.h"
#include "standin/StandInServer.h"
#include "support/FakeReachability.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QUrl>
#include <benchmark/benchmark.h>

namespace {

// Builds `count` cards whose names and phones both end in the running number, so no two contacts
// are alike. The given name moves on only after the twelve family names have come round: i = 25
// takes family[1] and given[2], which makes the N field "李;伟班25".
QByteArray contactsFile(int count)
{
    static const QStringList family { "王", "李", "张", "刘", "陈", "杨", "赵", "黄", "周", "吴", "Smith", "1号" };
    static const QStringList given { "明", "芳", "伟", "静", "强", "磊", "洋", "艳", "John", "Ann" };
    QByteArray out;
    for (int i = 0; i < count; ++i) {
        const QString n
            = family[i % family.size()] + u';' + given[(i / family.size()) % given.size()] + u'班' + QString::number(i);
        // The number is split into two zero-padded groups of four digits: 25 gives 138-0000-0025
        // and 12345 gives 138-0001-2345.
        out += "BEGIN:VCARD\r\nVERSION:3.0\r\nN:" + n.toUtf8() + ";;;\r\nFN:" + n.toUtf8() + "\r\nTEL;TYPE=CELL:"
            + QStringLiteral("138-%1-%2")
                  .arg(i / 10000, 4, 10, QLatin1Char('0'))
                  .arg(i % 10000, 4, 10, QLatin1Char('0'))
                  .toUtf8()
            + "\r\nEND:VCARD\r\n";
    }
    return out;
}

void BM_AddressBookReadMatchAndSection(benchmark::State& state)
{
    using namespace platform;
    // Starts from empty services, so that nothing installed by another benchmark of the same
    // process takes part.
    Services::reset();
    standin::StandInServer server;
    server.start();
    Config config;
    config.setValue("hosts/api", server.baseUrl());
    Services::install<Config>(std::make_shared<Config>(config));
    Services::install<Reachability>(std::make_shared<harness::FakeReachability>());
    server.on("/api/friend/match", [](const standin::RecordedRequest& r) {
        // The client encodes the joined names as one string, commas included, so the decoding has
        // to come before the split.
        const QStringList names = QUrl::fromPercentEncoding(r.field("name").toUtf8()).split(u',');
        const QStringList phones = r.field("mobile").split(u',');
        QJsonArray list;
        // Names and phones belong together by position, and the shorter list sets the number of
        // records. Each name is encoded again on its own, which gives the client's unescaping real
        // work; the status runs 0, 1, 2 and round again.
        for (qsizetype i = 0; i < names.size() && i < phones.size(); ++i)
            list.append(QJsonObject { { "realname", QString::fromLatin1(QUrl::toPercentEncoding(names[i])) },
                { "mobile", phones[i] }, { "avatar", "" }, { "status", int(i % 3) } });
        return standin::Answer::envelope(list);
    });
    BaseRequest::shared().setBaseUrl(server.baseUrl());
    // Made once before the loop, so the timing covers reading the cards but not writing them.
    const QByteArray file = contactsFile(int(state.range(0)));
    qsizetype sections = 0;
    for (auto _ : state) {
        const QList<AddressBookPerson> people = AddressBook::readVCards(file);
        QStringList names;
        QStringList phones;
        for (const AddressBookPerson& p : people) {
            names << MobileAddressBookVC::nameOf(p);
            phones << MobileAddressBookVC::phoneOf(p);
        }
        // The callback holds references to `done` and `records`, locals of this iteration; the
        // wait below keeps them alive until it has run.
        bool done = false;
        QList<MobileAddessBookModel> records;
        BaseRequest::shared().execute("/api/friend/match",
            { { "access_token", QVariant("t") },
                { "name", QVariant(QString::fromLatin1(QUrl::toPercentEncoding(names.join(u',')))) },
                { "mobile", QVariant(phones.join(u',')) } },
            RecordClass::of<MobileAddessBookModel>(),
            [&](auto, int, auto, auto, const std::optional<RecordList>& list) {
                // An answer without a list counts as an empty one, and `done` is still set, so the
                // wait ends for it too.
                for (const BaseInfoPtr& r : list.value_or(RecordList()))
                    if (auto m = record_cast<MobileAddessBookModel>(r)) {
                        m->realname = QUrl::fromPercentEncoding(m->realname.toUtf8());
                        records << *m;
                    }
                done = true;
            });
        // Events are pumped on this thread while waiting, so the iteration's time includes the
        // whole round trip.
        while (!done)
            QCoreApplication::processEvents(QEventLoop::AllEvents);
        sections = MobileAddressBookVC::sortingArray(records).letters.size();
    }
    state.counters["sections"] = double(sections);
    // The shared request object outlives this function while the server is a local, so it is reset
    // before the server goes.
    BaseRequest::shared().reset();
    Services::reset();
}
BENCHMARK(BM_AddressBookReadMatchAndSection)->Arg(5000)->Unit(benchmark::kMillisecond);

} // namespace
