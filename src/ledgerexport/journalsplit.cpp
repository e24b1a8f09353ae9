/*
 * Prepares a multi-file export: SplitJournals packs whole journals, in order, into files under a
 * line limit. NumberedFileNames then gives one name per file, keeping the folder and extension of
 * the chosen path.
 */
#include "ledgerexport/journalsplit.h"

#include <QFileInfo>

namespace fx {

std::vector<std::vector<LedgerJournal>> SplitJournals(const std::vector<LedgerJournal> &journals, int maxLines,
                                                      QString *error)
{
    std::vector<std::vector<LedgerJournal>> files;
    int linesInFile = 0;
    for (const LedgerJournal &j : journals) {
        const int lines = int(j.lines.size());
        if (lines > maxLines) {
            if (error)
                *error = QStringLiteral("The journal \"%1\" has %2 lines, more than the %3 a file may hold.")
                             .arg(j.narration)
                             .arg(lines)
                             .arg(maxLines);
            return {};
        }
        // A new file starts before the first journal, or when this journal would pass the limit.
        // With a limit of 299, journals of 200 and 150 lines go to two files.
        if (files.empty() || linesInFile + lines > maxLines) {
            files.emplace_back();
            linesInFile = 0;
        }
        files.back().push_back(j);
        linesInFile += lines;
    }
    return files;
}

QStringList NumberedFileNames(const QString &path, int count)
{
    if (count <= 1)
        return {path};
    const QFileInfo info(path);
    const QString suffix = info.suffix().isEmpty() ? QString() : u'.' + info.suffix();
    // completeBaseName keeps inner dots: "a.b.csv" gives base "a.b" and suffix ".csv".
    const QString base = info.suffix().isEmpty() ? info.fileName() : info.completeBaseName();
    // With 12 files the width is 2, so the names run "name-01.csv" to "name-12.csv".
    const int width = int(QString::number(count).size());
    // The folder as the path gave it (none for a bare name).
    const QString folder = path.left(path.size() - info.fileName().size());
    QStringList names;
    for (int i = 1; i <= count; ++i)
        names << folder + QStringLiteral("%1-%2%3").arg(base).arg(i, width, 10, QLatin1Char('0')).arg(suffix);
    return names;
}

} // namespace fx
