/*
 * Turns asynchronous keychain jobs into blocking calls behind the SecretStore interface. It also
 * provides an in-memory store whose available flag makes reads and writes fail.
 */
#include "shell/secretstore.h"

#include <qt6keychain/keychain.h>

#include <QEventLoop>

namespace fx {
namespace {

// Runs a keychain job to its end; the jobs report asynchronously.
bool runJob(QKeychain::Job &job)
{
    // The job lives on the caller's stack, so it must not delete itself. The insecure fallback is
    // switched off.
    job.setAutoDelete(false);
    job.setInsecureFallback(false);
    QEventLoop loop;
    bool done = false;
    QObject::connect(&job, &QKeychain::Job::finished, &loop, [&] {
        done = true;
        loop.quit();
    });
    job.start();
    // The finished signal may fire during start; without the done flag, exec would then wait for a
    // quit that has already happened.
    if (!done)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    return job.error() == QKeychain::NoError;
}

} // namespace

KeychainSecretStore::KeychainSecretStore(const QString &service) : m_service(service) {}

std::optional<QString> KeychainSecretStore::read(const QString &key)
{
    QKeychain::ReadPasswordJob job(m_service);
    job.setKey(key);
    if (!runJob(job))
        return std::nullopt;
    return job.textData();
}

bool KeychainSecretStore::write(const QString &key, const QString &secret)
{
    QKeychain::WritePasswordJob job(m_service);
    job.setKey(key);
    job.setTextData(secret);
    return runJob(job);
}

void KeychainSecretStore::remove(const QString &key)
{
    QKeychain::DeletePasswordJob job(m_service);
    job.setKey(key);
    // The result of a removal is ignored.
    runJob(job);
}

std::optional<QString> MemorySecretStore::read(const QString &key)
{
    if (!available || !m_secrets.contains(key))
        return std::nullopt;
    return m_secrets.value(key);
}

bool MemorySecretStore::write(const QString &key, const QString &secret)
{
    if (!available)
        return false;
    m_secrets.insert(key, secret);
    return true;
}

void MemorySecretStore::remove(const QString &key)
{
    // Removal works even when the store is marked unavailable.
    m_secrets.remove(key);
}

} // namespace fx
