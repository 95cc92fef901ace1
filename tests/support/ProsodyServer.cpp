/*
 * Runs a real Prosody process for messaging tests, with its configuration, data and logs in a
 * temporary folder. The first start picks the ports and fills in the configuration template; later
 * starts reuse both. Accounts and admin commands go through separate prosodyctl processes pointed
 * at the same configuration file. The calls block the thread, each within a time limit, and report
 * failure by returning false.
 */
#include "support/ProsodyServer.h"

#include <QDir>
#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>

namespace messaging_test {

namespace {

QString toolsDir()
{
    return QStringLiteral(QUORDOCTOR_TEST_DATA "/../../tools/messaging");
}

quint16 freePort()
{
    QTcpServer probe;
    // Binding to port 0 makes the system pick a free port. The probe lets go of it on return, so
    // that Prosody can bind it.
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

} // namespace

ProsodyServer& ProsodyServer::shared()
{
    // Stopped by the tests' own environment at their end (MessagingKitTest), never at exit.
    static ProsodyServer* server = new ProsodyServer;
    return *server;
}

ProsodyServer::ProsodyServer() = default;

ProsodyServer::~ProsodyServer()
{
    stop();
}

bool ProsodyServer::ensureStarted()
{
    return isRunning() || start();
}

bool ProsodyServer::start()
{
    if (!m_dir.isValid())
        return false;
    // A port of 0 means nothing has been prepared yet. After a stop the ports are kept, so a
    // restarted server comes back at the same address with the same data folder, and clients can
    // reconnect to it.
    if (m_c2s == 0) {
        m_c2s = freePort();
        m_http = freePort();
        QFile in(toolsDir() + QStringLiteral("/prosody.cfg.lua.in"));
        if (!in.open(QIODevice::ReadOnly))
            return false;
        QString config = QString::fromUtf8(in.readAll());
        config.replace(QStringLiteral("@DIR@"), m_dir.path());
        config.replace(QStringLiteral("@C2S@"), QString::number(m_c2s));
        config.replace(QStringLiteral("@HTTP@"), QString::number(m_http));
        QFile out(m_dir.filePath(QStringLiteral("prosody.cfg.lua")));
        if (!out.open(QIODevice::WriteOnly))
            return false;
        out.write(config.toUtf8());
        out.close();
        // Without the folder every start logs a certificate-index error.
        QDir(m_dir.path()).mkpath(QStringLiteral("certs"));
        QDir(m_dir.path()).mkpath(QStringLiteral("plugins"));
        for (const char* plugin : { "mod_wordfilter.lua", "mod_muc_groups.lua" })
            QFile::copy(toolsDir() + u'/' + QLatin1String(plugin),
                m_dir.filePath(QStringLiteral("plugins/") + QLatin1String(plugin)));
    }
    m_process = std::make_unique<QProcess>();
    // Prosody prints a notice about its DNS library on every start: keep it out of the test output.
    m_process->setStandardOutputFile(m_dir.filePath(QStringLiteral("stdout.txt")), QIODevice::Append);
    m_process->setStandardErrorFile(m_dir.filePath(QStringLiteral("stderr.txt")), QIODevice::Append);
    // With -F Prosody stays in the foreground, so the QProcess is the server itself and its state
    // and pid can be relied on in the loop below and in stop.
    m_process->start(QStringLiteral("prosody"),
        { QStringLiteral("--config"), m_dir.filePath(QStringLiteral("prosody.cfg.lua")), QStringLiteral("-F") });
    if (!m_process->waitForStarted(5000))
        return false;
    // Up when the client port accepts (bounded): a start takes about 0.1 s.
    for (int i = 0; i < 500; ++i) {
        // Each try uses a new socket and lasts at most about 30 ms, 20 for connecting and 10 for
        // the pause, so 500 tries give up after about 15 s.
        QTcpSocket probe;
        probe.connectToHost(QHostAddress::LocalHost, m_c2s);
        if (probe.waitForConnected(20))
            return true;
        // A server that exits early, for instance over a bad configuration, ends the wait at once
        // instead of using up all the tries.
        if (m_process->state() != QProcess::Running)
            return false;
        m_process->waitForFinished(10); // bounded: gives the server its turn
    }
    return false;
}

bool ProsodyServer::registerUser(const QString& name)
{
    QProcess ctl;
    ctl.setStandardOutputFile(QProcess::nullDevice());
    ctl.start(QStringLiteral("prosodyctl"),
        { QStringLiteral("--config"), m_dir.filePath(QStringLiteral("prosody.cfg.lua")), QStringLiteral("register"),
            name, domain(), passwordOf(name) });
    // All three checks are needed: waitForFinished is false on a timeout or when the program could
    // not start, and the exit code means something only after a normal exit.
    return ctl.waitForFinished(10000) && ctl.exitStatus() == QProcess::NormalExit && ctl.exitCode() == 0;
}

bool ProsodyServer::admin(const QString& command)
{
    QProcess ctl;
    ctl.setStandardOutputFile(QProcess::nullDevice());
    ctl.start(QStringLiteral("prosodyctl"),
        { QStringLiteral("--config"), m_dir.filePath(QStringLiteral("prosody.cfg.lua")), QStringLiteral("shell"),
            command });
    return ctl.waitForFinished(10000) && ctl.exitStatus() == QProcess::NormalExit && ctl.exitCode() == 0;
}

void ProsodyServer::stop()
{
    // Makes a repeated stop harmless, as when the destructor runs after an explicit one.
    if (!m_process)
        return;
    if (m_process->state() == QProcess::Running) {
        m_process->terminate(); // SIGTERM to its own pid
        // Prosody gets 5 s to shut down by itself before it is killed.
        if (!m_process->waitForFinished(5000))
            m_process->kill();
    }
    m_process.reset();
}

} // namespace messaging_test
