#pragma once

#include "fileservices/updatesettings.h"

#include <QString>

#include <optional>

namespace fx {

class Prompter;
class SecretStore;

// The proxy the program uses for its internet access. The password is never part of this
// record: it lives in the desktop's secret store (see ProxyPassword).
struct ProxySettings
{
    bool use = false;
    QString server;
    int port = 0;
    QString userName;
};

// The per-user settings read at start-up and written back by Preferences.
struct ShellSettings
{
    ProxySettings proxy;
    bool checkForUpdates = true; // on when the settings key is missing
    bool resetSamples = false;   // "Reset Sample Company files to their original form"
    int appliedDpi = 0;
};

// Reads the settings. A proxy password left in the settings file by an older version is moved
// into the secret store (or dropped when none is available) and removed from the file.
ShellSettings ReadShellSettings(SecretStore &secrets);
// Writes the proxy values and the two preference flags; never a password.
void WriteShellSettings(const ShellSettings &settings);

// The screen factor of the window metrics: AppliedDPI / 96 when that is above 1, else 1.
double ScreenFactor(int appliedDpi);

// The web address behind a Help menu web link (by command id), from the per-user settings
// key "Web"; empty when none is set or the address is not an http(s) address.
QString WebLinkAddress(const QString &commandId);

// The key of the proxy password in the secret store.
QString ProxyPasswordSecretKey();

// The proxy password for the given settings: the one kept in the secret store, or else asked
// from the user (not kept). Nothing when the user cancels.
std::optional<QString> ProxyPassword(const ProxySettings &proxy, SecretStore &secrets, Prompter &prompter);

// How the update requests reach the internet: through the proxy of the preferences when it is
// on and names a server (with the password from the secret store, else asked for when a user
// name is set), else directly. Nothing when the user cancels the password.
std::optional<NetworkOptions> UpdateNetworkOptions(const ProxySettings &proxy, SecretStore &secrets, Prompter &prompter);

// A proxy found in the system's settings.
struct DetectedProxy
{
    QString server;
    int port = 0;
    QString userName;
    QString password;
};

// Reads a system proxy setting: either the list form "http=host:port;https=..." (the entry
// after "http=" up to the next ";"), a bare "host:port", or a URL such as
// "http://user:password@host:port/". Nothing when it names no proxy.
std::optional<DetectedProxy> ParseSystemProxy(const QString &value);
// The system proxy of this session (the http_proxy / HTTP_PROXY environment variables).
std::optional<DetectedProxy> DetectSystemProxy();

} // namespace fx
