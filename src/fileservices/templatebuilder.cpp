/*
 * Builds the template asset file. BuildTemplateFile creates every table in a side file ending in
 * ".building", fills the name tables from the code tables, and loads each CSV file of the rows
 * folder into the table its base name gives, all in one unit of work. It then vacuums the side
 * file and renames it onto the output. loadRows reads one CSV file, maps its header to the table's
 * columns and inserts each line through one prepared statement. The first error ends the build
 * with its text.
 */
#include "fileservices/templatebuilder.h"

#include "store/codetables.h"
#include "store/database.h"
#include "store/delimited.h"
#include "store/schemaio.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

namespace fx {
namespace {

void fillNameTables(Database &db)
{
    // Account classes are numbered from 1, account type rows from 0, and transaction types take
    // the numbers the code table lists.
    for (int c = 1; c <= kAccountClassCount; ++c)
        db.exec(QStringLiteral("INSERT INTO tblAccountClass VALUES (?, ?)"), {c, AccountClassName(c)});
    for (int t = 0; t < kAccountTypeRowCount; ++t)
        db.exec(QStringLiteral("INSERT INTO tblAccountType VALUES (?, ?)"), {t, AccountTypeRowName(t)});
    for (int t : TransactionTypeRowNumbers())
        db.exec(QStringLiteral("INSERT INTO tblTransactionType VALUES (?, ?)"), {t, TransactionTypeRowName(t)});
}

// Loads one table's rows; returns an error text.
QString loadRows(Database &db, const TableDef &table, const QString &csvPath)
{
    QFile file(csvPath);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return QStringLiteral("Cannot read %1").arg(csvPath);
    QTextStream in(&file);
    in.setEncoding(QStringConverter::Utf8);
    QStringList header;
    QList<const ColumnDef *> columns;
    Statement insert;
    int lineNumber = 0;
    while (!in.atEnd()) {
        const QString line = in.readLine();
        ++lineNumber;
        // Blank lines and "#" lines are skipped anywhere, even before the header, but they are
        // still counted, so line numbers in errors match the file.
        if (line.trimmed().isEmpty() || line.startsWith(u'#'))
            continue;
        const QStringList fields = SplitDelimitedLine(line);
        // The first line kept is the header. Each name it gives must be a column of the table, and
        // its order sets the order of the bound values.
        if (header.isEmpty()) {
            header = fields;
            for (const QString &name : header) {
                const ColumnDef *column = table.column(name.trimmed());
                if (!column)
                    return QStringLiteral("%1: no column %2 in %3").arg(csvPath, name, table.name);
                columns << column;
            }
            QStringList marks;
            for (qsizetype i = 0; i < header.size(); ++i)
                marks << QStringLiteral("?");
            // A header "Code, Name" for tblX gives INSERT INTO tblX (Code, Name) VALUES (?, ?),
            // prepared once and reused for every row.
            insert = db.prepareOnce(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                        .arg(table.name, header.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))));
            continue;
        }
        if (fields.size() != columns.size())
            return QStringLiteral("%1:%2: %3 fields where %4 were expected")
                .arg(csvPath)
                .arg(lineNumber)
                .arg(fields.size())
                .arg(columns.size());
        for (qsizetype i = 0; i < fields.size(); ++i) {
            // Each text is converted to its column's type; a value that does not fit stops the
            // load, naming the line and the column.
            const auto value = ColumnValueFromText(*columns[i], fields[i]);
            if (!value)
                return QStringLiteral("%1:%2: \"%3\" does not fit %4").arg(csvPath).arg(lineNumber).arg(fields[i], columns[i]->name);
            // Statement parameters count from 1, the fields from 0.
            insert.bind(int(i + 1), *value);
        }
        insert.run();
    }
    return QString();
}

} // namespace

QString BuildTemplateFile(const QString &rowsFolder, const QString &outputPath)
{
    // The file is built under a side name, so a build that fails does not leave a half-written
    // file at outputPath; a side file left by an earlier run is removed first.
    const QString partial = outputPath + QStringLiteral(".building");
    QFile::remove(partial);
    QDir().mkpath(QFileInfo(outputPath).absolutePath());
    try {
        {
            auto db = Database::open(partial, OpenMode::Create);
            CreateAssetFileTables(*db);
            UnitOfWork uow(*db);
            fillNameTables(*db);
            const QDir dir(rowsFolder);
            const QStringList csvFiles = dir.entryList({QStringLiteral("*.csv")}, QDir::Files, QDir::Name);
            for (const QString &csv : csvFiles) {
                const TableDef *table = AssetFileTable(QFileInfo(csv).completeBaseName());
                if (!table)
                    return QStringLiteral("%1 names no table of the asset file").arg(csv);
                const QString error = loadRows(*db, *table, dir.filePath(csv));
                if (!error.isEmpty())
                    return error;
            }
            uow.commit();
            // VACUUM runs after the commit, outside the unit of work, and compacts the finished
            // file.
            db->execScript(QStringLiteral("VACUUM"));
        }
        // The old output is removed first, because QFile::rename does not overwrite an existing
        // file.
        QFile::remove(outputPath);
        if (!QFile::rename(partial, outputPath))
            return QStringLiteral("Cannot write %1").arg(outputPath);
    } catch (const DbError &e) {
        // The side file is removed on a database error.
        QFile::remove(partial);
        return e.message();
    }
    return QString();
}

} // namespace fx
