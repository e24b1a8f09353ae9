// Part of the conversion every file goes through: the SBE tables and columns with their
// defaults, the pool ledgers' rows of the year, the default accounts and tax codes.
#include "stsconvert/conversionparts.h"

#include "ledger/accounts.h"
#include "migrations/schemachanges.h"
#include "store/codetables.h"
#include "store/database.h"
#include "stsconvert/conversionfile.h"
#include "stsconvert/sbeaccounts.h"

namespace fx {
namespace {

// Hands each name to AddColumnIfMissing in list order, so a table that already has some of the
// columns gains only the rest.
void addColumns(Database &db, const QString &table, std::initializer_list<const char *> columns)
{
    for (const char *c : columns)
        AddColumnIfMissing(db, table, QString::fromLatin1(c));
}

void dropIndexIfExists(Database &db, const QString &index)
{
    // The name is spliced into the SQL text rather than bound, since SQL parameters bind values,
    // not identifiers; IF EXISTS makes a file without the index a no-op.
    db.exec(QStringLiteral("DROP INDEX IF EXISTS \"%1\"").arg(index));
}

// The pool ledger rows of the year; a ledger that has the year already keeps its row.
void addPoolLedgerYear(Database &db, int year)
{
    // Pairs each ledger table with the insert that adds a zero row for one year; the year is the
    // only bound value.
    struct Ledger
    {
        const char *table;
        const char *insert;
    };
    static const Ledger ledgers[] = {
        {"tblPooling", "INSERT INTO tblPooling (Pooling_Fin_Year, Pooling_Open_Balance, Pooling_Assets_Pooled,"
                       " Pooling_Depreciation, Pooling_Sales) VALUES (?, 0, 0, 0, 0)"},
        {"tblGeneralPooling", "INSERT INTO tblGeneralPooling (GeneralPooling_Fin_Year, GeneralPooling_Open_Balance,"
                              " GeneralPooling_Adjustments, GeneralPooling_Assets_Pooled, GeneralPooling_Depreciation,"
                              " GeneralPooling_Sales) VALUES (?, 0, 0, 0, 0, 0)"},
        {"tblLongLifePooling", "INSERT INTO tblLongLifePooling (LongLifePooling_Fin_Year, LongLifePooling_Open_Balance,"
                               " LongLifePooling_Adjustments, LongLifePooling_Assets_Pooled,"
                               " LongLifePooling_Depreciation, LongLifePooling_Sales) VALUES (?, 0, 0, 0, 0, 0)"},
        {"tblSoftwarePooling",
         "INSERT INTO tblSoftwarePooling (SoftwarePooling_Fin_Year, SoftwarePooling_Assets_Pooled,"
         " SoftwarePooling_Depreciation_1, SoftwarePooling_Depreciation_2, SoftwarePooling_Depreciation_3,"
         " SoftwarePooling_Depreciation_4, SoftwarePooling_Year_In_Pool, SoftwarePooling_Year_1_Rate,"
         " SoftwarePooling_Year_2_Rate, SoftwarePooling_Year_3_Rate, SoftwarePooling_Year_4_Rate)"
         " VALUES (?, 0, 0, 0, 0, 0, 0, 0, 400000, 400000, 200000)"},
    };
    for (const Ledger &l : ledgers) {
        const QString table = QString::fromLatin1(l.table);
        // The year column is the table name after its three-letter prefix plus _Fin_Year:
        // tblGeneralPooling gives GeneralPooling_Fin_Year. So every table listed must be named tbl
        // plus the column prefix its insert uses.
        const QString yearColumn = table.mid(3) + QStringLiteral("_Fin_Year");
        // Counting first lets a rerun, or a file that already has the year, keep its row instead
        // of gaining a second one.
        if (db.ScalarInt(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ?").arg(table, yearColumn), {year}) == 0)
            db.exec(QString::fromLatin1(l.insert), {year});
    }
}

std::int64_t taxKey(Database &db, const QString &code)
{
    // Picks the lowest Tax_Seq when a code appears more than once; the callers treat 0 as no such
    // code.
    return db.ScalarInt(QStringLiteral("SELECT Tax_Seq FROM tblTax WHERE Tax_Code = ? ORDER BY Tax_Seq LIMIT 1"), {code});
}

// The no-tax code, as its own code or rewritten from an existing one; assets without a code
// take it.
void settleNoTaxCode(Database &db)
{
    const QString code = QStringLiteral("N-T");
    std::int64_t key = taxKey(db, code);
    // With no N-T row, one is inserted and its new key is taken. Otherwise the lowest-keyed N-T
    // row is rewritten in place, and any other N-T rows are left as they are.
    if (key == 0) {
        db.exec(QStringLiteral("INSERT INTO tblTax (Tax_Code, Tax_Description, Tax_Type, Tax_Rate, Tax_Linked_Acc_Seq)"
                               " VALUES (?, ?, 0, 0, 20)"),
                {code, QStringLiteral("No Tax")});
        key = db.lastInsertId();
    } else {
        db.exec(QStringLiteral("UPDATE tblTax SET Tax_Type = 0, Tax_Rate = 0, Tax_Linked_Acc_Seq = 20 WHERE Tax_Seq = ?"),
                {static_cast<long long>(key)});
    }
    // Assets whose tax key is 0 take the N-T key. settleTaxCodes later rewrites this code's linked
    // account, so the 20 set here does not last.
    db.exec(QStringLiteral("UPDATE tblAsset SET Asset_Tax_Seq = ? WHERE Asset_Tax_Seq = 0"), {static_cast<long long>(key)});
}

// The six codes of the SBE structure under a unique code index; a code the file has keeps
// its row and is settled like a new one.
void settleTaxCodes(Database &db)
{
    // Drops an index named Tax_Code before building idxTax_Code, so the file ends with at most the
    // new one.
    dropIndexIfExists(db, QStringLiteral("Tax_Code"));
    // Codes entered twice in an old file cannot take the unique index; they keep the one
    // they have and the inserts below still add no copy.
    if (db.ScalarInt(QStringLiteral("SELECT COUNT(*) FROM (SELECT Tax_Code FROM tblTax GROUP BY Tax_Code"
                                    " HAVING COUNT(*) > 1)"))
        == 0)
        db.exec(QStringLiteral("CREATE UNIQUE INDEX IF NOT EXISTS idxTax_Code ON tblTax (Tax_Code)"));
    // Clearing every link first means codes outside the six below end with no linked account,
    // while the six get theirs in the second loop.
    db.exec(QStringLiteral("UPDATE tblTax SET Tax_Linked_Acc_Seq = 0"));
    struct Code
    {
        const char *code;
        const char *description;
        int type;
        int rate;
        int linkedAccountType;
    };
    static const Code codes[] = {
        {"GCA", "GST on Capital Acquisitions", TaxGst, 10, AccountTaxesPaid},
        {"FRE", "GST Free", TaxGst, 0, AccountTaxesPaid},
        {"GST", "Goods & Services Tax", TaxGst, 10, AccountTaxesCollected},
        {"N-T", "No Tax", TaxGst, 0, AccountTaxesPaid},
        {"LCG", "Consolidated Luxury Car Tax & GST", TaxConsolidated, 25, 0},
        {"LCT", "Luxury Car Tax", TaxLct, 25, 21},
    };
    // Missing codes first get a bare row with only code and description; the second loop then
    // settles old and new rows alike, by code.
    for (const Code &c : codes) {
        const QString code = QString::fromLatin1(c.code);
        if (taxKey(db, code) == 0)
            db.exec(QStringLiteral("INSERT INTO tblTax (Tax_Code, Tax_Description) VALUES (?, ?)"),
                    {code, QString::fromLatin1(c.description)});
    }
    for (const Code &c : codes) {
        // A linked type of 0, as for LCG, leaves the link at 0. LCT's raw type 21 is the type
        // CreateSbeDefaultAccounts creates as Unclaimable Taxes, and ConvertStructure runs that
        // before this function.
        const AccountKey linked = c.linkedAccountType != 0 ? DefaultAccountOf(db, c.linkedAccountType) : 0;
        // Matching by code updates every row with that code, duplicates included. The rate goes
        // through Money::fromUnits, so GST's 10 is stored as 10 units.
        db.exec(QStringLiteral("UPDATE tblTax SET Tax_Type = ?, Tax_Rate = ?, Tax_Linked_Acc_Seq = ? WHERE Tax_Code = ?"),
                {c.type, Money::fromUnits(c.rate), static_cast<long long>(linked), QString::fromLatin1(c.code)});
    }
    db.exec(QStringLiteral("UPDATE tblTax SET Tax_LCT_Threshold = ? WHERE Tax_Code = 'LCT'"), {Money::fromUnits(55134)});
    // These run after both loops, so LCT and GST have rows by now; each link takes the lowest key
    // for its code.
    db.exec(QStringLiteral("UPDATE tblTax SET Tax_Linked_LCT = ? WHERE Tax_Code = 'LCG'"),
            {static_cast<long long>(taxKey(db, QStringLiteral("LCT")))});
    db.exec(QStringLiteral("UPDATE tblTax SET Tax_Linked_GST = ? WHERE Tax_Code = 'LCG'"),
            {static_cast<long long>(taxKey(db, QStringLiteral("GST")))});
}

} // namespace

void ConvertStructure(ConversionContext &c)
{
    Database &db = c.db;
    const int steps = 13;
    int step = 0;
    // Each call bumps the step and reports it with the total to c.detail, so each done marks the
    // end of one stage.
    auto done = [&] { c.detail(++step, steps); };

    const QString system = QStringLiteral("tblSystem");
    addColumns(db, system,
               {"System_STS", "System_GeneralPool_Limit", "System_GeneralPool_Rate_1", "System_GeneralPool_Rate_2",
                "System_GeneralPool_Rate_3", "System_GeneralPool_Full", "System_LongLifePool_Limit",
                "System_LongLifePool_Rate_1", "System_LongLifePool_Rate_2", "System_LongLifePool_Rate_3",
                "System_LongLifePool_Full", "System_SoftwarePooling_Year_1_Rate", "System_SoftwarePooling_Year_2_Rate",
                "System_SoftwarePooling_Year_3_Rate", "System_SoftwarePooling_Year_4_Rate"});
    // There is no WHERE, so every tblSystem row gets the same limits and rates. The one fractional
    // rate comes from parsing text; the others are whole units.
    db.exec(QStringLiteral(
                "UPDATE tblSystem SET System_GeneralPool_Limit = 25, System_GeneralPool_Rate_1 = ?,"
                " System_GeneralPool_Rate_2 = ?, System_GeneralPool_Rate_3 = ?, System_GeneralPool_Full = 0,"
                " System_LongLifePool_Limit = 25, System_LongLifePool_Rate_1 = ?, System_LongLifePool_Rate_2 = ?,"
                " System_LongLifePool_Rate_3 = ?, System_LongLifePool_Full = 0, System_SoftwarePooling_Year_1_Rate = 0,"
                " System_SoftwarePooling_Year_2_Rate = ?, System_SoftwarePooling_Year_3_Rate = ?,"
                " System_SoftwarePooling_Year_4_Rate = ?"),
            {Money::fromUnits(15), Money::fromUnits(30), Money::fromUnits(30), *Money::parse(u"2.5"), Money::fromUnits(5),
             Money::fromUnits(5), Money::fromUnits(40), Money::fromUnits(40), Money::fromUnits(20)});
    done();

    const QString asset = QStringLiteral("tblAsset");
    // Drops only when present, because DROP COLUMN on a missing column fails.
    if (TableHasColumn(db, asset, QStringLiteral("Asset_Cost_Limit_Displayed")))
        db.exec(QStringLiteral("ALTER TABLE tblAsset DROP COLUMN Asset_Cost_Limit_Displayed"));
    addColumns(db, asset,
               {"Asset_Pool_Type", "Asset_SEC", "Asset_SEC_YTD", "Asset_Originally_STS", "Asset_Can_Edit",
                "Asset_Adjustment", "Asset_Adjustment_YTD"});
    // Pooled assets get pool type -1 and tax method 4. The reset below touches neither column, so
    // these marks stay.
    db.exec(QStringLiteral("UPDATE tblAsset SET Asset_Pool_Type = -1, Asset_Tax_Depreciation_Method = 4"
                           " WHERE Asset_Pooled = 1"));
    // There is no WHERE, so every asset starts the new columns at 0, overwriting any value the
    // file already held.
    db.exec(QStringLiteral("UPDATE tblAsset SET Asset_SEC = 0, Asset_SEC_YTD = 0, Asset_Originally_STS = 0,"
                           " Asset_Can_Edit = 0, Asset_Adjustment = 0, Asset_Adjustment_YTD = 0"));
    done();

    addColumns(db, QStringLiteral("tblPrivateUse"), {"PrivateUse_Change", "PrivateUse_Adjustment"});
    addColumns(db, QStringLiteral("tblTax"), {"Tax_Linked_LCT", "Tax_Linked_GST", "Tax_LCT_Threshold"});
    addColumns(db, QStringLiteral("tblGroup"), {"Group_Type"});
    addColumns(db, QStringLiteral("tblPoolJournal"), {"PoolJournal_Adjustments", "PoolJournal_Pool_Type"});
    done();

    // These ledgers are created here because addPoolLedgerYear inserts into them later; tblPooling
    // is not created and must already exist.
    for (const char *table : {"tblGeneralPooling", "tblLongLifePooling", "tblSoftwarePooling"})
        CreateTableIfMissing(db, QString::fromLatin1(table));
    done();

    db.exec(QStringLiteral("UPDATE tblSystem SET System_Data_Version = ?"), {Money::fromRaw(kSbeStructureDataVersion)});
    addColumns(db, QStringLiteral("tblHistory"), {"History_Reduction"});
    // Types are assigned in order: 0 for all, then 1 for buildings, then 2 for motor vehicles. A
    // group flagged as both ends as 2.
    db.exec(QStringLiteral("UPDATE tblGroup SET Group_Type = 0"));
    dropIndexIfExists(db, QStringLiteral("Balance_Transaction_Seq"));
    addColumns(db, QStringLiteral("tblWS1"), {"WS1_PU"});
    db.exec(QStringLiteral("UPDATE tblGroup SET Group_Type = 1 WHERE Group_Buildings = 1"));
    db.exec(QStringLiteral("UPDATE tblGroup SET Group_Type = 2 WHERE Group_Motor_Vehicles = 1"));
    done();

    c.label(QStringLiteral("Creating Asset Pools"));
    // Every existing journal line is put in pool type -1.
    db.exec(QStringLiteral("UPDATE tblPoolJournal SET PoolJournal_Pool_Type = -1"));
    addPoolLedgerYear(db, c.values.year);
    done();

    // The order matters: N-T is settled first, and the default accounts exist before
    // settleTaxCodes looks up its linked accounts.
    settleNoTaxCode(db);
    done();
    CreateSbeDefaultAccounts(db);
    done();
    settleTaxCodes(db);
    done();

    // Needs History_Reduction, added above. Notional 1,000 with actual 800 gives 200; acquisition
    // rows then take the full notional, because the second update runs after the first.
    db.exec(QStringLiteral("UPDATE tblHistory SET History_Reduction = History_Notional - History_Actual"));
    db.exec(QStringLiteral("UPDATE tblHistory SET History_Reduction = History_Notional"
                           " WHERE History_Description = 'Asset Acquisition' OR History_Description = 'Acquisition'"));
    done();

    // The comparison is strict, so rows effective exactly on finYearStart stay and only later ones
    // are removed.
    db.exec(QStringLiteral("DELETE FROM tblLife WHERE Life_Effective > ?"), {c.values.finYearStart});
    db.exec(QStringLiteral("DELETE FROM tblPrivateUse WHERE PrivateUse_From > ?"), {c.values.finYearStart});
    done();

    // Groups of assets whose cost was limited (cars) are motor-vehicle groups.
    db.exec(QStringLiteral("UPDATE tblGroup SET Group_Type = 2, Group_Motor_Vehicles = 1 WHERE Group_Seq IN"
                           " (SELECT DISTINCT Asset_Group_Seq FROM tblAsset WHERE Asset_Cost <> Asset_Cost_Limit"
                           " AND Asset_Cost_Limit <> 0)"));
    done();
}

} // namespace fx
