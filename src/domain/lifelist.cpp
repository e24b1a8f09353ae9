/*
 * Implements TLifeList, one side's effective-life schedule, held in memory between LoadLifeList
 * and SaveLifeList. Loading fills the entries in Effective order and clears changed. SeedLifeList,
 * ChangeLife and DeleteLastLife edit the vector and set changed. SaveLifeList then rewrites all of
 * this side's tblLife rows and its current-year history line, but only when changed is set. Every
 * change entry starts from the first entry's From, so its To is the acquisition date plus the new
 * life.
 */
#include "domain/lifelist.h"

#include "store/calendar.h"
#include "store/database.h"
#include "store/money.h"
#include "store/prompter.h"

#include <cmath>

namespace fx {
namespace {

double roundTwoDecimals(double value) noexcept
{
    // Under the default rounding mode std::nearbyint rounds halves to even. For example, 2.125
    // gives 212.5, then 212, then 2.12.
    return std::nearbyint(value * 100.0) / 100.0;
}

// Years are kept to four decimals in the file.
double fileYears(double years) noexcept
{
    return std::nearbyint(years * 10000.0) / 10000.0;
}

} // namespace

QString FormatYears(double years)
{
    return FormatMoney(Money::fromLongDouble(years), QStringLiteral("#0.00"));
}

Day LifeChangeEndDate(Day from, double life) noexcept
{
    const double whole = std::trunc(life);
    const double fraction = life - whole;
    // Worked example for a life of 2.3: whole is 2 and the fraction is about 0.3, so months is
    // trunc(3.6) = 3 and days is trunc(0.05 * 365) = 18. The end is From plus 2 years, 3 months
    // and 18 days. A life of 4.5 gives exactly 4 years and 6 months.
    const int months = static_cast<int>(std::trunc(fraction * 12));
    const int days = static_cast<int>(std::trunc((fraction - months / 12.0) * 365));
    Day end = AddPeriod(PeriodYears, static_cast<int>(whole), from);
    end = AddPeriod(PeriodMonths, months, end);
    return end + days;
}

void TLifeList::LoadLifeList(Database &db, std::int64_t asset, int bookTax)
{
    // Side and asset are kept so that SaveLifeList later deletes and inserts the same set of rows.
    side = bookTax;
    assetSeq = asset;
    entries.clear();
    Statement s = db.prepare(QStringLiteral(
        "SELECT Life_From, Life_To, Life_Effective, Life_Years, Life_Rate FROM tblLife "
        "WHERE Life_Book_Tax = ? AND Life_Asset_Seq = ? ORDER BY Life_Effective, Life_Seq"));
    s.bindAll({bookTax, static_cast<long long>(asset)});
    while (s.next())
        entries.push_back({s.toDay(0), s.toDay(1), s.toDay(2), s.toReal(3), s.toReal(4)});
    changed = false;
}

void TLifeList::SeedLifeList(double rate, double life, Day acquired)
{
    // The life in whole months, rounded half to even, split into years and months.
    const int totalMonths = static_cast<int>(std::nearbyint(life * 12));
    // Example: a life of 4.45 gives 53.4 months, which rounds to 53, so To is 4 years and 5 months
    // after the acquisition. ChangeLife instead uses LifeChangeEndDate, which also counts days, so
    // the same life can end on a different day. Entries are appended without clearing the list.
    Day to = AddPeriod(PeriodYears, totalMonths / 12, acquired);
    to = AddPeriod(PeriodMonths, totalMonths % 12, to);
    entries.push_back({acquired, to, acquired, life, rate});
    changed = true;
}

bool TLifeList::ChangeLife(double rate, double life, Day finYearStart)
{
    if (entries.empty())
        return false;
    const Day end = LifeChangeEndDate(FirstLifeFrom(), life);
    TLife &last = entries.back();
    // Only the last entry is checked. A change already made from this year's first day is
    // overwritten rather than joined by a second one.
    if (last.Effective != finYearStart) {
        entries.push_back({FirstLifeFrom(), end, finYearStart, life, rate});
    } else if (last.To != end || last.Years != life || last.Rate != rate) {
        last.To = end;
        last.Years = life;
        last.Rate = rate;
    }
    changed = true;
    return true;
}

bool TLifeList::DeleteLastLife(Day finYearStart, Prompter &prompter)
{
    if (entries.empty())
        return false;
    // A lone entry is refused whatever its Effective date, so this method never leaves the list
    // empty.
    if (entries.size() == 1) {
        prompter.message(kLifeDeleteCurrentMessage, MessageKind::Warning);
        return false;
    }
    // An entry effective on or after the year's first day counts as a current-year change.
    if (entries.back().Effective >= finYearStart) {
        entries.pop_back();
        changed = true;
        return true;
    }
    prompter.message(kLifeDeleteEarlierMessage, MessageKind::Warning);
    return false;
}

QString TLifeList::HistoryText(int bookTax, double years)
{
    return (bookTax == SideBook ? QStringLiteral("Change in Effective Life for book to ")
                                : QStringLiteral("Change in Effective Life for tax to ")) +
           FormatYears(years) + QStringLiteral(" years");
}

void TLifeList::SaveLifeList(Database &db, Day finYearStart)
{
    if (!changed)
        return;
    InUnitOfWork(db, [&] {
        db.exec(QStringLiteral("DELETE FROM tblLife WHERE Life_Asset_Seq = :Life_Asset_Seq AND Life_Book_Tax = :Life_Book_Tax"),
                {static_cast<long long>(assetSeq), side});
        // Only this side's line: the other side's list may not be saved with this one.
        const QString prefix = side == SideBook ? QStringLiteral("Change in Effective Life for book to%")
                                                : QStringLiteral("Change in Effective Life for tax to%");
        // The LIKE prefix matches HistoryText for any years value, so the old line is removed even
        // when the life has changed since that line was written.
        db.exec(QStringLiteral("DELETE FROM tblHistory WHERE History_Date = ? AND History_Asset_Seq = ? "
                               "AND History_Description LIKE ?"),
                {finYearStart, static_cast<long long>(assetSeq), prefix});
        for (const TLife &life : entries) {
            db.exec(QStringLiteral("INSERT INTO tblLife (Life_Book_Tax, Life_Asset_Seq, Life_From, Life_To, "
                                   "Life_Effective, Life_Years, Life_Rate) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                    {side, static_cast<long long>(assetSeq), life.From, life.To, life.Effective, fileYears(life.Years),
                     roundTwoDecimals(life.Rate)});
            // Only entries effective on the year's first day get a history line. Lines for earlier
            // changes were not deleted above, so they stay as they are.
            if (life.Effective == finYearStart) {
                db.exec(QStringLiteral("INSERT INTO tblHistory (History_Asset_Seq, History_Transaction_Seq, History_Date, "
                                       "History_Description, History_Book, History_Notional, History_Actual, "
                                       "History_Reduction, History_Temp, History_Revalue) "
                                       "VALUES (?, -1, ?, ?, 0, 0, 0, 0, 0, 0)"),
                        {static_cast<long long>(assetSeq), finYearStart, HistoryText(side, life.Years)});
            }
        }
    });
    changed = false;
}

double TLifeList::LastLifeYears() const noexcept
{
    // The value is rounded so that callers compare against the two-decimal value the window shows.
    return entries.empty() ? 0.0 : roundTwoDecimals(entries.back().Years);
}

double TLifeList::LastLifeRate() const noexcept
{
    return entries.empty() ? 0.0 : roundTwoDecimals(entries.back().Rate);
}

Day TLifeList::LastLifeEffective() const noexcept
{
    return entries.empty() ? Day() : entries.back().Effective;
}

Day TLifeList::FirstLifeFrom() const noexcept
{
    return entries.empty() ? Day() : entries.front().From;
}

QList<QStringList> TLifeList::ShowLifeList() const
{
    QList<QStringList> rows;
    for (const TLife &life : entries)
        rows.append({FormatYears(life.Years), life.From.toString(), life.To.toString(), life.Effective.toString()});
    return rows;
}

} // namespace fx
