/*
 * Turns plain-text report sources into a catalogue database. ParseReportSource splits a source
 * into bracketed sections, reads the [Report] section's "Name: value" fields into a ReportEntry
 * and the query and layout sections into a ReportRow, and rejects anything malformed with a
 * message. BuildReportCatalogue parses every *.report file of a folder in name order and inserts
 * one tblReport row each into a temporary ".building" file within one unit of work. It then
 * records the version and the number of reports in tblVersion and renames the finished file over
 * the output. The column list of createTableSql and the insert's names and bind order must stay in
 * step.
 */
#include "reports/reportsource.h"

#include "reports/layout.h"
#include "store/database.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>

namespace fx {
namespace {

// Only these six names open a section; any other bracketed line is ordinary content of the current
// section.
const QStringList kSections = {QStringLiteral("Report"), QStringLiteral("SQL"), QStringLiteral("Excel"),
                               QStringLiteral("Subreport 1"), QStringLiteral("Subreport 2"), QStringLiteral("Layout")};

// Case-insensitive and trimmed, with an empty value counting as No; any other word gives no
// answer, which the caller reports as an error.
std::optional<bool> parseYesNo(const QString &text)
{
    const QString t = text.trimmed().toLower();
    if (t == u"yes" || t == u"true" || t == u"1")
        return true;
    if (t.isEmpty() || t == u"no" || t == u"false" || t == u"0")
        return false;
    return std::nullopt;
}

// Drops leading and trailing blank lines but keeps blank lines inside and each line's indentation.
// With no lines, or only blank ones, first passes last and mid returns nothing, giving an empty
// string.
QString trimBlock(const QStringList &lines)
{
    qsizetype first = 0;
    qsizetype last = lines.size() - 1;
    while (first <= last && lines[first].trimmed().isEmpty())
        ++first;
    while (last >= first && lines[last].trimmed().isEmpty())
        --last;
    return lines.mid(first, last - first + 1).join(u'\n');
}

QString createTableSql()
{
    // Ten fixed columns, then one integer column per prompt flag in Ask order, then the special
    // case and the report levels.
    QStringList columns = {
        QStringLiteral("Report_Title TEXT NOT NULL"),         QStringLiteral("Report_Description TEXT"),
        QStringLiteral("Report_Type TEXT"),                   QStringLiteral("Report_LargeBusiness INTEGER NOT NULL DEFAULT 0"),
        QStringLiteral("Report_SQL_Report TEXT"),             QStringLiteral("Report_SQL_Excel TEXT"),
        QStringLiteral("Report_SQL_Subreport_1 TEXT"),        QStringLiteral("Report_SQL_Subreport_2 TEXT"),
        QStringLiteral("Report_Template TEXT"),               QStringLiteral("Report_Header TEXT"),
    };
    for (int i = 0; i < kAskFlagCount; ++i)
        columns << AskFlagColumn(Ask(i)) + QStringLiteral(" INTEGER NOT NULL DEFAULT 0");
    columns << QStringLiteral("Report_DATASpecialCase INTEGER") << QStringLiteral("Report_DATAReportLevels INTEGER");
    return QStringLiteral("CREATE TABLE tblReport (%1)").arg(columns.join(QStringLiteral(", ")));
}

} // namespace

std::optional<ReportSource> ParseReportSource(const QString &text, QString *error)
{
    // The message is written only when the caller passed somewhere to put it.
    auto fail = [error](const QString &message) -> std::optional<ReportSource> {
        if (error)
            *error = message;
        return std::nullopt;
    };
    QHash<QString, QStringList> blocks;
    QString section;
    // CRLF endings are folded to LF so no line keeps a trailing carriage return.
    const QStringList lines = QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).split(u'\n');
    for (qsizetype n = 0; n < lines.size(); ++n) {
        const QString &line = lines[n];
        const QString trimmed = line.trimmed();
        // Headers are recognised after trimming, but content lines are stored untrimmed below, so
        // SQL and layout keep their indentation.
        if (trimmed.startsWith(u'[') && trimmed.endsWith(u']') && kSections.contains(trimmed.mid(1, trimmed.size() - 2))) {
            section = trimmed.mid(1, trimmed.size() - 2);
            // A section may appear once; the error's line numbers count from 1.
            if (blocks.contains(section))
                return fail(QStringLiteral("line %1: section [%2] given twice").arg(n + 1).arg(section));
            blocks.insert(section, {});
            continue;
        }
        // Before the first header only blank lines and # comments are allowed; inside a section #
        // lines are kept as content.
        if (section.isEmpty()) {
            if (trimmed.isEmpty() || trimmed.startsWith(u'#'))
                continue;
            return fail(QStringLiteral("line %1: text before the first section").arg(n + 1));
        }
        blocks[section] << line;
    }
    if (!blocks.contains(QStringLiteral("Report")))
        return fail(QStringLiteral("no [Report] section"));

    ReportSource s;
    QSet<QString> seen;
    const QStringList fields = blocks.value(QStringLiteral("Report"));
    // Each non-blank, non-comment line needs a name before its first colon; later colons belong to
    // the value, so "Header: Assets: Summary" gives name "Header" and value "Assets: Summary".
    for (qsizetype n = 0; n < fields.size(); ++n) {
        const QString line = fields[n].trimmed();
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        const qsizetype colon = line.indexOf(u':');
        if (colon <= 0)
            return fail(QStringLiteral("[Report]: \"%1\" is not \"Name: value\"").arg(line));
        const QString name = line.left(colon).trimmed();
        const QString value = line.mid(colon + 1).trimmed();
        // Every field name may appear once, Ask included, so all flags go on a single Ask line.
        if (seen.contains(name))
            return fail(QStringLiteral("[Report]: %1 given twice").arg(name));
        seen.insert(name);
        if (name == u"Title") {
            s.entry.title = value;
        } else if (name == u"Type") {
            if (!ReportTypes().contains(value))
                return fail(QStringLiteral("[Report]: unknown type \"%1\"").arg(value));
            s.entry.type = value;
        } else if (name == u"Description") {
            s.entry.description = value;
        } else if (name == u"Header") {
            s.row.header = value;
        } else if (name == u"LargeBusiness") {
            const auto b = parseYesNo(value);
            if (!b)
                return fail(QStringLiteral("[Report]: LargeBusiness must be Yes or No"));
            s.entry.largeBusiness = *b;
        } else if (name == u"Ask") {
            // Ask takes space-separated flag names, each setting its flag; one unknown name fails
            // the whole source.
            for (const QString &flagName : value.split(u' ', Qt::SkipEmptyParts)) {
                const auto flag = AskFlagFromName(flagName);
                if (!flag)
                    return fail(QStringLiteral("[Report]: unknown prompt flag \"%1\"").arg(flagName));
                s.entry.ask[std::size_t(*flag)] = true;
            }
        } else if (name == u"SpecialCase") {
            bool ok = false;
            const int v = value.toInt(&ok);
            // Anything that is not a whole number from 0 to 8 is rejected.
            if (!ok || v < 0 || v > 8)
                return fail(QStringLiteral("[Report]: SpecialCase must be 0 to 8"));
            s.entry.specialCase = v;
        } else if (name == u"ReportLevels") {
            bool ok = false;
            const int v = value.toInt(&ok);
            // 0, 2 and 3 are accepted; 0 leaves the report without levels, which PrepareReport
            // then ignores.
            if (!ok || (v != 0 && v != 2 && v != 3))
                return fail(QStringLiteral("[Report]: ReportLevels must be 2 or 3"));
            s.entry.reportLevels = v;
        } else {
            return fail(QStringLiteral("[Report]: unknown field \"%1\"").arg(name));
        }
    }
    if (s.entry.title.isEmpty())
        return fail(QStringLiteral("[Report]: no Title"));
    if (s.entry.type.isEmpty())
        return fail(QStringLiteral("[Report]: no Type"));
    // A report that prompts for the level must say how many levels it has.
    if (s.entry.asks(Ask::ReportLevel) && s.entry.reportLevels == 0)
        return fail(QStringLiteral("[Report]: a report that asks the report level needs ReportLevels"));
    // The reconciliation mark has no field of its own: it follows the SelectedLocation flag.
    s.entry.reconciliation = s.entry.asks(Ask::SelectedLocation);
    s.row.title = s.entry.title;
    // An absent section reads as an empty list and so gives an empty text.
    s.row.sqlReport = trimBlock(blocks.value(QStringLiteral("SQL")));
    s.row.sqlExcel = trimBlock(blocks.value(QStringLiteral("Excel")));
    s.row.sqlSubreport1 = trimBlock(blocks.value(QStringLiteral("Subreport 1")));
    s.row.sqlSubreport2 = trimBlock(blocks.value(QStringLiteral("Subreport 2")));
    s.row.layout = trimBlock(blocks.value(QStringLiteral("Layout")));
    // The extract exists exactly when the [Excel] block has any non-blank line.
    s.entry.hasExtract = !s.row.sqlExcel.isEmpty();
    if (s.row.sqlReport.isEmpty())
        return fail(QStringLiteral("no [SQL] section"));
    QString layoutError;
    // The layout is parsed only to validate it here; a source without one passes.
    if (!s.row.layout.isEmpty() && !ParseLayout(s.row.layout, &layoutError))
        return fail(QStringLiteral("[Layout]: %1").arg(layoutError));
    return s;
}

// Returns an error text, or an empty string once the catalogue has been written.
QString BuildReportCatalogue(const QString &sourceFolder, const QString &outputPath, const QString &version)
{
    const QDir dir(sourceFolder);
    // Name order fixes the order of insertion and decides which file reports a duplicate title.
    const QStringList files = dir.entryList({QStringLiteral("*.report")}, QDir::Files, QDir::Name);
    if (files.isEmpty())
        return QStringLiteral("No report sources in %1").arg(sourceFolder);
    // The catalogue is built under a temporary name, cleared first of any leftover, so the
    // existing output stays untouched until the final rename.
    const QString partial = outputPath + QStringLiteral(".building");
    QFile::remove(partial);
    QDir().mkpath(QFileInfo(outputPath).absolutePath());
    try {
        auto db = Database::open(partial, OpenMode::Create);
        db->exec(createTableSql());
        // The unique index enforces unique titles in the file as well; the check below catches
        // duplicates first with a message naming the source file.
        db->exec(QStringLiteral("CREATE UNIQUE INDEX Report_Title_Key ON tblReport (Report_Title)"));
        db->exec(QStringLiteral("CREATE TABLE tblVersion (Version_Number TEXT, Version_Reports INTEGER)"));
        QStringList names = {QStringLiteral("Report_Title"),        QStringLiteral("Report_Description"),
                             QStringLiteral("Report_Type"),         QStringLiteral("Report_LargeBusiness"),
                             QStringLiteral("Report_SQL_Report"),   QStringLiteral("Report_SQL_Excel"),
                             QStringLiteral("Report_SQL_Subreport_1"), QStringLiteral("Report_SQL_Subreport_2"),
                             QStringLiteral("Report_Template"),     QStringLiteral("Report_Header")};
        for (int i = 0; i < kAskFlagCount; ++i)
            names << AskFlagColumn(Ask(i));
        names << QStringLiteral("Report_DATASpecialCase") << QStringLiteral("Report_DATAReportLevels");
        // One placeholder per column, so the insert follows the names list whatever the number of
        // flags.
        QStringList marks;
        for (qsizetype i = 0; i < names.size(); ++i)
            marks << QStringLiteral("?");
        UnitOfWork uow(*db);
        Statement insert = db->prepareOnce(QStringLiteral("INSERT INTO tblReport (%1) VALUES (%2)")
                                               .arg(names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))));
        QSet<QString> titles;
        for (const QString &name : files) {
            QFile file(dir.filePath(name));
            if (!file.open(QIODevice::ReadOnly))
                return QStringLiteral("Cannot read %1").arg(file.fileName());
            QString error;
            const auto source = ParseReportSource(QString::fromUtf8(file.readAll()), &error);
            if (!source)
                return QStringLiteral("%1: %2").arg(file.fileName(), error);
            if (titles.contains(source->entry.title))
                return QStringLiteral("%1: the title \"%2\" is used twice").arg(file.fileName(), source->entry.title);
            titles.insert(source->entry.title);
            const ReportEntry &e = source->entry;
            const ReportRow &r = source->row;
            // Binding positions count from 1 and follow the order of `names`.
            int p = 1;
            for (const SqlParam &value : {SqlParam(e.title), SqlParam(e.description), SqlParam(e.type),
                                          SqlParam(e.largeBusiness), SqlParam(r.sqlReport), SqlParam(r.sqlExcel),
                                          SqlParam(r.sqlSubreport1), SqlParam(r.sqlSubreport2), SqlParam(r.layout),
                                          SqlParam(r.header)})
                insert.bind(p++, value);
            for (int i = 0; i < kAskFlagCount; ++i)
                insert.bind(p++, e.ask[std::size_t(i)]);
            // A special case of 0 is stored as NULL, any other as its number; the report levels
            // are always stored as a number, 0 included.
            if (e.specialCase == 0)
                insert.bind(p++, nullptr);
            else
                insert.bind(p++, e.specialCase);
            insert.bind(p++, e.reportLevels);
            insert.run();
            // Resetting lets the one prepared statement be reused for the next file.
            insert.reset();
        }
        // The version row records the given version and the number of reports inserted.
        db->exec(QStringLiteral("INSERT INTO tblVersion VALUES (?, ?)"), {version, int(titles.size())});
        uow.commit();
    } catch (const DbError &e) {
        // On a database error the partial file is deleted and the output left as it was.
        QFile::remove(partial);
        return e.message();
    }
    // QFile::rename does not overwrite an existing file, so the old catalogue is removed first.
    QFile::remove(outputPath);
    if (!QFile::rename(partial, outputPath))
        return QStringLiteral("Cannot write %1").arg(outputPath);
    return QString();
}

} // namespace fx
