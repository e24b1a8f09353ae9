/*
 * Fetches an update package and keeps it only when its detached signature checks against the
 * configured public key. DownloadUpdatePackage validates both addresses and the key, then fetches
 * the signature before any file is written. It streams the package into a SafeFile and verifies
 * the bytes at its temporary path through VerifyFile and VerifyDetachedSignature before
 * committing. Failures come back as error text, with signatureRefused set when the signature is
 * bad or missing.
 */
#include "fileservices/updatepackage.h"

#include "store/folders.h"
#include "store/safefile.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QUrl>

#include <sodium.h>

namespace fx {
namespace {

constexpr qint64 kMaxSignatureBytes = 1024;

QString VerifyFile(const QString &path, const QByteArray &signature, const QByteArray &publicKey)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("The downloaded package could not be read: ") + file.errorString();
    const qint64 size = file.size();
    // An empty package is reported on its own, before the file is mapped.
    if (size == 0)
        return QStringLiteral("The downloaded package is empty.");
    uchar *data = file.map(0, size);
    if (!data)
        return QStringLiteral("The downloaded package could not be read: ") + file.errorString();
    const bool good = VerifyDetachedSignature(signature, data, size, publicKey);
    file.unmap(data);
    return good ? QString() : PackageRefusedMessage();
}

} // namespace

bool VerifyDetachedSignature(const QByteArray &signature, const uchar *data, qint64 size, const QByteArray &publicKey)
{
    // A signature or key of the wrong length, or a negative size, fails before libsodium is
    // called. The caller only checks the key for emptiness, so a key of the wrong length ends here
    // as a refusal.
    if (signature.size() != qsizetype(crypto_sign_BYTES) || publicKey.size() != qsizetype(crypto_sign_PUBLICKEYBYTES)
        || size < 0)
        return false;
    // sodium_init may be called repeatedly; only a failure, a result below 0, stops the check.
    if (sodium_init() < 0)
        return false;
    return crypto_sign_verify_detached(reinterpret_cast<const unsigned char *>(signature.constData()), data,
                                       static_cast<unsigned long long>(size),
                                       reinterpret_cast<const unsigned char *>(publicKey.constData()))
           == 0;
}

QByteArray ParseDetachedSignature(const QByteArray &served)
{
    // A body of exactly the signature length is taken as raw bytes. Anything else must be base64
    // that decodes, after trimming, to that length, and the empty result means there is no
    // signature.
    if (served.size() == qsizetype(crypto_sign_BYTES))
        return served;
    const auto decoded = QByteArray::fromBase64Encoding(served.trimmed(), QByteArray::AbortOnBase64DecodingErrors);
    if (decoded && decoded.decoded.size() == qsizetype(crypto_sign_BYTES))
        return decoded.decoded;
    return {};
}

QString UpdatePackageFolder()
{
    return AppDataFolder() + QStringLiteral("qvupdate/");
}

QString UpdatePackageFileName(const QString &address)
{
    // Keeps the address's last path segment only when it is a plain name of 1 to 128 characters
    // that starts with a letter or digit. ".../setup-4.2.zip" keeps "setup-4.2.zip", while a name
    // with a space, a leading dot, or an address ending in "/" gives "qvupdate.zip".
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9][A-Za-z0-9._+-]{0,127}$"));
    const QString name = QUrl(address).fileName();
    return plain.match(name).hasMatch() ? name : QStringLiteral("qvupdate.zip");
}

QString PackageSavedMessage(const QString &path)
{
    return QStringLiteral("The program update was downloaded and its signature checked. It was saved as\n%1\n\n"
                          "Nothing has been installed: install it when you are ready, then start the program again.")
        .arg(QDir::toNativeSeparators(path));
}

QString PackageRefusedMessage()
{
    return QStringLiteral("The downloaded update is not signed with the program's key, so it was deleted.\n"
                          "Nothing was installed.");
}

UpdateDownload DownloadUpdatePackage(const UpdateSettings &settings, const NetworkOptions &network, const QString &folder,
                                     const DownloadProgress &progress)
{
    UpdateDownload result;
    for (const QString &address : {settings.package, settings.signature}) {
        if (address.isEmpty()) {
            result.error = QStringLiteral("No address is set for the update package.");
            return result;
        }
        if (const QString problem = UpdateAddressProblem(address); !problem.isEmpty()) {
            result.error = problem;
            return result;
        }
    }
    if (settings.publicKey.isEmpty()) {
        result.error = QStringLiteral("The key for checking updates in the settings is not a valid key.");
        return result;
    }

    // The signature comes first, so a missing or unusable one stops the run before any folder or
    // file is made.
    const HttpsAnswer served = HttpsGet(settings.signature, network, kMaxSignatureBytes);
    if (!served.ok) {
        result.error = QStringLiteral("The package's signature could not be fetched: ") + served.error;
        return result;
    }
    const QByteArray signature = ParseDetachedSignature(served.body);
    if (signature.isEmpty()) {
        result.error = PackageRefusedMessage();
        result.signatureRefused = true;
        return result;
    }

    if (!QDir().mkpath(folder)) {
        result.error = QStringLiteral("The folder %1 could not be created.").arg(QDir::toNativeSeparators(folder));
        return result;
    }
    const QString path = QDir(folder).filePath(UpdatePackageFileName(settings.package));
    SafeFile out(path);
    if (!out.open()) {
        result.error = out.error();
        return result;
    }
    const HttpsAnswer download = HttpsDownload(settings.package, out.device(), network, progress);
    if (!download.ok) {
        result.error = download.error;
        return result;
    }
    // Flushed so the verification reads everything written to the temporary file.
    if (!out.device().flush()) {
        result.error = QStringLiteral("The download could not be written: ") + out.device().errorString();
        return result;
    }
    if (const QString problem = VerifyFile(out.tempPath(), signature, settings.publicKey); !problem.isEmpty()) {
        result.error = problem;
        // A refusal is told apart from a read error by comparing the message text.
        result.signatureRefused = problem == PackageRefusedMessage();
        return result;
    }
    // The result reports `path` as saved only after the commit succeeds.
    if (!out.commit()) {
        result.error = out.error();
        return result;
    }
    result.saved = true;
    result.path = path;
    return result;
}

} // namespace fx
