#include "Platform/Keychain.h"

#include <QEventLoop>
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
// QtKeychain jobs are asynchronous; the app reads and writes secrets as plain calls, so each job is
// waited for here. A job against a missing secret service fails within milliseconds.
void runJob(QKeychain::Job& job)
{
    QEventLoop loop;
    QObject::connect(&job, &QKeychain::Job::finished, &loop, &QEventLoop::quit);
    job.setAutoDelete(false);
    job.start();
    loop.exec(QEventLoop::ExcludeUserInputEvents);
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
    QKeychain::ReadPasswordJob job(m_service);
    job.setInsecureFallback(false);
    job.setKey(key);
    runJob(job);
    if (job.error() != QKeychain::NoError)
        return std::nullopt;
    const QString value = job.textData();
    m_session.write(key, value);
    return value;
}

bool SecretServiceKeychain::write(const QString& key, const QString& value)
{
    m_session.write(key, value);
    QKeychain::WritePasswordJob job(m_service);
    job.setInsecureFallback(false);
    job.setKey(key);
    job.setTextData(value);
    runJob(job);
    if (job.error() != QKeychain::NoError) {
        m_persistent = false;
        return false;
    }
    return true;
}

void SecretServiceKeychain::remove(const QString& key)
{
    m_session.remove(key);
    QKeychain::DeletePasswordJob job(m_service);
    job.setInsecureFallback(false);
    job.setKey(key);
    runJob(job);
}

} // namespace platform
