/*
 * Validates and saves the Preferences window's edits. Each check returns the first refused field
 * by name, and SavePreferences writes the settings row, the run-time settings, the update
 * addresses and the proxy password, in that order.
 */
#include "shell/preferences.h"

#include "fileservices/updatesettings.h"
#include "shell/secretstore.h"
#include "store/assetfile.h"
#include "store/systemsettings.h"

namespace fx {

FieldProblem CheckCompanyInformation(const SystemSettings &settings)
{
    if (settings.companyName.isEmpty())
        return {QStringLiteral("Please enter your Company Name"), QStringLiteral("companyName")};
    return {};
}

FieldProblem CheckCustomNames(const std::array<QString, 3> &fields, const std::array<QString, 3> &lists)
{
    // All three fields are checked before any list. The reported name counts from 1, so a blank
    // second list gives "customList2".
    for (int i = 0; i < 3; ++i) {
        if (fields[i].trimmed().isEmpty())
            return {QStringLiteral("This Custom Field cannot be left blank"), QStringLiteral("customField%1").arg(i + 1)};
    }
    for (int i = 0; i < 3; ++i) {
        if (lists[i].trimmed().isEmpty())
            return {QStringLiteral("This Custom List cannot be left blank"), QStringLiteral("customList%1").arg(i + 1)};
    }
    return {};
}

void SetCustomNames(SystemSettings &settings, const std::array<QString, 3> &fields, const std::array<QString, 3> &lists)
{
    for (int i = 0; i < 3; ++i) {
        settings.customFields[i] = fields[i].trimmed();
        settings.customLists[i] = lists[i].trimmed();
    }
}

FieldProblem CheckUpdateAddresses(const QString &service, const QString &package)
{
    // An address that is blank after trimming is not checked.
    if (!service.trimmed().isEmpty() && !UpdateAddressProblem(service).isEmpty())
        return {UpdateAddressProblem(service), QStringLiteral("updateService")};
    if (!package.trimmed().isEmpty() && !UpdateAddressProblem(package).isEmpty())
        return {UpdateAddressProblem(package), QStringLiteral("updatePackage")};
    return {};
}

QString SavePreferences(AssetFile &file, const SystemSettings &settings, const PreferencesEdit &edit,
                        ShellSettings &runtime, SecretStore &secrets)
{
    // Nothing here is rolled back, so a later secret-store failure leaves the settings already
    // written.
    file.saveSettings(settings);
    const ShellSettings previous = runtime;
    runtime = edit.shell;
    // The applied DPI is carried over from the running settings, so the edit cannot change it.
    runtime.appliedDpi = previous.appliedDpi;
    WriteShellSettings(runtime);
    const UpdateSettings update = ReadUpdateSettings();
    // The comparison is trimmed, so a change only in surrounding spaces does not rewrite the
    // addresses.
    if (edit.updateService.trimmed() != update.versionService || edit.updatePackage.trimmed() != update.package)
        WriteUpdateAddresses(edit.updateService, edit.updatePackage);
    // With no proxy in use or no user name there is nothing to keep. A stored password is removed
    // only when the previous settings had one in use.
    if (!runtime.proxy.use || runtime.proxy.userName.isEmpty()) {
        // Forget a password kept for a proxy that is no longer used.
        if (previous.proxy.use && !previous.proxy.userName.isEmpty())
            secrets.remove(ProxyPasswordSecretKey());
        return QString();
    }
    // An empty password box keeps what is stored; only a failed write yields the message.
    if (!edit.proxyPassword.isEmpty() && !secrets.write(ProxyPasswordSecretKey(), edit.proxyPassword))
        return ProxyPasswordNotKeptMessage();
    return QString();
}

QString ProxyPasswordNotKeptMessage()
{
    return QStringLiteral("No secret store is available on this desktop, so the proxy password was not kept.\n"
                          "You will be asked for it when the program needs it.");
}

QString NoProxyDetectedMessage()
{
    return QStringLiteral("No Proxy Server detected");
}

} // namespace fx
