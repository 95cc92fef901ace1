// The demo patient of a real video meeting: joins the meeting's room on the local Janus server,
// sends a moving test picture (with its send time painted into every frame when reporting) and a tone,
// and shows (or reports) what it receives from the doctor. It runs only inside the private network namespace that
// keeps the media off the machine's network (scripts/media-namespace gives its address).
//
//   quordoctor-meeting-patient --room 860000001 [--server ws://127.0.0.1:8188] [--window] [--report]
//   quordoctor-meeting-patient --room 860000001 [--server ws://127.0.0.1:8188] --close-room
//
// A line "leave" on the standard input leaves the meeting as a person would. With --close-room it only
// closes the room, as the service does when a consultation ends, and exits 0 once the server did.
// --report writes one JSON object a line: joined, the first frame, a second's frame count, latency and
// the last frame's mean brightness (0…255), the received sound's level every tenth of a second, and why
// the meeting ended.

#include "Platform/media/FrameStamp.h"
#include "Platform/media/JanusCall.h"
#include "Platform/media/MeetingVideoView.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDateTime>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSocketNotifier>
#include <QTextStream>
#include <QTimer>
#include <memory>
#include <unistd.h>

using platform::media::FrameStamp;
using platform::media::JanusCall;

namespace {
void report(bool enabled, const QJsonObject& line)
{
    if (!enabled)
        return;
    static QTextStream out(stdout);
    out << QJsonDocument(line).toJson(QJsonDocument::Compact) << Qt::endl;
}

// -1 without a picture; a muted camera's picture is black.
int meanBrightness(const QImage& frame)
{
    if (frame.isNull())
        return -1;
    const QImage small = frame.scaled(32, 24).convertToFormat(QImage::Format_Grayscale8);
    qint64 sum = 0;
    for (int y = 0; y < small.height(); ++y)
        for (int x = 0; x < small.width(); ++x)
            sum += small.constScanLine(y)[x];
    return int(sum / (small.width() * small.height()));
}
} // namespace

int main(int argc, char** argv)
{
    bool window = false;
    for (int i = 1; i < argc; ++i)
        window = window || QByteArray(argv[i]) == "--window";
    std::unique_ptr<QCoreApplication> app(window ? new QApplication(argc, argv) : new QCoreApplication(argc, argv));
    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addOption({ QStringLiteral("server"), QStringLiteral("The meeting server's WebSocket address."),
        QStringLiteral("url"), QStringLiteral("ws://127.0.0.1:8188") });
    parser.addOption({ QStringLiteral("room"), QStringLiteral("The meeting id."), QStringLiteral("id") });
    // Not --display: with a window, QApplication takes that for the X display to open.
    parser.addOption({ QStringLiteral("name"), QStringLiteral("The patient's name in the room."),
        QStringLiteral("name"), QStringLiteral("患者") });
    parser.addOption({ QStringLiteral("window"), QStringLiteral("Show what is received.") });
    parser.addOption({ QStringLiteral("report"), QStringLiteral("Write what happens as JSON lines.") });
    parser.addOption({ QStringLiteral("close-room"), QStringLiteral("Only close the meeting's room.") });
    parser.process(*app);

    JanusCall::Options options;
    if (!JanusCall::isRoomNumber(parser.value(QStringLiteral("room")), &options.room)) {
        QTextStream(stderr) << "a meeting id of digits is needed (--room)\n";
        return 2;
    }
    options.server = QUrl(parser.value(QStringLiteral("server")));
    // Closing the room is signalling only: no media, so no namespace is needed for it.
    if (parser.isSet(QStringLiteral("close-room"))) {
        JanusCall::closeRoom(options.server, options.room, app.get(), [&app](bool closed, const QString& why) {
            if (!closed)
                QTextStream(stderr) << "the room was not closed: " << why << '\n';
            app->exit(closed ? 0 : 1);
        });
        return app->exec();
    }
    options.mediaAddress = qEnvironmentVariable("QUORDOCTOR_MEDIA_ADDRESS");
    if (options.mediaAddress.isEmpty()) {
        QTextStream(stderr) << "no private media address: run inside scripts/media-namespace\n";
        return 2;
    }
    if (const std::optional<QString> outside = platform::media::MediaPeer::outsidePrivateNetwork()) {
        QTextStream(stderr) << *outside << '\n';
        return 2;
    }
    if (const std::optional<QString> reason = platform::media::MediaPeer::unavailableReason()) {
        QTextStream(stderr) << *reason << '\n';
        return 2;
    }
    options.display = parser.value(QStringLiteral("name"));
    options.source.tone = true;
    options.source.testBackground = 0xff33691e;
    // The far end stands for a person before a camera: a picture that changes, encoded as such.
    options.source.movingTestPicture = true;
    const bool reporting = parser.isSet(QStringLiteral("report"));
    // The send time in the picture is for measuring; a person watching sees the plain picture.
    options.source.stampFrames = reporting;
    options.source.preview = window;
    options.playAudio = false;

    JanusCall call(options);
    std::unique_ptr<QWidget> screen;
    platform::media::MeetingVideoView* view = nullptr;
    if (window) {
        screen = std::make_unique<QWidget>();
        screen->setWindowTitle(QStringLiteral("患者"));
        screen->resize(375, 667);
        view = new platform::media::MeetingVideoView(screen.get());
        QObject::connect(&call, &JanusCall::previewFrame, view, &platform::media::MeetingVideoView::setPreviewFrame);
        screen->show();
    }

    QElapsedTimer sinceJoin;
    int frames = 0;
    qint64 latencySum = 0;
    int stamped = 0;
    bool first = true;
    QImage last;
    QTimer second;
    second.setInterval(1000);
    QObject::connect(&second, &QTimer::timeout, [&] {
        report(reporting,
            { { QStringLiteral("event"), QStringLiteral("stats") }, { QStringLiteral("frames"), frames },
                { QStringLiteral("latency_ms"), stamped ? double(latencySum) / stamped : -1.0 },
                { QStringLiteral("brightness"), meanBrightness(last) } });
        frames = 0;
        latencySum = 0;
        stamped = 0;
    });
    QObject::connect(&call, &JanusCall::joined, [&] {
        sinceJoin.start();
        second.start();
        report(reporting, { { QStringLiteral("event"), QStringLiteral("joined") } });
    });
    QObject::connect(&call, &JanusCall::joinFailed, [&](bool, const QString& reason) {
        QTextStream(stderr) << "joining failed: " << reason << '\n';
        app->exit(1);
    });
    QObject::connect(&call, &JanusCall::remoteFrame, [&](const QImage& frame) {
        if (view)
            view->setRemoteFrame(frame);
        last = frame;
        ++frames;
        if (const std::optional<qint64> stamp = FrameStamp::read(frame)) {
            latencySum += FrameStamp::elapsed(*stamp, QDateTime::currentMSecsSinceEpoch());
            ++stamped;
        }
        if (first) {
            first = false;
            report(reporting,
                { { QStringLiteral("event"), QStringLiteral("first-frame") },
                    { QStringLiteral("after_join_ms"), sinceJoin.elapsed() } });
        }
    });
    QObject::connect(&call, &JanusCall::remoteAudioLevel, [&](double rms) {
        report(reporting, { { QStringLiteral("event"), QStringLiteral("level") }, { QStringLiteral("rms"), rms } });
    });
    QObject::connect(&call, &JanusCall::ended, [&](JanusCall::End why, const QString& detail) {
        report(reporting,
            { { QStringLiteral("event"), QStringLiteral("ended") }, { QStringLiteral("why"), int(why) },
                { QStringLiteral("detail"), detail } });
        app->exit(0);
    });
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        char buffer[64];
        const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (n <= 0) {
            input.setEnabled(false);
            return;
        }
        if (QByteArray(buffer, int(n)).contains("leave"))
            call.leave();
    });
    call.start();
    return app->exec();
}
