/*
 * Copies the user tables of a Jet database into an SQLite Database inside one UnitOfWork,
 * converting each Jet value to the kind its target column is kept as. For each table,
 * targetColumns picks each column's name and kind, from StoreKindOfJetType or, for an asset file,
 * from the known definition. declaration turns those into a CREATE TABLE, and one prepared INSERT
 * receives every row readRows hands over, after StoreValueOfJetValue has converted each value. A
 * value that fits no kind throws a JetError that leaves the copy, and commit is reached only after
 * every table has been copied.
 */
#include "store/legacy/jetcopy.h"

#include "store/database.h"
#include "store/passwords.h"

#include <QFileInfo>

#include <cmath>

namespace fx {
namespace {

// Doubles each double quote inside the name and wraps the result in quotes, so any table or column
// name is a valid SQL identifier; my"tbl becomes "my""tbl".
QString quotedIdentifier(const QString &name)
{
    QString q = name;
    q.replace(u'"', QStringLiteral("\"\""));
    return u'"' + q + u'"';
}

// The name, kind and primary-key flag a Jet column takes in SQLite.
struct TargetColumn
{
    QString name;
    std::optional<ColumnKind> kind; // nothing: a blob
    bool primaryKey = false;
};

// A column without a kind is declared BLOB directly. Every other column is declared by
// ColumnDeclaration, from a ColumnDef built with the quoted name, the kind and the primary-key
// flag.
QString declaration(const TargetColumn &c)
{
    if (!c.kind)
        return quotedIdentifier(c.name) + QStringLiteral(" BLOB");
    ColumnDef def{quotedIdentifier(c.name), *c.kind, 0, c.primaryKey};
    return ColumnDeclaration(def);
}

// The asset file's definition of a column where it knows the table and the column.
std::vector<TargetColumn> targetColumns(const JetTable &table, bool assetFile)
{
    // known stays null outside an asset file, so there every column keeps its Jet name and the
    // kind its Jet type gives. In a known table, a column the definition lacks also falls back to
    // its Jet type.
    const TableDef *known = assetFile ? AssetFileTable(table.name) : nullptr;
    std::vector<TargetColumn> out;
    for (const JetColumn &c : table.columns) {
        TargetColumn t;
        t.name = c.name;
        t.kind = StoreKindOfJetType(c.type);
        // A column the definition knows takes the definition's spelling of its name, its kind and
        // its primary-key flag instead of the Jet ones.
        if (const ColumnDef *def = known ? known->column(c.name) : nullptr) {
            t.name = def->name;
            t.kind = def->kind;
            t.primaryKey = def->primaryKey;
        }
        out.push_back(t);
    }
    return out;
}

// The value stored for a missing Jet value: null for blobs, keys and texts, and the zero of the
// kind for the others. The final nullopt is reached only by a kind outside the enumerators.
std::optional<SqlParam> zeroOf(std::optional<ColumnKind> kind)
{
    if (!kind)
        return SqlParam(nullptr);
    switch (*kind) {
    case ColumnKind::Key:
    case ColumnKind::Text:
        return SqlParam(nullptr);
    case ColumnKind::Integer:
        return SqlParam(0);
    case ColumnKind::Real:
        return SqlParam(0.0);
    case ColumnKind::Money:
    case ColumnKind::Decimal:
        return SqlParam(Money());
    case ColumnKind::Date:
        return SqlParam(Day());
    case ColumnKind::Bool:
        return SqlParam(false);
    }
    return std::nullopt;
}

// Key columns take the same integer values as Integer ones.
bool isInteger(std::optional<ColumnKind> kind)
{
    return kind == ColumnKind::Integer || kind == ColumnKind::Key;
}
// Money and Decimal columns both take Money values.
bool isAmount(std::optional<ColumnKind> kind)
{
    return kind == ColumnKind::Money || kind == ColumnKind::Decimal;
}

} // namespace

// Byte, 16-bit and 32-bit integers all share one Integer kind. The return after the switch covers
// values outside the enumerators.
std::optional<ColumnKind> StoreKindOfJetType(JetType type)
{
    switch (type) {
    case JetType::Boolean:
        return ColumnKind::Bool;
    case JetType::Byte:
    case JetType::Integer:
    case JetType::LongInteger:
        return ColumnKind::Integer;
    case JetType::Currency:
        return ColumnKind::Money;
    case JetType::Numeric:
        return ColumnKind::Decimal;
    case JetType::Single:
    case JetType::Double:
        return ColumnKind::Real;
    case JetType::DateTime:
        return ColumnKind::Date;
    case JetType::Text:
    case JetType::Memo:
    case JetType::ReplicationId:
        return ColumnKind::Text;
    case JetType::Binary:
    case JetType::OleObject:
    case JetType::Other:
        return std::nullopt;
    }
    return std::nullopt;
}

// Visits whichever alternative the JetValue holds and picks a conversion by the target kind. Any
// pairing not handled yields nothing, which CopyJetTables turns into a JetError naming the column
// and row.
std::optional<SqlParam> StoreValueOfJetValue(const JetValue &value, std::optional<ColumnKind> kind)
{
    using R = std::optional<SqlParam>;
    return std::visit(
        [&](const auto &v) -> R {
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<V, std::monostate>) {
                return zeroOf(kind);
            } else if constexpr (std::is_same_v<V, bool>) {
                // A boolean goes to an integer column as 1 or 0.
                if (kind == ColumnKind::Bool)
                    return SqlParam(v);
                if (isInteger(kind))
                    return SqlParam(v ? 1 : 0);
                return std::nullopt;
            } else if constexpr (std::is_same_v<V, std::int64_t>) {
                if (isInteger(kind))
                    return SqlParam(static_cast<long long>(v));
                if (kind == ColumnKind::Bool)
                    return SqlParam(v != 0);
                if (kind == ColumnKind::Real)
                    return SqlParam(double(v));
                if (isAmount(kind))
                    return SqlParam(Money::fromUnits(v));
                if (kind == ColumnKind::Text)
                    return SqlParam(QString::number(v));
                return std::nullopt;
            } else if constexpr (std::is_same_v<V, double>) {
                // NaN and infinities fit no kind.
                if (!std::isfinite(v))
                    return std::nullopt;
                if (kind == ColumnKind::Real)
                    return SqlParam(v);
                if (isAmount(kind))
                    return SqlParam(Money::fromLongDouble(v));
                // Only a whole double enters an integer column: 3.0 is stored as 3, while 3.5 is
                // refused.
                if (isInteger(kind) && v == std::trunc(v))
                    return SqlParam(static_cast<long long>(v));
                if (kind == ColumnKind::Bool)
                    return SqlParam(v != 0);
                // Seventeen significant digits are enough for the text to read back as the same
                // double.
                if (kind == ColumnKind::Text)
                    return SqlParam(QString::number(v, 'g', 17));
                return std::nullopt;
            } else if constexpr (std::is_same_v<V, JetCurrency>) {
                if (isAmount(kind))
                    return SqlParam(Money::fromRaw(v.raw));
                if (kind == ColumnKind::Real)
                    return SqlParam(Money::fromRaw(v.raw).toDouble());
                // An integer column takes a currency only when it has no fractional part once
                // divided by Money::Scale.
                if (isInteger(kind) && v.raw % Money::Scale == 0)
                    return SqlParam(static_cast<long long>(v.raw / Money::Scale));
                if (kind == ColumnKind::Text)
                    return SqlParam(Money::fromRaw(v.raw).toPlain(4));
                return std::nullopt;
            } else if constexpr (std::is_same_v<V, JetDecimal>) {
                if (isAmount(kind)) {
                    // A decimal text that Money::parse rejects yields nothing rather than a
                    // rounded amount.
                    if (const auto m = Money::parse(v.text))
                        return SqlParam(*m);
                    return std::nullopt;
                }
                if (kind == ColumnKind::Real) {
                    bool ok = false;
                    const double d = v.text.toDouble(&ok);
                    return ok ? R(SqlParam(d)) : std::nullopt;
                }
                if (isInteger(kind)) {
                    bool ok = false;
                    const qlonglong n = v.text.toLongLong(&ok);
                    return ok ? R(SqlParam(n)) : std::nullopt;
                }
                if (kind == ColumnKind::Text)
                    return SqlParam(v.text);
                return std::nullopt;
            } else if constexpr (std::is_same_v<V, JetDateTime>) {
                // A date goes to a Date column only if its day lies within Jet's range, and the
                // time of day is dropped. A Real column keeps the raw day count with its fraction.
                if (kind == ColumnKind::Date) {
                    if (const auto day = JetDayNumber(v))
                        return SqlParam(*day);
                    return std::nullopt;
                }
                if (kind == ColumnKind::Real && std::isfinite(v.value))
                    return SqlParam(v.value);
                return std::nullopt;
            } else if constexpr (std::is_same_v<V, QString>) {
                if (kind == ColumnKind::Text)
                    return SqlParam(v);
                return std::nullopt;
            } else if constexpr (std::is_same_v<V, QByteArray>) {
                // Byte arrays are accepted only by blob columns, which have no kind.
                if (!kind)
                    return SqlParam(SqlBlob{v});
                return std::nullopt;
            }
        },
        value);
}

std::vector<CopiedTable> CopyJetTables(const JetDatabase &jet, Database &target, const JetCopyOptions &options)
{
    const QString file = QFileInfo(jet.path()).fileName();
    const QStringList names = jet.tableNames();
    std::vector<CopiedTable> copied;
    UnitOfWork uow(target);
    for (int t = 0; t < names.size(); ++t) {
        // table() finds a table for each name tableNames gives, since both read the same list.
        const JetTable table = *jet.table(names[t]);
        const std::vector<TargetColumn> columns = targetColumns(table, options.assetFile);
        // Only an asset file's tblPass has its passwords hashed. passwordColumn is -1 when that
        // table has no Pass_ID column, so no column index matches it.
        const bool hashPasswords = options.assetFile && table.name.compare(u"tblPass", Qt::CaseInsensitive) == 0;
        const int passwordColumn = hashPasswords ? table.columnIndex(QStringLiteral("Pass_ID")) : -1;
        // Tables the asset file knows are created under its spelling of the name.
        const QString targetName =
            options.assetFile && AssetFileTable(table.name) ? AssetFileTable(table.name)->name : table.name;

        // One declaration and one ? for each column, in Jet order, so the INSERT binds by position
        // without naming columns.
        QStringList declarations;
        QStringList marks;
        for (const TargetColumn &c : columns) {
            declarations << declaration(c);
            marks << QStringLiteral("?");
        }
        target.exec(QStringLiteral("CREATE TABLE %1 (%2)").arg(quotedIdentifier(targetName), declarations.join(u", ")));
        Statement insert = target.prepareOnce(
            QStringLiteral("INSERT INTO %1 VALUES (%2)").arg(quotedIdentifier(targetName), marks.join(u", ")));

        CopiedTable result{targetName, 0};
        jet.readRows(table, [&](const JetRow &row) {
            // The single prepared INSERT is reset before each row is bound.
            insert.reset();
            for (std::size_t c = 0; c < columns.size(); ++c) {
                // A copy of the value, so a password can be replaced without touching the row
                // libmdb's reader holds.
                JetValue value = row[c];
                if (int(c) == passwordColumn) {
                    // Only a text that is not already a hash is hashed, so stored hashes pass
                    // through unchanged.
                    if (const QString *typed = std::get_if<QString>(&value); typed && !IsPasswordHash(*typed))
                        value = HashPassword(*typed);
                }
                const std::optional<SqlParam> stored = StoreValueOfJetValue(value, columns[c].kind);
                // result.rows counts the rows inserted so far, so the message gives the failing
                // row counted from 1.
                if (!stored)
                    throw JetError(QStringLiteral("The column %1 of the table %2 in %3 holds a value that does not "
                                                  "fit it (row %4).")
                                       .arg(table.columns[c].name, table.name, file)
                                       .arg(result.rows + 1));
                // SQLite parameters are numbered from 1.
                insert.bind(int(c) + 1, *stored);
            }
            insert.run();
            ++result.rows;
        });
        // Keys handed out before and since deleted are not handed out again.
        if (!columns.empty() && columns.front().kind == ColumnKind::Key && table.nextAutoNumber > 1) {
            const long long last = table.nextAutoNumber - 1;
            target.exec(QStringLiteral("UPDATE sqlite_sequence SET seq = MAX(seq, ?) WHERE name = ?"), {last, targetName});
            // No row changed means sqlite_sequence has no entry for this table yet, so one is
            // inserted.
            if (target.changes() == 0)
                target.exec(QStringLiteral("INSERT INTO sqlite_sequence (name, seq) VALUES (?, ?)"), {targetName, last});
        }
        copied.push_back(result);
        // Progress is reported after each table, before the unit of work commits.
        if (options.progress)
            options.progress(t + 1, int(names.size()), targetName);
    }
    // Reached only when no table threw, so the tables are committed together.
    uow.commit();
    return copied;
}

} // namespace fx
