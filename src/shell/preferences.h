#pragma once

#include "shell/fieldproblem.h"
#include "shell/shellsettings.h"

#include <QString>

#include <array>

namespace fx {

class AssetFile;
class SecretStore;
struct SystemSettings;

// Company Information: the company name must not be empty (a name of spaces is accepted).
FieldProblem CheckCompanyInformation(const SystemSettings &settings);

// Custom Field and List Names: each of the six names, trimmed, must be filled; checked in
// order (fields "customField1".."customField3", then "customList1".."customList3").
FieldProblem CheckCustomNames(const std::array<QString, 3> &fields, const std::array<QString, 3> &lists);
// Stores the six names trimmed into the settings row after a successful check.
void SetCustomNames(SystemSettings &settings, const std::array<QString, 3> &fields, const std::array<QString, 3> &lists);

// What the Preferences window hands over when OK is pressed.
struct PreferencesEdit
{
    ShellSettings shell;   // proxy and the two flags
    QString proxyPassword; // typed in the password box; empty keeps what is stored
    QString updateService; // the update addresses (https, or empty for none)
    QString updatePackage;
};

// The update addresses: each must be empty or an https address (fields "updateService",
// "updatePackage").
FieldProblem CheckUpdateAddresses(const QString &service, const QString &package);

// Saves Preferences: the settings row (which also recomputes the money formats), the run-time
// settings and the per-user settings (the update addresses only when they were changed); the
// proxy password goes to the secret store. Returns a
// message to show when the password could not be kept, else an empty text.
QString SavePreferences(AssetFile &file, const SystemSettings &settings, const PreferencesEdit &edit,
                        ShellSettings &runtime, SecretStore &secrets);

QString ProxyPasswordNotKeptMessage();
QString NoProxyDetectedMessage();

} // namespace fx
