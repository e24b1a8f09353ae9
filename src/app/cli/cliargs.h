#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>
#include <stdexcept>

namespace fx::cli {

// A command-line mistake: reported on standard error, exit status 2.
class UsageError : public std::runtime_error
{
public:
    explicit UsageError(const QString &message) : std::runtime_error(message.toStdString()) {}
    QString message() const { return QString::fromUtf8(what()); }
};

// The arguments of one command: positional words, "--name value" options (an option may be
// given several times) and "--flag" switches. Options and flags are declared up front so a
// mistyped one is reported, not ignored.
class Args
{
public:
    Args(const QStringList &arguments, const QStringList &valueOptions, const QStringList &flags);

    const QStringList &positional() const { return m_positional; }
    QString positional(int index, const QString &what) const; // throws UsageError when missing
    bool flag(const QString &name) const { return m_flags.contains(name); }
    bool has(const QString &name) const { return m_values.contains(name); }
    std::optional<QString> value(const QString &name) const;
    QStringList values(const QString &name) const { return m_values.values(name); }
    QString required(const QString &name) const; // throws UsageError when missing

    int intValue(const QString &name, int fallback) const;
    int requiredInt(const QString &name) const;

private:
    QStringList m_positional;
    QMultiHash<QString, QString> m_values;
    QStringList m_flags;
};

} // namespace fx::cli
