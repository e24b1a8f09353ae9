#include "shell/shellsettings.h"

#include "shell/secretstore.h"
#include "store/prompter.h"
#include "store/settings.h"

#include <QHash>
#include <QProcessEnvironment>
#include <QUrl>

namespace fx {
namespace {

const QString kProxyPasswordName = QStringLiteral("Proxy_Password");

bool yes(const QString &value)
{
    return value == u"Yes";
}

QString yesNo(bool value)
{
    return value ? QStringLiteral("Yes") : QStringLiteral("No");
}

} // namespace

QString ProxyPasswordSecretKey()
{
    return kProxyKey + u'/' + kProxyPasswordName;
}

ShellSettings ReadShellSettings(SecretStore &secrets)
{
    ShellSettings s;
    s.proxy.use = yes(ReadSettingText(kProxyKey, QStringLiteral("Use_Proxy")));
    s.proxy.server = ReadSettingText(kProxyKey, QStringLiteral("Proxy_Server"));
    s.proxy.port = ReadSettingInt(kProxyKey, QStringLiteral("Proxy_Port"));
    s.proxy.userName = ReadSettingText(kProxyKey, QStringLiteral("Proxy_UserName"));
    if (SettingExists(kProxyKey, kProxyPasswordName)) {
        const QString clear = ReadSettingText(kProxyKey, kProxyPasswordName);
        if (!clear.isEmpty())
            secrets.write(ProxyPasswordSecretKey(), clear);
        RemoveSetting(kProxyKey, kProxyPasswordName);
    }
    if (SettingsKeyExists(kSettingsKey)) {
        s.checkForUpdates = yes(ReadSettingText(kSettingsKey, QStringLiteral("Check_For_Updates")));
        s.resetSamples = yes(ReadSettingText(kSettingsKey, QStringLiteral("Reset_Riverbend")));
    }
    s.appliedDpi = ReadSettingInt(kWindowMetricsKey, QStringLiteral("AppliedDPI"));
    return s;
}

void WriteShellSettings(const ShellSettings &s)
{
    WriteSettingText(kProxyKey, QStringLiteral("Use_Proxy"), yesNo(s.proxy.use));
    WriteSettingText(kProxyKey, QStringLiteral("Proxy_Server"), s.proxy.server);
    WriteSettingText(kProxyKey, QStringLiteral("Proxy_Port"), QString::number(s.proxy.port));
    WriteSettingText(kProxyKey, QStringLiteral("Proxy_UserName"), s.proxy.userName);
    WriteSettingText(kSettingsKey, QStringLiteral("Check_For_Updates"), yesNo(s.checkForUpdates));
    WriteSettingText(kSettingsKey, QStringLiteral("Reset_Riverbend"), yesNo(s.resetSamples));
}

QString WebLinkAddress(const QString &commandId)
{
    static const QHash<QString, QString> names = {
        {QStringLiteral("help.centre"), QStringLiteral("Help_Centre")},
        {QStringLiteral("help.partner"), QStringLiteral("Become_Partner")},
        {QStringLiteral("help.whatsNew"), QStringLiteral("Whats_New")},
        {QStringLiteral("help.remoteSupport"), QStringLiteral("Remote_Support")},
        {QStringLiteral("help.purchase"), QStringLiteral("Purchase")},
    };
    const QString name = names.value(commandId);
    if (name.isEmpty())
        return QString();
    const QString address = ReadSettingText(kWebKey, name).trimmed();
    const QUrl url(address);
    if (!url.isValid() || (url.scheme() != u"https" && url.scheme() != u"http") || url.host().isEmpty())
        return QString();
    return address;
}

double ScreenFactor(int appliedDpi)
{
    const double factor = appliedDpi / 96.0;
    return factor > 1.0 ? factor : 1.0;
}

std::optional<QString> ProxyPassword(const ProxySettings &proxy, SecretStore &secrets, Prompter &prompter)
{
    if (const auto kept = secrets.read(ProxyPasswordSecretKey()))
        return kept;
    return prompter.askPassword(QStringLiteral("Password of %1 for the proxy server %2:").arg(proxy.userName, proxy.server));
}

std::optional<NetworkOptions> UpdateNetworkOptions(const ProxySettings &proxy, SecretStore &secrets, Prompter &prompter)
{
    NetworkOptions options;
    if (!proxy.use || proxy.server.trimmed().isEmpty())
        return options;
    NetworkProxy p;
    p.host = proxy.server.trimmed();
    p.port = proxy.port;
    p.userName = proxy.userName;
    if (!proxy.userName.isEmpty()) {
        const std::optional<QString> password = ProxyPassword(proxy, secrets, prompter);
        if (!password)
            return std::nullopt;
        p.password = *password;
    }
    options.proxy = p;
    return options;
}

std::optional<DetectedProxy> ParseSystemProxy(const QString &value)
{
    QString text = value.trimmed();
    if (text.isEmpty())
        return std::nullopt;
    if (text.contains(u"://")) {
        const QUrl url(text);
        if (!url.isValid() || url.host().isEmpty())
            return std::nullopt;
        DetectedProxy p;
        p.server = url.host();
        p.port = url.port(0);
        p.userName = url.userName(QUrl::FullyDecoded);
        p.password = url.password(QUrl::FullyDecoded);
        return p;
    }
    const qsizetype http = text.indexOf(QStringLiteral("http="));
    if (http >= 0) {
        text = text.mid(http + 5);
        text = text.left(text.indexOf(u';') < 0 ? text.size() : text.indexOf(u';'));
    } else if (text.contains(u'=')) {
        return std::nullopt; // a list without an http entry
    }
    DetectedProxy p;
    const qsizetype colon = text.indexOf(u':');
    p.server = (colon < 0 ? text : text.left(colon)).trimmed();
    if (colon >= 0) {
        QString port = text.mid(colon + 1);
        const qsizetype space = port.indexOf(u' ');
        if (space >= 0)
            port = port.left(space);
        p.port = port.toInt();
    }
    if (p.server.isEmpty())
        return std::nullopt;
    return p;
}

std::optional<DetectedProxy> DetectSystemProxy()
{
    const QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const QString &name : {QStringLiteral("http_proxy"), QStringLiteral("HTTP_PROXY")}) {
        if (const auto p = ParseSystemProxy(env.value(name)))
            return p;
    }
    return std::nullopt;
}

} // namespace fx
