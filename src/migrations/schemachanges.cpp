/*
 * Brings the tables of an SQLite asset file in line with the definitions that AssetFileSchema and
 * AssetFileTable give. ConformToCurrentStructure walks every definition: a missing table is
 * created with its indexes, a table whose stored CREATE text and column count match only gets the
 * indexes it lacks, and any other table is rebuilt. A rebuild renames the table aside, creates the
 * current definition, copies the shared columns and restores the AUTOINCREMENT counter.
 * AddColumnIfMissing and CreateTableIfMissing throw DbError for a table outside the definitions.
 */
#include "migrations/schemachanges.h"

#include "store/database.h"
#include "store/schema.h"

#include <QSet>

namespace fx {
namespace {

const TableDef &currentTable(const QString &name)
{
    const TableDef *def = AssetFileTable(name);
    if (!def)
        throw DbError(QStringLiteral("The table %1 is not part of the asset file.").arg(name), 1);
    return *def;
}

bool indexExists(Database &db, const QString &index)
{
    return db.ScalarInt(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'index' AND name = ? COLLATE NOCASE"),
                        {index})
           > 0;
}

// Pairs each index with the statement at the same position of createIndexSql, so that list must
// follow def.indexes in order. An index already present under its name, in any case, is skipped,
// so a repeat run creates nothing twice.
void createIndexes(Database &db, const TableDef &def)
{
    const QStringList sql = def.createIndexSql();
    for (std::size_t i = 0; i < def.indexes.size(); ++i) {
        if (!indexExists(db, def.indexes[i].name))
            db.exec(sql[int(i)]);
    }
}

// What a column of the old table becomes in the rebuilt one: kinds that may not be empty
// take 0 where the old table had no value.
QString carriedValue(const ColumnDef &c)
{
    if (c.kind == ColumnKind::Text || c.kind == ColumnKind::Key)
        return c.name;
    return QStringLiteral("COALESCE(%1, 0)").arg(c.name);
}

// Columns are matched by name in any case, and only those both tables have are copied. A new
// column therefore gets its declared default, and an old column the definition lacks is lost.
void rebuild(Database &db, const TableDef &def)
{
    const QString old = QStringLiteral("fx_old_") + def.name;
    QSet<QString> present;
    for (const QString &c : TableColumns(db, def.name))
        present.insert(c.toLower());
    QStringList target;
    QStringList source;
    for (const ColumnDef &c : def.columns) {
        if (!present.contains(c.name.toLower()))
            continue;
        target << c.name;
        source << carriedValue(c);
    }
    // A key is taken to be a first column of kind Key; only then is the counter kept.
    const bool hasKey = !def.columns.empty() && def.columns.front().kind == ColumnKind::Key;
    const std::int64_t sequence =
        hasKey && db.tableExists(QStringLiteral("sqlite_sequence"))
            ? db.ScalarInt(QStringLiteral("SELECT seq FROM sqlite_sequence WHERE name = ? COLLATE NOCASE"), {def.name})
            : 0;

    // The old table steps aside, the new one takes its name with the current definition.
    db.exec(QStringLiteral("DROP TABLE IF EXISTS ") + old);
    db.exec(QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(def.name, old));
    db.exec(def.createSql());
    // ORDER BY rowid keeps the rows in their old order, and key values are copied unchanged.
    if (!target.isEmpty()) {
        db.exec(QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM %4 ORDER BY rowid")
                    .arg(def.name, target.join(u", "), source.join(u", "), old));
    }
    db.exec(QStringLiteral("DROP TABLE ") + old);
    // Copying no rows leaves a count of 0 behind; a table that never handed out a key has none.
    if (hasKey && sequence == 0)
        db.exec(QStringLiteral("DELETE FROM sqlite_sequence WHERE name = ? AND seq = 0"), {def.name});
    // Example: old counter 120, largest copied key 100. The copy leaves the counter at 100, and
    // MAX lifts it back to 120, so the next key is 121. Where no counter row exists for the table,
    // one is inserted with 120.
    if (hasKey && sequence > 0) {
        // Keys handed out before and since deleted are not handed out again.
        db.exec(QStringLiteral("UPDATE sqlite_sequence SET seq = MAX(seq, ?) WHERE name = ?"),
                {static_cast<long long>(sequence), def.name});
        if (db.changes() == 0)
            db.exec(QStringLiteral("INSERT INTO sqlite_sequence (name, seq) VALUES (?, ?)"),
                    {def.name, static_cast<long long>(sequence)});
    }
    createIndexes(db, def);
}

} // namespace

QStringList TableColumns(Database &db, const QString &table)
{
    QStringList names;
    Statement q = db.prepareOnce(QStringLiteral("SELECT name FROM pragma_table_info(?) ORDER BY cid"));
    q.bind(1, table);
    while (q.next())
        names << q.toText(0);
    return names;
}

bool TableHasColumn(Database &db, const QString &table, const QString &column)
{
    for (const QString &c : TableColumns(db, table)) {
        if (c.compare(column, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// Throws DbError when the current definition lacks the column. A Key column is declared here as a
// plain Integer without key status, since ALTER TABLE ADD COLUMN cannot add a primary key.
void AddColumnIfMissing(Database &db, const QString &table, const QString &column)
{
    const TableDef &def = currentTable(table);
    const ColumnDef *c = def.column(column);
    if (!c)
        throw DbError(QStringLiteral("The column %1 is not part of %2.").arg(column, table), 1);
    if (TableHasColumn(db, table, column))
        return;
    ColumnDef added = *c;
    added.primaryKey = false; // a key arrives with the table's rebuild
    if (added.kind == ColumnKind::Key)
        added.kind = ColumnKind::Integer;
    db.exec(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2").arg(def.name, ColumnDeclaration(added)));
}

void CreateTableIfMissing(Database &db, const QString &table)
{
    const TableDef &def = currentTable(table);
    if (db.tableExists(def.name))
        return;
    db.exec(def.createSql());
    createIndexes(db, def);
}

// Counted first, so that setting System_Seq = 1 on every row yields a single row with key 1. With
// no rows or several, it throws before changing anything.
void AddSystemKey(Database &db)
{
    const std::int64_t rows = db.ScalarInt(QStringLiteral("SELECT COUNT(*) FROM tblSystem"));
    if (rows != 1)
        throw DbError(QStringLiteral("tblSystem holds %1 rows of company settings instead of one.").arg(rows), 1);
    AddColumnIfMissing(db, QStringLiteral("tblSystem"), QStringLiteral("System_Seq"));
    db.exec(QStringLiteral("UPDATE tblSystem SET System_Seq = 1"));
}

// Any textual difference between the stored CREATE statement and createSql leads to a rebuild,
// even one in spacing alone.
void ConformToCurrentStructure(Database &db)
{
    for (const TableDef &def : AssetFileSchema()) {
        if (!db.tableExists(def.name)) {
            CreateTableIfMissing(db, def.name);
            continue;
        }
        const QString stored = db.ScalarText(
            QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE"), {def.name});
        if (stored == def.createSql() && TableColumns(db, def.name).size() == qsizetype(def.columns.size()))
            createIndexes(db, def);
        else
            rebuild(db, def);
    }
}

} // namespace fx
