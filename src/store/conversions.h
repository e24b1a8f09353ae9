#pragma once

#include "store/day.h"
#include "store/money.h"

#include <QString>

namespace fx {

// Tolerant conversions: none of them raises; invalid text gives 0.

// Money text such as "$1,234.50" to a number: every "$" and "," removed first.
long double MoneyTextToNumber(const QString &text);
// Decimal text to an amount.
Money TextToMoney(const QString &text);
// Text in the short date format dd/mm/yyyy to a day; the null day when invalid.
Day TextToDate(const QString &text);
bool IsValidDate(const QString &text);
bool IsValidNumber(const QString &text);
// Non-empty and made only of the characters 0 to 9.
bool IsAllDigits(const QString &text);

// Last n characters (the whole text when shorter).
QString RightText(const QString &text, int n);
QString RemoveAll(QString text, const QString &what);
QString ReplaceAll(QString text, const QString &what, const QString &with);
// Line n (from 1) of a text whose lines end in "\r\n"; each remainder is cut to 255 characters.
QString LineOf(const QString &text, int n);
// Line breaks "\r\n" become ", ".
QString JoinLines(const QString &text);
// Drops control characters other than CR and LF, everything from code 128 up, and the
// double-quote, single-quote and backquote characters.
QString CleanText(const QString &text);
// Doubles every "&" so a caption shows it literally; the reverse turns "&&" back into "&".
QString EscapeCaption(const QString &text);
QString UnescapeCaption(const QString &text);

} // namespace fx
