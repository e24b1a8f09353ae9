// The tax figures of a transaction: what a disposal, write-off, second element of cost,
// change of private use or adjustment gives, from the amount net of GST, the date and the
// asset's values at that date. Two rule sets: the SBE era (every type) and the earlier rules
// (disposals and write-offs only).
//
// Every figure is in whole cents. Where a percentage splits an amount (a private share and
// the assessable rest), the share is rounded and the rest is the remainder, so the two add up
// to the amount and the journal lines built from them balance.
#include "domain/transaction.h"

#include "store/assetfile.h"
#include "store/calendar.h"
#include "store/database.h"

namespace fx {
namespace {

using LD = long double;

const Day kIndexationCutOff = Day::fromYmd(1999, 9, 21);

Money cents(LD value)
{
    return RoundToCents(value);
}

LD ld(Money m)
{
    return m.toLongDouble();
}

// What the tax figures of a sale start from, named as the rules name them.
struct SaleFigures
{
    Money saleAmount;      // net of GST
    Money gst;
    Money cost;
    Money costWithSec;     // with the second elements of cost
    Money limitedCost;     // the cost, at most the car limit
    LD privateUse;         // percent
    Money notionalWdv;     // at the transaction date
    Money actualWdv;
    Money indexedCost;
    Money openPoolBalance;
    Money taxAdjustedSale; // the sale amount scaled by the car limit
    bool acquiredBeforeCutOff = false;
};

// The share of private use in the asset's tax depreciation so far: the reductions over the
// notional depreciation of its "Depreciation to" history lines, with this year's line at the
// transaction date. `any` says whether there was notional depreciation at all.
LD privateShareSoFar(TTransaction &t, bool &any)
{
    Database &db = t.file().db();
    const TAsset &a = t.asset;
    const SqlParams key{static_cast<long long>(a.seq)};
    const QString lines = QStringLiteral(" FROM tblHistory WHERE History_Asset_Seq = ? AND History_Temp = 0"
                                         " AND History_Description LIKE 'Depreciation to%'");
    const Money notional = db.ScalarAmount(QStringLiteral("SELECT SUM(History_Notional)") + lines, key) - a.ytdNotional;
    const Money reduction =
        db.ScalarAmount(QStringLiteral("SELECT SUM(History_Reduction)") + lines, key) - (a.ytdNotional - a.ytdActual);
    any = !notional.isZero();
    return any ? ld(reduction) / ld(notional) : 0.0L;
}

// The offset amounts follow the assessable gain.
void alignOffsets(TTransaction &t)
{
    if (!t.notOffset.isZero())
        t.notOffset = t.assessableGain - t.nextYearRelief - t.thisYearRelief;
    else
        t.nextYearRelief = t.assessableGain - t.thisYearRelief;
}

// Whether the balancing offset can apply; when it cannot the box is cleared.
bool offsetPossible(TTransaction &t, bool typeAllowed)
{
    const TAsset &a = t.asset;
    if (a.group.groupType == GroupBuildings || !typeAllowed
        || (a.taxMethod != MethodDiminishingValue && a.taxMethod != MethodPrimeCost) || t.taxGainLoss <= Money()) {
        t.balancingOffset = false;
        return false;
    }
    return true;
}

// A write-off: the business share of the notional value is lost; no offset. The same under
// both rule sets.
void writeOffFigures(TTransaction &t, const SaleFigures &f)
{
    t.taxGainLoss = cents(-ld(f.notionalWdv) * (100 - f.privateUse) / 100);
    t.balancingOffset = false;
    t.thisYearRelief = Money();
    t.assessableGain = t.taxGainLoss;
}

// A disposal from the low-value pool: what the pool cannot take is assessable.
void lowValuePoolDisposalFigures(TTransaction &t, const SaleFigures &f)
{
    t.privateUseAdjustment = cents(ld(f.taxAdjustedSale) * f.privateUse / 100);
    const Money business = f.taxAdjustedSale - t.privateUseAdjustment;
    if (f.openPoolBalance > business)
        t.closePoolBalance = f.openPoolBalance - business;
    else
        t.assessableGain = business - f.openPoolBalance;
    t.capitalGain = cents(ld(f.taxAdjustedSale - f.limitedCost) * f.privateUse / 100);
}

// --- the SBE era ----------------------------------------------------------------------------

// A voluntary disposal: no offset in this era; the private share of the gain is taken out.
void sbeVoluntaryDisposal(TTransaction &t, const SaleFigures &f)
{
    t.balancingOffset = false;
    const Money gain = f.taxAdjustedSale - f.notionalWdv;
    if (t.asset.taxMethod == MethodFullAtPurchase) {
        t.privateUseAdjustment = cents(ld(f.saleAmount) * f.privateUse / 100);
        t.assessableGain = f.saleAmount - t.privateUseAdjustment;
        t.taxGainLoss = gain;
        t.capitalGain = cents(ld(f.taxAdjustedSale - f.cost) * f.privateUse / 100);
        return;
    }
    bool any = false;
    const LD privateShare = privateShareSoFar(t, any);
    t.privateUseAdjustment = cents(ld(gain) * privateShare);
    t.assessableGain = gain - t.privateUseAdjustment;
    t.taxGainLoss = gain;
    t.capitalGain = any ? cents(privateShare * ld(f.taxAdjustedSale - f.costWithSec)) : Money();
}

// An involuntary disposal: a sale above the cost has an additional gain, reduced by the
// indexation of an asset acquired before indexation was frozen.
void sbeInvoluntaryDisposal(TTransaction &t, const SaleFigures &f)
{
    bool any = false;
    const LD privateShare = privateShareSoFar(t, any);
    if (f.saleAmount <= f.costWithSec) {
        t.taxGainLoss = f.taxAdjustedSale - f.notionalWdv;
    } else {
        t.taxAdditionalGainLoss = f.taxAdjustedSale - f.costWithSec;
        t.taxGainLoss = f.cost - f.notionalWdv;
    }
    const Money indexation =
        f.cost.isZero() ? Money() : cents(ld(f.indexedCost - f.costWithSec) * ld(f.limitedCost) / ld(f.cost));
    Money indexedGain;
    if (f.acquiredBeforeCutOff && t.date >= kIndexationCutOff && f.saleAmount > f.indexedCost)
        indexedGain = t.taxAdditionalGainLoss - indexation;
    t.privateUseAdjustment = any ? cents(privateShare * ld(indexedGain + t.taxGainLoss)) : Money();
    t.assessableGain = indexedGain + t.taxGainLoss - t.privateUseAdjustment;
    t.capitalGain = any ? cents(privateShare * ld(f.taxAdjustedSale - f.costWithSec)) : Money();
    // The offset rules decide only the stored adjusted additional gain and the box.
    t.taxAdjustedAdditionalGain = t.taxAdditionalGainLoss;
    if (offsetPossible(t, true) && t.taxAdditionalGainLoss > Money() && f.acquiredBeforeCutOff)
        t.taxAdjustedAdditionalGain = Max(t.taxAdditionalGainLoss - indexation, Money());
    alignOffsets(t);
}

// A disposal from an SBE pool: the private part follows the average private use of the
// years the asset was pooled (4 for the general pool, 20 for the long-life pool).
void sbePoolDisposal(TTransaction &t, const SaleFigures &f)
{
    const double average = t.asset.AveragePrivateUse(t.type == TranDisposalGeneralPooled ? 4 : 20);
    t.privateUseAdjustment = cents(ld(f.taxAdjustedSale) * average / 100);
    const Money business = f.taxAdjustedSale - t.privateUseAdjustment;
    if (f.openPoolBalance <= business)
        t.assessableGain = business - f.openPoolBalance;
    else
        t.closePoolBalance = f.openPoolBalance - business;
}

// A second element of cost's value: the amount with the private share of its GST, which
// is no input tax, rounded alone as the posting rounds it.
Money secondElementValue(const SaleFigures &f)
{
    return f.saleAmount + cents(ld(f.gst) * f.privateUse / 100);
}

// A second element of cost: the amount with the private share of its GST joins the cost.
void sbeSecondElement(TTransaction &t, const SaleFigures &f)
{
    const TAsset &a = t.asset;
    t.secValue = secondElementValue(f);
    t.newCost = f.costWithSec + t.secValue;
    if (!a.IsPriorYearAsset()) {
        t.assessableGain = f.gst > f.cost ? f.gst - f.cost : Money();
    } else {
        t.newOpeningWdv = a.bookOwdv + a.secYtd + t.secValue;
        t.newOpeningAdjustableValue = a.taxNotionalOwdv + a.secYtd + t.secValue;
        t.assessableGain = Max(f.gst - a.taxNotionalOwdv, Money());
    }
}

// A second element of cost of a pooled asset: its business share joins the pool with the
// pool's first-year rate of depreciation.
void sbeSecondElementPooled(TTransaction &t, const SaleFigures &f)
{
    const TAsset &a = t.asset;
    const SystemSettings &settings = t.file().settings();
    const Money rate = a.poolType == PoolGeneral ? settings.generalPoolRates[0] : settings.longLifePoolRates[0];
    t.secValue = secondElementValue(f);
    t.privateUseAdjustment = cents(ld(t.secValue) * f.privateUse / 100);
    t.secDepreciation = cents(ld(t.secValue - t.privateUseAdjustment) * ld(rate) / 100);
    t.closePoolBalance = t.secValue + f.openPoolBalance - t.secDepreciation - t.privateUseAdjustment;
    t.newCost = t.secValue + f.costWithSec;
    t.newOpeningWdv = t.secValue + a.sec + a.secYtd + a.bookOwdv;
}

void sbePrivateUseChange(TTransaction &t, const SaleFigures &)
{
    t.asset.privateUseList.RecalculatePrivateUseChange(t.file().db(), t.file().settings());
    t.privateUseAdjustment = t.asset.privateUseList.current ? t.asset.privateUseList.current->Adjustment : Money();
}

// An adjustment: a fall beyond the adjustable value is assessable.
void sbeAdjustment(TTransaction &t, const SaleFigures &)
{
    const Money adjustment = t.adjustmentValue;
    const Money base = t.asset.adjustmentYtd + t.asset.taxNotionalOwdv;
    if (adjustment >= Money() || Abs(adjustment) <= base)
        t.newOpeningAdjustableValue = adjustment + base;
    else
        t.assessableGain = Abs(adjustment) - base;
}

// A pool adjustment, depreciated at the pool's second-year rate.
void sbePoolAdjustment(TTransaction &t, const SaleFigures &f)
{
    const SystemSettings &settings = t.file().settings();
    const Money rate = t.asset.poolType == PoolGeneral ? settings.generalPoolRates[1] : settings.longLifePoolRates[1];
    t.secValue = f.saleAmount;
    t.secDepreciation = cents(ld(f.saleAmount) * ld(rate) / 100);
    t.closePoolBalance = f.saleAmount + f.openPoolBalance - t.secDepreciation;
}

using FigureRule = void (*)(TTransaction &, const SaleFigures &);
struct TypeFigures
{
    int type;
    FigureRule rule;
};
constexpr TypeFigures kSbeEraFigures[] = {
    {TranVoluntaryDisposal, sbeVoluntaryDisposal},
    {TranInvoluntaryDisposal, sbeInvoluntaryDisposal},
    {TranWriteOff, writeOffFigures},
    {TranDisposalGeneralPooled, sbePoolDisposal},
    {TranDisposalLongLifePooled, sbePoolDisposal},
    {TranSecondElement, sbeSecondElement},
    {TranSecondElementPooled, sbeSecondElementPooled},
    {TranChangePrivateUse, sbePrivateUseChange},
    {TranAdjustment, sbeAdjustment},
    {TranPoolAdjustment, sbePoolAdjustment},
};

// --- the rules before the SBE era: disposals and write-offs ---------------------------------

void earlierDisposal(TTransaction &t, const SaleFigures &f)
{
    const LD business = (100 - f.privateUse) / 100;
    const Money sale = f.taxAdjustedSale;
    if (f.cost <= f.saleAmount) {
        t.taxGainLoss = cents(business * ld(f.cost - f.notionalWdv));
        t.taxAdditionalGainLoss = cents(business * ld(sale - f.cost));
    } else if (f.privateUse == 0) {
        t.taxGainLoss = sale - f.notionalWdv;
    } else {
        t.taxGainLoss = f.notionalWdv <= sale ? sale - f.actualWdv : sale - f.notionalWdv;
    }
    // A large business can offset an involuntary disposal only; a small one either.
    const bool typeAllowed = !t.file().state().LargeBusiness || t.type == TranInvoluntaryDisposal;
    t.taxAdjustedAdditionalGain = t.taxAdditionalGainLoss;
    if (offsetPossible(t, typeAllowed) && t.taxAdditionalGainLoss > Money() && f.acquiredBeforeCutOff) {
        const Money reduction = f.cost.isZero()
                                    ? Money()
                                    : cents(business * ld(f.limitedCost) / ld(f.cost) * ld(f.indexedCost - f.cost));
        t.taxAdjustedAdditionalGain = Max(t.taxAdditionalGainLoss - reduction, Money());
        t.indexationApplied = true;
    }
    if (f.privateUse == 0)
        t.assessableGain = t.taxAdjustedAdditionalGain + t.taxGainLoss;
    else if (f.notionalWdv <= sale)
        t.assessableGain = f.actualWdv <= sale ? t.taxAdjustedAdditionalGain + t.taxGainLoss : Money();
    else
        t.assessableGain = cents((100 - f.privateUse) * ld(sale - f.notionalWdv) / 100);
    alignOffsets(t);
}

constexpr TypeFigures kEarlierFigures[] = {
    {TranVoluntaryDisposal, earlierDisposal},
    {TranInvoluntaryDisposal, earlierDisposal},
    {TranWriteOff, writeOffFigures},
};

template<std::size_t N>
void applyRule(const TypeFigures (&rules)[N], TTransaction &t, const SaleFigures &f)
{
    for (const TypeFigures &r : rules) {
        if (r.type == t.type) {
            r.rule(t, f);
            return;
        }
    }
}

} // namespace

void TTransaction::RecalculateTransaction()
{
    if (date.isNull())
        return;
    clearFigures();
    SaleFigures f;
    f.saleAmount = netAmount;
    f.gst = taxAmount;
    f.cost = asset.cost;
    f.costWithSec = asset.cost + asset.sec + asset.secYtd;
    f.limitedCost = asset.LimitedCost();
    f.privateUse = asset.privateUse;
    f.notionalWdv = asset.wdvNotional;
    f.actualWdv = asset.wdvActual;
    f.indexedCost = asset.indexedCost;
    f.openPoolBalance = openPoolBalance;
    f.acquiredBeforeCutOff = asset.dateAcquired < kIndexationCutOff;

    // The book gain or loss; the sale amount scaled by the car limit.
    if (IsDisposalType(type))
        bookGainLoss = f.saleAmount - asset.wdvBook;
    taxAdjustedSaleAmount = (f.limitedCost != f.cost && !f.cost.isZero())
                                ? cents(ld(f.saleAmount) * ld(f.limitedCost + asset.sec + asset.secYtd) / ld(f.cost))
                                : f.saleAmount;
    f.taxAdjustedSale = taxAdjustedSaleAmount;

    if (type == TranDisposalLowValuePooled)
        lowValuePoolDisposalFigures(*this, f);
    if (!m_file.state().ThisYear.sbe) {
        applyRule(kEarlierFigures, *this, f);
        return;
    }
    applyRule(kSbeEraFigures, *this, f);
    // A car's private share is no capital gain.
    if (asset.group.groupType == GroupMotorVehicles && (type == TranVoluntaryDisposal || type == TranInvoluntaryDisposal))
        capitalGain = Money();
}

} // namespace fx
