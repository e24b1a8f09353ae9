/*
 * Holds one asset being edited: the stored asset row plus its loaded cards, tax code, life lists,
 * private-use list and figures derived from them. LoadAsset fills it and takes a snapshot of the
 * pool as posted (the loaded* fields). The entry window's setters and Recalculate then rework
 * cost, the allowed tax methods, prior depreciation and the pool amount, and set the repost and
 * poolChanged flags. SaveAsset writes everything in one unit of work: it keeps the asset list
 * counts, undoes what the snapshot says was posted and posts again. DeleteAsset removes the asset
 * and every table row keyed to it.
 */
#include "domain/asset.h"

#include "depreciation/depreciationstore.h"
#include "ledger/journalpreview.h"
#include "pools/pools.h"
#include "store/assetfile.h"
#include "store/assetlistrebuild.h"
#include "store/calendar.h"
#include "store/database.h"
#include "store/prompter.h"

namespace fx {
namespace {

// Date thresholds for the acquisition-date rules below. Every comparison is either `<` or `>=`, so
// an asset acquired on the day itself counts as on or after it.
const Day kGstStart = Day::fromYmd(2000, 7, 1);
const Day kUseRateCutOff = Day::fromYmd(1999, 9, 21);
const Day kSoftwarePoolStart = Day::fromYmd(1998, 5, 11);
const Day kSbeRules2012 = Day::fromYmd(2012, 7, 1);
const Day kIndexationFrozen = Day::fromYmd(1999, 9, 30);

// A default-constructed AssetValidation (`return {}`) means the check passed. The page and field
// name where on the entry window the failing value is.
AssetValidation check(AssetCheck code, const QString &message, const QString &page = QString(),
                      const QString &field = QString())
{
    return {code, message, page, field};
}

bool contains(const std::vector<int> &list, int value)
{
    return std::find(list.begin(), list.end(), value) != list.end();
}

// Private use as the share that is not private, for RoundToCents((100 - PU) x base / 100).
Money businessShare(double privateUse, Money base)
{
    // Example: privateUse 12.5 on a base of 999.99 gives 87.5 × 999.99 / 100 = 874.99125, which
    // rounds to 874.99.
    return RoundToCents((100.0L - static_cast<long double>(privateUse)) * base.toLongDouble() / 100);
}

// The last consumer price index dated on or before `date`; 0 when there is none.
Money IndexOn(Database &db, Day date)
{
    // ORDER BY date DESC with LIMIT 1 picks the latest index on or before the date.
    // LoadAssetForTransaction treats a zero from here as no index and skips indexation.
    return db.ScalarAmount(QStringLiteral("SELECT Inflation_Index FROM tblInflation WHERE Inflation_Date <= ?"
                                          " ORDER BY Inflation_Date DESC LIMIT 1"),
                           {date});
}

} // namespace

// Cuts at whichever separator comes last, so "pics\\2020/car.png" gives "car.png". When neither
// separator is found, both searches return -1 and the name comes back unchanged.
QString PictureBaseName(const QString &name)
{
    const qsizetype cut = std::max(name.lastIndexOf(u'/'), name.lastIndexOf(u'\\'));
    return cut < 0 ? name : name.mid(cut + 1);
}

// The posting hooks are set before ResetAsset and are not among the fields it clears, so they last
// across resets and loads.
TAsset::TAsset(AssetFile &file) : m_file(file)
{
    posting = DefaultAssetPosting();
    ResetAsset();
}

Database &TAsset::db() const
{
    return m_file.db();
}

Day TAsset::finYearStart() const
{
    return m_file.state().FinYearStart;
}

// Built from the open file's state on every call, so a change of current year shows at once.
FinYearContext TAsset::finYear() const
{
    return MakeFinYearContext(m_file.state());
}

// ---------------------------------------------------------------------------------------------
// Reset, new, copy, load

void TAsset::resetDerived()
{
    // Fields that are not part of AssetRow, so assigning a row does not clear them; ResetAsset
    // clears them here so nothing of the previous asset remains.
    taxUseRate = false;
    exTaxAmount = gstAmount = claimableGst = unclaimableGst = privatePooledPart = Money();
    indexedCost = ytdFullTax = lastPeriodBook = Money();
    loadedPoolType = loadedPooledYear = loadedGroupType = 0;
    loadedAmountPooled = Money();
    loadedDatePooled = Day();
    allowedTaxMethods.clear();
    taxMethodName.clear();
}

void TAsset::ResetAsset()
{
    // Assigns only the AssetRow base of this object; the members of TAsset itself are cleared one
    // by one below.
    static_cast<AssetRow &>(*this) = AssetRow();
    originallySts = m_file.settings().sts;
    recordState = RecordState::New;
    rowChanged = repost = poolChanged = hierarchyChanged = copy = taxMethodChosen = false;
    m_previewAccounts = false;
    resetDerived();
    group.reset();
    for (TCard *card : {&location, &costCentre, &vendor, &custodian, &serviceProvider})
        card->reset();
    for (TCustomList &list : customLists)
        list.reset();
    parent.reset();
    tax.clear();
    // A default TLifeList carries no side, and SaveAsset step 4 reads `side` to choose between
    // useRate and taxUseRate, so the side is set again after each reset.
    bookLives = TLifeList();
    bookLives.side = SideBook;
    taxLives = TLifeList();
    taxLives.side = SideTax;
    privateUseList = TPrivateUseList();
    services.clear();
}

void TAsset::NewAsset()
{
    ResetAsset();
    // Otherwise the ID stays empty after the reset, and ValidateAsset refuses to save until one is
    // typed.
    if (m_file.settings().autoNumbering == 1)
        id = NextAutomaticAssetId(db());
}

void TAsset::CopyAsNew()
{
    // Every other field of the loaded asset stays as it is. Key 0 and the New state make SaveAsset
    // insert a new row.
    seq = 0;
    recordState = RecordState::New;
    canEdit = true;
    copy = true;
    id = m_file.settings().autoNumbering == 1 ? NextAutomaticAssetId(db()) : QString();
    // Nothing of the copy is posted yet, so nothing is undone when it is saved.
    loadedPoolType = loadedPooledYear = loadedGroupType = 0;
    loadedAmountPooled = Money();
    loadedDatePooled = Day();
    // Makes step 4 of SaveAsset write the copied life entries under the new key rather than skip
    // them as unchanged.
    markListsChanged();
    // With isNew set, this makes postAll true in SaveAsset, so the copy's acquisition is posted
    // (unless it is rolled).
    repost = true;
}

void TAsset::markListsChanged()
{
    bookLives.changed = taxLives.changed = privateUseList.changed = true;
}

void TAsset::loadRecords()
{
    Database &d = db();
    // Each related record is loaded by the key now in the row, so this must follow the row
    // assignment.
    group.load(d, groupSeq);
    location.load(d, locationSeq);
    costCentre.load(d, costCentreSeq);
    vendor.load(d, vendorSeq);
    custodian.load(d, custodianSeq);
    serviceProvider.load(d, serviceProviderSeq);
    for (int i = 0; i < 3; ++i)
        customLists[std::size_t(i)].load(d, customListSeq[std::size_t(i)]);
    parent.load(d, parentSeq);
    tax.load(d, taxSeq);
    // The acquisition-tax calculation reads FuelEfficient from the tax code object, so the asset's
    // flag is copied onto it each time the code is loaded (also in RecalculateCost and
    // SetTaxCode).
    tax.FuelEfficient = fuelEfficient;
}

void TAsset::loadServices()
{
    services.clear();
    // Newest service first; services on the same date are ordered by key, newest key first.
    Statement s = db().prepare(QStringLiteral("SELECT Service_Seq, Service_Date, Service_Description, Service_Provider_Seq"
                                              " FROM tblService WHERE Service_Asset_Seq = ?"
                                              " ORDER BY Service_Date DESC, Service_Seq DESC"));
    s.bind(1, static_cast<long long>(seq));
    while (s.next())
        services.push_back({s.toInt(QStringLiteral("Service_Seq")), s.toDay(QStringLiteral("Service_Date")),
                            s.toText(QStringLiteral("Service_Description")), s.toInt(QStringLiteral("Service_Provider_Seq"))});
}

bool TAsset::LoadAsset(std::int64_t key)
{
    // Reset first, so a key with no row returns false and leaves a blank new record, not half of
    // the previous asset.
    ResetAsset();
    const std::optional<AssetRow> row = LoadAssetRow(db(), key);
    if (!row)
        return false;
    static_cast<AssetRow &>(*this) = *row;
    recordState = RecordState::Loaded;
    picture = PictureBaseName(picture);
    // RecalculateCost reads group.groupType and the tax code, so the related records must be
    // loaded before it runs.
    loadRecords();
    taxUseRate = TaxUsesRate();
    // Works cost, the tax amounts and the car limit out again from the displayed price and the tax
    // code as it is now. For a pooled asset that is not rolled, it also replaces the stored prior
    // tax figures. The repost flag it sets is cleared below, because loading is not an edit.
    RecalculateCost();
    loadServices();

    // A side that uses effective lives has at least its acquisition entry; one seeded here
    // exists only in memory until the side's life is changed and saved.
    bookLives.rateType = bookRateType;
    taxLives.rateType = taxRateType;
    if (!useRate) {
        bookLives.LoadLifeList(db(), seq, SideBook);
        if (bookLives.entries.empty()) {
            bookLives.SeedLifeList(bookRate, bookLife, dateAcquired);
            bookLives.changed = false;
        }
    }
    if (!taxUseRate) {
        taxLives.LoadLifeList(db(), seq, SideTax);
        if (taxLives.entries.empty()) {
            taxLives.SeedLifeList(taxRate, taxLife, dateAcquired);
            taxLives.changed = false;
        }
    }
    // Both lists get the key even when a side uses a rate and its list was not loaded, so a later
    // SaveLifeList writes under the right asset.
    bookLives.assetSeq = taxLives.assetSeq = seq;

    // The private-use list works its figures out from copies of these asset values. Apart from the
    // cost that LoadAssetForTransaction restores, nothing else in this file refreshes the copies
    // after load.
    privateUseList.LoadPrivateUseList(db(), seq, finYearStart());
    privateUseList.originallySts = originallySts;
    privateUseList.costWithSec = cost + sec + secYtd;
    privateUseList.taxValue = taxValue;
    privateUseList.pooledDate = datePooled;
    privateUseList.acquired = dateAcquired;
    privateUseList.poolType = poolType;
    privateUseList.bookMethod = bookMethod;
    privateUseList.taxMethod = taxMethod;
    privateUseList.rolled = rolled;

    // A snapshot of the pool as it was posted. undoLoadedPool and postedPoolEntry use it at save
    // or delete to take out the old entry, even after the user has changed the pool fields.
    loadedPoolType = poolType;
    loadedPooledYear = PooledYear();
    loadedAmountPooled = amountPooled;
    loadedDatePooled = datePooled;
    loadedGroupType = group.groupType;
    taxMethodName = MethodName(taxMethod);
    // The stored method counts as chosen, so ChooseTaxMethod keeps it for as long as
    // AllowedTaxMethods still lists it.
    taxMethodChosen = true;
    repost = poolChanged = false;
    return true;
}

bool TAsset::LoadAssetForTransaction(std::int64_t key)
{
    if (!LoadAsset(key))
        return false;
    // A transaction acts on the cost the asset was posted at. Worked out again from the
    // displayed cost it would follow today's private use and the tax code's car limit, which a
    // change of private use or a rollover may have moved since.
    if (const std::optional<AssetRow> row = LoadAssetRow(db(), key)) {
        cost = row->cost;
        costLimit = row->costLimit;
        privateUseList.costWithSec = cost + sec + secYtd;
    }
    // The cost indexed by the consumer price index from the acquisition to the September 1999
    // quarter, for assets acquired before indexation was frozen; otherwise the cost.
    indexedCost = cost;
    // Example: cost 10,000.00 with an index of 120.0 at acquisition and 123.4 at kIndexationFrozen
    // gives 10,000 × 123.4 / 120 = 10,283.33. If either index is missing (0), the cost is used as
    // it is and there is no division by zero.
    if (!dateAcquired.isNull() && dateAcquired < kUseRateCutOff) {
        const Money from = IndexOn(db(), dateAcquired);
        const Money to = IndexOn(db(), kIndexationFrozen);
        if (!from.isZero() && !to.isZero())
            indexedCost = RoundToCents(cost.toLongDouble() * to.toLongDouble() / from.toLongDouble());
    }
    return true;
}

// ---------------------------------------------------------------------------------------------
// Defaults and derived amounts

void TAsset::ApplyGroupDefaults()
{
    // Reloads the group only when the loaded card is for another key.
    if (group.key != groupSeq)
        group.load(db(), groupSeq);
    bookRateType = group.bookRateType;
    bookMethod = group.bookMethod;
    bookLife = group.bookLife;
    bookRate = group.bookRate;
    bookCalculated = group.bookCalculated;
    taxRateType = group.taxRateType;
    taxMethod = group.taxMethod;
    taxLife = group.taxLife;
    taxRate = group.taxRate;
    taxCalculated = group.taxCalculated;
    // A new asset starts again from its group: the default method follows its cost and date.
    if (recordState == RecordState::New)
        taxMethodChosen = false;
    // The life lists follow the group's rate types, so a side that switches to lives seeds and
    // saves with the right type.
    bookLives.rateType = bookRateType;
    taxLives.rateType = taxRateType;
}

void TAsset::ApplyDefaultTaxCode()
{
    // Key 0 means no tax code. Assets without a date, or acquired before kGstStart, have their
    // code cleared.
    std::int64_t key = 0;
    if (!dateAcquired.isNull() && dateAcquired >= kGstStart) {
        switch (group.groupType) {
        case GroupBuildings:
            key = TaxKeyForCode(db(), QStringLiteral("N-T"));
            break;
        case GroupMotorVehicles:
            key = TaxKeyForCode(db(), QStringLiteral("LCG"));
            break;
        default:
            key = TaxKeyForCode(db(), QStringLiteral("GCA"), AccountTaxesPaid);
            break;
        }
    }
    // Loads the code when either the asset's key or the loaded card differs, so a stale card is
    // also refreshed.
    if (key != taxSeq || tax.key != key)
        SetTaxCode(key);
}

void TAsset::RecalculateCost()
{
    // Before the GST date, or with no date, the displayed price is the cost and there are no tax
    // amounts.
    if (!dateAcquired.isNull() && IsGstDate(dateAcquired)) {
        tax.FuelEfficient = fuelEfficient;
        const AcquisitionTax t = CalculateAcquisitionTax(tax, dateAcquired, taxInclusive, costDisplayed, privateUse);
        gstAmount = t.gst;
        claimableGst = t.claimableGst;
        unclaimableGst = t.unclaimableGst;
        cost = t.netCost;
        exTaxAmount = t.net;
        taxValue = t.totalTax;
    } else {
        gstAmount = claimableGst = unclaimableGst = Money();
        cost = costDisplayed;
        exTaxAmount = costDisplayed;
        taxValue = Money();
    }
    // The car limit first, so that the pooled prior figures use this cost's limit.
    costLimit = group.groupType == GroupMotorVehicles ? MotorVehicleCostLimit(dateAcquired, cost) : Money();
    // A rolled asset's prior figures were carried forward by the rollover and stay.
    if (pooled && !rolled)
        TaxPriorDepreciation();
    repost = true;
}

void TAsset::ApplyPoolType(bool poolBoxShown)
{
    // The pooled tax methods form one contiguous range of method values, from MethodPooledLowValue
    // to MethodPooledSoftware.
    const bool pooledMethod = taxMethod >= MethodPooledLowValue && taxMethod <= MethodPooledSoftware;
    pooled = (pooled && poolBoxShown) || pooledMethod;
    // -1 stands for not pooled. Any other pooled case lands on the low-value pool, including a
    // diminishing-value asset whose low-value box is ticked (see LowValuePoolBoxShown).
    switch (pooled ? taxMethod : -1) {
    case -1:
        poolType = PoolNone;
        break;
    case MethodPooledGeneral:
        poolType = PoolGeneral;
        break;
    case MethodPooledLongLife:
        poolType = PoolLongLife;
        break;
    case MethodPooledSoftware:
        poolType = PoolSoftware;
        break;
    default:
        poolType = PoolLowValue;
        break;
    }
}

void TAsset::CalculatePoolAmount()
{
    // Set even when the asset is not pooled, because clearing a pool also changes what is posted.
    repost = true;
    if (!pooled) {
        datePooled = Day();
        amountPooled = privatePooledPart = Money();
        return;
    }
    // A prior-year asset in the low-value pool enters it on the first day of the current year;
    // every other pooled asset enters on its acquisition date.
    datePooled = poolType == PoolLowValue && IsPriorYearAsset() ? finYearStart() : dateAcquired;
    const Money base = PooledBase();
    // Example: base 5,000.00 at 20% private use puts 4,000.00 in the pool and leaves 1,000.00 as
    // the private part.
    amountPooled = businessShare(privateUse, base);
    privatePooledPart = base - amountPooled;
}

Money TAsset::PooledBase() const
{
    // A prior-year low-value asset enters at its notional opening value, so TaxPriorDepreciation
    // must have run first.
    if (poolType == PoolLowValue && IsPriorYearAsset())
        return taxNotionalOwdv;
    // A car enters an SBE pool at most at the car limit, as it is depreciated outside the
    // pools: its own cost limit, else the limit of its tax code.
    if (IsSbePool(poolType)) {
        // Takes the asset's own limit before the tax code's. Example: cost 60,000 with costLimit
        // 50,000 enters at 50,000; with costLimit 0 and a code limit of 55,000 it enters at
        // 55,000.
        if (!costLimit.isZero() && costLimit < cost)
            return costLimit;
        if (!tax.carLimit.isZero() && tax.carLimit < cost)
            return tax.carLimit;
    }
    return cost;
}

ScheduleInput TAsset::BookScheduleInput() const
{
    // The book schedule uses the full cost for both bases.
    ScheduleInput in;
    in.method = bookMethod;
    in.basis = bookCalculated;
    in.privateUseScaled = ToScaled(privateUse);
    in.useRate = useRate;
    in.secondBase = cost;
    in.mainBase = cost;
    in.lifeScaled = ToScaled(bookLife);
    in.rateScaled = ToScaled(bookRate);
    in.acquired = dateAcquired;
    return in;
}

ScheduleInput TAsset::TaxScheduleInput() const
{
    // Unlike the book input, the second base is the cost capped at the car limit, and the rate
    // flag is the tax side's own.
    ScheduleInput in;
    in.method = taxMethod;
    in.basis = taxCalculated;
    in.privateUseScaled = ToScaled(privateUse);
    in.useRate = taxUseRate;
    in.secondBase = LimitedCost();
    in.mainBase = cost;
    in.lifeScaled = ToScaled(taxLife);
    in.rateScaled = ToScaled(taxRate);
    in.acquired = dateAcquired;
    return in;
}

void TAsset::BookPriorDepreciation()
{
    repost = true;
    // An asset acquired in the current year has no prior depreciation, and its opening value is 0,
    // not its cost.
    if (!IsPriorYearAsset()) {
        bookPriorDepn = bookOwdv = Money();
        return;
    }
    const PriorYearsSchedule schedule = BuildPriorYearsSchedule(BookScheduleInput(), finYear());
    bookPriorDepn = schedule.totals.Depreciation;
    // Example: cost 10,000.00 and 3,600.00 depreciated in prior years give bookOwdv 6,400.00.
    bookOwdv = cost - bookPriorDepn;
}

void TAsset::TaxPriorDepreciation(OpeningBox keep)
{
    repost = true;
    const bool fullAtPurchase = taxMethod == MethodFullAtPurchase;
    // Stay zero for an asset acquired this year, so the notional and reductions openings below
    // become zero as well.
    Money prior, priorNotional, priorActual;
    if (IsPriorYearAsset()) {
        const PriorYearsSchedule schedule = BuildPriorYearsSchedule(TaxScheduleInput(), finYear());
        // Notional depreciation counts the private portion as if it had been claimed; actual
        // leaves it out. Example: actual 3,000 plus private 1,000 gives notional 4,000.
        priorNotional = RoundToCents(schedule.totals.Actual + schedule.totals.PrivatePortion);
        priorActual = RoundToCents(schedule.totals.Actual);
        prior = RoundToCents(schedule.totals.Depreciation);
        taxPriorDepn = prior;
        taxOwdv = cost - prior;
    } else {
        taxPriorDepn = taxOwdv = Money();
    }
    const bool prYear = IsPriorYearAsset();
    // `keep` protects an opening the user typed: that box's prior figure and opening value are
    // left as they are, and only the other box is worked out again.
    if (keep != OpeningBox::NotionalOpening) {
        taxPriorNotionalDepn = priorNotional;
        // Full depreciation at purchase leaves nothing to write down, so both openings are zero
        // for it, while taxOwdv above still shows cost less prior.
        taxNotionalOwdv = prYear && !fullAtPurchase ? LimitedCost() - priorNotional : Money();
    }
    if (keep != OpeningBox::ReductionsOpening) {
        taxPriorActualDepn = priorActual;
        taxActualOwdv = prYear && !fullAtPurchase ? LimitedCost() - priorActual : Money();
    }
}

AssetDepreciationValues TAsset::DepreciationValues() const
{
    // Built from the in-memory fields, so a to-date calculation reflects edits that have not been
    // saved yet.
    AssetDepreciationValues v;
    v.seq = seq;
    v.groupSeq = groupSeq;
    v.acquired = dateAcquired;
    v.sold = dateSold;
    v.soldFlag = sold;
    v.writtenOff = writtenOff;
    v.useRate = useRate;
    v.taxUseRate = taxUseRate;
    v.bookMethod = bookMethod;
    v.bookBasis = bookCalculated;
    v.bookRate = bookRate;
    v.bookLife = bookLife;
    v.taxMethod = taxMethod;
    v.taxBasis = taxCalculated;
    v.taxRate = taxRate;
    v.taxLife = taxLife;
    v.cost = cost;
    v.costLimit = costLimit;
    v.sec = sec;
    v.secYtd = secYtd;
    v.bookOwdv = bookOwdv;
    v.pooled = pooled;
    v.pooledDate = datePooled;
    v.taxOwdv = taxOwdv;
    v.taxActualOwdv = taxActualOwdv;
    v.taxNotionalOwdv = taxNotionalOwdv;
    v.privateUse = privateUse;
    v.adjustment = adjustment;
    v.adjustmentYtd = adjustmentYtd;
    return v;
}

BookDepreciationResult TAsset::BookDepreciationToDate(Day date)
{
    const BookDepreciationResult r = CalcBookDepreciation(db(), seq, DepreciationValues().bookInput(date), finYear());
    // The results go into the row fields, so a later SaveAsset stores them with the asset.
    ytdBook = r.YearToDate;
    wdvBook = r.ClosingWdv;
    lastPeriodBook = r.LastPeriod;
    return r;
}

TaxDepreciationResult TAsset::TaxDepreciationToDate(Day date)
{
    const TaxDepreciationResult r = CalcTaxDepreciation(db(), seq, DepreciationValues().taxInput(date), finYear());
    ytdNotional = r.NotionalDepreciation;
    ytdActual = r.ActualDepreciation;
    wdvNotional = r.NotionalWdv;
    wdvActual = r.ActualWdv;
    ytdFullTax = r.FullDepreciation;
    return r;
}

const std::vector<int> &TAsset::AllowedTaxMethods()
{
    // A locked asset keeps the list worked out last time, which is empty if none was ever built.
    if (!canEdit)
        return allowedTaxMethods;
    const OpenFileState &state = m_file.state();
    const SystemSettings &settings = m_file.settings();
    const Day acquired = dateAcquired;
    const bool positive = cost > Money();
    const Money fullLimit = FullDepreciationLimit(acquired, state.IsSbe, state.CountryIndex);
    std::vector<int> m;
    switch (group.groupType) {
    case GroupBuildings:
        m = {MethodNonDepreciable};
        break;
    // Example: software acquired after kSoftwarePoolStart and before kGstStart, costing less than
    // the full-depreciation limit, gives {PooledSoftware, NonDepreciable, FullAtPurchase}.
    case GroupSoftware:
        if (acquired < kSoftwarePoolStart)
            m = {MethodDiminishingValue, MethodPrimeCost};
        else
            m = {MethodPooledSoftware};
        m.push_back(MethodNonDepreciable);
        if (acquired < kGstStart && positive && cost < fullLimit)
            m.push_back(MethodFullAtPurchase);
        break;
    // Order matters: when no other rule applies, ChooseTaxMethod falls back to the second entry,
    // so the first one is usually full depreciation at purchase.
    default:
        if (acquired < kGstStart) {
            m = {MethodFullAtPurchase, MethodDiminishingValue, MethodPrimeCost};
        } else if (!state.ThisYear.sbe) {
            if (!state.LargeBusiness)
                m = {MethodFullAtPurchase, MethodDiminishingValue, MethodPrimeCost};
            else if (settings.pooling && positive && cost < settings.poolingLimit)
                m = {MethodPooledLowValue};
            else
                m = {MethodDiminishingValue, MethodPrimeCost};
        } else if (settings.sts) {
            // Whether the small business pool is long-life or general depends on the tax life
            // against the threshold for the acquisition date.
            m = {MethodFullAtPurchase,
                 taxLife >= LongLifeThresholdYears(acquired) ? MethodPooledLongLife : MethodPooledGeneral};
        } else {
            m = {MethodFullAtPurchase};
            // Only an asset acquired in the current year, with a positive cost below the pooling
            // limit, is offered the low-value pool in place of diminishing value and prime cost.
            if (settings.pooling && acquired >= finYearStart() && positive && cost < settings.poolingLimit)
                m.push_back(MethodPooledLowValue);
            else
                m.insert(m.end(), {MethodDiminishingValue, MethodPrimeCost});
        }
        m.push_back(MethodNonDepreciable);
        break;
    }
    allowedTaxMethods = m;
    return allowedTaxMethods;
}

int TAsset::ChooseTaxMethod() const
{
    // Reads the cached list, so AllowedTaxMethods must run first, as Recalculate does.
    const std::vector<int> &list = allowedTaxMethods;
    if (taxMethodChosen && contains(list, taxMethod))
        return taxMethod;
    const OpenFileState &state = m_file.state();
    // Full depreciation at purchase is for a cost below the limit, not one equal to it.
    if (cost > Money() && cost < FullDepreciationLimit(dateAcquired, state.IsSbe, state.CountryIndex)
        && contains(list, MethodFullAtPurchase))
        return MethodFullAtPurchase;
    if (contains(list, group.taxMethod))
        return group.taxMethod;
    if (list.empty())
        return taxMethod;
    // Example: list {FullAtPurchase, DiminishingValue, PrimeCost, NonDepreciable}, a cost equal to
    // the limit and a group method not in the list give DiminishingValue. A single-entry list
    // gives that entry.
    return list.size() < 2 ? list[0] : list[1];
}

bool TAsset::TaxUsesRate() const
{
    const OpenFileState &state = m_file.state();
    // Any country index other than 0 always depreciates tax by rate.
    if (state.CountryIndex != 0)
        return true;
    // An asset carried through a year end keeps the basis its depreciation was worked out on
    // (the stored flag the depreciation runs read): rules that change with a new year apply
    // to the assets acquired under them.
    if (rolled)
        return useRate;
    // A file that is neither a large business nor SBE this year uses rates; otherwise the
    // acquisition date decides.
    if (!state.LargeBusiness && !state.ThisYear.sbe)
        return true;
    return !dateAcquired.isNull() && dateAcquired < kUseRateCutOff;
}

double TAsset::AveragePrivateUse(int years) const
{
    // Averages this year's private use with up to `years` earlier years, stopping at the financial
    // year the asset was pooled in.
    const Day start = finYearStart();
    const Day pooledYearStart = FinancialYearOf(datePooled, m_file.state().FirstMonth).first;
    long double sum = 0;
    int counted = 0;
    for (int k = 1; k <= years; ++k) {
        const Day sk = AddPeriod(PeriodYears, -k, start);
        // Example: years 3, pooled two years ago, private use 20 now and 10 and 30 in the two
        // earlier years. k=1 and k=2 are counted, k=3 falls before the pooled year and ends the
        // loop, giving (20 + 10 + 30) / 3 = 20.
        if (sk < pooledYearStart)
            break;
        sum += FromScaled(privateUseList.PrivateUseOn(sk));
        ++counted;
    }
    return double((static_cast<long double>(privateUse) + sum) / (1 + counted));
}

int TAsset::PooledYear() const
{
    if (datePooled.isNull())
        return 0;
    // The calendar year in which the financial year of the pooled date ends; undoLoadedPool uses
    // this as the first year it rebuilds.
    return FinancialYearOf(datePooled, m_file.state().FirstMonth).last.year();
}

Money TAsset::AdjustableValue() const
{
    // Full depreciation at purchase leaves nothing to adjust.
    if (taxMethod == MethodFullAtPurchase)
        return Money();
    return LimitedCost() + sec + secYtd + adjustment + adjustmentYtd - PriorReduction();
}

bool TAsset::IsPriorYearAsset() const
{
    return !dateAcquired.isNull() && dateAcquired < finYearStart();
}

bool TAsset::LowValuePoolBoxShown() const
{
    // An asset whose cost is capped by a car limit (costLimit set and different from cost) is not
    // offered the low-value box; software never is.
    return m_file.settings().pooling && taxMethod == MethodDiminishingValue
           && (costLimit.isZero() || costLimit == cost) && group.groupType != GroupSoftware;
}

AssetListKeys TAsset::ListKeys() const
{
    return {parentSeq, groupSeq, locationSeq, costCentreSeq, vendorSeq, custodianSeq};
}

// ---------------------------------------------------------------------------------------------
// What the entry window does

void TAsset::SetGroup(std::int64_t key)
{
    // Loads only the key and the card. Rates and methods keep their values until
    // ApplyGroupDefaults copies the group's.
    groupSeq = key;
    group.load(db(), key);
}

void TAsset::SetParent(std::int64_t headerSeq)
{
    parentSeq = headerSeq;
    parent.load(db(), headerSeq);
}

void TAsset::SetCard(int cardType, std::int64_t cardSeq)
{
    TCard *card = nullptr;
    std::int64_t *column = nullptr;
    switch (cardType) {
    case CardLocation:
        card = &location;
        column = &locationSeq;
        break;
    case CardCostCentre:
        card = &costCentre;
        column = &costCentreSeq;
        break;
    case CardVendor:
        card = &vendor;
        column = &vendorSeq;
        break;
    case CardCustodian:
        card = &custodian;
        column = &custodianSeq;
        break;
    case CardServiceProvider:
        card = &serviceProvider;
        column = &serviceProviderSeq;
        break;
    // An unknown card type changes neither the key nor the card.
    default:
        return;
    }
    *column = cardSeq;
    card->load(db(), cardSeq);
}

void TAsset::SetCustomList(int number, std::int64_t entrySeq)
{
    // Lists are numbered 1 to 3 and stored at indexes 0 to 2; any other number is ignored.
    if (number < 1 || number > 3)
        return;
    customListSeq[std::size_t(number - 1)] = entrySeq;
    customLists[std::size_t(number - 1)].load(db(), entrySeq);
}

void TAsset::SetTaxCode(std::int64_t key)
{
    taxSeq = key;
    tax.load(db(), key);
    tax.FuelEfficient = fuelEfficient;
}

void TAsset::Recalculate(bool taxRuleChanged)
{
    // Cost comes first because the allowed methods depend on it, and the method comes before prior
    // depreciation, which depends on it.
    RecalculateCost();
    if (canEdit) {
        AllowedTaxMethods();
        const int method = ChooseTaxMethod();
        // A choice the asset no longer allows gives way to the default, which later changes
        // follow again.
        if (method != taxMethod)
            taxMethodChosen = false;
        taxMethod = method;
        taxMethodName = MethodName(taxMethod);
    }
    // When the tax rules change, the book side takes the same rate-or-life basis as tax.
    if (taxRuleChanged) {
        taxUseRate = TaxUsesRate();
        useRate = taxUseRate;
    }
    if (IsPriorYearAsset()) {
        BookPriorDepreciation();
        TaxPriorDepreciation();
    }
    // Last: the pool type follows the chosen method, and the pooled base of a prior-year low-value
    // asset reads the notional opening value worked out just above.
    ApplyPoolType();
    CalculatePoolAmount();
}

void TAsset::SetLife(int side, double life)
{
    const bool book = side == SideBook;
    // The other quantity is derived from the side's method and the acquisition date, so both stay
    // consistent.
    setRateAndLife(side, RateFromEffectiveLife(book ? bookMethod : taxMethod, life, dateAcquired), life);
}

void TAsset::SetRate(int side, double rate)
{
    const bool book = side == SideBook;
    setRateAndLife(side, rate, LifeFromRate(book ? bookMethod : taxMethod, rate, dateAcquired));
}

void TAsset::setRateAndLife(int side, double rate, double life)
{
    const bool book = side == SideBook;
    (book ? bookRate : taxRate) = rate;
    (book ? bookLife : taxLife) = life;
    // A side that uses lives starts its life list again from this one.
    TLifeList &list = book ? bookLives : taxLives;
    // A side that uses lives is left with a single entry at acquisition, and any later life
    // changes in its list are dropped.
    if (!(book ? useRate : taxUseRate)) {
        list.entries.clear();
        list.SeedLifeList(rate, life, dateAcquired);
    }
    // A current-year asset has no prior depreciation, so only a prior-year asset is recomputed.
    if (IsPriorYearAsset()) {
        if (book)
            BookPriorDepreciation();
        else
            TaxPriorDepreciation();
    }
}

void TAsset::SetBookOpeningValue(Money openingWdv)
{
    bookOwdv = openingWdv;
    // Example: cost 10,000.00 and an opening of 6,500.00 give prior depreciation of 3,500.00.
    bookPriorDepn = cost - openingWdv;
    repost = true;
}

void TAsset::SetNotionalOpeningValue(Money openingValue)
{
    const Money limited = LimitedCost();
    const Money priorNotional = limited - openingValue;
    taxNotionalOwdv = openingValue;
    taxPriorNotionalDepn = priorNotional;
    // Example: limited cost 10,000, opening 6,000, private use 25: prior notional 4,000,
    // reductions 1,000, prior actual 3,000, actual opening 7,000.
    const Money reductions = RoundToCents(static_cast<long double>(privateUse) * priorNotional.toLongDouble() / 100);
    taxPriorActualDepn = priorNotional - reductions;
    taxActualOwdv = limited - taxPriorActualDepn;
    // Only with no private use are the overall prior depreciation and taxOwdv set, both equal to
    // the notional figures: prior 4,000 and opening 6,000 in the example.
    if (ToScaled(privateUse) == 0) {
        taxPriorDepn = taxPriorActualDepn = priorNotional;
        taxOwdv = taxActualOwdv = openingValue;
    }
    repost = true;
}

void TAsset::SetReductionsOpeningValue(Money reductionsOpening)
{
    const Money current = LimitedCost() - PriorReduction();
    // The difference between the entered and the current reductions opening moves between the
    // actual opening and the prior actual depreciation. Example: current 7,000 and entered 7,300
    // give d = 300, so the actual opening falls by 300 and the prior actual rises by 300.
    const Money d = reductionsOpening - current;
    taxActualOwdv -= d;
    taxPriorActualDepn += d;
    repost = true;
}

AssetValidation TAsset::CheckAcquisitionDate(Day date) const
{
    // Checks run in order and the first failure is returned, so only one message shows at a time.
    if (date.isNull())
        return check(AssetCheck::NoAcquisitionDate, QStringLiteral("Enter Acquisition Date"), kAcquisitionPage,
                     QStringLiteral("Acquisition Date"));
    const OpenFileState &state = m_file.state();
    const SystemSettings &settings = m_file.settings();
    if (date > state.FinYearEnd)
        return check(AssetCheck::DateAfterYearEnd,
                     QStringLiteral("The date you have entered is after the financial year end date and may be in error."),
                     kAcquisitionPage, QStringLiteral("Acquisition Date"));
    if (date < state.FinYearStart && settings.rolled)
        return check(AssetCheck::HistoricalAfterRollover,
                     QStringLiteral("You cannot enter historical assets after starting a new financial year."),
                     kAcquisitionPage, QStringLiteral("Acquisition Date"));
    // In an SBE year the file's sts setting decides; otherwise the file's large-business flag
    // does.
    const bool sbeFile = state.ThisYear.sbe ? settings.sts : state.LargeBusiness;
    if (sbeFile && date < kSbeRules2012 && date < state.FinYearStart && !settings.rolled
        && state.FinYearStart >= kSbeRules2012)
        return check(AssetCheck::Before2012Rules,
                     QStringLiteral("You cannot enter assets prior to 01/07/2012 in data file created for financial year"
                                    " 2013 or later."),
                     kAcquisitionPage, QStringLiteral("Acquisition Date"));
    return {};
}

AssetValidation TAsset::CheckLife(int method, double life, Day acquired)
{
    const QString field = QStringLiteral("Effective Life");
    // Written as `!(life > 0)` so that NaN fails as well.
    if (!(life > 0))
        return check(AssetCheck::LifeNotPositive, QStringLiteral("The Effective Life must be a positive number."),
                     kAcquisitionPage, field);
    // Shorter lives give rates that no amount can be depreciated at.
    if (life < kMinimumEffectiveLife)
        return check(AssetCheck::LifeNotPositive,
                     QStringLiteral("The Effective Life must be at least 0.01 years."), kAcquisitionPage, field);
    if (!(life <= kLargestEffectiveLife))
        return check(AssetCheck::LifeTooLong,
                     QStringLiteral("The Effective Life cannot be more than 9999.9999 years."), kAcquisitionPage, field);
    if (method == MethodDiminishingValue) {
        // Example: a diminishing-value life of 1.8 years fails for an asset acquired after that
        // date and passes for one acquired before it.
        const double minimum = acquired < Day::fromYmd(2006, 5, 10) ? 1.5 : 2.0;
        if (life < minimum)
            return check(AssetCheck::LifeBelowMinimum,
                         QStringLiteral("The Effective Life of this asset is less than %1 years and may be in error.")
                             .arg(QString::number(std::nearbyint(minimum), 'f', 0)),
                         kAcquisitionPage, field);
    } else if (method == MethodPrimeCost && life < 1) {
        return check(AssetCheck::LifeBelowMinimum,
                     QStringLiteral("The Effective Life of this asset is less than 1 year and may be in error."),
                     kAcquisitionPage, field);
    }
    return {};
}

AssetValidation TAsset::CheckRate(double rate)
{
    const QString field = QStringLiteral("Rate %");
    if (!(rate <= 100)) // not a number included
        return check(AssetCheck::RateAboveHundred, QStringLiteral("Depreciation Rate cannot be more than 100%."),
                     kAcquisitionPage, field);
    if (rate < 0)
        return check(AssetCheck::RateBelowZero, QStringLiteral("Depreciation Rate cannot be less than 0%."),
                     kAcquisitionPage, field);
    if (rate == 0)
        return check(AssetCheck::RateZero, QStringLiteral("Please enter Depreciation Rate."), kAcquisitionPage, field);
    return {};
}

AssetValidation TAsset::CheckPrivateUse(double privateUsePercent)
{
    // Written negated so that NaN is rejected too.
    if (!(privateUsePercent >= 0 && privateUsePercent <= 100))
        return check(AssetCheck::PrivateUseOutOfRange,
                     QStringLiteral("Please enter percentage value between 0% and 100%"), kAcquisitionPage,
                     QStringLiteral("Private Use %"));
    return {};
}

// ---------------------------------------------------------------------------------------------
// Validate, save, delete

AssetValidation TAsset::ValidateAsset(Prompter &prompter, bool costBoxShown)
{
    // Each failure warns through the prompter and also returns the code, page and field so the
    // window can go to the field.
    auto fail = [&](AssetCheck code, const QString &message, const QString &page, const QString &field) {
        prompter.message(message, MessageKind::Warning);
        return check(code, message, page, field);
    };
    if (id.trimmed().isEmpty())
        return fail(AssetCheck::NoId, QStringLiteral("Please enter an Asset ID"), kAssetProfilePage,
                    QStringLiteral("Asset ID"));
    if (description.trimmed().isEmpty())
        return fail(AssetCheck::NoDescription, QStringLiteral("Please enter the Asset Name"), kAssetProfilePage,
                    QStringLiteral("Asset Name"));
    // Header assets need only an ID and a name.
    if (!IsDetail())
        return {};
    if (groupSeq == 0)
        return fail(AssetCheck::NoGroup, QStringLiteral("Please select Asset Group."), kAssetProfilePage,
                    QStringLiteral("Asset Group"));
    if (group.key != groupSeq)
        group.load(db(), groupSeq);
    if (!GroupHasDepreciation(group))
        return fail(AssetCheck::GroupIncomplete,
                    QStringLiteral("Please enter the tax and book depreciation for this Asset Group ."),
                    kAssetProfilePage, QStringLiteral("Asset Group"));
    if (dateAcquired.isNull())
        return fail(AssetCheck::NoAcquisitionDate, QStringLiteral("Please enter the Acquisition Date."),
                    kAcquisitionPage, QStringLiteral("Acquisition Date"));
    const QString zeroCost = QStringLiteral("The Acquisition Cost is 0 and may be in error. Continue?");
    // A declined question returns without a second warning, since the user has already seen the
    // question.
    if (costBoxShown && costDisplayed.isZero() && prompter.question(zeroCost, Buttons::YesNo) != Answer::Yes)
        return check(AssetCheck::ZeroCostDeclined, zeroCost, kAcquisitionPage, QStringLiteral("Purchase Price"));
    // A tax code is required only for an asset acquired on or after kGstStart with a non-zero
    // cost.
    if (dateAcquired >= kGstStart && taxSeq == 0 && !cost.isZero())
        return fail(AssetCheck::NoTaxCode, QStringLiteral("Please select Tax Code."), kAcquisitionPage,
                    QStringLiteral("Tax Code"));
    return {};
}

AssetRow TAsset::RowToWrite() const
{
    AssetRow row = *this;
    row.idNumeric = AssetIdNumeric(id);
    // Stores the cost capped at the car limit, not the in-memory costLimit.
    row.costLimit = LimitedCost();
    row.picture = PictureBaseName(picture);
    return row;
}

bool TAsset::savePrivateUse()
{
    // An asset not rolled over has one private-use row, dated its acquisition, when it has
    // private use at all. The rows are replaced only when they differ.
    struct Row
    {
        Day from;
        double privateUse;
        double change;
        Money adjustment;
        bool operator==(const Row &) const = default;
    };
    std::vector<Row> wanted;
    // An asset with no private use has no private-use rows at all.
    if (ToScaled(privateUse) > 0)
        wanted.push_back({dateAcquired, StoredFraction(privateUse), 0.0, Money()});
    std::vector<Row> stored;
    {
        Statement s = db().prepare(QStringLiteral(
            "SELECT PrivateUse_From, PrivateUse_Private_Use, PrivateUse_Change, PrivateUse_Adjustment FROM tblPrivateUse"
            " WHERE PrivateUse_Asset_Seq = ? ORDER BY PrivateUse_From, PrivateUse_Seq"));
        s.bind(1, static_cast<long long>(seq));
        while (s.next())
            stored.push_back({s.toDay(QStringLiteral("PrivateUse_From")),
                              StoredFraction(s.toReal(QStringLiteral("PrivateUse_Private_Use"))),
                              StoredFraction(s.toReal(QStringLiteral("PrivateUse_Change"))),
                              s.toMoney(QStringLiteral("PrivateUse_Adjustment"))});
    }
    if (stored == wanted)
        return false;
    // Replaces all of the asset's rows and then reloads the list, so its figures follow what was
    // written.
    db().exec(QStringLiteral("DELETE FROM tblPrivateUse WHERE PrivateUse_Asset_Seq = ?"), {static_cast<long long>(seq)});
    for (const Row &r : wanted)
        db().exec(QStringLiteral("INSERT INTO tblPrivateUse (PrivateUse_Asset_Seq, PrivateUse_From, PrivateUse_Private_Use,"
                                 " PrivateUse_Change, PrivateUse_Adjustment) VALUES (?, ?, ?, ?, ?)"),
                  {static_cast<long long>(seq), r.from, r.privateUse, r.change, r.adjustment});
    privateUseList.LoadPrivateUseList(db(), seq, finYearStart());
    return true;
}

void TAsset::deleteTransactions(bool keepLifeHistory)
{
    Database &d = db();
    const SqlParams key{static_cast<long long>(seq)};
    // Journal, pool journal and history rows are found through the asset's transactions, so they
    // must be deleted before the transactions themselves.
    d.exec(QStringLiteral("DELETE FROM tblJournal WHERE Journal_Transaction_Seq IN"
                          " (SELECT Transaction_Seq FROM tblTransaction WHERE Transaction_Asset_Seq = ?)"),
           key);
    d.exec(QStringLiteral("DELETE FROM tblPoolJournal WHERE PoolJournal_Transaction_Seq IN"
                          " (SELECT Transaction_Seq FROM tblTransaction WHERE Transaction_Asset_Seq = ?)"),
           key);
    // A re-post keeps the life-change lines (transaction -1) that the life lists own.
    if (keepLifeHistory)
        d.exec(QStringLiteral("DELETE FROM tblHistory WHERE History_Asset_Seq = ? AND History_Transaction_Seq <> -1"), key);
    else
        d.exec(QStringLiteral("DELETE FROM tblHistory WHERE History_Asset_Seq = ?"), key);
    d.exec(QStringLiteral("DELETE FROM tblTransaction WHERE Transaction_Asset_Seq = ?"), key);
}

std::optional<SbePoolEntry> TAsset::postedPoolEntry()
{
    // Only the general and long-life pools have an assignment entry to read back; an unsaved asset
    // (key 0) has nothing posted.
    if (!IsSbePool(loadedPoolType) || seq == 0)
        return std::nullopt;
    const int type = loadedPoolType == PoolGeneral ? TranAssignGeneralPool : TranAssignLongLifePool;
    // The earliest assignment transaction of the loaded pool's type. Callers must read it before
    // deleteTransactions removes it.
    const std::int64_t transaction = db().ScalarInt(
        QStringLiteral("SELECT Transaction_Seq FROM tblTransaction WHERE Transaction_Asset_Seq = ? AND Transaction_Type = ?"
                       " ORDER BY Transaction_Seq LIMIT 1"),
        {static_cast<long long>(seq), type});
    return PostedSbePoolEntry(db(), transaction, loadedPoolType);
}

void TAsset::undoLoadedPool(const std::optional<SbePoolEntry> &posted)
{
    if (loadedPoolType == PoolNone)
        return;
    Database &d = db();
    // The software pool is rebuilt for its pooled year only.
    if (loadedPoolType == PoolSoftware) {
        RebuildPoolYear(d, loadedPooledYear, PoolSoftware);
        return;
    }
    if (IsSbePool(loadedPoolType)) {
        // What the assignment put in, as posted; an asset whose assignment is gone (rolled
        // over) takes out what its amount pooled would put in now.
        const SbePoolEntry entry = posted ? *posted
                                          : SbePoolEntryFor(d, loadedPoolType, loadedAmountPooled, loadedPooledYear,
                                                            loadedGroupType, loadedDatePooled);
        // Takes out exactly what was put in, by adding the negated entry.
        AddSbePoolEntry(d, loadedPoolType, NegatedSbePoolEntry(entry));
    }
    // An asset with no pooled year has no pool years to rebuild.
    if (loadedPooledYear == 0)
        return;
    // Every pool year from the pooled year through the current one is rebuilt, since a year's
    // figures carry into the next.
    for (int year = loadedPooledYear; year <= m_file.state().CurrentYear; ++year)
        RebuildPoolYear(d, year, loadedPoolType);
}

void TAsset::seedLifeLists()
{
    bookLives.assetSeq = taxLives.assetSeq = seq;
    // Each empty list gets a single entry dated the acquisition, now that the new key is known.
    if (bookLives.entries.empty())
        bookLives.SeedLifeList(bookRate, bookLife, dateAcquired);
    if (taxLives.entries.empty())
        taxLives.SeedLifeList(taxRate, taxLife, dateAcquired);
    privateUseList.assetSeq = seq;
}

bool TAsset::SaveAsset()
{
    Database &d = db();
    // All writes below commit together. listStamp is renewed just before the commit.
    UnitOfWork uow(d);
    AssetListStampKeeper listStamp(d);
    // When the file refuses a write, everything rolls back: a new asset then has no key.
    struct KeyOnFailure
    {
        std::int64_t &seq;
        const std::int64_t before;
        bool committed = false;
        // If the save leaves by an exception before the commit, the key goes back to its value on
        // entry, so a new asset is not left with a key that was rolled back.
        ~KeyOnFailure()
        {
            if (!committed)
                seq = before;
        }
    } keyOnFailure{seq, seq};
    // An asset whose stored row has gone is inserted again as new.
    bool isNew = recordState == RecordState::New || seq == 0;
    std::optional<AssetRow> stored;
    if (!isNew) {
        stored = LoadAssetRow(d, seq);
        isNew = !stored;
    }
    AssetRow out = RowToWrite();
    // Keeps the in-memory values the same as the ones written.
    idNumeric = out.idNumeric;
    picture = out.picture;

    if (!IsDetail()) {
        // A header keeps only its ID, name and picture.
        bool changed = isNew;
        if (isNew) {
            // A header only ever has its ID, name and picture fields compared and written, so its
            // other fields are never stored by this branch.
            seq = InsertAssetRow(d, out);
        } else if (stored->assetType != out.assetType || stored->id != out.id || stored->idNumeric != out.idNumeric
                   || stored->description != out.description || stored->picture != out.picture
                   || stored->pictureStyle != out.pictureStyle) {
            d.exec(QStringLiteral("UPDATE tblAsset SET Asset_Asset_Type = ?, Asset_ID = ?, Asset_ID_Numeric = ?,"
                                  " Asset_Description = ?, Asset_Picture = ?, Asset_Picture_Style = ? WHERE Asset_Seq = ?"),
                   {out.assetType, out.id, static_cast<long long>(out.idNumeric), out.description, out.picture,
                    out.pictureStyle, static_cast<long long>(seq)});
            changed = true;
        }
        if (changed)
            UpdateAssetListRow(d, seq);
        listStamp.renew();
        uow.commit();
        keyOnFailure.committed = true;
        rowChanged = changed;
        recordState = RecordState::Loaded;
        repost = poolChanged = copy = false;
        return changed;
    }

    // 1. Where the asset leaves the list: everything for a new asset, the views whose keys
    //    changed for an existing one (counted off at the stored values).
    AssetListCountFlags flags = AssetListCountFlags::All();
    // Counts come off at the stored keys before the row changes; step 8 adds them back at the new
    // keys.
    if (!isNew) {
        const AssetListKeys before{stored->parentSeq,     stored->groupSeq,  stored->locationSeq,
                                   stored->costCentreSeq, stored->vendorSeq, stored->custodianSeq};
        flags = ChangedAssetListFlags(before, ListKeys());
        if (flags.any())
            SubtractAssetListCounts(d, seq, flags);
    }
    hierarchyChanged = flags.any();

    // 2. The row, written only when it differs from the stored one.
    bool changed = false;
    if (isNew) {
        seq = InsertAssetRow(d, out);
        changed = true;
        seedLifeLists();
    } else if (!SameStoredRow(out, *stored)) {
        UpdateAssetRow(d, out);
        changed = true;
    }
    rowChanged = changed;

    // 3. Take out what was posted. A rolled asset's transactions of this year stay: its
    //    acquisition is not posted again. Both flags set is a full re-post.
    const bool repostNow = !isNew && repost && !rolled;
    // A pool change alone takes out only the pool assignment, not the acquisition.
    const bool poolOnly = !isNew && !repostNow && poolChanged;
    if (repostNow) {
        // The posted entry is read before deleteTransactions removes the assignment that holds it.
        const std::optional<SbePoolEntry> posted = postedPoolEntry();
        deleteTransactions(true);
        undoLoadedPool(posted);
        changed = true;
    } else if (poolOnly) {
        const std::optional<SbePoolEntry> posted = postedPoolEntry();
        // The pool assignment goes (whichever pool it was), so that posting it again does not
        // leave two.
        const SqlParams key{static_cast<long long>(seq), int(TranAssignLowValuePool), int(TranAssignGeneralPool),
                            int(TranAssignLongLifePool), int(TranAssignSoftwarePool)};
        const QString assignments = QStringLiteral("Transaction_Asset_Seq = ? AND Transaction_Type IN (?, ?, ?, ?)");
        const QString ofAssignment =
            QStringLiteral(" IN (SELECT Transaction_Seq FROM tblTransaction WHERE ") + assignments + QStringLiteral(")");
        d.exec(QStringLiteral("DELETE FROM tblJournal WHERE Journal_Transaction_Seq") + ofAssignment, key);
        d.exec(QStringLiteral("DELETE FROM tblPoolJournal WHERE PoolJournal_Transaction_Seq") + ofAssignment, key);
        d.exec(QStringLiteral("DELETE FROM tblHistory WHERE History_Transaction_Seq") + ofAssignment, key);
        d.exec(QStringLiteral("DELETE FROM tblTransaction WHERE ") + assignments, key);
        undoLoadedPool(posted);
        changed = true;
    }

    // 4. The effective-life lists of the sides that use lives.
    for (TLifeList *list : {&bookLives, &taxLives}) {
        // Only a side that uses lives writes its list, and only when the list is marked changed.
        const bool usesLife = list->side == SideBook ? !useRate : !taxUseRate;
        list->assetSeq = seq;
        if (usesLife && list->changed) {
            list->SaveLifeList(d, finYearStart());
            changed = true;
        }
    }

    // 5. The private-use row of an asset not rolled over.
    if (!rolled && savePrivateUse())
        changed = true;

    // 6, 7. The postings, with the group's accounts.
    const bool postAll = (isNew || repostNow) && repost && !rolled;
    const bool postPool = pooled && (postAll || poolOnly);
    if ((postAll && posting.postAcquisition) || (postPool && posting.postPoolAssignment)) {
        // Accounts copied by UsePreviewAccounts are kept for this one save; the flag is then
        // cleared so the next save starts from the defaults.
        if (!m_previewAccounts)
            InitPostingAccounts(d, m_accounts);
        m_previewAccounts = false;
        LoadGroupAccounts(d, m_accounts, groupSeq);
        if (postAll && posting.postAcquisition)
            posting.postAcquisition(*this, m_accounts, false);
        if (postPool && posting.postPoolAssignment)
            posting.postPoolAssignment(*this, m_accounts, false);
        changed = true;
    }

    // 8. The asset's place in the list.
    if (changed) {
        // The list row is rewritten and the counts added back at the flagged views.
        UpdateAssetListRow(d, seq);
        AddAssetListCounts(d, seq, flags);
    }
    listStamp.renew();
    uow.commit();
    keyOnFailure.committed = true;

    recordState = RecordState::Loaded;
    // Later method choices keep the saved method, as they do for a loaded asset.
    taxMethodChosen = true; // stored now, kept as a loaded asset's
    // The snapshot now describes what was just posted, so the next save undoes that.
    loadedPoolType = poolType;
    loadedPooledYear = PooledYear();
    loadedAmountPooled = amountPooled;
    loadedDatePooled = datePooled;
    loadedGroupType = group.groupType;
    repost = poolChanged = copy = false;
    return changed;
}

void TAsset::DeleteAsset()
{
    // An unsaved asset has no rows to remove.
    if (seq == 0)
        return;
    Database &d = db();
    InUnitOfWork(d, [&] {
        AssetListStampKeeper listStamp(d);
        // Read first, while the assignment transaction still exists.
        const std::optional<SbePoolEntry> posted = postedPoolEntry();
        const SqlParams key{static_cast<long long>(seq)};
        // The list row goes first. After that come the postings and the pool entries, then every
        // row keyed to the asset, and finally the asset row.
        DeleteFromAssetList(d, seq);
        deleteTransactions(false);
        undoLoadedPool(posted);
        d.exec(QStringLiteral("DELETE FROM tblLife WHERE Life_Asset_Seq = ?"), key);
        d.exec(QStringLiteral("DELETE FROM tblPrivateUse WHERE PrivateUse_Asset_Seq = ?"), key);
        d.exec(QStringLiteral("DELETE FROM tblService WHERE Service_Asset_Seq = ?"), key);
        d.exec(QStringLiteral("DELETE FROM tblBalance WHERE Balance_Sold_Seq = ?"), key);
        d.exec(QStringLiteral("DELETE FROM tblAsset WHERE Asset_Seq = ?"), key);
        listStamp.renew();
    });
    // Clears the record only after the delete has committed, so the window shows a blank new
    // asset.
    ResetAsset();
}

void TAsset::UsePreviewAccounts()
{
    // SaveAsset then uses these accounts once in place of the defaults.
    CopyPreviewAccounts(db(), m_accounts);
    m_previewAccounts = true;
}

void TAsset::PreviewAcquisitionJournal()
{
    Database &d = db();
    InUnitOfWork(d, [&] {
        // The preview table is emptied first, so it shows only this asset's lines.
        d.exec(QStringLiteral("DELETE FROM tblTranJournal"));
        InitPostingAccounts(d, m_accounts);
        LoadGroupAccounts(d, m_accounts, groupSeq);
        const bool isNew = recordState == RecordState::New;
        bool acquisition = false;
        bool pool = false;
        // A new asset previews its acquisition only once it has a date and a price. An editable
        // asset previews everything, and a locked one only a changed pool assignment.
        if (isNew) {
            acquisition = !dateAcquired.isNull() && !costDisplayed.isZero();
            pool = acquisition && pooled;
        } else if (canEdit) {
            acquisition = true;
            pool = pooled;
        } else {
            pool = poolChanged && pooled;
        }
        if (acquisition && posting.postAcquisition)
            posting.postAcquisition(*this, m_accounts, true);
        if (pool && posting.postPoolAssignment)
            posting.postPoolAssignment(*this, m_accounts, true);
    });
}

} // namespace fx
