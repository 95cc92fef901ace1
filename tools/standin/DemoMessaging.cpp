#include "standin/DemoService.h"

#include <QProcess>

namespace standin {

// An account made while the service runs gets its messaging account at once, on the run's private
// messaging server (scripts/run names its configuration); without one nothing is registered.
void registerMessagingAccount(const QString& username, const QString& password)
{
    const QString config = qEnvironmentVariable("QUORDOCTOR_PROSODY_CONFIG");
    if (config.isEmpty() || username.isEmpty() || password.isEmpty())
        return;
    // Arguments, never a shell line: nothing in a name reaches a command interpreter.
    QProcess::startDetached(QStringLiteral("prosodyctl"),
        { QStringLiteral("--config"), config, QStringLiteral("register"), username, QStringLiteral("localhost"),
            password });
}

} // namespace standin
