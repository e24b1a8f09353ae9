/*
 * Maps an AssetRow to and from tblAsset. visitColumns fixes one column order, and the Reader, the
 * Writer and columnValues walk it in step with AssetColumnNames, the column list taken from the
 * tblAsset schema. Reading, inserting, updating, comparing and printing all go through that one
 * list. A column added to the schema must also be added to AssetRow and to visitColumns at the
 * same place, or columnValues throws. Fractions are rounded by StoredFraction both when written
 * and when read, so a round-tripped row compares equal under SameStoredRow.
 */
#include "domain/assetrow.h"

#include "depreciation/depreciation.h"
#include "store/codetables.h"
#include "store/database.h"
#include "store/schema.h"

#include <stdexcept>

namespace fx {
namespace {

// Visits every column of a row in the table's order. The one list that reading, writing,
// comparing and printing share.
template<typename Row, typename F>
void visitColumns(Row &r, F &&f)
{
    // Asset_Seq must stay first, because insertSql, updateSql, InsertAssetRow and UpdateAssetRow
    // all treat the first column as the key and leave it out of the value list.
    f(r.seq);
    f(r.assetType);
    f(r.parentSeq);
    f(r.id);
    f(r.idNumeric);
    f(r.description);
    f(r.serialNo);
    f(r.groupSeq);
    f(r.costCentreSeq);
    f(r.locationSeq);
    f(r.custodianSeq);
    f(r.vendorSeq);
    f(r.serviceProviderSeq);
    f(r.dateAcquired);
    f(r.dateSold);
    f(r.costDisplayed);
    f(r.cost);
    f(r.costBalancingAdjustment);
    f(r.costLimit);
    f(r.privateUse);
    f(r.useRate);
    f(r.bookMethod);
    f(r.bookRate);
    f(r.bookLife);
    f(r.bookCalculated);
    f(r.bookPriorDepn);
    f(r.bookOwdv);
    f(r.taxMethod);
    f(r.taxRate);
    f(r.taxLife);
    f(r.taxCalculated);
    f(r.taxPriorDepn);
    f(r.taxPriorNotionalDepn);
    f(r.taxPriorActualDepn);
    f(r.taxOwdv);
    f(r.taxNotionalOwdv);
    f(r.taxActualOwdv);
    f(r.saleAmount);
    f(r.picture);
    f(r.pictureStyle);
    f(r.nextServiceDue);
    f(r.serviceContact);
    f(r.warrantyDate);
    f(r.customListSeq[0]);
    f(r.customListSeq[1]);
    f(r.customListSeq[2]);
    f(r.customField[0]);
    f(r.customField[1]);
    f(r.customField[2]);
    f(r.retain);
    f(r.pooled);
    f(r.datePooled);
    f(r.poolType);
    f(r.amountPooled);
    f(r.rolled);
    f(r.pooledInFuture);
    f(r.deleted);
    f(r.purge);
    f(r.sold);
    f(r.writtenOff);
    f(r.acquisitionAccSeq);
    f(r.taxSeq);
    f(r.taxInclusive);
    f(r.taxValue);
    f(r.ytdBook);
    f(r.ytdNotional);
    f(r.ytdActual);
    f(r.wdvBook);
    f(r.wdvNotional);
    f(r.wdvActual);
    f(r.wdvBookDate);
    f(r.wdvTaxDate);
    f(r.barCode);
    f(r.lastRevalue);
    f(r.lastRevalueDate);
    f(r.locationFoundSeq);
    f(r.reconciled);
    f(r.scanned);
    f(r.sec);
    f(r.secYtd);
    f(r.originallySts);
    f(r.canEdit);
    f(r.adjustment);
    f(r.adjustmentYtd);
    f(r.fuelEfficient);
    f(r.policySeq);
    f(r.replacementValue);
    f(r.bookRateType);
    f(r.taxRateType);
}

// Reads each column by its name (the visit follows AssetColumnNames).
struct Reader
{
    const Statement &s;
    const QStringList &names;
    int next = 0;
    // Each call takes the next name, so the visit order, not the SELECT order, decides which
    // column feeds which field; requireColumn then finds that column by its name.
    int column() { return s.requireColumn(names[next++]); }
    void operator()(std::int64_t &v) { v = s.toInt(column()); }
    void operator()(int &v) { v = int(s.toInt(column())); }
    void operator()(QString &v) { v = s.toText(column()); }
    void operator()(Day &v) { v = s.toDay(column()); }
    void operator()(Money &v) { v = s.toMoney(column()); }
    // Reading rounds too, so a fraction read back equals the same fraction as Writer would store
    // it.
    void operator()(double &v) { v = StoredFraction(s.toReal(column())); }
    void operator()(bool &v) { v = s.toBool(column()); }
};

// Collects each column's value as it is written.
struct Writer
{
    SqlParams &out;
    template<typename T>
    void operator()(const T &v)
    {
        out.push_back(v);
    }
    // Keys are pushed as long long and fractions rounded to four decimals; every other type is
    // pushed as it is.
    void operator()(const std::int64_t &v) { out.push_back(static_cast<long long>(v)); }
    void operator()(const double &v) { out.push_back(StoredFraction(v)); }
};

SqlParams columnValues(const AssetRow &row)
{
    SqlParams values;
    values.reserve(AssetColumnNames().size());
    visitColumns(row, Writer{values});
    // Guards that the visit and the schema list have the same length. It catches an added or
    // removed column, but not two columns swapped.
    if (values.size() != std::size_t(AssetColumnNames().size()))
        throw std::logic_error("asset row and tblAsset columns differ");
    return values;
}

QString insertSql()
{
    // Skips Asset_Seq so the table assigns the key; the statement has one name and one mark for
    // each column after the first.
    const QStringList columns = AssetColumnNames().mid(1);
    QStringList marks;
    for (int i = 0; i < columns.size(); ++i)
        marks << QStringLiteral("?");
    return QStringLiteral("INSERT INTO tblAsset (") + columns.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (")
           + marks.join(QStringLiteral(", ")) + QStringLiteral(")");
}

QString updateSql()
{
    QStringList sets;
    for (const QString &c : AssetColumnNames().mid(1))
        sets << c + QStringLiteral(" = ?");
    // The key is the last parameter, which UpdateAssetRow appends after the column values.
    return QStringLiteral("UPDATE tblAsset SET ") + sets.join(QStringLiteral(", ")) + QStringLiteral(" WHERE Asset_Seq = ?");
}

QString plainAmount(Money amount)
{
    // When the raw value is a whole multiple of 100 the amount prints with two decimals, otherwise
    // with four: raw 5000 takes two, raw 5050 takes four.
    return amount.toPlain(amount.raw() % 100 == 0 ? 2 : 4);
}

} // namespace

double StoredFraction(double value)
{
    // Round-trips the value through its scaled form, which does the rounding; the header describes
    // this as four decimals, half to even.
    return FromScaled(ToScaled(value));
}

const QStringList &AssetColumnNames()
{
    // Built once, on the first call, from the tblAsset definition; later calls return the same
    // list.
    static const QStringList names = [] {
        QStringList n;
        for (const ColumnDef &c : AssetFileTable(QStringLiteral("tblAsset"))->columns)
            n << c.name;
        return n;
    }();
    return names;
}

QString AssetSelectList()
{
    return AssetColumnNames().join(QStringLiteral(", "));
}

AssetRow ReadAssetRow(const Statement &s)
{
    AssetRow row;
    // The Reader walks AssetColumnNames from the start, so the statement must select every column
    // under these names, as AssetSelectList does.
    visitColumns(row, Reader{s, AssetColumnNames()});
    return row;
}

std::optional<AssetRow> LoadAssetRow(Database &db, std::int64_t assetSeq)
{
    Statement s = db.prepare(QStringLiteral("SELECT ") + AssetSelectList() + QStringLiteral(" FROM tblAsset WHERE Asset_Seq = ?"));
    s.bind(1, static_cast<long long>(assetSeq));
    // A key with no row gives nullopt rather than a default row.
    if (!s.next())
        return std::nullopt;
    return ReadAssetRow(s);
}

bool SameStoredRow(const AssetRow &a, const AssetRow &b)
{
    const SqlParams x = columnValues(a);
    const SqlParams y = columnValues(b);
    // Both lists come from columnValues, which throws unless each holds one value per column, so
    // the indexes line up.
    for (std::size_t i = 0; i < x.size(); ++i) {
        const SqlValue &u = x[i].value;
        const SqlValue &v = y[i].value;
        // Text compares as the file does: a column never written reads back empty.
        if (std::holds_alternative<QString>(u) && std::holds_alternative<QString>(v)) {
            if (std::get<QString>(u) != std::get<QString>(v))
                return false;
        } else if (u != v) {
            return false;
        }
    }
    return true;
}

QString NextAutomaticAssetId(Database &db)
{
    // Only Asset_ID_Numeric is consulted here, not the text IDs.
    return QString::number(NextAssetNumber(db.ScalarInt(QStringLiteral("SELECT MAX(Asset_ID_Numeric) FROM tblAsset"))));
}

std::int64_t InsertAssetRow(Database &db, const AssetRow &row)
{
    SqlParams values = columnValues(row);
    values.erase(values.begin()); // Asset_Seq is given by the table
    Statement s = db.prepare(insertSql());
    s.bindAll(values);
    s.run();
    return db.lastInsertId();
}

void UpdateAssetRow(Database &db, const AssetRow &row)
{
    SqlParams values = columnValues(row);
    values.erase(values.begin());
    // row.seq names the row to rewrite; a seq that matches no row updates nothing.
    values.push_back(static_cast<long long>(row.seq));
    Statement s = db.prepare(updateSql());
    s.bindAll(values);
    s.run();
}

QString AssetColumnText(const AssetRow &row, int column)
{
    const SqlParams values = columnValues(row);
    const TableDef *table = AssetFileTable(QStringLiteral("tblAsset"));
    // The column index follows AssetColumnNames; an index outside it gives empty text.
    if (column < 0 || column >= int(values.size()))
        return QString();
    const SqlValue &v = values[std::size_t(column)].value;
    // The value's alternative must match the column kind, since std::get throws
    // std::bad_variant_access otherwise. Money and Decimal columns both hold Money.
    switch (table->columns[std::size_t(column)].kind) {
    case ColumnKind::Money:
    case ColumnKind::Decimal:
        return plainAmount(std::get<Money>(v));
    case ColumnKind::Date: {
        const Day d = std::get<Day>(v);
        return d.isNull() ? QString() : d.toString();
    }
    case ColumnKind::Bool:
        return std::get<bool>(v) ? QStringLiteral("True") : QStringLiteral("False");
    case ColumnKind::Real:
        // Prints 15 significant digits, so a stored fraction such as 33.3333 prints as 33.3333.
        return QString::number(std::get<double>(v), 'g', 15);
    case ColumnKind::Text:
        return std::get<QString>(v);
    case ColumnKind::Key:
    case ColumnKind::Integer:
        return QString::number(std::get<std::int64_t>(v));
    }
    return QString();
}

} // namespace fx
