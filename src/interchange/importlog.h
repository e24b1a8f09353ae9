#pragma once

// The texts of the import messages ("IMPERROR.TXT", one line per number, the number in its
// first three characters) and the import log "QUORVLOG.TXT": one entry per input line, the
// counts and the message of every number raised.

#include <QHash>
#include <QString>
#include <QStringList>

#include <set>

namespace fx {

// "QUORVLOG.TXT" in the documents folder.
QString ImportLogPath();

// The message file, read once: from the application-data folder, copied there first from the
// program's "Application Data" when missing.
class ImportMessages
{
public:
    ImportMessages();
    // Reads the given file instead (tests); `folder` is what the missing-text message names.
    ImportMessages(const QString &path, const QString &folder);
    // The whole line of number n, or n + " - Description not available. File " + folder +
    // "IMPERROR.TXT not found".
    QString text(int number) const;

private:
    void load(const QString &path);
    QHash<int, QString> m_lines;
    QString m_folder;
};

// The log of one import, kept in memory and written whole through SafeFile.
class ImportLog
{
public:
    explicit ImportLog(const ImportMessages &messages) : m_messages(messages) {}

    void line(const QString &text) { m_lines << text; }
    void error(int number);
    // One "WARNING: " line per number, in ascending order.
    void warnings(const std::set<int> &numbers);
    // A record the entry rules refused (not a numbered message).
    void failure(const QString &text) { m_lines << text; }
    // A failure of the program that undid the whole import: the log ends with it, without counts.
    void abort(const QString &text)
    {
        m_lines << text;
        m_aborted = true;
    }

    int clean = 0;
    int skipped = 0;
    int withWarnings = 0;

    // The three count lines as the log ends with them.
    QStringList countLines() const;
    // Everything, with the closing counts and the messages of the numbers raised.
    QStringList finished() const;
    // Writes the finished log to `path` (CR LF line ends). Empty on success, else the reason.
    QString write(const QString &path) const;

private:
    const ImportMessages &m_messages;
    QStringList m_lines;
    std::set<int> m_raised;
    bool m_aborted = false;
};

} // namespace fx
