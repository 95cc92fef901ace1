// The meeting kit on a real Janus server with the demo patient program, inside the private network
// namespace that scripts/media-namespace makes (ctest runs this executable through it). Where no such
// namespace can be made the tests skip: media never runs in the machine's own network.

#include "JanusServer.h"
#include "Platform/Reachability.h"
#include "Platform/kits/JanusMeetingKit.h"
#include "Platform/media/FrameStamp.h"
#include "Platform/media/MeetingVideoView.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTcpServer>
#include <csignal>
#include <gtest/gtest.h>

using platform::JanusMeetingKit;
using platform::MeetingJoinResult;
using platform::MeetingStatus;

namespace {

struct Recorder final : QObject, platform::MeetingServiceDelegate {
    QList<int> results;
    QList<int> states;
    void onMeetingReturn(int result, int) override { results << result; }
    void onMeetingStateChange(int state) override { states << state; }
};

// The demo patient program in the meeting's room, reporting what it receives.
class Patient final {
public:
    Patient(const QUrl& server, const QString& room)
    {
        m_process.setProgram(QStringLiteral(QUORDOCTOR_MEETING_PATIENT));
        m_process.setArguments({ QStringLiteral("--server"), server.toString(), QStringLiteral("--room"), room,
            QStringLiteral("--report") });
        QObject::connect(&m_process, &QProcess::readyReadStandardOutput, [this] {
            while (m_process.canReadLine()) {
                const QJsonObject line = QJsonDocument::fromJson(m_process.readLine()).object();
                const QString event = line.value(QStringLiteral("event")).toString();
                m_events << event;
                if (event == QLatin1String("level"))
                    m_level = line.value(QStringLiteral("rms")).toDouble();
                else if (event == QLatin1String("stats"))
                    m_brightness = line.value(QStringLiteral("brightness")).toInt();
            }
        });
        m_process.start();
    }
    ~Patient()
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
        ::kill(pid_t(m_process.processId()), SIGCONT);
        m_process.kill();
        m_process.waitForFinished(5000);
    }
    bool saw(const QString& event) const { return m_events.contains(event); }
    double level() const { return m_level; }
    // The last second's received picture: -1 before any.
    int brightness() const { return m_brightness; }
    void send(const QByteArray& line) { m_process.write(line); }
    void signal(int number) { ::kill(pid_t(m_process.processId()), number); }
    QString errors() { return QString::fromUtf8(m_process.readAllStandardError()); }

private:
    QProcess m_process;
    QStringList m_events;
    double m_level = -1;
    int m_brightness = -1;
};

// Closes a room as the stand-in service does when a consultation ends: the patient program's --close-room.
bool closeRoom(const QUrl& server, qint64 room)
{
    QProcess closer;
    closer.start(QStringLiteral(QUORDOCTOR_MEETING_PATIENT),
        { QStringLiteral("--server"), server.toString(), QStringLiteral("--room"), QString::number(room),
            QStringLiteral("--close-room") });
    return harness::waitUntil([&] { return closer.state() == QProcess::NotRunning; }, 10000)
        && closer.exitStatus() == QProcess::NormalExit && closer.exitCode() == 0;
}

class RealMeeting : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QString reason = harness::JanusServer::unavailableReason();
        if (!reason.isEmpty())
            GTEST_SKIP() << reason.toStdString();
        QString error;
        ASSERT_TRUE(m_janus.start(&error)) << error.toStdString();
        m_window = std::make_unique<QWidget>();
        m_window->resize(375, 667);
        m_window->show();
        JanusMeetingKit::Options options;
        options.server = m_janus.url();
        options.mediaAddress = harness::JanusServer::mediaAddress();
        // The doctor's side sends a tone, so that pausing its sound is heard as silence.
        options.source.tone = true;
        options.playAudio = false;
        options.frameTimeoutMs = 2000;
        m_kit = std::make_unique<JanusMeetingKit>(options);
        m_kit->setDelegate(&m_recorder, &m_recorder);
        platform::MeetingSettings settings = m_kit->settings();
        settings.audioMutedOnJoin = false;
        settings.videoMutedOnJoin = false;
        m_kit->setSettings(settings);
        ASSERT_TRUE(harness::waitUntil([this] { return m_kit->hasMeetingService(); }));
    }

    void TearDown() override
    {
        m_kit.reset();
        m_window.reset();
    }

    // Joins the room and waits until the patient's picture is on the doctor's screen.
    void joinWithPatient(const QString& room, std::unique_ptr<Patient>& patient)
    {
        m_recorder.results.clear();
        m_kit->joinMeeting(room, QStringLiteral("李医生"));
        ASSERT_TRUE(harness::waitUntil([this] { return !m_recorder.results.isEmpty(); }, 15000));
        ASSERT_EQ(m_recorder.results, QList<int> { MeetingJoinResult::Success });
        ASSERT_EQ(m_recorder.states.mid(m_recorder.states.size() - 2),
            (QList<int> { MeetingStatus::Connecting, MeetingStatus::InMeeting }));
        patient = std::make_unique<Patient>(m_janus.url(), room);
        ASSERT_TRUE(harness::waitUntil([this] { return !remoteFrame().isNull(); }, 15000))
            << patient->errors().toStdString();
    }

    QImage remoteFrame() const
    {
        auto* view = static_cast<platform::media::MeetingVideoView*>(m_kit->meetingView());
        return view ? view->remoteFrame() : QImage();
    }

    harness::JanusServer m_janus;
    std::unique_ptr<QWidget> m_window;
    std::unique_ptr<JanusMeetingKit> m_kit;
    Recorder m_recorder;
};

TEST_F(RealMeeting, DoctorAndPatientSeeAndHearEachOtherAndAPausedDoctorIsSilent)
{
    std::unique_ptr<Patient> patient;
    joinWithPatient(QStringLiteral("860000001"), patient);
    // The patient's picture arrives whole: the send time painted into it reads back.
    EXPECT_TRUE(harness::waitUntil([this] { return platform::media::FrameStamp::read(remoteFrame()).has_value(); }));
    EXPECT_EQ(remoteFrame().size(), QSize(640, 480));
    ASSERT_TRUE(harness::waitUntil([&] { return patient->saw(QStringLiteral("first-frame")); }, 10000));

    // The view: the patient's picture filling the window, the doctor's own preview in a corner.
    QWidget* view = m_kit->meetingView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->geometry(), m_window->rect());
    auto* preview = view->findChild<QWidget*>(QStringLiteral("meetingPreview"));
    ASSERT_NE(preview, nullptr);
    EXPECT_TRUE(preview->isVisible());
    EXPECT_TRUE(view->rect().contains(preview->geometry()));
    harness::screenshot(m_window.get(), QStringLiteral("real_meeting"));
    // The doctor's moving picture reaches the patient: not the black of a muted camera.
    EXPECT_TRUE(harness::waitUntil([&] { return patient->brightness() > 30; }, 5000)) << patient->brightness();

    // The doctor's tone reaches the patient; paused, silence does; resumed, the tone again.
    ASSERT_TRUE(harness::waitUntil([&] { return patient->level() > 0.05; }, 10000));
    m_kit->pauseMeetingAudio(true);
    EXPECT_TRUE(m_kit->isMeetingAudioPaused());
    EXPECT_TRUE(harness::waitUntil([&] { return patient->level() >= 0 && patient->level() < 0.001; }, 5000));
    m_kit->pauseMeetingAudio(false);
    EXPECT_TRUE(harness::waitUntil([&] { return patient->level() > 0.05; }, 5000));

    // One meeting at a time.
    m_recorder.results.clear();
    m_kit->joinMeeting(QStringLiteral("860000002"), QStringLiteral("李医生"));
    ASSERT_TRUE(harness::waitUntil([this] { return !m_recorder.results.isEmpty(); }));
    EXPECT_EQ(m_recorder.results, QList<int> { MeetingJoinResult::AlreadyInMeeting });
}

TEST_F(RealMeeting, APictureMutedOnJoiningIsSentBlack)
{
    platform::MeetingSettings settings = m_kit->settings();
    settings.videoMutedOnJoin = true;
    m_kit->setSettings(settings);
    std::unique_ptr<Patient> patient;
    joinWithPatient(QStringLiteral("860000003"), patient);
    // Black, but still sent: the patient's meeting does not take it for a frozen picture.
    ASSERT_TRUE(harness::waitUntil([&] { return patient->brightness() >= 0; }, 10000));
    EXPECT_LT(patient->brightness(), 10);
    EXPECT_FALSE(patient->saw(QStringLiteral("ended")));
}

// Without a camera the doctor's picture is drawn once, and so is its preview: the preview still shows
// it (the white ball), not an empty frame.
TEST_F(RealMeeting, TheDoctorsStillPictureShowsInItsPreview)
{
    std::unique_ptr<Patient> patient;
    joinWithPatient(QStringLiteral("860000004"), patient);
    QWidget* preview = m_kit->meetingView()->findChild<QWidget*>(QStringLiteral("meetingPreview"));
    ASSERT_NE(preview, nullptr);
    const auto showsTheBall = [preview] {
        const QImage shown = preview->grab().toImage();
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x)
                if (qGray(shown.pixel(x, y)) > 200)
                    return true;
        return false;
    };
    EXPECT_TRUE(harness::waitUntil(showsTheBall, 5000));
}

// How the meeting ends from the patient's or the server's side, and what a next join then gives.
struct Ending {
    const char* name;
    std::function<void(Patient&, harness::JanusServer&)> act;
    int nextJoin;
};

class RealMeetingEnding : public RealMeeting, public ::testing::WithParamInterface<Ending> { };

TEST_P(RealMeetingEnding, EndsTheDoctorsMeetingWithoutAFrozenView)
{
    std::unique_ptr<Patient> patient;
    joinWithPatient(QStringLiteral("860000011"), patient);
    GetParam().act(*patient, m_janus);
    ASSERT_TRUE(harness::waitUntil([this] { return m_recorder.states.last() == MeetingStatus::Idle; }, 15000));
    EXPECT_EQ(m_kit->meetingView(), nullptr);
    EXPECT_EQ(m_kit->call(), nullptr);
    EXPECT_TRUE(
        harness::waitUntil([this] { return m_window->findChild<QWidget*>(QStringLiteral("meetingView")) == nullptr; }));

    m_recorder.results.clear();
    m_kit->joinMeeting(QStringLiteral("860000012"), QStringLiteral("李医生"));
    ASSERT_TRUE(harness::waitUntil([this] { return !m_recorder.results.isEmpty(); }, 15000));
    EXPECT_EQ(m_recorder.results, QList<int> { GetParam().nextJoin });
}

INSTANTIATE_TEST_SUITE_P(Endings, RealMeetingEnding,
    ::testing::Values(Ending { "PatientLeaves", [](Patient& p, harness::JanusServer&) { p.send("leave\n"); },
                          MeetingJoinResult::Success },
        Ending { "PatientCrashes", [](Patient& p, harness::JanusServer&) { p.signal(SIGKILL); },
            MeetingJoinResult::Success },
        // A frozen patient keeps its connection: only the stopped picture tells.
        Ending { "PatientFreezes", [](Patient& p, harness::JanusServer&) { p.signal(SIGSTOP); },
            MeetingJoinResult::Success },
        // The meeting's room closed by its owner: the meeting is over for everyone in it.
        Ending { "RoomClosed", [](Patient&, harness::JanusServer& j) { ASSERT_TRUE(closeRoom(j.url(), 860000011)); },
            MeetingJoinResult::Success },
        Ending {
            "ServerKilled", [](Patient&, harness::JanusServer& j) { j.kill(); }, MeetingJoinResult::NetworkError }),
    [](const ::testing::TestParamInfo<Ending>& info) { return std::string(info.param.name); });

TEST(RealMeetingJoin, MeetingIdsThatNameNoRoomAndAnUnreachableServerFail)
{
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost, 0));
    const quint16 port = closed.serverPort();
    closed.close();
    JanusMeetingKit::Options options;
    options.server = QUrl(QStringLiteral("ws://127.0.0.1:%1").arg(port));
    options.mediaAddress = QStringLiteral("198.18.0.1");
    JanusMeetingKit kit(options);
    Recorder recorder;
    kit.setDelegate(&recorder, &recorder);
    for (const QString& id : { QString(), QStringLiteral("abc"), QStringLiteral("12 34"), QStringLiteral("0"),
             QStringLiteral("99999999999999999") }) {
        recorder.results.clear();
        kit.joinMeeting(id, QStringLiteral("李医生"));
        EXPECT_TRUE(recorder.results.isEmpty()) << "never from inside the call";
        ASSERT_TRUE(harness::waitUntil([&] { return !recorder.results.isEmpty(); }));
        EXPECT_EQ(recorder.results, QList<int> { MeetingJoinResult::MeetingNotExist }) << id.toStdString();
    }
    recorder.results.clear();
    kit.joinMeeting(QStringLiteral("860000001"), QStringLiteral("李医生"));
    ASSERT_TRUE(harness::waitUntil([&] { return !recorder.results.isEmpty(); }, 15000));
    EXPECT_EQ(recorder.results, QList<int> { MeetingJoinResult::NetworkError });
    EXPECT_EQ(kit.meetingView(), nullptr);
    EXPECT_TRUE(recorder.states.isEmpty());
}

// The app holds its requests while the system reports no network: the run's private namespace, where
// the app runs beside the meeting server, must count as connected.
TEST(PrivateNetwork, CountsAsConnected)
{
    if (harness::JanusServer::mediaAddress().isEmpty())
        GTEST_SKIP() << "not inside a private network namespace";
    platform::SystemReachability reachability;
    EXPECT_NE(reachability.status(), platform::Reachability::Status::NotReachable);
}

TEST(FrameStampTest, ReadsBackWhatWasPaintedAndNothingFromAPlainPicture)
{
    QImage plain(640, 480, QImage::Format_RGB32);
    plain.fill(Qt::white);
    EXPECT_EQ(platform::media::FrameStamp::read(plain), std::nullopt);
    EXPECT_EQ(platform::media::FrameStamp::read(QImage(320, 240, QImage::Format_RGB32)), std::nullopt);
    for (const qint64 ms : { qint64(0), qint64(1766052000123), platform::media::FrameStamp::kModulus - 1 }) {
        QByteArray luma(640 * 16, '\x80');
        platform::media::FrameStamp::paint(reinterpret_cast<uchar*>(luma.data()), 640, 640, ms);
        QImage frame(640, 480, QImage::Format_RGB32);
        frame.fill(Qt::gray);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 640; ++x) {
                const int v = uchar(luma[y * 640 + x]);
                frame.setPixel(x, y, qRgb(v, v, v));
            }
        ASSERT_EQ(platform::media::FrameStamp::read(frame), ms % platform::media::FrameStamp::kModulus);
    }
    EXPECT_EQ(platform::media::FrameStamp::elapsed(platform::media::FrameStamp::kModulus - 5, 3), 8);
}

} // namespace
