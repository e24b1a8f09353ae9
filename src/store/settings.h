#pragma once

#include <QString>
#include <QStringList>

namespace fx {

// Per-user settings (QSettings), addressed by the key paths and value names the program has
// always used, e.g. ReadSettingText(kSettingsKey, "Check_For_Updates").
inline const QString kProxyKey = QStringLiteral("SOFTWARE/Tesmoor Software Solutions/Fixarium Pro v4/Proxy");
inline const QString kSettingsKey = QStringLiteral("SOFTWARE/Tesmoor Software Solutions/Fixarium Pro v4/Settings");
inline const QString kToolsKey = QStringLiteral("Software/Tesmoor Software Solutions Pty Ltd/Fixarium Pro v4/Tools");
inline const QString kWebKey = QStringLiteral("SOFTWARE/Tesmoor Software Solutions/Fixarium Pro v4/Web");
inline const QString kWindowMetricsKey = QStringLiteral("Control Panel/Desktop/WindowMetrics");
inline const QString kUpdateKey = QStringLiteral("SOFTWARE/Tesmoor Software Solutions/Fixarium Pro v4/Update");
inline const QString kLegacyKey = QStringLiteral("SOFTWARE/Tesmoor Software Solutions/Fixarium Pro v4/Legacy");

// Whether the key exists at all.
bool SettingsKeyExists(const QString &key);
// An absent value reads as empty text (or 0).
QString ReadSettingText(const QString &key, const QString &name);
int ReadSettingInt(const QString &key, const QString &name);
void WriteSettingText(const QString &key, const QString &name, const QString &value);
void RemoveSetting(const QString &key, const QString &name);
// Whether a value is present under the key.
bool SettingExists(const QString &key, const QString &name);
// The names of the sub-keys of a key, in the order the settings store lists them.
QStringList SettingsSubKeys(const QString &key);

// The password of legacy (Jet) asset files, kept as a setting; used only when such a file is
// read. Defaults to the value those files were written with.
QString LegacyDatabasePassword();

} // namespace fx
