#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <memory>

namespace messaging_test {

// A private Prosody: its own temporary folder, free loopback ports, accounts registered with
// prosodyctl, stopped by its pid. The tests of one executable share one (started on first use,
// stopped when they end); a benchmark makes its own.
class ProsodyServer {
public:
    static ProsodyServer& shared();
    ProsodyServer();
    ~ProsodyServer();
    bool start();
    bool ensureStarted();

    bool isRunning() const { return m_process && m_process->state() == QProcess::Running; }
    quint16 port() const { return m_c2s; }
    quint16 httpPort() const { return m_http; }
    QString domain() const { return QStringLiteral("localhost"); }
    QString directory() const { return m_dir.path(); }
    // Registers an account (works while the server runs too); the password is "pw-" + name.
    bool registerUser(const QString& name);
    static QString passwordOf(const QString& name) { return QStringLiteral("pw-") + name; }
    // Runs one line in the running server's own shell, as the service's administrator
    // ("user:delete('a@localhost')"); true when the shell reports success.
    bool admin(const QString& command);
    void stop();

private:
    QTemporaryDir m_dir;
    std::unique_ptr<QProcess> m_process;
    quint16 m_c2s = 0;
    quint16 m_http = 0;
};

} // namespace messaging_test
