/*
 * Runs a private Janus process on a loopback port, with its configuration and log in a temporary
 * folder owned by the object. A caller checks unavailableReason() first, which also prepares
 * GStreamer's registry path, then calls start(), and uses url() once that returns true. start()
 * fills in the templates, launches the process and polls its port through waitUntil(), which keeps
 * Qt events flowing meanwhile. The destructor asks the process to end before forcing it; kill()
 * gives no notice.
 */
#include "JanusServer.h"

#include "Platform/media/MediaPeer.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QWidget>

namespace harness {

namespace {
QString janusLibraryFolder()
{
    // Multiarch systems keep one library folder per architecture, so the result is for example
    // /usr/lib/x86_64-linux-gnu/janus. A folder without the video-room plugin does not count.
    for (const QString& lib : QDir(QStringLiteral("/usr/lib")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString folder = QStringLiteral("/usr/lib/%1/janus").arg(lib);
        if (QFile::exists(folder + QStringLiteral("/plugins/libjanus_videoroom.so")))
            return folder;
    }
    return {};
}

quint16 freeLoopbackPort()
{
    QTcpServer probe;
    // Port 0 makes the system pick a free port; the probe closes on return, leaving that port for
    // Janus to bind.
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

bool writeFromTemplate(const QString& name, const QString& folder, const QHash<QString, QString>& values)
{
    QFile in(QStringLiteral(QUORDOCTOR_JANUS_TEMPLATES "/") + name + QStringLiteral(".in"));
    QFile out(folder + QLatin1Char('/') + name);
    if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly))
        return false;
    QString text = QString::fromUtf8(in.readAll());
    // QHash iterates in no defined order, so no value may itself contain another placeholder.
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        text.replace(it.key(), it.value());
    // An empty result counts as failure too, since write() then returns 0.
    return out.write(text.toUtf8()) > 0;
}
} // namespace

bool waitUntil(const std::function<bool()>& condition, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    // The condition is tested before the deadline, so it runs at least once even with a timeout of
    // 0. Time spent inside it can push the wait past the bound.
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    return true;
}

QString screenshot(QWidget* widget, const QString& name)
{
    QDir().mkpath(QStringLiteral(QUORDOCTOR_SHOTS_DIR));
    const QString path = QStringLiteral(QUORDOCTOR_SHOTS_DIR "/%1.png").arg(name);
    widget->grab().save(path);
    return path;
}

QString JanusServer::mediaAddress()
{
    return qEnvironmentVariable("QUORDOCTOR_MEDIA_ADDRESS");
}

QString JanusServer::unavailableReason()
{
    if (mediaAddress().isEmpty())
        return qEnvironmentVariable("QUORDOCTOR_MEDIA_UNAVAILABLE",
            QStringLiteral("not inside the private network namespace (run through scripts/media-namespace)"));
    if (const std::optional<QString> outside = platform::media::MediaPeer::outsidePrivateNetwork())
        return *outside;
    if (QStandardPaths::findExecutable(QStringLiteral("janus")).isEmpty() || janusLibraryFolder().isEmpty())
        return QStringLiteral("Janus is not installed (scripts/setup)");
    // GStreamer's plugin registry kept with the build: made afresh in each private home it takes seconds,
    // for the test and every patient program it starts.
    if (qEnvironmentVariableIsEmpty("GST_REGISTRY"))
        qputenv("GST_REGISTRY", QUORDOCTOR_GST_REGISTRY);
    // Comes after GST_REGISTRY is set, because GStreamer reads that variable when it initialises.
    if (const std::optional<QString> reason = platform::media::MediaPeer::unavailableReason())
        return *reason;
    return {};
}

JanusServer::~JanusServer()
{
    if (m_process && m_process->state() != QProcess::NotRunning) {
        m_process->terminate();
        if (!m_process->waitForFinished(5000))
            m_process->kill();
        m_process->waitForFinished(5000);
    }
}

bool JanusServer::start(QString* error)
{
    m_dir = std::make_unique<QTemporaryDir>();
    const quint16 port = freeLoopbackPort();
    const QHash<QString, QString> values { { QStringLiteral("@DIR@"), m_dir->path() },
        { QStringLiteral("@LIB@"), janusLibraryFolder() }, { QStringLiteral("@WS_PORT@"), QString::number(port) } };
    for (const char* name : { "janus.jcfg", "janus.transport.websockets.jcfg", "janus.plugin.videoroom.jcfg" })
        if (!writeFromTemplate(QString::fromLatin1(name), m_dir->path(), values)) {
            *error = QStringLiteral("cannot write %1").arg(QString::fromLatin1(name));
            return false;
        }
    m_process = std::make_unique<QProcess>();
    m_process->setProcessChannelMode(QProcess::MergedChannels);
    // Must be set before the process starts. With the channels merged, error output lands in the
    // same file, which log() reads back.
    m_process->setStandardOutputFile(m_dir->filePath(QStringLiteral("janus.log")));
    // -F as well: without it the transports' settings come from the system's folder (public ports).
    m_process->start(QStringLiteral("janus"),
        { QStringLiteral("-C"), m_dir->filePath(QStringLiteral("janus.jcfg")), QStringLiteral("-F"), m_dir->path(),
            QStringLiteral("-o") });
    if (!m_process->waitForStarted(5000)) {
        *error = m_process->errorString();
        return false;
    }
    const bool listening = waitUntil(
        [this, port] {
            // A process that has already exited ends the wait at once instead of using up the 10
            // seconds; the check after the wait tells this case from a real connection.
            if (m_process->state() == QProcess::NotRunning)
                return true;
            QTcpSocket probe;
            probe.connectToHost(QHostAddress::LocalHost, port);
            return probe.waitForConnected(200);
        },
        10000);
    if (!listening || m_process->state() == QProcess::NotRunning) {
        *error = QStringLiteral("Janus did not start: %1").arg(log().right(2000));
        return false;
    }
    // Set only on success, so url() stays empty after a failed first start.
    m_url = QUrl(QStringLiteral("ws://127.0.0.1:%1").arg(port));
    return true;
}

void JanusServer::kill()
{
    if (!m_process)
        return;
    m_process->kill();
    // Waits for the exit, so the destructor then finds nothing to stop. The folder stays, and
    // log() still works.
    m_process->waitForFinished(5000);
}

QString JanusServer::log() const
{
    // Before start() there is no folder: the empty file name fails to open and the result is an
    // empty string.
    QFile f(m_dir ? m_dir->filePath(QStringLiteral("janus.log")) : QString());
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

} // namespace harness
