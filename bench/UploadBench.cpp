// The order message editor's picture uploads: phone photos of 4000 x 3000 are encoded and uploaded
// to the stand-in engine on loopback, one alone against four at once. Four should cost little more
// than the slowest single one, since they are encoded side by side and sent in parallel.
#include "Controllers/Orders/Detail/QRVMessageViewController.h"
#include "Models/Base/SessionKeys.h"
#include "Network/BaseRequest.h"
#include "Platform/Config.h"
#include "Platform/NotificationCenter.h"
#include "Platform/Services.h"
#include "Platform/UserDefaults.h"
#include "standin/StandInServer.h"
#include "support/FakeReachability.h"

#include <QCoreApplication>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>
#include <atomic>
#include <benchmark/benchmark.h>

namespace {

// Smooth shading with sensor-like noise: what a camera photo costs the JPEG encoder, unlike a flat
// fill that encodes almost for free.
QImage photo(quint32 seed)
{
    QImage image(4000, 3000, QImage::Format_RGB32);
    QRandomGenerator noise(seed);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const int n = int(noise.bounded(24));
            line[x] = qRgb((x / 16 + n) & 0xff, (y / 12 + n) & 0xff, ((x + y) / 28 + n) & 0xff);
        }
    }
    return image;
}

// The service runs in a thread of its own, as a real one runs apart from the phone: its reading of
// the bodies must not queue behind the app's own work.
struct ServiceThread {
    QThread thread;
    standin::StandInServer* server = nullptr;
    std::atomic<int> messages { 0 };

    ServiceThread()
    {
        server = new standin::StandInServer;
        server->start();
        int upload = 0;
        server->on("/api/image/upload", [upload](const standin::RecordedRequest&) mutable {
            return standin::Answer::envelope(
                QJsonObject { { "image_href", QStringLiteral("/uploads/bench-%1.jpg").arg(++upload) } });
        });
        server->on("/api/message/doctor", [this](const standin::RecordedRequest&) {
            ++messages;
            return standin::Answer::envelope(QJsonObject { { "order_id", "B1" }, { "type", 10 } });
        });
        // Its listening socket goes along, so every connection is served on that thread.
        server->moveToThread(&thread);
        thread.start();
    }
    ~ServiceThread()
    {
        QMetaObject::invokeMethod(
            server, [this] { delete server; }, Qt::BlockingQueuedConnection);
        thread.quit();
        thread.wait();
    }
};

void BM_UploadPhotos(benchmark::State& state)
{
    using namespace platform;
    const int count = int(state.range(0));
    QTemporaryDir dir;
    ServiceThread service;
    Services::reset();
    Config config;
    config.setValue("hosts/api", service.server->baseUrl());
    Services::install<Config>(std::make_shared<Config>(config));
    Services::install<UserDefaults>(std::make_shared<UserDefaults>(dir.path() + QStringLiteral("/defaults.ini")));
    Services::install<NotificationCenter>(std::make_shared<NotificationCenter>());
    Services::install<Reachability>(std::make_shared<harness::FakeReachability>());
    BaseRequest::shared().reset();
    BaseRequest::shared().setBaseUrl(service.server->baseUrl());
    Services::defaults().setObject(QString::fromLatin1(SessionKeys::personType), QStringLiteral("doctor"));
    Services::defaults().setObject(QString::fromLatin1(SessionKeys::userToken), QStringLiteral("bench"));

    QList<QImage> photos;
    for (int i = 0; i < count; ++i)
        photos.push_back(photo(quint32(i + 1)));
    for (auto _ : state) {
        state.PauseTiming();
        auto editor = std::make_unique<QRVMessageViewController>();
        OrderModel order;
        order.id = QStringLiteral("B1");
        editor->setOrderModel(order);
        editor->resize(375, 667);
        editor->loadViewIfNeeded();
        for (const QImage& p : photos)
            editor->addPicture(p);
        editor->textView()->setPlainText(QStringLiteral("复查结果"));
        const int before = service.messages;
        state.ResumeTiming();
        editor->submit();
        while (service.messages == before)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    BaseRequest::shared().reset();
    Services::reset();
}
BENCHMARK(BM_UploadPhotos)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

} // namespace
