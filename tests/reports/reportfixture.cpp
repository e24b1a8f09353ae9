/*
 * Support code for the report tests. RecordingPrecomputation logs each precomputation request as a
 * line of text, and keeps the asset selection of each depreciation run, instead of computing
 * anything. UndeclaredNumericColumns lists prepared-report columns whose kind was inferred from
 * values as something other than text. MakeReportFixture creates a company file and hands it to
 * FillReportFixture, which fills it with one set of report data inside a single unit of work:
 * company details, seven cards, one policy, fourteen assets, disposals and pooling, transactions
 * with journal lines, history, lives, services, pool ledgers and a depreciation journal. After
 * committing, it rebuilds the asset list and reloads the file's settings.
 */
#include "reportfixture.h"

#include "store/assetlistrebuild.h"
#include "store/codetables.h"
#include "store/database.h"
#include "store/folders.h"
#include "testsupport.h"

namespace fx::test {
namespace {

// The parse result is dereferenced directly, so every literal passed in must be a money value that
// Money::parse accepts.
Money m(const char *text)
{
    return *Money::parse(QString::fromLatin1(text));
}

Day d(int y, int mo, int da)
{
    return Day::fromYmd(y, mo, da);
}

// One asset of the fixture table. Money fields are kept as text and parsed with m only when the
// row is inserted.
struct AssetRow
{
    const char *id;
    const char *description;
    int type;     // 0 header, 128 detail
    // A 1-based index into the table; the parent row must come earlier in the table, since its
    // sequence number is looked up when this row is inserted.
    int parent;   // index into the list (1-based) or 0
    int group;
    Day acquired;
    const char *cost;
    int bookMethod;
    double bookLife;
    int taxMethod;
    double taxLife;
    const char *bookOwdv;
    const char *taxOwdv;
    const char *ytdBook;
    const char *wdvBook;
    const char *ytdNotional;
    const char *ytdActual;
    const char *wdvNotional;
    const char *wdvActual;
    double privateUse;
};

} // namespace

// Records the request as text and keeps the asset selection; no depreciation is calculated, so
// tests check what the report asked for rather than its results.
void RecordingPrecomputation::depreciateToDate(const ReportAssetSelection &assets, Day toDate, bool book, bool tax)
{
    calls << QStringLiteral("depreciateToDate %1 book=%2 tax=%3").arg(toDate.toString()).arg(book).arg(tax);
    selections << assets;
}

void RecordingPrecomputation::depreciateForPeriod(const ReportAssetSelection &assets, Day start, Day end, bool book, bool tax)
{
    calls << QStringLiteral("depreciateForPeriod %1 %2 book=%3 tax=%4").arg(start.toString(), end.toString()).arg(book).arg(tax);
    selections << assets;
}

// Journal, insurance and ledger-check calls add to calls only, so selections has exactly one entry
// per depreciateToDate or depreciateForPeriod call.
void RecordingPrecomputation::buildDepreciationJournal(int side, Day start, Day end)
{
    calls << QStringLiteral("buildDepreciationJournal %1 %2 %3").arg(side).arg(start.toString(), end.toString());
}

void RecordingPrecomputation::depreciateForInsurance(Day start, Day end)
{
    calls << QStringLiteral("depreciateForInsurance %1 %2").arg(start.toString(), end.toString());
}

// Returns a result with only asAt set; every other field keeps its default value.
LedgerCheckResult RecordingPrecomputation::checkBooksAgainstRegister(Day asAt)
{
    calls << QStringLiteral("checkBooksAgainstRegister %1").arg(asAt.toString());
    LedgerCheckResult result;
    result.asAt = asAt;
    return result;
}

QString BuiltCataloguePath()
{
    return MasterCataloguePath();
}

// Looks at the main table and both subreport tables, in that order, and collects the names of
// columns whose kind came from their values and is not text.
QStringList UndeclaredNumericColumns(const PreparedReport &report)
{
    QStringList names;
    for (const DataTable *data : {&report.main, &report.subreport1, &report.subreport2}) {
        for (const DataColumn &c : data->columns) {
            if (c.kindFromValues && c.kind != ValueKind::Text)
                names << c.name;
        }
    }
    return names;
}

// When the company file cannot be created, the null pointer is returned and no data is filled in.
std::unique_ptr<AssetFile> MakeReportFixture(const QString &folder, bool largeBusiness)
{
    auto file = MakeCompanyFile(folder, CompanyOptions(2016, 6, false, largeBusiness), QStringLiteral("reports.dat"));
    if (file)
        FillReportFixture(*file);
    return file;
}

void FillReportFixture(AssetFile &file)
{
    Database &db = file.db();
    // All inserts and updates below run in this unit of work and are committed together at the
    // end, before the asset list is rebuilt.
    UnitOfWork uow(db);
    db.exec(QStringLiteral("UPDATE tblSystem SET System_Company_Name = 'Riverside Joinery Pty Ltd',"
                           " System_Address = ?, System_ABN = '51 824 753 556', System_TFN = '123 456 782',"
                           " System_Tax_On_Schedule = 1"),
            {QStringLiteral("12 Mill Lane\r\nRiverside NSW 2000")});

    // Cards: 1, 2 locations; 3 cost centre; 4 vendor; 5 custodian; 6 service provider; 7 insurer.
    const struct
    {
        int type;
        const char *name;
        const char *first;
        const char *postCode;
        const char *identifiers;
    } cards[] = {
        {1, "Head Office", "", "2000", "AB"}, {1, "Warehouse", "", "2150", "C"},   {2, "Administration", "", "2000", "A"},
        {3, "Office Supplies Co", "", "2010", "BD"}, {4, "Smith", "Jane", "2000", ""}, {5, "Fix-It Services", "", "2020", "E"},
        {3, "Coastal Insurance Ltd", "", "2000", ""},
    };
    // Later statements refer to cards by the literal sequence numbers 1 to 7, which presumes these
    // rows receive those numbers in table order.
    for (const auto &c : cards)
        db.exec(QStringLiteral("INSERT INTO tblCard (Card_Type, Card_Name, Card_First_Name, Card_PostCode, Card_Identifiers,"
                               " Card_Phone) VALUES (?, ?, ?, ?, ?, '02 9000 0000')"),
                {c.type, QString::fromLatin1(c.name), QString::fromLatin1(c.first), QString::fromLatin1(c.postCode),
                 QString::fromLatin1(c.identifiers)});

    // The assets below refer to this policy as sequence number 1.
    db.exec(QStringLiteral("INSERT INTO tblPolicy (Policy_Number, Policy_Name, Insurer_Seq, Policy_Holder, Policy_Inception_Date,"
                           " Policy_Expiry_Date, Policy_Sum_Insured, Policy_Excess_Value, Policy_Annual_Premium)"
                           " VALUES ('POL-7781', 'Business Pack', 7, 'Riverside Joinery Pty Ltd', ?, ?, ?, ?, ?)"),
            {d(2015, 6, 1), d(2016, 5, 31), m("250000"), m("500"), m("3120.50")});

    const AssetRow assets[] = {
        // id, description, type, parent, group, acquired, cost, book m, life, tax m, life, book OWDV, tax OWDV,
        // YTD book, WDV book, YTD notional, YTD actual, WDV notional, WDV actual, private use
        {"100", "Office Fit-out", 0, 0, 5, d(2014, 8, 1), "0", 1, 0, 0, 0, "0", "0", "0", "0", "0", "0", "0", "0", 0},
        {"101", "Executive desk", 128, 1, 5, d(2014, 8, 15), "1250.00", 1, 10, 0, 10, "1152.40", "1033.56", "125.00", "1027.40",
         "206.71", "206.71", "826.85", "826.85", 0},
        {"102", "Boardroom chairs (6)", 128, 1, 5, d(2014, 8, 15), "900.00", 1, 10, 0, 10, "829.73", "744.16", "90.00",
         "739.73", "148.83", "148.83", "595.33", "595.33", 0},
        {"200", "Toyota Hilux SR5 utility", 128, 0, 2, d(2015, 9, 1), "45000.00", 1, 8, 0, 8, "0", "0", "4702.05", "40297.95",
         "9380.14", "7504.11", "35619.86", "37495.89", 20},
        {"300", "Laptop computer", 128, 0, 4, d(2015, 7, 20), "2400.00", 1, 4, 0, 4, "0", "0", "570.41", "1829.59", "1141.37",
         "1141.37", "1258.63", "1258.63", 0},
        {"301", "File server", 128, 0, 4, d(2013, 3, 1), "12345.67", 1, 4, 0, 4, "5659.10", "3294.66", "709.43", "0", "1054.86",
         "1054.86", "0", "0", 0},
        {"400", "Forklift 2.5 tonne", 128, 0, 1, d(2012, 1, 10), "28500.00", 1, 10, 0, 10, "17534.25", "9843.88", "2850.00",
         "14684.25", "1968.78", "1968.78", "7875.10", "7875.10", 0},
        {"500", "Accounting software", 128, 0, 8, d(2015, 10, 1), "1800.00", 1, 5, 1, 5, "0", "0", "270.00", "1530.00", "270.00",
         "270.00", "1530.00", "1530.00", 0},
        {"A-17", "Colour laser printer", 128, 0, 3, d(2015, 11, 2), "650.00", 1, 5, 4, 0, "0", "0", "86.67", "563.33", "0", "0",
         "0", "0", 0},
        {"600", "Warehouse shelving", 128, 0, 1, d(2010, 5, 3), "3200.00", 1, 10, 0, 10, "1106.85", "514.21", "240.00", "0",
         "77.13", "77.13", "0", "0", 0},
        {"700", "Bench saw", 128, 0, 1, d(2015, 12, 1), "850.00", 3, 0, 3, 0, "0", "0", "850.00", "0", "850.00", "850.00", "0",
         "0", 0},
        {"800", "Trailer", 128, 0, 1, d(2014, 9, 1), "4000.00", 1, 10, 5, 0, "3560.00", "3400.00", "400.00", "3160.00", "0",
         "0", "0", "0", 0},
        {"801", "Dust extraction plant", 128, 0, 1, d(2013, 7, 1), "26000.00", 1, 30, 6, 0, "23400.00", "24050.00", "866.67",
         "22533.33", "0", "0", "0", "0", 0},
        {"802", "Job costing system", 128, 0, 8, d(2015, 8, 3), "3000.00", 1, 4, 7, 0, "0", "0", "687.50", "2312.50", "0", "0",
         "0", "0", 0},
    };
    // seqs[i] is the sequence number of assets[i], which parent lookups and the named assets below
    // rely on.
    QList<qint64> seqs;
    for (const AssetRow &a : assets) {
        // For example, "101" has parent 1, so it takes seqs[0], the sequence number of header
        // "100".
        const qint64 parent = a.parent > 0 ? seqs[a.parent - 1] : 0;
        // Only group 2 gets a cost limit below cost: min(57466.00, cost). For the Hilux at
        // 45000.00, the limit is still 45000.00.
        const bool isCar = a.group == 2;
        // Group 1 assets take location card 2 and service provider card 6; other groups take
        // location 1 and no provider. Detail rows get custodian card 5. Tax notional and actual
        // OWDV both copy the tax OWDV, and the tax value is one tenth of cost, so 1250.00 gives
        // 125.00.
        db.exec(QStringLiteral(
                    "INSERT INTO tblAsset (Asset_Asset_Type, Asset_Parent_Seq, Asset_ID, Asset_ID_Numeric, Asset_Description,"
                    " Asset_Group_Seq, Asset_Location_Seq, Asset_CostCentre_Seq, Asset_Vendor_Seq, Asset_Custodian_Seq,"
                    " Asset_ServiceProvider_Seq, Asset_Date_Acquired, Asset_Cost_Displayed, Asset_Cost, Asset_Cost_Limit,"
                    " Asset_Book_Depreciation_Method, Asset_Book_Depreciation_Life, Asset_Book_Rate_Type,"
                    " Asset_Tax_Depreciation_Method, Asset_Tax_Depreciation_Life, Asset_Tax_Rate_Type, Asset_Book_OWDV,"
                    " Asset_Tax_OWDV, Asset_Tax_Notional_OWDV, Asset_Tax_Actual_OWDV, Asset_YTD_Book, Asset_WDV_Book,"
                    " Asset_YTD_Notional, Asset_YTD_Actual, Asset_WDV_Notional, Asset_WDV_Actual, Asset_Private_Use,"
                    " Asset_Serial_No, Asset_Tax_Value, Asset_Can_Edit)"
                    " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 1, ?, ?, 1, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 1)"),
                {a.type, parent, QString::fromLatin1(a.id), qint64(AssetIdNumeric(QString::fromLatin1(a.id))),
                 QString::fromLatin1(a.description), a.group, a.group == 1 ? 2 : 1, 3, 4, a.type == 128 ? 5 : 0,
                 a.group == 1 ? 6 : 0, a.acquired, m(a.cost), m(a.cost), isCar ? std::min(m("57466.00"), m(a.cost)) : m(a.cost),
                 a.bookMethod, a.bookLife, a.taxMethod, a.taxLife, m(a.bookOwdv), m(a.taxOwdv), m(a.taxOwdv), m(a.taxOwdv),
                 m(a.ytdBook), m(a.wdvBook), m(a.ytdNotional), m(a.ytdActual), m(a.wdvNotional), m(a.wdvActual), a.privateUse,
                 QStringLiteral("SN-%1").arg(QString::fromLatin1(a.id)), Money::fromRaw(m(a.cost).raw() / 10)});
        seqs << db.lastInsertId();
    }
    // Table indexes: 5 is "301", 6 is "400", 8 is "A-17", 9 is "600" and 3 is "200".
    const qint64 server = seqs[5], forklift = seqs[6], printer = seqs[8], shelving = seqs[9], hilux = seqs[3];
    db.exec(QStringLiteral("UPDATE tblAsset SET Asset_Sold = 1, Asset_Date_Sold = ?, Asset_Sale_Amount = ? WHERE Asset_Seq = ?"),
            {d(2016, 2, 15), m("3000.00"), server});
    // The write-off date is stored in the same Asset_Date_Sold column that a sale uses.
    db.exec(QStringLiteral("UPDATE tblAsset SET Asset_Written_Off = 1, Asset_Date_Sold = ? WHERE Asset_Seq = ?"),
            {d(2016, 3, 31), shelving});
    // The printer's pooled amount equals its full cost, 650.00.
    db.exec(QStringLiteral("UPDATE tblAsset SET Asset_Pooled = 1, Asset_Pool_Type = -1, Asset_Date_Pooled = ?,"
                           " Asset_Amount_Pooled = ? WHERE Asset_Seq = ?"),
            {d(2015, 11, 2), m("650.00"), printer});
    // Indexes 11, 12 and 13 are "800", "801" and "802". Their pooled amounts equal the tax OWDV of
    // "800" and "801" and the cost of "802".
    for (const auto &[index, pool, pooled, amount] : {std::tuple{11, -2, d(2015, 7, 1), m("3400.00")},
                                                      std::tuple{12, -3, d(2015, 7, 1), m("24050.00")},
                                                      std::tuple{13, -4, d(2015, 8, 3), m("3000.00")}})
        db.exec(QStringLiteral("UPDATE tblAsset SET Asset_Pooled = 1, Asset_Pool_Type = ?, Asset_Date_Pooled = ?,"
                               " Asset_Amount_Pooled = ? WHERE Asset_Seq = ?"),
                {pool, pooled, amount, seqs[index]});
    // This update selects the asset by its ID text rather than by sequence number.
    db.exec(QStringLiteral("UPDATE tblAsset SET Asset_Warranty_Date = ? WHERE Asset_ID = '300'"), {d(2016, 5, 20)});
    db.exec(QStringLiteral("UPDATE tblAsset SET Asset_Policy_Seq = 1, Asset_Replacement_Value = ? WHERE Asset_Seq IN (?, ?)"),
            {m("48000.00"), hilux, forklift});
    // This overwrites nothing set earlier for the forklift; it adds a service due date, contact
    // and warranty date.
    db.exec(QStringLiteral("UPDATE tblAsset SET Asset_Next_Service_Due = ?, Asset_Service_Contact = 'C-1182',"
                           " Asset_Warranty_Date = ? WHERE Asset_Seq = ?"),
            {d(2016, 4, 30), d(2017, 1, 10), forklift});
    db.exec(QStringLiteral("UPDATE tblAsset SET Asset_Next_Service_Due = ?, Asset_Warranty_Date = ? WHERE Asset_Seq = ?"),
            {d(2016, 3, 1), d(2018, 9, 1), hilux});
    // "200" is found at location 2 while its own location is 1, and it is not marked reconciled,
    // unlike "101", "102" and "300".
    db.exec(QStringLiteral("UPDATE tblAsset SET Asset_Reconciled = 1, Asset_Scanned = 1, Asset_Location_Found_Seq = 1"
                           " WHERE Asset_ID IN ('101', '102', '300')"));
    db.exec(QStringLiteral("UPDATE tblAsset SET Asset_Location_Found_Seq = 2 WHERE Asset_ID = '200'"));

    // Transactions with their journal lines.
    auto transaction = [&db](qint64 asset, int type, const QString &text, Day date, const SqlParams &extra = {}) {
        Q_UNUSED(extra)
        db.exec(QStringLiteral("INSERT INTO tblTransaction (Transaction_Asset_Seq, Transaction_Type, Transaction_Description,"
                               " Transaction_Date, Transaction_Saved) VALUES (?, ?, ?, ?, ?)"),
                {asset, type, text, date, date >= Day::fromYmd(2016, 1, 1) ? 0 : 1});
        return db.lastInsertId();
    };
    // side is written to Journal_Book_Tax. The divider and depreciation flags default to off.
    auto line = [&db](qint64 t, qint64 account, Money dr, Money cr, Day date, int side, bool divider = false, bool depn = false) {
        db.exec(QStringLiteral("INSERT INTO tblJournal (Journal_Transaction_Seq, Journal_Account_Seq, Journal_DR, Journal_CR,"
                               " Journal_Date, Journal_Divider, Journal_Depreciation, Journal_Book_Tax)"
                               " VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                {t, account, dr, cr, date, divider, depn, side});
    };
    // Starting at 1 skips header "100". Only assets acquired on or after 1 July 2015 get an
    // acquisition transaction: "200", "300", "500", "A-17", "700" and "802".
    for (qsizetype i = 1; i < seqs.size(); ++i) {
        const AssetRow &a = assets[i];
        if (a.acquired < Day::fromYmd(2015, 7, 1))
            continue;
        const qint64 t = transaction(seqs[i], 1, QStringLiteral("Acquisition of %1").arg(QString::fromLatin1(a.description)),
                                     a.acquired);
        // The tax amount is one tenth of cost, so 2400.00 gives 240.00.
        db.exec(QStringLiteral("UPDATE tblTransaction SET Transaction_Acq_Cost = ?, Transaction_Tax_Code = 'GST',"
                               " Transaction_Tax_Amount = ? WHERE Transaction_Seq = ?"),
                {m(a.cost), Money::fromRaw(m(a.cost).raw() / 10), t});
        // Both sides get the same four lines, which balance: for 2400.00, the debits are 2400.00
        // and 240.00 and the credit is 2640.00.
        for (int side = 0; side < 2; ++side) {
            line(t, 0, Money(), Money(), a.acquired, side);
            line(t, 1, m(a.cost), Money(), a.acquired, side, true);
            line(t, 20, Money::fromRaw(m(a.cost).raw() / 10), Money(), a.acquired, side);
            line(t, 2, Money(), m(a.cost) + Money::fromRaw(m(a.cost).raw() / 10), a.acquired, side);
        }
        // Only "700" has tax method 3, so only it gets these two extra side-1 lines of 850.00,
        // flagged as depreciation.
        if (a.taxMethod == 3) {
            line(t, 7, m(a.cost), Money(), a.acquired, 1, true, true);
            line(t, 3, Money(), m(a.cost), a.acquired, 1, false, true);
        }
    }
    {
        const qint64 t = transaction(server, 3, QStringLiteral("Sale of file server"), d(2016, 2, 15));
        // The amounts agree with each other: the book gain or loss is 3000.00 - 4949.67 =
        // -1949.67, and the tax gain is 3000.00 - 2239.80 = 760.20.
        db.exec(QStringLiteral("UPDATE tblTransaction SET Transaction_Sale_Amount = ?, Transaction_Book_WDV = ?,"
                               " Transaction_Book_Gain_Loss = ?, Transaction_Tax_Notional = ?, Transaction_Tax_Actual = ?,"
                               " Transaction_Tax_Gain_Loss = ?, Transaction_Tax_Assessable_Gain = ?, Transaction_Tax_Balancing = 1,"
                               " Transaction_Tax_This_Year_Relief = ?, Transaction_Tax_Next_Year_Relief = 0,"
                               " Transaction_Tax_Cost_Base = ?, Transaction_Capital_Gain = 0 WHERE Transaction_Seq = ?"),
                {m("3000.00"), m("4949.67"), m("-1949.67"), m("2239.80"), m("2239.80"), m("760.20"), m("760.20"), m("500.00"),
                 m("12345.67"), t});
        // Each side balances. Side 0 has debits 3000.00 + 7396.00 + 1949.67 = 12345.67 against the
        // cost credit. Side 1 has debits 3000.00 + 10105.87 = 13105.87 against credits 760.20 +
        // 12345.67.
        for (int side = 0; side < 2; ++side) {
            line(t, 0, Money(), Money(), d(2016, 2, 15), side);
            line(t, 2, m("3000.00"), Money(), d(2016, 2, 15), side, true);
            line(t, 3, side == 0 ? m("7396.00") : m("10105.87"), Money(), d(2016, 2, 15), side);
            line(t, side == 0 ? 9 : 8, side == 0 ? m("1949.67") : Money(), side == 0 ? Money() : m("760.20"), d(2016, 2, 15), side);
            line(t, 1, Money(), m("12345.67"), d(2016, 2, 15), side);
        }
        // Both inserts give no column list, so their values follow tblBalance's column order. The
        // second row refers to seqs[4], asset "300", with -500.00.
        db.exec(QStringLiteral("INSERT INTO tblBalance VALUES (?, '301', 'File server', 4, ?, 0, ?, ?, 3, ?)"),
                {server, d(2016, 2, 15), m("760.20"), d(2017, 6, 30), t});
        db.exec(QStringLiteral("INSERT INTO tblBalance VALUES (?, '301', 'File server', 4, ?, ?, ?, ?, 9, ?)"),
                {server, d(2016, 2, 15), seqs[4], m("-500.00"), d(2017, 6, 30), t});
    }
    {
        // The write-off posts to side 0 only: debits 926.85 + 2273.15 equal the 3200.00 cost
        // credit.
        const qint64 t = transaction(shelving, 6, QStringLiteral("Write off shelving"), d(2016, 3, 31));
        db.exec(QStringLiteral("UPDATE tblTransaction SET Transaction_Book_WDV = ?, Transaction_Tax_Notional = ?,"
                               " Transaction_Retain = 0 WHERE Transaction_Seq = ?"),
                {m("926.85"), m("437.08"), t});
        line(t, 0, Money(), Money(), d(2016, 3, 31), 0);
        line(t, 9, m("926.85"), Money(), d(2016, 3, 31), 0, true);
        line(t, 3, m("2273.15"), Money(), d(2016, 3, 31), 0);
        line(t, 1, Money(), m("3200.00"), d(2016, 3, 31), 0);
    }
    {
        // The 390.75 posted is the revalued amount less the book WDV: 16500.00 - 16109.25.
        const qint64 t = transaction(forklift, 7, QStringLiteral("Revaluation to market"), d(2015, 12, 31));
        db.exec(QStringLiteral("UPDATE tblTransaction SET Transaction_Revalue = ?, Transaction_Book_WDV = ? WHERE Transaction_Seq = ?"),
                {m("16500.00"), m("16109.25"), t});
        line(t, 0, Money(), Money(), d(2015, 12, 31), 0);
        line(t, 3, m("390.75"), Money(), d(2015, 12, 31), 0, true);
        line(t, 10, Money(), m("390.75"), d(2015, 12, 31), 0);
    }
    {
        // The printer's pool journal for the 2016 year records 650.00 pooled and 121.88
        // depreciation.
        const qint64 t = transaction(printer, 2, QStringLiteral("Assign Asset to Low-Value Pool"), d(2015, 11, 2));
        db.exec(QStringLiteral("INSERT INTO tblPoolJournal (PoolJournal_Fin_Year, PoolJournal_Transaction_Seq, PoolJournal_Pooled,"
                               " PoolJournal_Adjustments, PoolJournal_Depreciation, PoolJournal_Sales, PoolJournal_Pool_Type)"
                               " VALUES (2016, ?, ?, 0, ?, 0, -1)"),
                {t, m("650.00"), m("121.88")});
    }

    // History lines.
    for (qsizetype i = 1; i < seqs.size(); ++i) {
        // Each detail asset gets two history rows: the acquisition at cost on all three values,
        // and a temporary depreciation row holding its negated year-to-date figures.
        if (assets[i].type != 128)
            continue;
        db.exec(QStringLiteral("INSERT INTO tblHistory (History_Asset_Seq, History_Transaction_Seq, History_Date,"
                               " History_Description, History_Book, History_Notional, History_Actual, History_Reduction,"
                               " History_Temp) VALUES (?, 0, ?, 'Acquisition', ?, ?, ?, 0, 0)"),
                {seqs[i], assets[i].acquired, m(assets[i].cost), m(assets[i].cost), m(assets[i].cost)});
        db.exec(QStringLiteral("INSERT INTO tblHistory (History_Asset_Seq, History_Transaction_Seq, History_Date,"
                               " History_Description, History_Book, History_Notional, History_Actual, History_Reduction,"
                               " History_Temp) VALUES (?, 0, ?, 'Depreciation to 30/06/2016', ?, ?, ?, 0, 1)"),
                {seqs[i], d(2016, 6, 30), -m(assets[i].ytdBook), -m(assets[i].ytdNotional), -m(assets[i].ytdActual)});
    }
    // Two life rows for the forklift: 10 years at rate 20 up to 30 June 2015, then 8 years at rate
    // 25 from 1 July 2015.
    db.exec(QStringLiteral("INSERT INTO tblLife (Life_Book_Tax, Life_Asset_Seq, Life_From, Life_To, Life_Effective, Life_Years,"
                           " Life_Rate) VALUES (1, ?, ?, ?, ?, 10, 20), (1, ?, ?, ?, ?, 8, 25)"),
            {forklift, d(2012, 1, 10), d(2015, 6, 30), d(2012, 1, 10), forklift, d(2015, 7, 1), d(2016, 6, 30), d(2015, 7, 1)});
    db.exec(QStringLiteral("INSERT INTO tblService (Service_Asset_Seq, Service_Date, Service_Description, Service_Provider_Seq)"
                           " VALUES (?, ?, 'Annual service and safety inspection', 6), (?, ?, '15,000 km service', 6)"),
            {forklift, d(2015, 10, 12), hilux, d(2016, 3, 2)});

    // Pool ledgers.
    db.exec(QStringLiteral("DELETE FROM tblPooling"));
    db.exec(QStringLiteral("DELETE FROM tblGeneralPooling"));
    db.exec(QStringLiteral("DELETE FROM tblLongLifePooling"));
    db.exec(QStringLiteral("DELETE FROM tblSoftwarePooling"));
    // Positional inserts again, so the values follow each table's column order.
    db.exec(QStringLiteral("INSERT INTO tblPooling VALUES (2015, ?, ?, ?, 0), (2016, ?, ?, ?, 0)"),
            {m("900.00"), m("600.00"), m("281.25"), m("1218.75"), m("650.00"), m("578.91")});
    db.exec(QStringLiteral("INSERT INTO tblGeneralPooling VALUES (2016, ?, 0, ?, ?, ?)"),
            {m("1500.00"), m("2000.00"), m("750.00"), m("400.00")});
    db.exec(QStringLiteral("INSERT INTO tblLongLifePooling VALUES (2016, ?, 0, 0, ?, 0)"), {m("800.00"), m("40.00")});
    db.exec(QStringLiteral("INSERT INTO tblSoftwarePooling VALUES (2016, ?, 0, 0, 0, 0, 0, ?, ?, ?, 0)"),
            {m("3000.00"), m("40"), m("40"), m("20")});

    // The depreciation journal of an earlier run (book side).
    db.exec(QStringLiteral("DELETE FROM tblDepnJournal"));
    // Two depreciation journal lines of 9643.56 each, one per amount column, so they balance.
    db.exec(QStringLiteral("INSERT INTO tblDepnJournal VALUES (0, 1, 7, ?, 0), (0, 2, 3, 0, ?)"), {m("9643.56"), m("9643.56")});

    uow.commit();
    // The asset list is rebuilt after the commit, from the data written above.
    RebuildAssetList(db);
    // Reloads the file's settings after the tblSystem update made at the start.
    file.ReloadSettings();
}

} // namespace fx::test
