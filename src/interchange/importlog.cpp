/*
 * Loads the numbered import message texts into a table keyed by number, and builds the log of one
 * import in memory: the entries for each input line, then the three counts and the text of every
 * message number raised, written in one go through WriteFileSafely. ImportMessages is filled when
 * it is constructed and is only looked up afterwards. ImportLog keeps a reference to it, so the
 * messages must outlive the log. A log marked aborted ends at its abort line, with no counts and
 * no message list.
 */
#include "interchange/importlog.h"

#include "store/folders.h"
#include "store/safefile.h"

#include <QFile>
#include <QFileInfo>

namespace fx {

QString ImportLogPath()
{
    return DocumentsFolder() + QStringLiteral("QUORVLOG.TXT");
}

ImportMessages::ImportMessages()
{
    // Kept so that the missing-text message can name the folder the file was expected in.
    m_folder = AppDataFolder();
    const QString path = m_folder + QStringLiteral("IMPERROR.TXT");
    if (!QFileInfo::exists(path))
        CopyFile(InstallAppDataFolder() + QStringLiteral("IMPERROR.TXT"), path);
    // The user's copy is loaded first. Because load keeps the first line seen for each number, the
    // user's texts win over the program's.
    load(path);
    // A copy made by an earlier version lacks the numbers added since: the program's own file
    // gives those (a line of the user's copy is never replaced).
    load(InstallAppDataFolder() + QStringLiteral("IMPERROR.TXT"));
}

ImportMessages::ImportMessages(const QString &path, const QString &folder) : m_folder(folder)
{
    load(path);
}

void ImportMessages::load(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QString text = QString::fromUtf8(file.readAll());
    for (QString line : text.split(u'\n')) {
        if (line.endsWith(u'\r'))
            line.chop(1);
        bool ok = false;
        // The number is the first three characters, trimmed, so both "  7 text" and "-3 text"
        // read. A line that does not start with a number, such as a blank line, is skipped. A
        // repeated number keeps its first line.
        const int number = line.left(3).trimmed().toInt(&ok);
        if (ok && !m_lines.contains(number))
            m_lines.insert(number, line);
    }
}

QString ImportMessages::text(int number) const
{
    const auto it = m_lines.constFind(number);
    if (it != m_lines.constEnd())
        return *it;
    return QStringLiteral("%1 - Description not available. File %2IMPERROR.TXT not found").arg(number).arg(m_folder);
}

void ImportLog::error(int number)
{
    m_raised.insert(number);
    // Each entry ends with a tab, as the count lines and message lines do.
    m_lines << QStringLiteral("ERROR: ") + m_messages.text(number) + u'\t';
}

void ImportLog::warnings(const std::set<int> &numbers)
{
    for (int n : numbers) {
        m_raised.insert(n);
        m_lines << QStringLiteral("WARNING: ") + m_messages.text(n) + u'\t';
    }
}

QStringList ImportLog::countLines() const
{
    return {QStringLiteral("%1\trecords imported without errors.").arg(clean),
            QStringLiteral("%1\trecords skipped.").arg(skipped),
            QStringLiteral("%1\trecords imported with warnings.").arg(withWarnings)};
}

QStringList ImportLog::finished() const
{
    QStringList all = m_lines;
    // An aborted import shows only what was logged up to and including the abort line.
    if (m_aborted)
        return all;
    all << QString() << countLines() << QString();
    // Errors (negative) first, then warnings, each in ascending order.
    for (int n : m_raised)
        all << m_messages.text(n) + u'\t';
    return all;
}

QString ImportLog::write(const QString &path) const
{
    QByteArray bytes;
    for (const QString &l : finished())
        bytes += (l + QStringLiteral("\r\n")).toUtf8();
    // Gives the empty string on success, else the reason the write failed.
    return WriteFileSafely(path, bytes);
}

} // namespace fx
