/*
 * Gathers the figures of one transaction and lays them out as a result page with book and tax
 * columns. FiguresOf reads them from an in-memory transaction and its asset, while
 * LoadTransactionFigures reads them from a stored transaction row joined to its asset; both fill a
 * TransactionFigures. BuildResultPage then picks a page number and the rows to show by transaction
 * type. It uses PageBuilder to format money and to name each row with a Book_ or Tax_ prefix.
 * Several choices depend on whether the year is an SBE year (sbeEra) or the file is an SBE file
 * (fileSbe).
 */
#include "domain/transactionpages.h"

#include "domain/transaction.h"
#include "domain/transactionlist.h"
#include "store/assetfile.h"
#include "store/codetables.h"
#include "store/database.h"

namespace fx {
namespace {

// Assets acquired before this day and disposed of on or after it can show an additional gain. The
// next constant decides whether the indexed cost base is shown. Because that day is later, an
// asset acquired between the two days shows the indexed rows but not the additional gain.
const Day kIndexationCutOff = Day::fromYmd(1999, 9, 21);
const Day kIndexedCostDate = Day::fromYmd(1999, 9, 30);

// Used for private use adjustments, which are shown without a sign. Money() serves as the zero it
// is compared with.
Money absolute(Money m)
{
    return m < Money() ? -m : m;
}

// Formats with two decimals and then a percent sign, so 12.5 gives 12.50%.
QString percent(double value)
{
    return QString::number(value, 'f', 2) + u'%';
}

// Any rate type other than RateTypeRate is taken as an effective life, so a life of 4 gives
// Effective life 4.00 years.
QString rateOrLife(int rateType, double rate, double life)
{
    return rateType == RateTypeRate ? QStringLiteral("Rate %1").arg(percent(rate))
                                    : QStringLiteral("Effective life %1 years").arg(life, 0, 'f', 2);
}

// A page being built: figures by column, named after what they show.
struct PageBuilder
{
    // Held by reference, so the builder must not outlive the format string. In BuildResultPage the
    // builder lives only for the call, while the caller's string outlives it.
    const QString &format;
    ResultPage page;

    // Each row is a caption, a formatted text and a name. Book rows are named Book_ plus the given
    // name, so WDV becomes Book_WDV.
    void book(const QString &caption, const char *name, Money value)
    {
        page.book.push_back({caption, FormatMoney(value, format), QLatin1String("Book_") + QLatin1String(name)});
    }
    void tax(const QString &caption, const char *name, Money value)
    {
        page.tax.push_back({caption, FormatMoney(value, format), QLatin1String("Tax_") + QLatin1String(name)});
    }
    void taxText(const QString &caption, const char *name, const QString &text)
    {
        page.tax.push_back({caption, text, QLatin1String("Tax_") + QLatin1String(name)});
    }
    // A note carries its text as the caption and an empty value, and every note in a column shares
    // one name.
    void bookNote(const QString &text) { page.book.push_back({text, QString(), QStringLiteral("Book_Note")}); }
    void taxNote(const QString &text) { page.tax.push_back({text, QString(), QStringLiteral("Tax_Note")}); }
    // Puts two amounts in one cell, separated by a slash, where a caption names two figures.
    QString pair(Money a, Money b) const { return FormatMoney(a, format) + QStringLiteral(" / ") + FormatMoney(b, format); }

    // The book column shared by the unpooled and pooled disposal pages.
    void saleBook(const TransactionFigures &f)
    {
        book(QStringLiteral("Written Down Value:"), "WDV", f.bookWdv);
        book(QStringLiteral("Sale Amount:"), "Sale_Amount", f.saleAmount);
        book(QStringLiteral("Gain / Loss:"), "Gain_Loss", f.bookGainLoss);
    }
    // The same book rows serve the pooled and unpooled second element pages.
    void secondElementBook(const TransactionFigures &f)
    {
        book(QStringLiteral("Acquisition Cost:"), "Acquisition_Cost", f.secCost);
        book(QStringLiteral("Open Written Down Value:"), "OWDV", f.secOwdv);
        book(QStringLiteral("Second Element Cost YTD:"), "SEC_YTD", f.secYtd);
        book(QStringLiteral("Second Element Cost:"), "SEC", f.secValue);
        book(QStringLiteral("New Cost of Asset:"), "New_Cost", f.secNewCost);
        book(QStringLiteral("New Open Written Down Value:"), "New_OWDV", f.secNewOwdv);
    }
    // The indexed cost and the gain reduced by it, for an asset bought before the cut-off.
    void indexation(const TransactionFigures &f)
    {
        // Only involuntary disposals get these rows; for any other type the call adds nothing.
        if (f.type != TranInvoluntaryDisposal)
            return;
        const bool beforeCutOff = f.assetAcquired < kIndexationCutOff;
        // The additional gain needs all three conditions: bought before the cut-off, disposed of
        // on or after it, and sold above cost.
        if (beforeCutOff && f.date >= kIndexationCutOff && f.assetCost < f.saleAmount)
            tax(QStringLiteral("Additional Gain:"), "Additional_Gain", f.additionalGain);
        if (f.assetAcquired < kIndexedCostDate) {
            tax(QStringLiteral("Cost Base Indexed to 30/9/1999:"), "Cost_Base", f.indexedCost);
            tax(QStringLiteral("Index Adjusted Additional Gain:"), "Adjusted_Additional_Gain", f.adjustedAdditionalGain);
        }
    }
    void balancing(const TransactionFigures &f, bool offset)
    {
        // The panel and its caption are set even when no balancing was chosen; only the figure
        // rows depend on f.balancing.
        page.balancingPanel = true;
        page.balancingCaption = offset ? QStringLiteral("Create Balancing Offset:") : QStringLiteral("Create Balancing Charge:");
        if (!f.balancing)
            return;
        tax(QStringLiteral("This Year:"), "This_Year", f.thisYearRelief);
        tax(QStringLiteral("Next Year:"), "Next_Year", f.nextYearRelief);
        // The gain that remains after both reliefs, so 500 less 200 and 100 gives 200.
        tax(offset ? QStringLiteral("Assessable Gain after Balancing Offset:")
                   : QStringLiteral("Assessable Gain after Balancing Charge:"),
            "After_Balancing", f.assessableGain - f.thisYearRelief - f.nextYearRelief);
    }
};

} // namespace

// Works from the live transaction and asset rather than from stored columns. The methods, rate
// texts, pooling, asset identity, description, tax fields, retain flag and entered amount that the
// loader fills are not set here.
TransactionFigures FiguresOf(const TTransaction &t)
{
    const OpenFileState &state = t.file().state();
    const TAsset &a = t.asset;
    TransactionFigures f;
    f.type = t.type;
    f.date = t.date;
    f.sbeEra = state.ThisYear.sbe;
    f.fileSbe = state.IsSbe;
    f.assetPooled = a.pooled;
    f.assetAcquired = a.dateAcquired;
    f.assetCost = a.cost;
    f.bookWdv = a.wdvBook;
    f.saleAmount = t.netAmount;
    f.bookGainLoss = t.bookGainLoss;
    f.taxNotional = a.wdvNotional;
    f.taxActual = a.ClosingAdjustableValue();
    f.taxAdjustedSaleAmount = t.taxAdjustedSaleAmount;
    f.taxGainLoss = t.taxGainLoss;
    f.additionalGain = t.taxAdditionalGainLoss;
    f.assessableGain = t.assessableGain;
    f.indexedCost = a.indexedCost;
    f.adjustedAdditionalGain = t.taxAdjustedAdditionalGain;
    f.balancing = t.balancingOffset;
    f.thisYearRelief = t.thisYearRelief;
    f.nextYearRelief = t.nextYearRelief;
    f.openPoolBalance = t.openPoolBalance;
    f.privateUseAdjustment = t.privateUseAdjustment;
    f.closePoolBalance = t.closePoolBalance;
    f.capitalGain = t.capitalGain;
    f.secCost = a.cost;
    f.secOwdv = a.bookOwdv;
    f.secYtd = a.secYtd;
    // A pool adjustment shows its net amount as the adjustment value; other types use the
    // transaction's second element value.
    f.secValue = t.type == TranPoolAdjustment ? t.netAmount : t.secValue;
    f.secNewCost = t.newCost;
    f.secNewOwdv = t.newOpeningWdv;
    // An adjustment's opening value includes the adjustments made earlier in the year; other types
    // take the asset's notional opening value alone.
    f.secOav = t.type == TranAdjustment ? a.taxNotionalOwdv + a.adjustmentYtd : a.taxNotionalOwdv;
    f.secNewOav = t.newOpeningAdjustableValue;
    f.secDepreciation = t.secDepreciation;
    f.privateUseNew = t.newPrivateUse;
    // Private use fields are set only when the asset has a current private use entry; its change
    // is converted from scaled form by FromScaled.
    if (a.privateUseList.current) {
        f.privateUseEffective = a.privateUseList.current->From;
        f.privateUseChange = FromScaled(a.privateUseList.current->Change);
    }
    return f;
}

// Returns nothing when no transaction has this key. The state supplies only the two SBE flags.
std::optional<TransactionFigures> LoadTransactionFigures(Database &db, const OpenFileState &state, std::int64_t key)
{
    // The LEFT JOIN keeps a transaction whose asset row is missing, leaving its asset columns
    // null. The subquery picks the private use change recorded for this asset on the transaction's
    // effective date.
    Statement s = db.prepare(QStringLiteral(
        "SELECT t.*, a.Asset_ID, a.Asset_Description, a.Asset_Cost_Displayed, a.Asset_Pooled, a.Asset_Date_Acquired, a.Asset_Cost,"
        " a.Asset_Book_Depreciation_Method, a.Asset_Tax_Depreciation_Method, a.Asset_Book_Rate_Type, a.Asset_Tax_Rate_Type,"
        " a.Asset_Book_Depreciation_Rate, a.Asset_Book_Depreciation_Life, a.Asset_Tax_Depreciation_Rate,"
        " a.Asset_Tax_Depreciation_Life, a.Asset_Amount_Pooled, a.Asset_Date_Pooled,"
        " (SELECT p.PrivateUse_Change FROM tblPrivateUse p WHERE p.PrivateUse_Asset_Seq = t.Transaction_Asset_Seq"
        "  AND p.PrivateUse_From = t.Transaction_Private_Use_Effective) AS Change"
        " FROM tblTransaction t LEFT JOIN tblAsset a ON a.Asset_Seq = t.Transaction_Asset_Seq WHERE t.Transaction_Seq = ?"));
    s.bind(1, static_cast<long long>(key));
    if (!s.next())
        return std::nullopt;
    TransactionFigures f;
    f.type = int(s.toInt(QStringLiteral("Transaction_Type")));
    f.date = s.toDay(QStringLiteral("Transaction_Date"));
    f.sbeEra = state.ThisYear.sbe;
    f.fileSbe = state.IsSbe;
    f.assetPooled = s.toBool(QStringLiteral("Asset_Pooled"));
    f.assetAcquired = s.toDay(QStringLiteral("Asset_Date_Acquired"));
    f.assetCost = s.toMoney(QStringLiteral("Asset_Cost"));
    f.bookWdv = s.toMoney(QStringLiteral("Transaction_Book_WDV"));
    // saleAmount holds the amount that leads each page. It is the revaluation amount for a
    // revaluation, the acquisition cost for an acquisition or second element cost, and otherwise
    // the sale amount.
    switch (f.type) {
    case TranRevalue:
        f.saleAmount = s.toMoney(QStringLiteral("Transaction_Revalue"));
        break;
    case TranAcquisition:
    case TranSecondElement:
    case TranSecondElementPooled:
        f.saleAmount = s.toMoney(QStringLiteral("Transaction_Acq_Cost"));
        break;
    default:
        f.saleAmount = s.toMoney(QStringLiteral("Transaction_Sale_Amount"));
        break;
    }
    f.bookGainLoss = s.toMoney(QStringLiteral("Transaction_Book_Gain_Loss"));
    f.taxNotional = s.toMoney(QStringLiteral("Transaction_Tax_Notional"));
    f.taxActual = s.toMoney(QStringLiteral("Transaction_Tax_Actual"));
    f.taxAdjustedSaleAmount = s.toMoney(QStringLiteral("Transaction_Tax_Adjusted_Sale_Amount"));
    f.taxGainLoss = s.toMoney(QStringLiteral("Transaction_Tax_Gain_Loss"));
    f.additionalGain = s.toMoney(QStringLiteral("Transaction_Tax_Additional_Gain_Loss"));
    f.assessableGain = s.toMoney(QStringLiteral("Transaction_Tax_Assessable_Gain"));
    f.indexedCost = s.toMoney(QStringLiteral("Transaction_Tax_Cost_Base"));
    f.adjustedAdditionalGain = s.toMoney(QStringLiteral("Transaction_Tax_Adjusted_Additional_Gain"));
    f.balancing = s.toBool(QStringLiteral("Transaction_Tax_Balancing"));
    f.thisYearRelief = s.toMoney(QStringLiteral("Transaction_Tax_This_Year_Relief"));
    f.nextYearRelief = s.toMoney(QStringLiteral("Transaction_Tax_Next_Year_Relief"));
    f.openPoolBalance = s.toMoney(QStringLiteral("Transaction_Tax_Open_Pool_Balance"));
    f.privateUseAdjustment = s.toMoney(QStringLiteral("Transaction_Private_Use_Adjustment"));
    f.closePoolBalance = s.toMoney(QStringLiteral("Transaction_Tax_Close_Pool_Balance"));
    f.capitalGain = s.toMoney(QStringLiteral("Transaction_Capital_Gain"));
    f.secCost = s.toMoney(QStringLiteral("Transaction_SEC_Cost"));
    f.secOwdv = s.toMoney(QStringLiteral("Transaction_SEC_OWDV"));
    f.secYtd = s.toMoney(QStringLiteral("Transaction_SEC_YTD"));
    f.secValue = s.toMoney(QStringLiteral("Transaction_SEC_Value"));
    f.secNewCost = s.toMoney(QStringLiteral("Transaction_SEC_New_Cost"));
    f.secNewOwdv = s.toMoney(QStringLiteral("Transaction_SEC_New_OWDV"));
    f.secOav = s.toMoney(QStringLiteral("Transaction_SEC_OAV"));
    f.secNewOav = s.toMoney(QStringLiteral("Transaction_SEC_New_OAV"));
    f.secDepreciation = s.toMoney(QStringLiteral("Transaction_SEC_Depreciation"));
    f.privateUseNew = s.toReal(QStringLiteral("Transaction_Private_Use_New"));
    f.privateUseEffective = s.toDay(QStringLiteral("Transaction_Private_Use_Effective"));
    f.privateUseChange = s.toReal(QStringLiteral("Change"));
    // Method names and rate texts are formatted here because BuildResultPage shows them as plain
    // text.
    f.bookMethod = MethodName(int(s.toInt(QStringLiteral("Asset_Book_Depreciation_Method"))));
    f.taxMethod = MethodName(int(s.toInt(QStringLiteral("Asset_Tax_Depreciation_Method"))));
    f.bookRateOrLife = rateOrLife(int(s.toInt(QStringLiteral("Asset_Book_Rate_Type"))),
                                  s.toReal(QStringLiteral("Asset_Book_Depreciation_Rate")),
                                  s.toReal(QStringLiteral("Asset_Book_Depreciation_Life")));
    f.taxRateOrLife = rateOrLife(int(s.toInt(QStringLiteral("Asset_Tax_Rate_Type"))),
                                 s.toReal(QStringLiteral("Asset_Tax_Depreciation_Rate")),
                                 s.toReal(QStringLiteral("Asset_Tax_Depreciation_Life")));
    f.amountPooled = s.toMoney(QStringLiteral("Transaction_Amount_Pooled"));
    // A transaction with no pooled amount of its own falls back to the asset's pooled amount.
    if (f.amountPooled.isZero())
        f.amountPooled = s.toMoney(QStringLiteral("Asset_Amount_Pooled"));
    f.datePooled = s.toDay(QStringLiteral("Asset_Date_Pooled"));
    f.assetId = FormatAssetID(s.toText(QStringLiteral("Asset_ID")));
    f.assetName = s.toText(QStringLiteral("Asset_Description"));
    f.assetPrice = s.toMoney(QStringLiteral("Asset_Cost_Displayed"));
    f.description = s.toText(QStringLiteral("Transaction_Description"));
    f.taxCode = s.toText(QStringLiteral("Transaction_Tax_Code"));
    f.taxAmount = s.toMoney(QStringLiteral("Transaction_Tax_Amount"));
    f.taxInclusive = s.toBool(QStringLiteral("Transaction_Tax_Inclusive"));
    f.retain = s.toBool(QStringLiteral("Transaction_Retain"));
    // The entered amount is computed with TransactionValue as the list does. Here, though,
    // amountPooled may be the transaction's own figure rather than the asset's.
    TransactionValueInputs v;
    v.type = f.type;
    v.assetCost = f.assetCost;
    v.amountPooled = f.amountPooled;
    v.revalue = s.toMoney(QStringLiteral("Transaction_Revalue"));
    v.balanceOffset = s.toMoney(QStringLiteral("Transaction_Balance_Offset"));
    v.acqCost = s.toMoney(QStringLiteral("Transaction_Acq_Cost"));
    v.secNewOav = f.secNewOav;
    v.secOav = f.secOav;
    v.assessableGain = f.assessableGain;
    v.secValue = f.secValue;
    v.saleAmount = s.toMoney(QStringLiteral("Transaction_Sale_Amount"));
    v.taxAmount = f.taxAmount;
    v.taxInclusive = f.taxInclusive;
    f.enteredAmount = TransactionValue(v);
    return f;
}

ResultPage BuildResultPage(const TransactionFigures &f, const QString &moneyFormat)
{
    PageBuilder b{moneyFormat, {}};
    // An empty page with no rows is returned for a negative type or a missing date.
    if (f.type < 0 || f.date.isNull())
        return b.page;
    const QString adjustment = QStringLiteral("Private Use Adjustment:");
    switch (f.type) {
    case TranAcquisition:
        // The page number chooses the layout. The acquisition cost comes from saleAmount, which
        // the loader filled from the acquisition cost column.
        b.page.page = 12;
        b.book(QStringLiteral("Purchase Price:"), "Cost", f.saleAmount);
        // Method and rate rows are pushed directly as text, since book() formats money only.
        b.page.book.push_back({QStringLiteral("Method:"), f.bookMethod, QStringLiteral("Book_Method")});
        b.page.book.push_back({QStringLiteral("Rate / Life:"), f.bookRateOrLife, QStringLiteral("Book_Rate")});
        b.taxText(QStringLiteral("Method:"), "Method", f.taxMethod);
        b.taxText(QStringLiteral("Rate / Life:"), "Rate", f.taxRateOrLife);
        return b.page;
    case TranAssignLowValuePool:
    case TranAssignGeneralPool:
    case TranAssignLongLifePool:
    case TranAssignSoftwarePool:
        // All four pool assignments share one page, and the pool is named by the transaction
        // type's name.
        b.page.page = 13;
        b.bookNote(QStringLiteral("No book transaction is created for a pool assignment."));
        b.taxText(QStringLiteral("Pool:"), "Pool", TransactionTypeName(f.type));
        b.taxText(QStringLiteral("Date Pooled:"), "Date_Pooled", f.datePooled.toString());
        b.tax(QStringLiteral("Amount Pooled:"), "Amount_Pooled", f.amountPooled);
        return b.page;
    case TranVoluntaryDisposal:
    case TranInvoluntaryDisposal:
        b.saleBook(f);
        // Outside an SBE year both disposal types share page 1 and get a balancing charge panel.
        if (!f.sbeEra) {
            b.page.page = 1;
            b.taxText(QStringLiteral("Undeducted Cost / Actual WDV:"), "Notional_Actual", b.pair(f.taxNotional, f.taxActual));
            b.tax(QStringLiteral("Adjusted Sale Amount:"), "Adjusted_Sale_Amount", f.taxAdjustedSaleAmount);
            b.tax(QStringLiteral("Gain / Loss:"), "Gain_Loss", f.taxGainLoss);
            // A voluntary disposal shows its additional gain here. An involuntary one gets it only
            // through indexation below, and only under its conditions.
            if (f.type == TranVoluntaryDisposal)
                b.tax(QStringLiteral("Additional Gain:"), "Additional_Gain", f.additionalGain);
            b.tax(QStringLiteral("Assessable Gain:"), "Assessable_Gain", f.assessableGain);
            b.indexation(f);
            b.balancing(f, false);
            return b.page;
        }
        // In an SBE year voluntary and involuntary disposals get separate pages, and only the
        // involuntary one gets indexation and a balancing offset panel.
        b.page.page = f.type == TranVoluntaryDisposal ? 6 : 7;
        b.tax(QStringLiteral("Adjustable / Reduced Value:"), "Reduced_Value", f.taxNotional);
        b.tax(QStringLiteral("Adjusted Sale Amount:"), "Adjusted_Sale_Amount", f.taxAdjustedSaleAmount);
        b.tax(QStringLiteral("Gain / Loss:"), "Gain_Loss", f.taxGainLoss);
        b.tax(adjustment, "Private_Use_Adjustment", absolute(f.privateUseAdjustment));
        b.taxText(QStringLiteral("Assessable Gain / Capital Gain:"), "Assessable_Capital_Gain",
                  b.pair(f.assessableGain, f.capitalGain));
        if (f.type == TranInvoluntaryDisposal) {
            b.indexation(f);
            b.balancing(f, true);
        }
        return b.page;
    case TranDisposalLowValuePooled:
    case TranDisposalGeneralPooled:
    case TranDisposalLongLifePooled:
        b.page.page = 2;
        b.saleBook(f);
        b.tax(QStringLiteral("Balance of Pool:"), "Open_Pool", f.openPoolBalance);
        b.tax(QStringLiteral("Sale Amount:"), "Sale_Amount", f.saleAmount);
        // The adjusted sale amount appears only in an SBE year. The capital gain appears only for
        // low-value pool disposals in an SBE year.
        if (f.sbeEra)
            b.tax(QStringLiteral("Adjusted Sale Amount:"), "Adjusted_Sale_Amount", f.taxAdjustedSaleAmount);
        b.tax(adjustment, "Private_Use_Adjustment", absolute(f.privateUseAdjustment));
        b.tax(QStringLiteral("Closing Balance of Pool:"), "Close_Pool", f.closePoolBalance);
        b.tax(QStringLiteral("Assessable Gain:"), "Assessable_Gain", f.assessableGain);
        if (f.type == TranDisposalLowValuePooled && f.sbeEra)
            b.tax(QStringLiteral("Capital Gain:"), "Capital_Gain", f.capitalGain);
        return b.page;
    case TranWriteOff:
        b.page.page = 3;
        b.book(QStringLiteral("Written Down Value:"), "WDV", f.bookWdv);
        // A pooled asset gets a note in place of the reduced and adjustable values.
        if (f.assetPooled) {
            b.taxNote(QStringLiteral("No tax transaction is created for writing off pooled assets"));
        } else {
            b.tax(QStringLiteral("Reduced Value:"), "Reduced_Value", f.taxNotional);
            b.tax(QStringLiteral("Adjustable Value:"), "Adjustable_Value", f.taxActual);
        }
        return b.page;
    case TranRevalue:
        b.page.page = 4;
        b.book(QStringLiteral("Written Down Value:"), "WDV", f.bookWdv);
        // For a revaluation saleAmount holds the revaluation amount, shown here as the new written
        // down value.
        b.book(QStringLiteral("New Written Down Value:"), "New_WDV", f.saleAmount);
        b.taxNote(QStringLiteral("No tax transaction is created for asset revaluation"));
        return b.page;
    case TranSecondElement:
        b.page.page = 5;
        b.secondElementBook(f);
        b.tax(QStringLiteral("Acquisition Cost:"), "Acquisition_Cost", f.secCost);
        b.tax(QStringLiteral("Opening Adjustable Value:"), "OAV", f.secOav);
        b.tax(QStringLiteral("Second Element Cost YTD:"), "SEC_YTD", f.secYtd);
        b.tax(QStringLiteral("Second Element Cost:"), "SEC", f.secValue);
        b.tax(QStringLiteral("New Cost of Asset:"), "New_Cost", f.secNewCost);
        b.tax(QStringLiteral("New Opening Adjustable Value:"), "New_OAV", f.secNewOav);
        b.tax(QStringLiteral("Assessable Gain:"), "Assessable_Gain", f.assessableGain);
        return b.page;
    case TranSecondElementPooled:
        b.page.page = 8;
        b.secondElementBook(f);
        b.tax(QStringLiteral("Second Element Cost:"), "SEC", f.secValue);
        b.tax(QStringLiteral("Balance of Pool:"), "Open_Pool", f.openPoolBalance);
        b.tax(adjustment, "Private_Use_Adjustment", absolute(f.privateUseAdjustment));
        b.tax(QStringLiteral("Depreciation on SEC:"), "SEC_Depreciation", f.secDepreciation);
        b.tax(QStringLiteral("Closing Balance of Pool:"), "Close_Pool", f.closePoolBalance);
        return b.page;
    case TranChangePrivateUse:
        b.page.page = 9;
        b.bookNote(QStringLiteral("No book transaction is created for private use change."));
        b.taxText(QStringLiteral("New Private Use %"), "New_Private_Use", percent(f.privateUseNew));
        b.taxText(QStringLiteral("Effective From"), "Effective_From", f.privateUseEffective.toString());
        // The applied change and adjustment rows depend on the file being SBE, not on the year.
        if (f.fileSbe) {
            b.taxText(QStringLiteral("Applied Percentage Changes"), "Applied_Change", percent(f.privateUseChange));
            b.tax(adjustment, "Private_Use_Adjustment", absolute(f.privateUseAdjustment));
        }
        return b.page;
    case TranAdjustment:
        b.page.page = 10;
        b.bookNote(QStringLiteral("No book transaction is created for adjustment transaction."));
        b.tax(QStringLiteral("Opening Adjustable Value:"), "OAV", f.secOav);
        b.tax(QStringLiteral("New Opening Adjustable Value:"), "New_OAV", f.secNewOav);
        b.tax(QStringLiteral("Assessable Gain:"), "Assessable_Gain", f.assessableGain);
        return b.page;
    case TranPoolAdjustment:
        b.page.page = 11;
        b.bookNote(QStringLiteral("No book transaction is created for adjustment transaction."));
        b.tax(QStringLiteral("Balance of Pool:"), "Open_Pool", f.openPoolBalance);
        // secValue holds the net amount for this type, as set by FiguresOf.
        b.tax(QStringLiteral("Adjustment Value:"), "Adjustment", f.secValue);
        b.tax(QStringLiteral("Depreciation on Adjustment:"), "Depreciation", f.secDepreciation);
        b.tax(QStringLiteral("Closing Balance of Pool:"), "Close_Pool", f.closePoolBalance);
        return b.page;
    // A type not named above gets no page number and no rows.
    default:
        return b.page;
    }
}

} // namespace fx
