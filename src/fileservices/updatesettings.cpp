/*
 * Reads and writes the update addresses and signing key under the kUpdateKey settings group,
 * trimming every value on the way in and out, and checks whether an address may be used for
 * updates. ReadUpdateSettings fills in the derived defaults, so its callers never see a blank
 * signature address or an unset key.
 */
#include "fileservices/updatesettings.h"

#include "store/settings.h"

#include <QUrl>

namespace fx {
namespace {

const QString kVersionService = QStringLiteral("Version_Service");
const QString kPackage = QStringLiteral("Update_Package");
const QString kSignature = QStringLiteral("Update_Signature");
const QString kPublicKey = QStringLiteral("Public_Key");

// Blank text removes the setting instead of storing it, so ReadUpdateSettings falls back to its
// defaults again.
void writeOrRemove(const QString &name, const QString &value)
{
    if (value.trimmed().isEmpty())
        RemoveSetting(kUpdateKey, name);
    else
        WriteSettingText(kUpdateKey, name, value.trimmed());
}

} // namespace

QString DefaultUpdatePublicKey()
{
    return QStringLiteral("pFtmypzptyshYsfHM/YVku51gtaLDEVAg00RJIVi5j0=");
}

QByteArray ParsePublicKey(const QString &base64)
{
    const auto decoded = QByteArray::fromBase64Encoding(base64.trimmed().toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    // Any character outside base64 aborts decoding, and a well-formed text that decodes to
    // anything but 32 bytes is refused too.
    if (!decoded || decoded.decoded.size() != 32)
        return {};
    return decoded.decoded;
}

UpdateSettings ReadUpdateSettings()
{
    UpdateSettings s;
    s.versionService = ReadSettingText(kUpdateKey, kVersionService).trimmed();
    s.package = ReadSettingText(kUpdateKey, kPackage).trimmed();
    s.signature = ReadSettingText(kUpdateKey, kSignature).trimmed();
    if (s.signature.isEmpty() && !s.package.isEmpty())
        s.signature = s.package + QStringLiteral(".sig");
    const QString key = ReadSettingText(kUpdateKey, kPublicKey).trimmed();
    // A stored key that fails to parse yields an empty publicKey; the program's own key is used
    // only when no key is stored at all.
    s.publicKey = ParsePublicKey(key.isEmpty() ? DefaultUpdatePublicKey() : key);
    return s;
}

void WriteUpdateAddresses(const QString &versionService, const QString &package)
{
    writeOrRemove(kVersionService, versionService);
    writeOrRemove(kPackage, package);
}

QString UpdateAddressProblem(const QString &address)
{
    const QUrl url(address.trimmed(), QUrl::StrictMode);
    // An address carrying a user name or password is refused like a non-https one, and an empty
    // address has no https scheme, so it gets this text too.
    if (!url.isValid() || url.scheme() != u"https" || url.host().isEmpty() || !url.userInfo().isEmpty())
        return QStringLiteral("\"%1\" is not an https address; updates are fetched only from addresses that start with "
                              "https://.")
            .arg(address.trimmed());
    return {};
}

} // namespace fx
