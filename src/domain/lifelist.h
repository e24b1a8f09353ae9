#pragma once

// The effective-life schedule of one side (book or tax) of an asset: the life at acquisition
// and the changes made from the first day of a later financial year (tblLife).

#include "store/codetables.h"
#include "store/day.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

namespace fx {

class Database;
class Prompter;

// One effective-life entry (one tblLife row).
struct TLife
{
    Day From;         // start of the life: the acquisition date for every entry
    Day To;           // From plus the life
    Day Effective;    // the acquisition date for the first entry, a year's first day for a change
    double Years = 0; // the effective life in years
    double Rate = 0;  // the rate per cent that goes with the life
};

// The messages of deleting a life entry.
inline const QString kLifeDeleteCurrentMessage =
    QStringLiteral("This Effective Life is defined for current period and cannot be deleted.");
inline const QString kLifeDeleteEarlierMessage =
    QStringLiteral("This Effective Life is defined for period before this financial year and cannot be deleted.");

// The end of a life that starts on `from`: the whole years, then m = whole part of (fraction *
// 12) months, then the whole part of ((fraction - m / 12) * 365) days.
Day LifeChangeEndDate(Day from, double life) noexcept;

// Ordered by Effective. The owner (the asset) loads, edits and saves it.
class TLifeList
{
public:
    int side = SideBook;       // Life_Book_Tax: 0 book, 1 tax
    std::int64_t assetSeq = 0; // Life_Asset_Seq
    int rateType = RateTypeLife;
    bool changed = false;
    std::vector<TLife> entries;

    // Reads the asset's entries of one side in Effective order; clears the changed flag.
    void LoadLifeList(Database &db, std::int64_t asset, int bookTax);
    // Adds the acquisition entry: From = Effective = acquired, To = acquired plus the life
    // rounded to whole months.
    void SeedLifeList(double rate, double life, Day acquired);
    // A change effective from the first day of the current year: appended when the last entry
    // is not effective from that day, else that entry's To, Years and Rate are overwritten.
    // False (nothing changes) for an empty list, which has no acquisition entry to start from.
    bool ChangeLife(double rate, double life, Day finYearStart);
    // Removes the last change when it is effective in the current year; refuses (with the
    // message through the prompter) the only entry and entries of earlier years.
    bool DeleteLastLife(Day finYearStart, Prompter &prompter);
    // When changed: replaces the side's rows and this side's current-year history line in one
    // unit of work, then clears the changed flag.
    void SaveLifeList(Database &db, Day finYearStart);

    // Years and Rate of the last entry rounded half to even to 2 decimals; 0 when empty.
    double LastLifeYears() const noexcept;
    double LastLifeRate() const noexcept;
    // Effective of the last entry (null when empty) and From of the first.
    Day LastLifeEffective() const noexcept;
    Day FirstLifeFrom() const noexcept;

    // The grid rows: Years as "#0.00", From, To, Effective (dd/mm/yyyy).
    QList<QStringList> ShowLifeList() const;

    // "Change in Effective Life for book to 4.50 years" (or "for tax").
    static QString HistoryText(int bookTax, double years);
};

// Years as "#0.00".
QString FormatYears(double years);

} // namespace fx
