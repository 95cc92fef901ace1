// What a video meeting costs, side by side in one run: the local kit's idle meeting (its drawn view
// and its following of the stand-in) and a real meeting through a private Janus with the demo patient
// program, 640 × 480 at 30 frames a second both ways. CPU is a share of one core over a second of
// wall time; the real meeting also reports the patient's share, the received frame rate, capture →
// decoded latency (the stamp painted into the patient's frames) and the first frame after the
// doctor joined the patient's meeting. The doctor sends what the app sends without a camera, a still
// test picture (moving_picture:0), and, for comparison, a moving one (moving_picture:1), which its
// encoder works on as on a camera's picture. The real meeting needs the private network namespace: run the benchmarks
// through scripts/media-namespace, e.g. scripts/media-namespace build-release/bench/quordoctor_meeting_bench (without
// it that benchmark reports why it was skipped).
#include "JanusServer.h"
#include "Platform/Config.h"
#include "Platform/Services.h"
#include "Platform/kits/JanusMeetingKit.h"
#include "Platform/kits/LocalMeetingKit.h"
#include "Platform/media/FrameStamp.h"
#include "standin/StandInServer.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTimer>
#include <QWidget>
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

double ownCpuSeconds()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
        + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

double processCpuSeconds(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray text = stat.readAll();
    // The fields after the command's closing parenthesis: utime and stime are the 12th and 13th.
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 13)
        return 0;
    return double(fields[11].toLongLong() + fields[12].toLongLong()) / double(sysconf(_SC_CLK_TCK));
}

struct NullDelegate final : QObject, platform::MeetingServiceDelegate {
    int lastResult = -1;
    void onMeetingReturn(int result, int) override { lastResult = result; }
    void onMeetingStateChange(int) override { }
};

// Runs each iteration for one second of wall time and reports this process's CPU share.
template <typename Extra> void measureSeconds(benchmark::State& state, Extra&& extra)
{
    double ownCpu = 0;
    double wall = 0;
    for (auto _ : state) {
        const double cpuBefore = ownCpuSeconds();
        QElapsedTimer timer;
        timer.start();
        extra(true);
        // The app's own event loop, idle between events: the tests' polling wait would add its wake-ups
        // to the share measured.
        QEventLoop loop;
        QTimer::singleShot(1000, &loop, &QEventLoop::quit);
        loop.exec();
        const double seconds = timer.nsecsElapsed() / 1e9;
        extra(false);
        ownCpu += ownCpuSeconds() - cpuBefore;
        wall += seconds;
        state.SetIterationTime(seconds);
    }
    state.counters["cpu_pct"] = 100 * ownCpu / wall;
}

void BM_MeetingLocalKitIdle(benchmark::State& state)
{
    using namespace platform;
    Services::reset();
    standin::StandInServer server;
    server.start();
    server.on("/standin/meeting/join", standin::Answer::json(QJsonObject { { "state", "running" } }));
    server.on("/standin/meeting/state", standin::Answer::json(QJsonObject { { "state", "running" } }));
    Config config;
    config.setValue("hosts/api", server.baseUrl());
    config.setValue("hosts/second", server.baseUrl());
    Services::install<Config>(std::make_shared<Config>(config));
    QWidget window;
    window.resize(375, 667);
    window.show();
    LocalMeetingKit kit(QUrl(server.baseUrl()));
    NullDelegate delegate;
    kit.setDelegate(&delegate, &delegate);
    harness::waitUntil([&] { return kit.hasMeetingService(); });
    kit.joinMeeting("860000001", "李医生");
    if (!harness::waitUntil([&] { return kit.meetingView() != nullptr; })) {
        state.SkipWithError("the local meeting did not start");
        return;
    }
    measureSeconds(state, [](bool) {});
    Services::reset();
}
BENCHMARK(BM_MeetingLocalKitIdle)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_MeetingRealParty(benchmark::State& state)
{
    const QString reason = harness::JanusServer::unavailableReason();
    if (!reason.isEmpty()) {
        state.SkipWithError(reason.toStdString().c_str());
        return;
    }
    harness::JanusServer janus;
    QString error;
    if (!janus.start(&error)) {
        state.SkipWithError(error.toStdString().c_str());
        return;
    }
    QWidget window;
    window.resize(375, 667);
    window.show();
    platform::JanusMeetingKit::Options options;
    options.server = janus.url();
    options.mediaAddress = harness::JanusServer::mediaAddress();
    options.playAudio = false;
    // A tone, so that pausing the doctor's sound is heard as silence.
    options.source.tone = true;
    options.source.movingTestPicture = state.range(0) != 0;
    // The patient is in the room and sending first: the doctor joins an ongoing meeting, as after
    // accepting an invitation, and the first frame is counted from the doctor's join.
    QProcess patient;
    patient.start(QStringLiteral(QUORDOCTOR_MEETING_PATIENT),
        { "--server", janus.url().toString(), "--room", "860000001", "--report" });
    QByteArray patientReport;
    if (!harness::waitUntil(
            [&] {
                patientReport += patient.readAllStandardOutput();
                return patientReport.contains("\"joined\"");
            },
            15000)) {
        state.SkipWithError("the patient could not join");
        return;
    }
    harness::waitUntil([] { return false; }, 2000);
    platform::JanusMeetingKit kit(options);
    NullDelegate delegate;
    kit.setDelegate(&delegate, &delegate);
    // As the app joins: its camera and sound on.
    platform::MeetingSettings settings = kit.settings();
    settings.audioMutedOnJoin = false;
    settings.videoMutedOnJoin = false;
    kit.setSettings(settings);
    harness::waitUntil([&] { return kit.hasMeetingService(); });
    QElapsedTimer sinceJoin;
    sinceJoin.start();
    kit.joinMeeting("860000001", "李医生");
    if (!harness::waitUntil([&] { return delegate.lastResult == 0 && kit.call(); }, 10000)) {
        state.SkipWithError("the doctor could not join");
        return;
    }
    int frames = 0;
    qint64 latencySum = 0;
    int stamped = 0;
    qint64 firstFrameMs = -1;
    QObject::connect(kit.call(), &platform::media::JanusCall::remoteFrame, [&](const QImage& frame) {
        if (firstFrameMs < 0)
            firstFrameMs = sinceJoin.elapsed();
        ++frames;
        if (const std::optional<qint64> stamp = platform::media::FrameStamp::read(frame)) {
            latencySum += platform::media::FrameStamp::elapsed(*stamp, QDateTime::currentMSecsSinceEpoch());
            ++stamped;
        }
    });
    if (!harness::waitUntil([&] { return frames > 30; }, 15000)) {
        state.SkipWithError("no picture from the patient");
        return;
    }
    double patientCpu = 0;
    double wall = 0;
    double patientBefore = 0;
    QElapsedTimer timer;
    frames = 0;
    latencySum = 0;
    stamped = 0;
    measureSeconds(state, [&](bool starting) {
        if (starting) {
            patientBefore = processCpuSeconds(patient.processId());
            timer.start();
        } else {
            patientCpu += processCpuSeconds(patient.processId()) - patientBefore;
            wall += timer.nsecsElapsed() / 1e9;
        }
    });
    state.counters["patient_cpu_pct"] = 100 * patientCpu / wall;
    state.counters["fps"] = frames / wall;
    state.counters["latency_ms"] = stamped ? double(latencySum) / stamped : -1;
    state.counters["first_frame_ms"] = double(firstFrameMs);

    // Pausing the doctor's sound: how long until the patient hears silence (it reports its level
    // every tenth of a second).
    double level = -1;
    const auto readLevels = [&] {
        patientReport += patient.readAllStandardOutput();
        for (qsizetype end = patientReport.indexOf('\n'); end >= 0; end = patientReport.indexOf('\n')) {
            const QJsonObject line = QJsonDocument::fromJson(patientReport.left(end)).object();
            patientReport.remove(0, end + 1);
            if (line.value(QStringLiteral("event")).toString() == QLatin1String("level"))
                level = line.value(QStringLiteral("rms")).toDouble();
        }
    };
    double pauseToSilenceMs = -1;
    if (harness::waitUntil(
            [&] {
                readLevels();
                return level > 0.05;
            },
            5000)) {
        QElapsedTimer sincePause;
        kit.pauseMeetingAudio(true);
        sincePause.start();
        if (harness::waitUntil(
                [&] {
                    readLevels();
                    return level >= 0 && level < 0.001;
                },
                5000))
            pauseToSilenceMs = double(sincePause.elapsed());
    }
    state.counters["pause_to_silence_ms"] = pauseToSilenceMs;
    patient.kill();
    patient.waitForFinished(5000);
}
BENCHMARK(BM_MeetingRealParty)
    ->ArgName("moving_picture")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

} // namespace
