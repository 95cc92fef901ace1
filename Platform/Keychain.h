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
class SecretServiceKeychain final : public Keychain {
public:
    explicit SecretServiceKeychain(const QString& service = QStringLiteral("quordoctor"));
    std::optional<QString> read(const QString& key) override;
    bool write(const QString& key, const QString& value) override;
    void remove(const QString& key) override;

    // False once the secret service has refused a write: secrets then live for this run only.
    bool persistent() const { return m_persistent; }

private:
    QString m_service;
    MemoryKeychain m_session;
    bool m_persistent = true;
};

} // namespace platform
