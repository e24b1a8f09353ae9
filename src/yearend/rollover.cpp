/*
 * Runs the year-end rollover as a fixed list of steps over one shared RolloverContext. The context
 * is built once from the settings as the file was opened. It works out the closing and new years,
 * their dates and the regimes of both years, and collects the result counts that the steps add to.
 * RunRollover walks the step table in order, updates both progress bars and turns any failure into
 * a RolloverStepError named after the last label set. The asset select, its reader, tax to date
 * and the transaction and pool-journal writers here are shared with the steps.
 */
#include "yearend/rollover.h"

#include "depreciation/depreciationstore.h"
#include "depreciation/runs.h"
#include "domain/transactionrow.h"
#include "ledger/accounts.h"
#include "ledger/balances.h"
#include "ledger/balancing.h"
#include "store/assetfile.h"
#include "store/codetables.h"
#include "store/database.h"
#include "yearend/rollovercontext.h"

#include <iterator>

namespace fx {

// The reason is trimmed so trailing spaces or newlines from a database message don't end the text;
// for example, step "Deleting Sold Assets" with reason " locked\n" gives "Deleting Sold Assets:
// locked".
RolloverStepError::RolloverStepError(const QString &step, const QString &reason)
    : std::runtime_error((step + QStringLiteral(": ") + reason.trimmed()).toStdString())
{
}

RolloverContext::RolloverContext(AssetFile &f, const RolloverChoices &ch, Prompter &p)
    : file(f), db(f.db()), choices(ch), prompter(p), detailPrompter(p), opened(f.settings())
{
    closingYear = opened.currentYear;
    newYear = closingYear + 1;
    lastMonth = opened.month;
    yearStart = opened.finYearStart;
    yearEnd = FinYearEndFor(yearStart);
    // The new year starts on the day after the closing year's last day.
    newYearStart = yearEnd + 1;
    fy = MakeFinYearContext(yearStart, f.state().FirstMonth);
    // A stored business size of 1 counts as large.
    const bool largeAtOpening = opened.businessSize == 1;
    thisYear = RegimeFor(closingYear, lastMonth, largeAtOpening);
    // Entering the business-size years, the new year has the business type just chosen.
    const bool sizeChosen = BusinessSizeEra(newYear, lastMonth) && !BusinessSizeEra(closingYear, lastMonth);
    nextYear = RegimeFor(newYear, lastMonth, sizeChosen ? choices.largeBusiness : largeAtOpening);
    sbeAtOpening = opened.sts;
    result.closedYear = closingYear;
    result.newYear = newYear;
}

void RolloverContext::label(const QString &text)
{
    // The text is kept so that an error is named after the most recent label, which may be a
    // sub-label set inside a step rather than the table's.
    step = text;
    prompter.progressLabel(text);
}

void RolloverContext::detail(int done, int total, const QString &text)
{
    prompter.progressDetail(done, total, text);
}

std::int64_t RolloverContext::appendTransaction(std::int64_t assetSeq, int type, const QString &description, Day date,
                                                std::initializer_list<std::pair<const char *, SqlParam>> columns)
{
    // Columns are set in the order given, after the asset, type, description and date; the key of
    // the inserted row is returned for pool journal lines to refer to.
    TransactionRowWriter row(assetSeq, type, description, date);
    for (const auto &[column, value] : columns)
        row.set(column, value);
    return row.insert(db);
}

void RolloverContext::journalPoolMovement(std::int64_t transactionKey, int finYear, int poolType, Money adjustments,
                                          Money depreciation)
{
    // One pool journal row per call, tying a pool type's adjustments and depreciation for a year
    // to a transaction key.
    db.exec(QStringLiteral("INSERT INTO tblPoolJournal (PoolJournal_Transaction_Seq, PoolJournal_Fin_Year,"
                           " PoolJournal_Adjustments, PoolJournal_Depreciation, PoolJournal_Pool_Type)"
                           " VALUES (?, ?, ?, ?, ?)"),
            {static_cast<long long>(transactionKey), finYear, adjustments, depreciation, poolType});
}

QString RolloverAssetSelect()
{
    // The query ends without WHERE or ORDER BY and aliases the asset table as a, so callers append
    // their own filter on a; the LEFT JOIN keeps assets whose group row is missing, with group
    // type 0.
    return QStringLiteral(
        "SELECT a.Asset_Seq, a.Asset_Group_Seq, a.Asset_Date_Acquired, a.Asset_Date_Sold, a.Asset_Sold,"
        " a.Asset_Written_Off, a.Asset_Use_Rate, a.Asset_Book_Depreciation_Method, a.Asset_Book_Depreciation_Calculated,"
        " a.Asset_Book_Depreciation_Rate, a.Asset_Book_Depreciation_Life, a.Asset_Tax_Depreciation_Method,"
        " a.Asset_Tax_Depreciation_Calculated, a.Asset_Tax_Depreciation_Rate, a.Asset_Tax_Depreciation_Life,"
        " a.Asset_Cost, a.Asset_Cost_Limit, a.Asset_SEC, a.Asset_SEC_YTD, a.Asset_Book_OWDV, a.Asset_Pooled,"
        " a.Asset_Date_Pooled, a.Asset_Tax_OWDV, a.Asset_Tax_Actual_OWDV, a.Asset_Tax_Notional_OWDV,"
        " a.Asset_Private_Use, a.Asset_Adjustment, a.Asset_Adjustment_YTD, a.Asset_Description, a.Asset_Asset_Type,"
        " a.Asset_Retain, a.Asset_Pool_Type, a.Asset_Amount_Pooled, a.Asset_Pooled_In_Future, a.Asset_Book_Prior_Depn,"
        " a.Asset_Tax_Prior_Depn, a.Asset_Tax_Prior_Notional_Depn, a.Asset_Tax_Prior_Actual_Depn,"
        " a.Asset_Acquisition_Acc_Seq, COALESCE(g.Group_Type, 0) AS Group_Type"
        " FROM tblAsset a LEFT JOIN tblGroup g ON g.Group_Seq = a.Asset_Group_Seq");
}

void ReadRolloverAsset(const Statement &s, RolloverAsset &a)
{
    AssetDepreciationValues &v = a.values;
    // Columns are read by name, so their order in RolloverAssetSelect does not matter, but each
    // name read here must be selected there.
    v.seq = s.toInt(QStringLiteral("Asset_Seq"));
    v.groupSeq = s.toInt(QStringLiteral("Asset_Group_Seq"));
    v.acquired = s.toDay(QStringLiteral("Asset_Date_Acquired"));
    v.sold = s.toDay(QStringLiteral("Asset_Date_Sold"));
    v.soldFlag = s.toBool(QStringLiteral("Asset_Sold"));
    v.writtenOff = s.toBool(QStringLiteral("Asset_Written_Off"));
    // One column feeds both the book and the tax use-rate flags.
    v.useRate = v.taxUseRate = s.toBool(QStringLiteral("Asset_Use_Rate"));
    v.bookMethod = int(s.toInt(QStringLiteral("Asset_Book_Depreciation_Method")));
    v.bookBasis = int(s.toInt(QStringLiteral("Asset_Book_Depreciation_Calculated")));
    v.bookRate = s.toReal(QStringLiteral("Asset_Book_Depreciation_Rate"));
    v.bookLife = s.toReal(QStringLiteral("Asset_Book_Depreciation_Life"));
    v.taxMethod = int(s.toInt(QStringLiteral("Asset_Tax_Depreciation_Method")));
    v.taxBasis = int(s.toInt(QStringLiteral("Asset_Tax_Depreciation_Calculated")));
    v.taxRate = s.toReal(QStringLiteral("Asset_Tax_Depreciation_Rate"));
    v.taxLife = s.toReal(QStringLiteral("Asset_Tax_Depreciation_Life"));
    v.cost = s.toMoney(QStringLiteral("Asset_Cost"));
    v.costLimit = s.toMoney(QStringLiteral("Asset_Cost_Limit"));
    v.sec = s.toMoney(QStringLiteral("Asset_SEC"));
    v.secYtd = s.toMoney(QStringLiteral("Asset_SEC_YTD"));
    v.bookOwdv = s.toMoney(QStringLiteral("Asset_Book_OWDV"));
    v.pooled = s.toBool(QStringLiteral("Asset_Pooled"));
    v.pooledDate = s.toDay(QStringLiteral("Asset_Date_Pooled"));
    v.taxOwdv = s.toMoney(QStringLiteral("Asset_Tax_OWDV"));
    v.taxActualOwdv = s.toMoney(QStringLiteral("Asset_Tax_Actual_OWDV"));
    v.taxNotionalOwdv = s.toMoney(QStringLiteral("Asset_Tax_Notional_OWDV"));
    v.privateUse = s.toReal(QStringLiteral("Asset_Private_Use"));
    v.adjustment = s.toMoney(QStringLiteral("Asset_Adjustment"));
    v.adjustmentYtd = s.toMoney(QStringLiteral("Asset_Adjustment_YTD"));
    a.description = s.toText(QStringLiteral("Asset_Description"));
    a.groupType = int(s.toInt(QStringLiteral("Group_Type")));
    a.assetType = int(s.toInt(QStringLiteral("Asset_Asset_Type")));
    a.retain = s.toBool(QStringLiteral("Asset_Retain"));
    a.poolType = int(s.toInt(QStringLiteral("Asset_Pool_Type")));
    a.amountPooled = s.toMoney(QStringLiteral("Asset_Amount_Pooled"));
    a.pooledInFuture = s.toBool(QStringLiteral("Asset_Pooled_In_Future"));
    a.bookPriorDepn = s.toMoney(QStringLiteral("Asset_Book_Prior_Depn"));
    a.taxPriorDepn = s.toMoney(QStringLiteral("Asset_Tax_Prior_Depn"));
    a.taxPriorNotionalDepn = s.toMoney(QStringLiteral("Asset_Tax_Prior_Notional_Depn"));
    a.taxPriorActualDepn = s.toMoney(QStringLiteral("Asset_Tax_Prior_Actual_Depn"));
    // The SBE pool mark is read from the Asset_Acquisition_Acc_Seq column.
    a.sbePoolMark = s.toInt(QStringLiteral("Asset_Acquisition_Acc_Seq"));
}

TaxDepreciationResult TaxToDate(RolloverContext &c, const RolloverAsset &asset, Day toDate)
{
    // Tax depreciation of the asset up to toDate, using the financial-year context built for the
    // closing year.
    return CalcTaxDepreciation(c.db, asset.values.seq, asset.values.taxInput(toDate), c.fy);
}

namespace {

// Steps 1 and 2: the settings row moves to the new year with the wizard's choices; the
// temporary depreciation lines of the closing year go.
void rolloverSystemRecord(RolloverContext &c)
{
    SystemSettings s = LoadSystemSettings(c.db);
    const RolloverChoices &ch = c.choices;
    s.currentYear = c.newYear;
    s.finYearStart = c.newYearStart;
    // Pooling switched on now starts with the new year.
    if (ch.pooling && !s.pooling)
        s.poolingStartYear = c.newYear;
    s.pooling = ch.pooling;
    s.poolingLimit = ch.poolingLimit;
    s.poolRates = ch.poolRates;
    s.generalPoolLimit = ch.generalPoolLimit;
    s.generalPoolRates = ch.generalPoolRates;
    s.generalPoolFull = ch.generalPoolFull;
    // The long-life pool takes the same limit as the general pool.
    s.longLifePoolLimit = ch.generalPoolLimit;
    s.longLifePoolRates = ch.longLifePoolRates;
    s.longLifePoolFull = ch.longLifePoolFull;
    s.softwarePoolRates = ch.softwarePoolRates;
    s.rolled = true;
    // The SBE status changes only when either year falls under the SBE rules; outside them the
    // stored status stays.
    if (c.thisYear.sbe || c.nextYear.sbe)
        s.sts = ch.sbe;
    // The business size is written only on entering the business-size years, matching the
    // next-year regime the context assumed.
    if (c.nextYear.businessSize && !c.thisYear.businessSize)
        s.businessSize = ch.largeBusiness ? 1 : 0;
    SaveSystemSettings(c.db, s);

    // Only temporary lines go; the "Depreciation to" lines written later in the rollover are
    // inserted with History_Temp 0.
    c.db.exec(QStringLiteral("DELETE FROM tblHistory WHERE History_Temp = 1"));
}

// Step 7: the closing year's account totals, book and tax, carried into the brought-forward
// balances: the balance-sheet accounts' as they stand, the profit and loss accounts' as the
// profit and loss of earlier years (so the new year's trial balance still balances).
void rolloverAccounts(RolloverContext &c)
{
    // Totals are worked out over the closing year for both sides; the callback builds each side's
    // depreciation journal and labels the progress, so a failure names the side.
    RecomputeAccountTotals(c.db, c.yearEnd, c.yearStart, LedgerSides::Both, [&c](Database &db, int side, Day from, Day to) {
        c.label(side == SideBook ? QStringLiteral("Creating Depreciation Journals for Book")
                                 : QStringLiteral("Creating Depreciation Journals for Tax"));
        BuildDepreciationJournal(db, c.fy, side, from, to, c.detailPrompter);
    });
    // Balances carry forward only after both sides' totals exist.
    CarryBalancesForward(c.db, c.yearStart);
}

// Step 11: the closing year's journals and transactions.
void rolloverDeleteClosedYear(RolloverContext &c)
{
    // This runs after the write-off step, which still reads the closing year's write-off
    // transactions, and after the journals have been totalled. Only dates on or before the year
    // end go, so the new year's transactions, dated on its first day, stay.
    c.db.exec(QStringLiteral("DELETE FROM tblJournal WHERE Journal_Date <= ?"), {c.yearEnd});
    c.db.exec(QStringLiteral("DELETE FROM tblTransaction WHERE Transaction_Date <= ?"), {c.yearEnd});
}

// Step 12: received offsets become cost adjustments; one ledger row per pending disposal.
void rolloverBalancingCharges(RolloverContext &c)
{
    CompactBalancingLedger(c.db);
}

// One row of the step table: the first-bar label and the function it runs on the shared context.
struct Step
{
    const char *label;
    void (*run)(RolloverContext &);
};

// Twelve steps on the first bar.
constexpr Step kSteps[] = {
    {"Updating Financial Year", rolloverSystemRecord},
    {"Processing Low-Value Pool", RolloverLowValuePool},
    {"Processing SBE Pools", RolloverSbePools},
    {"Processing Software Pool", RolloverSoftwarePool},
    {"Update Account Balances", rolloverAccounts},
    {"Depreciating Assets", RolloverDepreciateAssets},
    {"Deleting Sold Assets", RolloverDeleteSoldAssets},
    {"Processing Written-Off Assets", RolloverRetainedWriteOffs},
    {"Deleting Transactions of the Closed Year", rolloverDeleteClosedYear},
    {"Processing Balancing Charges", rolloverBalancingCharges},
    {"Updating Asset Life", RolloverMarkAssetsRolled},
    {"Updating System File", RolloverEnterSbePools},
};

} // namespace

RolloverResult RunRollover(AssetFile &file, const RolloverChoices &choices, Prompter &prompter)
{
    RolloverContext c(file, choices, prompter);
    ProgressScope progress(prompter, kRolloverProgressCaption, int(std::size(kSteps)));
    int done = 0;
    // Steps run in the table's order, and later steps rely on earlier ones; for example, the
    // closed year's transactions are deleted only after the write-offs have read theirs.
    for (const Step &s : kSteps) {
        // The first bar shows how many steps finished before this one starts.
        progress.step(done);
        c.label(QString::fromLatin1(s.label));
        // Clears the second bar so that a step without rows doesn't show the previous step's
        // detail.
        c.detail(0, 0, QString());
        try {
            // Posting accounts are set up once, inside the first step's try, so their failure is
            // reported as that step.
            if (done == 0)
                InitPostingAccounts(c.db, c.accounts);
            s.run(c);
        } catch (const RolloverStepError &) {
            // Already named, so it is rethrown as is rather than wrapped twice.
            throw;
        } catch (const DbError &e) {
            // A database failure gives its own message as the reason.
            throw RolloverStepError(c.step, e.message());
        } catch (const std::exception &e) {
            throw RolloverStepError(c.step, QString::fromUtf8(e.what()));
        }
        ++done;
    }
    // Moves the first bar to the full count once the last step has finished.
    progress.step(done);
    return c.result;
}

} // namespace fx
