#pragma once

#include <QHash>
#include <QString>
#include <optional>

namespace platform {

// Secrets of the app (passwords). Never written to a plain file.
class Keychain {
public:
    virtual ~Keychain() = default;
    virtual std::optional<QString> read(const QString& key) = 0;
    virtual bool write(const QString& key, const QString& value) = 0;
    virtual void remove(const QString& key) = 0;
};

// Secrets kept for the life of the process only: the tests' keychain, and what the real
// keychain falls back to when no secret service answers.
class MemoryKeychain final : public Keychain {
public:
    std::optional<QString> read(const QString& key) override;
    bool write(const QString& key, const QString& value) override;
    void remove(const QString& key) override;

private:
    QHash<QString, QString> m_items;
};

// The desktop's Secret Service (gnome-keyring and the like) through QtKeychain.
//
// Each call waits for the secret service in a nested event loop: timers, network answers and posted
// events run inside read(), write() and remove() (input events do not), so a caller must not hold
// state that those may change. The wait is bounded by kSecretServiceWaitMs: a service that does not
// answer by then (a keyring waiting at an unlock prompt, a hung daemon) is not asked again in this
// run, and secrets live for the run only, as when there is no secret service at all.
class SecretServiceKeychain final : public Keychain {
public:
    static constexpr int kSecretServiceWaitMs = 5000;

    explicit SecretServiceKeychain(const QString& service = QStringLiteral("quordoctor"));
    std::optional<QString> read(const QString& key) override;
    bool write(const QString& key, const QString& value) override;
    void remove(const QString& key) override;

    // False once the secret service has refused a write or failed to answer in time: secrets then
    // live for this run only.
    bool persistent() const { return m_persistent; }

private:
    QString m_service;
    MemoryKeychain m_session;
    bool m_persistent = true;
    bool m_answering = true;
};

} // namespace platform
