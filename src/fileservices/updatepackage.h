#pragma once

// Downloading an update package. The package and its detached Ed25519 signature are fetched
// over HTTPS; the package is written to a temporary file beside its final name and only a
// package whose signature verifies against the program's key is kept. Nothing in it is
// unpacked, run or installed: the user installs it.

#include "fileservices/httpsclient.h"
#include "fileservices/updatesettings.h"

#include <QByteArray>
#include <QString>

namespace fx {

// Whether `signature` (64 bytes) is the Ed25519 signature of `data` by `publicKey` (32 bytes).
bool VerifyDetachedSignature(const QByteArray &signature, const uchar *data, qint64 size, const QByteArray &publicKey);
// A detached signature as served: 64 raw bytes, or their base64 text. Empty when it is neither.
QByteArray ParseDetachedSignature(const QByteArray &served);

// The folder verified packages are saved in (the application-data folder's "qvupdate").
QString UpdatePackageFolder();
// The file name a package is saved under: the last part of its address when that is a plain
// file name, else "qvupdate.zip".
QString UpdatePackageFileName(const QString &address);

struct UpdateDownload
{
    bool saved = false;
    QString path;  // where the verified package was saved
    QString error; // why nothing was saved
    bool signatureRefused = false;
};

// Fetches the signature and the package and keeps the package only when the signature
// verifies. `folder` is where it is saved (UpdatePackageFolder() unless a caller chooses).
UpdateDownload DownloadUpdatePackage(const UpdateSettings &settings, const NetworkOptions &network,
                                     const QString &folder, const DownloadProgress &progress = {});

// What the user is told about a saved package, and about one that failed its check.
QString PackageSavedMessage(const QString &path);
QString PackageRefusedMessage();

} // namespace fx
