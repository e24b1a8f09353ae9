/*
 * Reads the schema rows of an open asset file from sqlite_master and compares them with the
 * program's schema in code. The checks find three things: program tables stored as something other
 * than a plain table, table definitions that differ, and views, triggers, indexes and statistics
 * tables the program did not make. Each public check calls schemaRows afresh, so it sees the file
 * as it stands at that moment. RemoveForeignSchemaObjects relies on this: it lists the foreign
 * objects, drops them, lists again to confirm none remain, then recreates any program index that
 * lost its place. WrongValueInRequiredColumn finds a bad row with one OR query per table, then
 * queries that row column by column to say what is wrong.
 */
#include "store/schemacheck.h"

#include "store/assetlistrebuild.h"
#include "store/database.h"
#include "store/schema.h"

#include <sqlite3.h>

namespace fx {
namespace {

// One row of sqlite_master as read by schemaRows; sql is compared with the program's own
// statements character for character.
struct SchemaRow
{
    QString type;
    QString name;
    QString table;
    QString sql;
    bool hasSql = false; // SQLite's automatic indexes have none
};

// Reads every schema row in the order SQLite lists them; hasSql records whether sql was NULL,
// since only the text is kept for comparison.
std::vector<SchemaRow> schemaRows(Database &db)
{
    std::vector<SchemaRow> rows;
    Statement q = db.prepareOnce(QStringLiteral("SELECT type, name, tbl_name, sql FROM sqlite_master"));
    while (q.next())
        rows.push_back({q.toText(0), q.toText(1), q.toText(2), q.toText(3), !q.isNull(3)});
    return rows;
}

bool isVirtual(const SchemaRow &row)
{
    // Virtual tables are listed with type table, so only their statement tells them apart; leading
    // whitespace is skipped before the prefix test.
    return row.sql.trimmed().startsWith(QStringLiteral("CREATE VIRTUAL"), Qt::CaseInsensitive);
}

bool isProgramIndex(const SchemaRow &row)
{
    if (!row.hasSql)
        return true; // made by SQLite for a key or a UNIQUE column of the table's own definition
    // An index on a table outside the program's schema is foreign.
    const TableDef *table = AssetFileTable(row.table);
    if (!table)
        return false;
    const QStringList sql = table->createIndexSql();
    for (std::size_t i = 0; i < table->indexes.size(); ++i) {
        // Name and whole statement must both match the same entry: the i-th statement of
        // createIndexSql belongs to the i-th IndexDef. A program name with another body, or a
        // program body under another name, is therefore foreign.
        if (table->indexes[i].name == row.name && sql[int(i)] == row.sql)
            return true;
    }
    return false;
}

bool isStampObject(const SchemaRow &row)
{
    // A stamp trigger or table is accepted only when its type, name and statement all equal those
    // of one asset-list stamp object.
    for (const AssetListStampObject &object : AssetListStampObjects()) {
        if (object.type == row.type && object.name == row.name && object.sql == row.sql)
            return true;
    }
    return false;
}

// Decides by type. Every view is foreign; triggers and the stamp table are foreign unless they
// match a stamp object, and indexes unless the program made them. Any table whose name starts with
// sqlite_stat, in any case, is foreign. Every other table is not, whether or not the program knows
// it, and so is any other type.
bool isForeign(const SchemaRow &row)
{
    if (row.type == u"view")
        return true;
    if (row.type == u"trigger")
        return !isStampObject(row);
    if (row.type == u"index")
        return !isProgramIndex(row);
    if (row.type == u"table") {
        if (row.name.startsWith(QStringLiteral("sqlite_stat"), Qt::CaseInsensitive))
            return true;
        // The stamp table is found by name in any case, then judged by its whole statement.
        if (row.name.compare(QStringLiteral("tblAssetListStamp"), Qt::CaseInsensitive) == 0)
            return !isStampObject(row);
    }
    return false;
}

// Double quotes inside the name are doubled, as SQL identifiers require: a"b becomes "a""b".
QString quotedName(const QString &name)
{
    QString quoted = name;
    quoted.replace(u'"', QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}

// A Key column or a declared integer primary key stands for the rowid; it names the row in
// messages and is not itself checked.
bool isRowidAlias(const ColumnDef &column)
{
    return column.kind == ColumnKind::Key || column.primaryKey;
}

// The condition under which a value of the column is wrong: empty, or of another kind than
// the column holds. Column names come from the schema in code.
QString wrongCondition(const ColumnDef &column)
{
    // A REAL column accepts stored integers as well as reals; every other checked kind, Money,
    // Date and Bool included, must hold an integer.
    if (column.kind == ColumnKind::Real)
        return QStringLiteral("typeof(%1) NOT IN ('integer', 'real')").arg(column.name);
    return QStringLiteral("typeof(%1) <> 'integer'").arg(column.name);
}

// Turns SQLite's type name and the value cast to text into the phrase of the message; text is cut
// to its first 40 characters, and any other type name gets the last sentence.
QString whatIsWrong(const ColumnDef &column, const QString &type, const QString &value)
{
    if (type == u"null")
        return QStringLiteral("is empty");
    if (type == u"text")
        return QStringLiteral("holds the text \"%1\" where a number belongs").arg(value.left(40));
    if (type == u"real")
        return QStringLiteral("holds %1 where a whole number belongs").arg(value);
    if (type == u"blob")
        return QStringLiteral("holds binary data where a number belongs");
    return QStringLiteral("holds %1, which is not a %2").arg(value, column.kind == ColumnKind::Real ? u"number" : u"whole number");
}

// Text columns are skipped because they may be NULL; the rowid alias column is remembered only to
// name the row.
QString wrongValueIn(Database &db, const TableDef &table)
{
    QStringList conditions;
    const ColumnDef *key = nullptr;
    std::vector<const ColumnDef *> checked;
    for (const ColumnDef &c : table.columns) {
        if (isRowidAlias(c))
            key = &c;
        else if (c.kind != ColumnKind::Text) {
            conditions << wrongCondition(c);
            checked.push_back(&c);
        }
    }
    // A table holding only a key and text columns has nothing to check.
    if (conditions.isEmpty())
        return {};
    // The conditions of all checked columns are joined with OR, so a clean table costs one query
    // and LIMIT 1 stops at the first bad row.
    Statement find = db.prepareOnce(QStringLiteral("SELECT rowid FROM %1 WHERE %2 LIMIT 1")
                                        .arg(table.name, conditions.join(QStringLiteral(" OR "))));
    if (!find.next())
        return {};
    const std::int64_t rowid = find.toInt(0);
    // With a key column named ID and rowid 42 the row reads "the row with ID 42"; without a key it
    // reads "row 42".
    const QString row = key ? QStringLiteral("the row with %1 %2").arg(key->name).arg(rowid) : QStringLiteral("row %1").arg(rowid);
    // Each checked column of that row is tested again in table order, so the message names the
    // first wrong column; the third result is the same condition evaluated to 0 or 1.
    for (const ColumnDef *c : checked) {
        Statement value = db.prepareOnce(
            QStringLiteral("SELECT typeof(%1), CAST(%1 AS TEXT), %2 FROM %3 WHERE rowid = ?").arg(c->name, wrongCondition(*c), table.name));
        value.bind(1, static_cast<long long>(rowid));
        if (value.next() && value.toInt(2) != 0)
            return QStringLiteral("%1.%2 %3 in %4").arg(table.name, c->name, whatIsWrong(*c, value.toText(0), value.toText(1)), row);
    }
    return {};
}

} // namespace

// Tables and views are named alone; an index or trigger also names the table it belongs to.
QString ForeignSchemaObject::description() const
{
    if (type == u"table")
        return QStringLiteral("table %1").arg(name);
    if (type == u"view")
        return QStringLiteral("view %1").arg(name);
    return QStringLiteral("%1 %2 on %3").arg(type, name, table);
}

// Each schema row of any type is looked up by name in the program's schema, so a view carrying a
// program table's name is caught; the message uses the program's own name for the table.
QString ProgramTableNotPlain(Database &db)
{
    for (const SchemaRow &row : schemaRows(db)) {
        const TableDef *table = AssetFileTable(row.name);
        if (!table)
            continue;
        if (row.type == u"view")
            return QStringLiteral("its %1 is a view, not a table").arg(table->name);
        if (row.type == u"table" && isVirtual(row))
            return QStringLiteral("its %1 is a virtual table, not a table").arg(table->name);
    }
    return {};
}

// The stored statement must equal createSql exactly, so a change of spacing or case counts as a
// difference; a table absent from the file is not listed.
QStringList TablesNotAsDefined(Database &db)
{
    QStringList differ;
    const std::vector<SchemaRow> rows = schemaRows(db);
    for (const TableDef &table : AssetFileSchema()) {
        for (const SchemaRow &row : rows) {
            if (row.type == u"table" && row.name.compare(table.name, Qt::CaseInsensitive) == 0 && row.sql != table.createSql())
                differ << table.name;
        }
    }
    return differ;
}

std::vector<ForeignSchemaObject> ForeignSchemaObjects(Database &db)
{
    std::vector<ForeignSchemaObject> foreign;
    for (const SchemaRow &row : schemaRows(db)) {
        if (isForeign(row))
            foreign.push_back({row.type, row.name, row.table});
    }
    return foreign;
}

// With nothing foreign it returns at once, without opening a unit of work.
QStringList RemoveForeignSchemaObjects(Database &db)
{
    QStringList removed;
    const std::vector<ForeignSchemaObject> foreign = ForeignSchemaObjects(db);
    if (foreign.empty())
        return removed;
    // The drops, the recheck and the index rebuild share one unit of work, committed only at the
    // end.
    UnitOfWork unit(db);
    // Triggers and views first: a table dropped later must not take them along unnamed.
    for (const char *type : {"trigger", "view", "index", "table"}) {
        for (const ForeignSchemaObject &object : foreign) {
            if (object.type != QLatin1String(type))
                continue;
            // IF EXISTS lets a drop pass when an earlier drop already removed the object along
            // with something else.
            db.exec(QStringLiteral("DROP %1 IF EXISTS %2").arg(object.type.toUpper(), quotedName(object.name)));
            removed << object.description();
        }
    }
    // A schema row whose name is not the one its statement gives cannot be dropped by name:
    // the file's schema is damaged, and nothing of it is trusted.
    QStringList left;
    for (const ForeignSchemaObject &object : ForeignSchemaObjects(db))
        left << object.description();
    // SQLITE_CORRUPT marks the file as damaged rather than merely different.
    if (!left.isEmpty())
        throw DbError(QStringLiteral("its schema lists %1 under a name its statement does not give").arg(left.join(QStringLiteral(", "))),
                      SQLITE_CORRUPT);
    // An index of the program that a foreign one stood in for under its name.
    const QStringList differ = TablesNotAsDefined(db);
    // Tables whose definition differs, or that are absent, are left alone. For the rest, each
    // program index missing by name (case ignored) is created again from its own statement.
    for (const TableDef &table : AssetFileSchema()) {
        if (differ.contains(table.name) || !db.tableExists(table.name))
            continue;
        const QStringList sql = table.createIndexSql();
        for (std::size_t i = 0; i < table.indexes.size(); ++i) {
            if (db.ScalarInt(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'index' AND name = ? COLLATE NOCASE"),
                             {table.indexes[i].name})
                == 0)
                db.exec(sql[int(i)]);
        }
    }
    unit.commit();
    return removed;
}

bool UsesWriteAheadLog(Database &db)
{
    // Reads the journal mode without changing it; the comparison ignores case.
    return db.ScalarText(QStringLiteral("PRAGMA journal_mode")).compare(QStringLiteral("wal"), Qt::CaseInsensitive) == 0;
}

void RestoreRollbackJournal(Database &db)
{
    // Setting the mode returns the mode now in force, so any answer other than delete means the
    // switch did not happen.
    const QString mode = db.ScalarText(QStringLiteral("PRAGMA journal_mode = DELETE"));
    if (mode.compare(QStringLiteral("delete"), Qt::CaseInsensitive) != 0)
        throw DbError(QStringLiteral("The file's journal could not be brought back from %1 to a rollback journal.").arg(mode), 1);
}

// Tables that differ and are declared WITHOUT ROWID are skipped, since wrongValueIn's queries
// select by rowid. Every other program table is scanned, including one whose definition merely
// differs.
QString WrongValueInRequiredColumn(Database &db)
{
    const QStringList differ = TablesNotAsDefined(db);
    for (const TableDef &table : AssetFileSchema()) {
        // A table without row numbers is refused for its definition.
        if (differ.contains(table.name)
            && db.ScalarText(QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE"),
                             {table.name})
                   .contains(QStringLiteral("WITHOUT ROWID"), Qt::CaseInsensitive))
            continue;
        // The first table in schema order with a wrong value gives the answer.
        if (const QString wrong = wrongValueIn(db, table); !wrong.isEmpty())
            return wrong;
    }
    return {};
}

} // namespace fx
