// The tax figures of a transaction: what a disposal, write-off, second element of cost,
// change of private use or adjustment gives, from the amount net of GST, the date and the
// asset's values at that date. Two rule sets: the SBE era (every type) and the earlier rules
// (disposals and write-offs only).
#include "domain/transaction.h"

#include "store/assetfile.h"
#include "store/calendar.h"
#include "store/database.h"

namespace fx {
namespace {

using LD = long double;

const Day kIndexationCutOff = Day::fromYmd(1999, 9, 21);

Money exact(LD value)
{
    return Money::fromLongDouble(value);
}

Money cents(LD value)
{
    return RoundToCents(value);
}

LD ld(Money m)
{
    return m.toLongDouble();
}

} // namespace

void TTransaction::RecalculateTransaction()
{
    if (date.isNull())
        return;
    clearFigures();
    const OpenFileState &state = m_file.state();
    const SystemSettings &settings = m_file.settings();
    Database &d = db();

    const Money S = netAmount;
    const Money T = taxAmount;
    const Money C = asset.cost;
    const Money cWithSec = asset.cost + asset.sec + asset.secYtd;
    const Money LC = asset.LimitedCost();
    const LD PU = asset.privateUse;
    const Money WN = asset.wdvNotional;
    const Money WA = asset.wdvActual;
    const Money IC = asset.indexedCost;
    const Money OPB = openPoolBalance;
    const bool acquiredBeforeCutOff = asset.dateAcquired < kIndexationCutOff;
    const bool sbe = state.ThisYear.sbe;

    // 1, 2. Book gain or loss; the sale amount scaled by the car limit.
    if (IsDisposalType(type))
        bookGainLoss = S - asset.wdvBook;
    taxAdjustedSaleAmount = (LC != C && !C.isZero()) ? exact(ld(S) * ld(LC + asset.sec + asset.secYtd) / ld(C)) : S;
    const Money TAS = taxAdjustedSaleAmount;

    // The share of private use in the asset's tax depreciation so far: the reductions over the
    // notional depreciation of its "Depreciation to" history lines, with this year's line at
    // the transaction date.
    auto privateShare = [&](bool &any) -> LD {
        const Money n = d.ScalarAmount(QStringLiteral("SELECT SUM(History_Notional) FROM tblHistory WHERE History_Asset_Seq = ?"
                                                      " AND History_Temp = 0 AND History_Description LIKE 'Depreciation to%'"),
                                       {static_cast<long long>(asset.seq)})
                        - asset.ytdNotional;
        const Money rd = d.ScalarAmount(QStringLiteral("SELECT SUM(History_Reduction) FROM tblHistory WHERE History_Asset_Seq = ?"
                                                       " AND History_Temp = 0 AND History_Description LIKE 'Depreciation to%'"),
                                        {static_cast<long long>(asset.seq)})
                         - (asset.ytdNotional - asset.ytdActual);
        any = !n.isZero();
        return any ? ld(rd) / ld(n) : 0.0L;
    };

    // The offset amounts follow the assessable gain.
    auto alignOffsets = [&] {
        if (!notOffset.isZero())
            notOffset = assessableGain - nextYearRelief - thisYearRelief;
        else
            nextYearRelief = assessableGain - thisYearRelief;
    };

    // Whether the balancing offset can apply; when it cannot the box is cleared.
    auto offsetPossible = [&](bool typeAllowed) {
        if (asset.group.groupType == GroupBuildings || !typeAllowed
            || (asset.taxMethod != MethodDiminishingValue && asset.taxMethod != MethodPrimeCost) || taxGainLoss <= Money()) {
            balancingOffset = false;
            return false;
        }
        return true;
    };

    // A write-off: the business share of the notional value is lost; no offset. The same
    // under both rule sets.
    auto writeOff = [&] {
        taxGainLoss = exact(-ld(WN) * (100 - PU) / 100);
        balancingOffset = false;
        thisYearRelief = Money();
        assessableGain = taxGainLoss;
    };

    // 3. Disposal from the low-value pool.
    if (type == TranDisposalLowValuePooled) {
        privateUseAdjustment = cents(ld(TAS) * PU / 100);
        const Money business = TAS - privateUseAdjustment;
        if (OPB > business) {
            closePoolBalance = OPB - business;
        } else {
            assessableGain = business - OPB;
        }
        capitalGain = cents(ld(TAS - LC) * PU / 100);
    }

    if (sbe) {
        switch (type) {
        case TranVoluntaryDisposal:
            balancingOffset = false; // no offset for a voluntary disposal in this era
            if (asset.taxMethod == MethodFullAtPurchase) {
                privateUseAdjustment = exact(ld(S) * PU / 100);
                assessableGain = S - privateUseAdjustment;
                taxGainLoss = TAS - WN;
                capitalGain = cents(ld(TAS - C) * PU / 100);
            } else {
                bool any = false;
                const LD q = privateShare(any);
                privateUseAdjustment = exact(ld(TAS - WN) * q);
                assessableGain = (TAS - WN) - privateUseAdjustment;
                taxGainLoss = TAS - WN;
                capitalGain = any ? cents(q * ld(TAS - cWithSec)) : Money();
            }
            break;
        case TranInvoluntaryDisposal: {
            bool any = false;
            const LD q = privateShare(any);
            if (S <= cWithSec) {
                taxGainLoss = TAS - WN;
            } else {
                taxAdditionalGainLoss = TAS - cWithSec;
                taxGainLoss = C - WN;
            }
            const Money indexation = C.isZero() ? Money() : exact(ld(IC - cWithSec) * ld(LC) / ld(C));
            Money G;
            if (acquiredBeforeCutOff && date >= kIndexationCutOff && S > IC)
                G = taxAdditionalGainLoss - indexation;
            privateUseAdjustment = any ? exact(q * ld(G + taxGainLoss)) : Money();
            assessableGain = G + taxGainLoss - privateUseAdjustment;
            capitalGain = any ? cents(q * ld(TAS - cWithSec)) : Money();
            // The offset rules decide only the stored adjusted additional gain and the box.
            taxAdjustedAdditionalGain = taxAdditionalGainLoss;
            if (offsetPossible(true) && taxAdditionalGainLoss > Money() && acquiredBeforeCutOff)
                taxAdjustedAdditionalGain = Max(taxAdditionalGainLoss - indexation, Money());
            alignOffsets();
            break;
        }
        case TranWriteOff:
            writeOff();
            break;
        case TranDisposalGeneralPooled:
        case TranDisposalLongLifePooled: {
            const double average = asset.AveragePrivateUse(type == TranDisposalGeneralPooled ? 4 : 20);
            privateUseAdjustment = cents(ld(TAS) * average / 100);
            const Money business = TAS - privateUseAdjustment;
            if (OPB <= business)
                assessableGain = business - OPB;
            else
                closePoolBalance = OPB - business;
            break;
        }
        case TranSecondElement:
            secValue = cents(ld(S) + ld(T) * PU / 100);
            newCost = cWithSec + secValue;
            if (!asset.IsPriorYearAsset()) {
                assessableGain = T > C ? T - C : Money();
            } else {
                newOpeningWdv = asset.bookOwdv + asset.secYtd + secValue;
                newOpeningAdjustableValue = asset.taxNotionalOwdv + asset.secYtd + secValue;
                assessableGain = Max(T - asset.taxNotionalOwdv, Money());
            }
            break;
        case TranSecondElementPooled: {
            const Money rate = asset.poolType == PoolGeneral ? settings.generalPoolRates[0] : settings.longLifePoolRates[0];
            secValue = cents(ld(S) + ld(T) * PU / 100);
            privateUseAdjustment = cents(ld(secValue) * PU / 100);
            secDepreciation = cents(ld(secValue - privateUseAdjustment) * ld(rate) / 100);
            closePoolBalance = secValue + OPB - secDepreciation - privateUseAdjustment;
            newCost = secValue + cWithSec;
            newOpeningWdv = secValue + asset.sec + asset.secYtd + asset.bookOwdv;
            break;
        }
        case TranChangePrivateUse:
            asset.privateUseList.RecalculatePrivateUseChange(d, settings);
            privateUseAdjustment = asset.privateUseList.current ? asset.privateUseList.current->Adjustment : Money();
            break;
        case TranAdjustment: {
            const Money A = adjustmentValue;
            const Money base = asset.adjustmentYtd + asset.taxNotionalOwdv;
            if (A >= Money() || Abs(A) <= base) {
                newOpeningAdjustableValue = A + base;
            } else {
                assessableGain = Abs(A) - base;
            }
            break;
        }
        case TranPoolAdjustment: {
            const Money rate = asset.poolType == PoolGeneral ? settings.generalPoolRates[1] : settings.longLifePoolRates[1];
            secValue = S;
            secDepreciation = cents(ld(S) * ld(rate) / 100);
            closePoolBalance = S + OPB - secDepreciation;
            break;
        }
        default:
            break;
        }
        if (asset.group.groupType == GroupMotorVehicles
            && (type == TranVoluntaryDisposal || type == TranInvoluntaryDisposal))
            capitalGain = Money();
        return;
    }

    // 5. The rules before the SBE era: disposals and write-offs.
    switch (type) {
    case TranVoluntaryDisposal:
    case TranInvoluntaryDisposal: {
        const LD business = (100 - PU) / 100;
        if (C <= S) {
            taxGainLoss = exact(business * ld(C - WN));
            taxAdditionalGainLoss = exact(business * ld(TAS - C));
        } else if (PU == 0) {
            taxGainLoss = TAS - WN;
        } else {
            taxGainLoss = WN <= TAS ? TAS - WA : TAS - WN;
        }
        // A large business can offset an involuntary disposal only; a small one either.
        const bool typeAllowed = !state.LargeBusiness || type == TranInvoluntaryDisposal;
        taxAdjustedAdditionalGain = taxAdditionalGainLoss;
        if (offsetPossible(typeAllowed) && taxAdditionalGainLoss > Money() && acquiredBeforeCutOff) {
            const Money reduction = C.isZero() ? Money() : exact(business * ld(LC) / ld(C) * ld(IC - C));
            taxAdjustedAdditionalGain = Max(taxAdditionalGainLoss - reduction, Money());
            indexationApplied = true;
        }
        if (PU == 0)
            assessableGain = taxAdjustedAdditionalGain + taxGainLoss;
        else if (WN <= TAS)
            assessableGain = WA <= TAS ? taxAdjustedAdditionalGain + taxGainLoss : Money();
        else
            assessableGain = exact((100 - PU) * ld(TAS - WN) / 100);
        alignOffsets();
        break;
    }
    case TranWriteOff:
        writeOff();
        break;
    default:
        break;
    }
}

} // namespace fx
