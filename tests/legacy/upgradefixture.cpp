/*
 * Builds what the upgrade tests compare. It makes a reference company at the current structure,
 * works out the dump an upgraded copy of it should give, and rolls copies back to older data
 * versions. MakeOldRelease first changes data the way older releases left it, while every column
 * still exists. It then gathers, per table, the columns each version lacked and rebuilds those
 * tables through RecreateTable, and finally stamps the version. All of this happens in one unit of
 * work. FirstDumpDifference compares dumps after normalising away the rows that legitimately
 * differ. UnattendedUpgrade and ListedDataVersions supply the front end and the versions to loop
 * over.
 */
#include "upgradefixture.h"

#include "postingfixture.h"

#include "depreciation/depreciation.h"
#include "depreciation/runs.h"
#include "fileservices/transitionalassistant.h"
#include "migrations/dataversion.h"
#include "migrations/schemachanges.h"
#include "store/codetables.h"
#include "store/database.h"
#include "store/schema.h"

#include <QMap>
#include <QSet>
#include <QtTest>

namespace fx::test {
namespace {

// Copies the rows of `table` that `where` selects, with the key column set to `key` (an
// expression over the old row) and the column `link` set to `linkValue`.
void copyRows(Database &db, const QString &table, const QString &key, const QString &keyExpression, const QString &link,
              std::int64_t linkValue, std::int64_t where)
{
    // Columns come from the live table, so the copy covers whatever columns the file has at this
    // point. The key column takes the expression, the link column takes the constant, and the rest
    // are copied as they are.
    const QStringList columns = TableColumns(db, table);
    QStringList values;
    for (const QString &c : columns) {
        // The key is checked first, so when key and link are the same column (as for
        // tblTransaction), keyExpression wins. An empty key, as for tblPoolJournal, matches no
        // column.
        if (c == key)
            values << keyExpression;
        else if (c == link)
            values << QString::number(linkValue);
        else
            values << c;
    }
    // The link column also selects the rows. For example, tblJournal rows with
    // Journal_Transaction_Seq = original are copied with Journal_Seq negated and
    // Journal_Transaction_Seq = -1.
    db.exec(QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM %1 WHERE %4 = ?")
                .arg(table, columns.join(u", "), values.join(u", "), link),
            {static_cast<long long>(where)});
}

// The transaction type names as the 3.5 release numbered them.
void numberTransactionTypesAsBefore(Database &db)
{
    // A name's position plus one becomes its type number: "General Ledger Journal" is 1 and
    // "Revalue Asset" is 8.
    static const QStringList names{
        "General Ledger Journal", "Asset Acquisition", "Assign Asset to Low-Value Pool", "Voluntary Disposal of Asset",
        "Involuntary Disposal of Asset", "Disposal of Pooled Asset", "Write Off Asset", "Revalue Asset", "Depreciation",
        "Balancing Charge", "EOY Pool Depreciation", "Assign Asset to General SBE Pool",
        "Assign Asset to Long Life SBE Pool", "Assign Asset to Software Pool", "EOY General Pool Depreciation",
        "EOY Long Life Pool Depreciation", "EOY Software Pool Depreciation", "Disposal of General SBE Pooled Asset",
        "Disposal of Long Life Pooled Asset", "Second Element of Cost", "SBE Pool Private Use Adjustment",
        "Second Element of Cost for Pooled Asset", "Change Private Use Percentage", "Adjustment Transaction",
        "Pool Adjustment Transaction"};
    // Emptied first so the inserts replace the current numbering instead of adding to it.
    db.exec(QStringLiteral("DELETE FROM tblTransactionType"));
    for (int i = 0; i < names.size(); ++i)
        db.exec(QStringLiteral("INSERT INTO tblTransactionType VALUES (?, ?)"), {i + 1, names[i]});
}

// An old release posted the low-value pool assignment of an asset twice; the copy carries the
// lower (here negative) keys, so the chain removes it and keeps the original.
void duplicatePoolAssignment(Database &db)
{
    // The lowest key is taken as the original assignment.
    const std::int64_t original = db.ScalarInt(
        QStringLiteral("SELECT MIN(Transaction_Seq) FROM tblTransaction WHERE Transaction_Type = ?"),
        {int(TranAssignLowValuePool)});
    QVERIFY2(original > 0, "the reference file has no low-value pool assignment");
    // Below every key the file hands out, so the copy carries the lower key.
    const std::int64_t copy = -1;
    copyRows(db, QStringLiteral("tblTransaction"), QStringLiteral("Transaction_Seq"), QString::number(copy),
             QStringLiteral("Transaction_Seq"), copy, original);
    // Negating each key keeps the copied journal and history keys apart from the originals and
    // from one another.
    copyRows(db, QStringLiteral("tblJournal"), QStringLiteral("Journal_Seq"), QStringLiteral("-Journal_Seq"),
             QStringLiteral("Journal_Transaction_Seq"), copy, original);
    copyRows(db, QStringLiteral("tblHistory"), QStringLiteral("History_Seq"), QStringLiteral("-History_Seq"),
             QStringLiteral("History_Transaction_Seq"), copy, original);
    // No key column is given, so every column except the link is copied unchanged.
    copyRows(db, QStringLiteral("tblPoolJournal"), QString(), QString(), QStringLiteral("PoolJournal_Transaction_Seq"), copy,
             original);
    // ... and counted it twice in the ledger.
    db.exec(QStringLiteral("UPDATE tblPooling SET Pooling_Assets_Pooled = Pooling_Assets_Pooled * 2"));
}

} // namespace

QString MakeReferenceCompany(const QString &folder)
{
    // The 2006-07 year with low-value pooling switched on.
    NewCompanyOptions options = CompanyOptions(2007, 6, false, true);
    options.pooling = true;
    auto file = MakeCompanyFile(folder, options, QStringLiteral("reference.dat"));
    // Any failure below returns an empty path, which callers can test for.
    if (!file)
        return {};
    const std::int64_t plant = EnterAsset(*file, {.id = QStringLiteral("100"), .acquired = ymd(2006, 8, 1), .cost = "11000"});
    const std::int64_t pooled = EnterAsset(*file, {.id = QStringLiteral("101"), .group = QStringLiteral("Office Equipment"),
                                                   .acquired = ymd(2006, 9, 1), .cost = "880", .taxMethod = MethodPooledLowValue});
    const std::int64_t older = EnterAsset(*file, {.id = QStringLiteral("102"), .group = QStringLiteral("Computer Equipment"),
                                                  .acquired = ymd(2004, 10, 1), .cost = "5500"});
    const std::int64_t furniture = EnterAsset(
        *file, {.id = QStringLiteral("103"), .group = QStringLiteral("Furniture and Fittings"), .acquired = ymd(2006, 7, 15),
                .cost = "2000", .taxCode = "N-T"});
    const std::int64_t building = EnterAsset(*file, {.id = QStringLiteral("104"), .group = QStringLiteral("Buildings"),
                                                     .acquired = ymd(2006, 11, 1), .cost = "330000"});
    if (!(plant && pooled && older && furniture && building))
        return {};
    if (!Post(*file, plant, {.type = TranRevalue, .date = ymd(2007, 1, 31), .amount = "9000"})
        || !Post(*file, furniture, {.type = TranSecondElement, .date = Day(), .amount = "550"})
        || !Post(*file, older, {.type = TranVoluntaryDisposal, .date = ymd(2007, 3, 31), .amount = "1100"}))
        return {};
    ScriptedPrompter quiet;
    // Depreciates every asset on both sides up to 30 June 2007, the year end.
    DepreciateToDate(*file, AssetSelection::All(), ymd(2007, 6, 30), LedgerSides::Both, quiet);
    return file->path();
}

// The rows of one table in a dump: [start, end) of its lines, empty when it is absent.
static std::pair<qsizetype, qsizetype> tableRows(const QStringList &lines, const QString &table)
{
    // indexOf gives -1 when the header is missing, so start becomes 0, which is the case checked
    // next. Otherwise start is the first row after the header.
    const qsizetype start = lines.indexOf(QStringLiteral("== ") + table) + 1;
    if (start == 0)
        return {0, 0};
    qsizetype end = start;
    // Rows run up to the next "== " header or the end. For example, ["== a", "r1", "r2", "== b"]
    // gives {1, 3} for table a.
    while (end < lines.size() && !lines[end].startsWith(QStringLiteral("== ")))
        ++end;
    return {start, end};
}

// A dump's lines with the rows of sqlite_sequence sorted (the order SQLite keeps them in says
// nothing about the file) and without the asset-list stamp's row, which records the file's
// schema counter: that depends on how many schema changes the file went through, not on what
// it holds.
static QStringList normalisedLines(const QString &dump)
{
    QStringList lines = dump.split(u'\n');
    const auto [sequenceStart, sequenceEnd] = tableRows(lines, QStringLiteral("sqlite_sequence"));
    // An absent table gives {0, 0}, and nothing is sorted.
    std::sort(lines.begin() + sequenceStart, lines.begin() + sequenceEnd);
    // Looked up after the sort, which keeps the number of lines. Only the stamp's rows go; its
    // header line stays.
    const auto [stampStart, stampEnd] = tableRows(lines, QStringLiteral("tblAssetListStamp"));
    lines.remove(stampStart, stampEnd - stampStart);
    return lines;
}

QString FirstDumpDifference(const QString &actual, const QString &expected)
{
    const QStringList a = normalisedLines(actual);
    const QStringList e = normalisedLines(expected);
    QString table;
    // Runs to the longer list's length. QStringList::value gives an empty string past the end, so
    // extra lines are reported against an empty side.
    for (qsizetype i = 0; i < std::max(a.size(), e.size()); ++i) {
        const QString x = a.value(i);
        const QString y = e.value(i);
        // The current table is taken from the actual side and named in the message. The index is
        // into the normalised lines, not the raw dump.
        if (x.startsWith(QStringLiteral("== ")))
            table = x;
        if (x != y)
            return QStringLiteral("%1 line %2\nactual:   %3\nexpected: %4").arg(table).arg(i).arg(x, y);
    }
    return {};
}

// What the 7.0 step leaves in Life_Rate: the rate the rule of the depreciation engine gives
// the line's method, life and date. The program keeps the group's rate instead (on the tax
// line of a pooled asset, and 200 % for an asset acquired before 10 May 2006); no calculation
// reads it, the lives and dates decide.
void ExpectUpgradedLifeRates(Database &db)
{
    QList<std::pair<qint64, double>> rates;
    // Life_Book_Tax 0 selects the asset's book method, and any other value its tax method.
    Statement q = db.prepareOnce(QStringLiteral(
        "SELECT l.Life_Seq, CASE WHEN l.Life_Book_Tax = 0 THEN a.Asset_Book_Depreciation_Method"
        " ELSE a.Asset_Tax_Depreciation_Method END, l.Life_Years, l.Life_Effective FROM tblLife l"
        " JOIN tblAsset a ON a.Asset_Seq = l.Life_Asset_Seq"));
    // All rates are read before any update touches tblLife, so the query is not still stepping
    // through the table while it changes.
    while (q.next())
        rates.append({q.toInt(0), RateFromEffectiveLife(int(q.toInt(1)), q.toReal(2), q.toDay(3))});
    for (const auto &[seq, rate] : rates)
        db.exec(QStringLiteral("UPDATE tblLife SET Life_Rate = ? WHERE Life_Seq = ?"), {rate, seq});
}

QString UpgradedReferenceDump(const QString &referencePath)
{
    ScriptedPrompter quiet;
    auto file = OpenAssetFile(referencePath, quiet);
    if (!file)
        return {};
    // Opening the file has already rebuilt its asset list. The rate changes and the dump both
    // happen inside this uncommitted work, so the dump sees the new rates.
    UnitOfWork scratch(file->db()); // rolled back: the reference stays as it was entered
    ExpectUpgradedLifeRates(file->db());
    return DumpFile(file->db());
}

UpgradeFrontEnd UnattendedUpgrade(const QString &folder, bool *assistantRan)
{
    UpgradeFrontEnd frontEnd;
    // folder and the pointer are captured by value because the front end outlives this call.
    frontEnd.runAssistant = [folder, assistantRan](TransitionalAssistant &assistant) {
        if (assistantRan)
            *assistantRan = true;
        UnattendedTransitionalChoices choices;
        // deleteTransactions is left at its default, so no later transactions are removed.
        choices.backupPath = folder + QStringLiteral("/backup.zip");
        return RunTransitionalAssistantUnattended(assistant, choices);
    };
    return frontEnd;
}

const QList<std::int64_t> &ListedDataVersions()
{
    // Built once on first use, from each migration step's starting version in the chain's order.
    static const QList<std::int64_t> versions = [] {
        QList<std::int64_t> v;
        for (const MigrationStep &s : MigrationSteps())
            v << s.from;
        return v;
    }();
    return versions;
}

void RecreateTable(Database &db, const QString &table, const QStringList &dropped, const QStringList &nullable)
{
    // The definition is the current schema, so the rebuilt table keeps its columns' declared
    // order.
    const TableDef *def = AssetFileTable(table);
    QVERIFY(def);
    // Lower-cased so the column names match however the file spells them. Schema columns already
    // missing, because a step dropped them or the table never had them, are skipped below.
    const QSet<QString> present = [&] {
        QSet<QString> s;
        for (const QString &c : TableColumns(db, table))
            s.insert(c.toLower());
        return s;
    }();
    QStringList declarations;
    QStringList kept;
    for (const ColumnDef &c : def->columns) {
        if (dropped.contains(c.name) || !present.contains(c.name.toLower()))
            continue;
        kept << c.name;
        // A nullable column gets a bare INTEGER declaration instead of ColumnDeclaration's.
        declarations << (nullable.contains(c.name) ? c.name + QStringLiteral(" INTEGER") : ColumnDeclaration(c));
    }
    // Read before the table is dropped, because SQLite deletes a dropped table's sqlite_sequence
    // row.
    const std::int64_t sequence =
        db.ScalarInt(QStringLiteral("SELECT seq FROM sqlite_sequence WHERE name = ?"), {table});
    // The table is built under a temporary name and renamed once the original is gone, so it ends
    // with its own name. Only the kept columns are copied.
    db.exec(QStringLiteral("CREATE TABLE old_%1 (%2)").arg(table, declarations.join(u", ")));
    db.exec(QStringLiteral("INSERT INTO old_%1 (%2) SELECT %2 FROM %1").arg(table, kept.join(u", ")));
    db.exec(QStringLiteral("DROP TABLE ") + table);
    db.exec(QStringLiteral("ALTER TABLE old_%1 RENAME TO %1").arg(table));
    // The old file handed out the same keys.
    db.exec(QStringLiteral("UPDATE sqlite_sequence SET seq = ? WHERE name = ?"), {static_cast<long long>(sequence), table});
}

void MakeOldRelease(const QString &path, std::int64_t version)
{
    auto db = Database::open(path, OpenMode::ReadWrite);
    // Committed only at the end, so every change below lands together.
    UnitOfWork uow(*db);
    // A file at `version` has not run the step that starts there, nor any later one.
    auto before = [&](int whole, int fraction) { return version <= DataVersion(whole, fraction); };

    // Data first, while every column is there.
    if (before(3, 1100)) {
        // Data changes come first, while every column they touch still exists.
        duplicatePoolAssignment(*db);
        // Assets with the N-T tax code lose their tax code.
        db->exec(QStringLiteral("UPDATE tblAsset SET Asset_Tax_Seq = 0 WHERE Asset_Tax_Seq ="
                                " (SELECT Tax_Seq FROM tblTax WHERE Tax_Code = 'N-T')"));
    }
    if (before(3, 1200))
        db->exec(QStringLiteral("UPDATE tblAsset SET Asset_SEC_YTD = Asset_SEC_YTD * 2 + 10000, Asset_SEC = 5000,"
                                " Asset_Adjustment = 70000, Asset_Adjustment_YTD = 30000 WHERE Asset_Asset_Type = 128"));
    if (before(4, 2000))
        db->exec(QStringLiteral("UPDATE tblTax SET Tax_LCT_Threshold = 1 WHERE Tax_Type = 1"));
    if (before(4, 3100))
        db->exec(QStringLiteral("UPDATE tblSystem SET System_Full_Depreciation_Limit = 1"));

    // Dropped columns are gathered per table, so each table is rebuilt once with all its removals,
    // whatever the order of the checks below.
    QMap<QString, QStringList> dropped;
    if (before(8, 100))
        dropped[QStringLiteral("tblAccount")] << QStringLiteral("Account_Ledger_Code") << QStringLiteral("Account_Tax_Rate");
    if (before(7, 0)) {
        dropped[QStringLiteral("tblGroup")] << QStringLiteral("Group_Book_Rate_Type") << QStringLiteral("Group_Tax_Rate_Type");
        dropped[QStringLiteral("tblAsset")] << QStringLiteral("Asset_Book_Rate_Type") << QStringLiteral("Asset_Tax_Rate_Type");
        dropped[QStringLiteral("tblLife")] << QStringLiteral("Life_Rate");
    }
    if (before(6, 0))
        dropped[QStringLiteral("tblAsset")] << QStringLiteral("Asset_Replacement_Value");
    if (before(4, 3200))
        dropped[QStringLiteral("tblTax")] << QStringLiteral("Tax_Car_Limit");
    if (before(4, 3000)) {
        // tblPolicy goes entirely; only the reference column in tblAsset needs a rebuild.
        db->exec(QStringLiteral("DROP TABLE tblPolicy"));
        dropped[QStringLiteral("tblAsset")] << QStringLiteral("Asset_Policy_Seq");
    }
    if (before(4, 2000)) {
        dropped[QStringLiteral("tblTax")] << QStringLiteral("Tax_LCT_Threshold_E");
        dropped[QStringLiteral("tblAsset")] << QStringLiteral("Asset_Fuel_Efficient");
    }
    // Between 3.5000 and 4.300 the type table exists but with the older numbering. Before 3.5000
    // it and the other two lookup tables are dropped outright.
    if (before(4, 300) && !before(3, 5000))
        numberTransactionTypesAsBefore(*db);
    if (before(3, 5000)) {
        for (const char *t : {"tblAccountClass", "tblAccountType", "tblTransactionType"})
            db->exec(QStringLiteral("DROP TABLE ") + QString::fromLatin1(t));
    }
    if (before(3, 1300))
        dropped[QStringLiteral("tblHistory")] << QStringLiteral("History_Revalue");
    // QMap iterates in key order, so tables are rebuilt in name order.
    for (auto it = dropped.cbegin(); it != dropped.cend(); ++it)
        RecreateTable(*db, it.key(), it.value());
    // Strictly below 4.0, unlike before(), which also includes the version named.
    if (version < DataVersion(4, 0)) {
        RecreateTable(*db, QStringLiteral("tblPoolJournal"), {}, {QStringLiteral("PoolJournal_Adjustments")});
        // Zero adjustments become empty, as a pre-4.0 file held them.
        db->exec(QStringLiteral("UPDATE tblPoolJournal SET PoolJournal_Adjustments = NULL WHERE PoolJournal_Adjustments = 0"));
        // tblSystem is rebuilt without its key column.
        RecreateTable(*db, QStringLiteral("tblSystem"), {QStringLiteral("System_Seq")});
    }
    // Stamped last, after every change to the structure.
    db->exec(QStringLiteral("UPDATE tblSystem SET System_Data_Version = ?"), {static_cast<long long>(version)});
    uow.commit();
}

} // namespace fx::test
