#include "Platform/Keychain.h"

#include <QEventLoop>
#include <QTimer>
#include <qt6keychain/keychain.h>

namespace platform {

std::optional<QString> MemoryKeychain::read(const QString& key)
{
    const auto it = m_items.constFind(key);
    if (it == m_items.constEnd())
        return std::nullopt;
    return *it;
}

bool MemoryKeychain::write(const QString& key, const QString& value)
{
    m_items.insert(key, value);
    return true;
}

void MemoryKeychain::remove(const QString& key)
{
    m_items.remove(key);
}

namespace {
struct JobOutcome {
    QKeychain::Error error = QKeychain::OtherError;
    QString text;
};

// QtKeychain jobs are asynchronous; the app reads and writes secrets as plain calls, so each job is
// waited for here, at most kSecretServiceWaitMs. A job against a missing secret service fails within
// milliseconds, but one against a keyring that prompts or hangs may never finish. Such a job is left
// to finish (and delete itself) whenever it does: QtKeychain's back end still holds it, so it cannot
// be destroyed early. The bound is a real timer, not the app's scheduler, because nothing else runs
// the scheduler's time while the caller waits. Empty when the service did not answer in time.
std::optional<JobOutcome> runJob(QKeychain::Job* job)
{
    std::optional<JobOutcome> outcome;
    QEventLoop loop;
    QObject::connect(job, &QKeychain::Job::finished, &loop, [&outcome, &loop](QKeychain::Job* done) {
        JobOutcome o;
        o.error = done->error();
        if (auto* read = qobject_cast<QKeychain::ReadPasswordJob*>(done))
            o.text = read->textData();
        outcome = o;
        loop.quit();
    });
    QTimer::singleShot(SecretServiceKeychain::kSecretServiceWaitMs, &loop, &QEventLoop::quit);
    job->setAutoDelete(true);
    job->setInsecureFallback(false);
    job->start();
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    return outcome;
}
} // namespace

SecretServiceKeychain::SecretServiceKeychain(const QString& service)
    : m_service(service)
{
}

std::optional<QString> SecretServiceKeychain::read(const QString& key)
{
    if (auto cached = m_session.read(key))
        return cached;
    if (!m_answering)
        return std::nullopt;
    auto* job = new QKeychain::ReadPasswordJob(m_service);
    job->setKey(key);
    const std::optional<JobOutcome> outcome = runJob(job);
    if (!outcome) {
        m_answering = false;
        m_persistent = false;
        return std::nullopt;
    }
    if (outcome->error != QKeychain::NoError)
        return std::nullopt;
    m_session.write(key, outcome->text);
    return outcome->text;
}

bool SecretServiceKeychain::write(const QString& key, const QString& value)
{
    m_session.write(key, value);
    if (!m_answering)
        return false;
    auto* job = new QKeychain::WritePasswordJob(m_service);
    job->setKey(key);
    job->setTextData(value);
    const std::optional<JobOutcome> outcome = runJob(job);
    if (!outcome)
        m_answering = false;
    if (!outcome || outcome->error != QKeychain::NoError) {
        m_persistent = false;
        return false;
    }
    return true;
}

void SecretServiceKeychain::remove(const QString& key)
{
    m_session.remove(key);
    if (!m_answering)
        return;
    auto* job = new QKeychain::DeletePasswordJob(m_service);
    job->setKey(key);
    if (!runJob(job)) {
        m_answering = false;
        m_persistent = false;
    }
}

} // namespace platform
