/*
 * Reads and writes per-user settings in INI format, making a fresh QSettings for each call and
 * joining a key path and a value name with a slash into one settings key.
 */
#include "store/settings.h"

#include <QSettings>

namespace fx {
namespace {

// The per-user settings file of the program.
struct UserSettings : QSettings
{
    UserSettings() : QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Fixarium"), QStringLiteral("Fixarium Pro")) {}
};

} // namespace

bool SettingsKeyExists(const QString &key)
{
    UserSettings s;
    s.beginGroup(key);
    // A key counts as existing when it holds at least one value or sub-key; an empty group reads
    // as absent.
    return !s.childKeys().isEmpty() || !s.childGroups().isEmpty();
}

QString ReadSettingText(const QString &key, const QString &name)
{
    UserSettings s;
    return s.value(key + u'/' + name).toString();
}

int ReadSettingInt(const QString &key, const QString &name)
{
    // Absent or non-numeric text reads as 0, since toInt returns 0 when it fails.
    return ReadSettingText(key, name).trimmed().toInt();
}

void WriteSettingText(const QString &key, const QString &name, const QString &value)
{
    UserSettings s;
    s.setValue(key + u'/' + name, value);
}

void RemoveSetting(const QString &key, const QString &name)
{
    UserSettings s;
    s.remove(key + u'/' + name);
}

bool SettingExists(const QString &key, const QString &name)
{
    UserSettings s;
    return s.contains(key + u'/' + name);
}

QStringList SettingsSubKeys(const QString &key)
{
    UserSettings s;
    s.beginGroup(key);
    return s.childGroups();
}

QString LegacyDatabasePassword()
{
    const QString stored = ReadSettingText(kLegacyKey, QStringLiteral("Database_Password"));
    // An empty stored value falls back to the built-in default just as an absent one does.
    return stored.isEmpty() ? QStringLiteral("73846201") : stored;
}

} // namespace fx
