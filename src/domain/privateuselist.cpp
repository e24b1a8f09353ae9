/*
 * Implements TPrivateUseList, an asset's private-use percentages held as Scaled fixed-point
 * values. On load the rows are split into earlier entries (From before the year start) and at most
 * one current-year entry. SetCurrentPrivateUse or ResetToAcquisitionEntry edit the list.
 * RecalculatePrivateUseChange then derives the current entry's Change and its cents-rounded
 * Adjustment, and SavePrivateUseList rewrites all the asset's rows when changed is set. The
 * adjustment depends on the tax method: a GST figure for diminishing value and prime cost, and for
 * the pooled methods one driven by a reference private use, the years since pooling and the pool's
 * second-year rate.
 */
#include "domain/privateuselist.h"

#include "store/calendar.h"
#include "store/codetables.h"
#include "store/database.h"
#include "store/systemsettings.h"

namespace fx {
namespace {

// Ten percentage points, scaled.
constexpr Scaled kTenPoints = 10 * kScaleFactor;

Scaled absScaled(Scaled v) noexcept
{
    return v < 0 ? -v : v;
}

} // namespace

void TPrivateUseList::LoadPrivateUseList(Database &db, std::int64_t asset, Day finYearStart)
{
    assetSeq = asset;
    entries.clear();
    current.reset();
    Statement s = db.prepare(QStringLiteral(
        "SELECT PrivateUse_From, PrivateUse_Private_Use, PrivateUse_Change, PrivateUse_Adjustment FROM tblPrivateUse "
        "WHERE PrivateUse_Asset_Seq = :Asset_Seq ORDER BY PrivateUse_From, PrivateUse_Seq"));
    s.bind(QStringLiteral(":Asset_Seq"), static_cast<long long>(asset));
    while (s.next()) {
        const TPrivateUse row{s.toDay(0), ToScaled(s.toReal(1)), ToScaled(s.toReal(2)), s.toMoney(3)};
        // When several rows fall on or after the year start, current is overwritten each time, so
        // the last row read (the latest From) is kept.
        if (row.From < finYearStart)
            entries.push_back(row);
        else
            current = row;
    }
    changed = false;
}

void TPrivateUseList::SavePrivateUseList(Database &db)
{
    if (!changed)
        return;
    InUnitOfWork(db, [&] {
        db.exec(QStringLiteral("DELETE FROM tblPrivateUse WHERE PrivateUse_Asset_Seq = ?"), {static_cast<long long>(assetSeq)});
        const QString insert = QStringLiteral(
            "INSERT INTO tblPrivateUse (PrivateUse_Asset_Seq, PrivateUse_From, PrivateUse_Private_Use, "
            "PrivateUse_Change, PrivateUse_Adjustment) VALUES (?, ?, ?, ?, ?)");
        auto write = [&](const TPrivateUse &e) {
            db.exec(insert, {static_cast<long long>(assetSeq), e.From, FromScaled(e.PrivateUse), FromScaled(e.Change),
                             e.Adjustment});
        };
        for (const TPrivateUse &e : entries)
            write(e);
        // The current entry is written only when its percentage differs from the last earlier
        // entry. When the percentage is unchanged, no current-year row is stored and its Change
        // and Adjustment are dropped.
        if (current && current->PrivateUse != PriorPrivateUse())
            write(*current);
    });
    changed = false;
}

Scaled TPrivateUseList::PriorPrivateUse() const noexcept
{
    return entries.empty() ? 0 : entries.back().PrivateUse;
}

Day TPrivateUseList::PriorPrivateUseDate() const noexcept
{
    // With no earlier entries this falls back to the acquired field.
    return entries.empty() ? acquired : entries.back().From;
}

Scaled TPrivateUseList::PrivateUseOn(Day day) const noexcept
{
    Scaled pu = 0;
    // The entries are in From order, so the loop stops at the first later entry and keeps the last
    // one on or before the day. The current entry overrides it once the current entry has started,
    // and the result is 0 when nothing has started.
    for (const TPrivateUse &e : entries) {
        if (e.From > day)
            break;
        pu = e.PrivateUse;
    }
    if (current && current->From <= day)
        pu = current->PrivateUse;
    return pu;
}

int TPrivateUseList::YearsSincePooled(Day day) const noexcept
{
    if (pooledDate.isNull() || day <= pooledDate)
        return 0;
    int n = 1;
    // n is the fewest whole years after pooledDate that reach the day. A day exactly one year
    // after pooledDate gives 1, and one day later gives 2.
    while (AddPeriod(PeriodYears, n, pooledDate) < day)
        ++n;
    return n;
}

Scaled TPrivateUseList::ReferencePrivateUse(Day finYearStart) const noexcept
{
    if (entries.empty())
        return 0;
    // The reference starts at the first entry. It moves to a later entry's percentage only when
    // that entry differs from the running value by more than ten points and comes after
    // pooledDate. Example: entries of 20, 25 and 35 give 20, then 20 again (25 is within ten),
    // then 35.
    Scaled running = entries.front().PrivateUse;
    for (std::size_t i = 1; i < entries.size(); ++i) {
        const TPrivateUse &e = entries[i];
        if (e.From >= finYearStart)
            break;
        if (absScaled(e.PrivateUse - running) > kTenPoints && e.From > pooledDate)
            running = e.PrivateUse;
    }
    return running;
}

long double TPrivateUseList::PoolSecondYearRate(const SystemSettings &settings) const noexcept
{
    // Index 1 is read as the second year's rate and turned from a percentage into a fraction; for
    // example, a stored 30 gives 0.3. Any other pool type gives 0.
    if (poolType == PoolGeneral)
        return settings.generalPoolRates[1].toLongDouble() / 100;
    if (poolType == PoolLongLife)
        return settings.longLifePoolRates[1].toLongDouble() / 100;
    return 0;
}

Money TPrivateUseList::PooledNotionalValue(Database &db) const
{
    // The long-life wording is used when the tax method is pooled long life, or when the method is
    // not pooled general and the pool type is long life.
    const bool longLife = taxMethod == MethodPooledLongLife || (taxMethod != MethodPooledGeneral && poolType == PoolLongLife);
    Statement s = db.prepare(QStringLiteral(
        "SELECT History_Notional FROM tblHistory WHERE History_Asset_Seq = ? "
        "AND History_Description IN (?, ?) ORDER BY History_Date DESC, History_Seq DESC LIMIT 1"));
    s.bindAll({static_cast<long long>(assetSeq), longLife ? kAssignLongLifePoolText : kAssignGeneralPoolText,
               longLife ? kAssignLongLifePoolOldText : kAssignGeneralPoolOldText});
    // The query takes the latest pool-assignment history line in either the current or the old
    // wording; with no such line the result is an empty Money.
    return s.next() ? s.toMoney(0) : Money();
}

Money TPrivateUseList::PrivateUseAdjustment(Day finYearStart, long double secondYearRate, Money pooledNotional) const noexcept
{
    if (!current)
        return Money();
    const Scaled newPrivateUse = current->PrivateUse;
    const int n = YearsSincePooled(finYearStart);
    // No adjustment is made beyond 3 years after pooling for the general pool, or beyond 20 years
    // for long life.
    if ((taxMethod == MethodPooledGeneral && n > 3) || (taxMethod == MethodPooledLongLife && n > 20))
        return Money();
    if (taxMethod == MethodDiminishingValue || taxMethod == MethodPrimeCost) {
        // The GST adjustment for the changed private use.
        const long double points = static_cast<long double>(newPrivateUse - PriorPrivateUse()) / kScaleFactor;
        // Example: a prior 20 and a new 30 give 10 points, and with a taxValue of 1000 the
        // adjustment is 10 * 1000 / 100 = 100.
        return Money::fromLongDouble(points * taxValue.toLongDouble() / 100);
    }
    if (taxMethod != MethodPooledGeneral && taxMethod != MethodPooledLongLife)
        return Money();

    const Scaled reference = ReferencePrivateUse(finYearStart);
    // No adjustment is made when the change is within ten points of the reference, or when the
    // year start is not after pooledDate (n is 0).
    if (absScaled(newPrivateUse - reference) <= kTenPoints || n <= 0)
        return Money();
    const long double r = secondYearRate;
    const long double points = static_cast<long double>(newPrivateUse - reference) / kScaleFactor;
    if (originallySts)
        return Money::fromLongDouble(points / 100 * (-costWithSec.toLongDouble()) * ((1 - r / 2) * Power(1 - r, n - 1)));
    return Money::fromLongDouble(pooledNotional.toLongDouble() * Power(1 - r, n) * points / 100);
}

Money TPrivateUseList::PrivateUseAdjustment(Database &db, const SystemSettings &settings) const
{
    if (!current)
        return Money();
    // The notional value is queried only when the non-STS pooled formula will use it.
    const bool needsNotional = !originallySts && (taxMethod == MethodPooledGeneral || taxMethod == MethodPooledLongLife);
    return PrivateUseAdjustment(settings.finYearStart, PoolSecondYearRate(settings),
                                needsNotional ? PooledNotionalValue(db) : Money());
}

void TPrivateUseList::RecalculatePrivateUseChange(Database &db, const SystemSettings &settings)
{
    if (!current)
        return;
    // Change is measured against the last earlier entry, not against the reference used for the
    // pooled adjustment.
    current->Change = current->PrivateUse - PriorPrivateUse();
    // Stored, journalled and pooled in whole cents.
    current->Adjustment = RoundToCents(PrivateUseAdjustment(db, settings));
    changed = true;
}

void TPrivateUseList::SetCurrentPrivateUse(Day from, Scaled privateUse)
{
    // Change and Adjustment start at zero, so RecalculatePrivateUseChange must run afterwards to
    // fill them in.
    current = TPrivateUse{from, privateUse, 0, Money()};
    changed = true;
}

void TPrivateUseList::ResetToAcquisitionEntry(Day acquiredOn, Scaled privateUse)
{
    // Every earlier entry is replaced by this single one, and the current entry is dropped.
    entries.assign(1, TPrivateUse{acquiredOn, privateUse, 0, Money()});
    current.reset();
    changed = true;
}

} // namespace fx
