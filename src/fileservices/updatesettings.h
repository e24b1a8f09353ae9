#pragma once

// Where the program looks for its updates and whose signature it trusts. Nothing is set by
// default: until the user (Setup > Preferences) or the installer (the system-wide settings
// file) sets the version service's address, the program makes no request at all.

#include <QByteArray>
#include <QString>

#include <optional>

namespace fx {

struct UpdateSettings
{
    QString versionService; // https address of the version service
    QString package;        // https address of the update package
    QString signature;      // https address of the package's detached signature
    QByteArray publicKey;   // the Ed25519 key packages must be signed with (32 bytes), empty when the setting is unreadable
};

// The settings as stored: "Version_Service", "Update_Package", "Update_Signature" (the package's
// address + ".sig" when not set) and "Public_Key" (base64; the program's own key when not set).
UpdateSettings ReadUpdateSettings();
// Stores the two addresses the user can set (an empty one removes the setting).
void WriteUpdateAddresses(const QString &versionService, const QString &package);

// The program's own signing key for update packages (base64).
QString DefaultUpdatePublicKey();
// A 32-byte key from its base64 text; empty when the text is not one.
QByteArray ParsePublicKey(const QString &base64);

// Why an address may not be used for updates (only https addresses naming a host are); empty
// when it may.
QString UpdateAddressProblem(const QString &address);

// The proxy the update requests go through; no value means a direct connection.
struct NetworkProxy
{
    QString host;
    int port = 0;
    QString userName;
    QString password;
};

struct NetworkOptions
{
    std::optional<NetworkProxy> proxy;
    int timeoutMs = 15000; // no answer within this time ends the request
};

} // namespace fx
