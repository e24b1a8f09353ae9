#pragma once

#include <QHash>
#include <QString>

#include <optional>

namespace fx {

// Where the program keeps secrets such as the proxy password: the desktop's secret store,
// never a settings file.
class SecretStore
{
public:
    virtual ~SecretStore() = default;
    // The secret, or nothing when it is not kept or no store is available.
    virtual std::optional<QString> read(const QString &key) = 0;
    // False when the secret could not be kept (no store available, or the store refused).
    virtual bool write(const QString &key, const QString &secret) = 0;
    virtual void remove(const QString &key) = 0;
};

// The desktop session's secret store through QtKeychain (Secret Service or KWallet).
// Nothing is ever written in clear text when no store answers.
class KeychainSecretStore : public SecretStore
{
public:
    explicit KeychainSecretStore(const QString &service = QStringLiteral("Fixarium Pro"));
    std::optional<QString> read(const QString &key) override;
    bool write(const QString &key, const QString &secret) override;
    void remove(const QString &key) override;

private:
    QString m_service;
};

// Secrets held in memory only (tests, and sessions without a store).
class MemorySecretStore : public SecretStore
{
public:
    std::optional<QString> read(const QString &key) override;
    bool write(const QString &key, const QString &secret) override;
    void remove(const QString &key) override;
    bool available = true; // a store that refuses everything when false

private:
    QHash<QString, QString> m_secrets;
};

} // namespace fx
