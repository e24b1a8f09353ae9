/*
 * Converts between Day numbers and calendar dates, and between Days and text. A Day counts days
 * from 1899-12-30, while the date arithmetic counts from 1970-01-01; kEpochOffset shifts between
 * the two bases. Years 0 to 9999 are written as dd/mm/yyyy digit by digit, and other years fall
 * back to padded QString::arg formatting. Parsing splits slash or dash forms into numbers and lets
 * fromYmd reject dates that do not exist.
 */
#include "store/day.h"

#include <array>

namespace fx {
namespace {

// Days from 1970-01-01 to a proleptic Gregorian date (H. Hinnant's algorithm).
constexpr std::int64_t daysFromCivil(std::int64_t y, unsigned m, unsigned d) noexcept
{
    // Years start in March, so January and February belong to the previous year and a leap day
    // falls last. Trace for 1970-01-01: y=1969, era=4, yoe=369, doy=306, doe=135080, and
    // 4*146097+135080-719468 gives 0.
    y -= m <= 2;
    // Subtracting 399 turns truncating division into floor division for negative years.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

constexpr void civilFromDays(std::int64_t z, int &year, int &month, int &day) noexcept
{
    z += 719468;
    // Floor division again, so days before 0000-03-01 land in a negative era.
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t y = static_cast<std::int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    year = static_cast<int>(y + (m <= 2));
    month = static_cast<int>(m);
    day = static_cast<int>(d);
}

// 1899-12-30 relative to 1970-01-01.
constexpr std::int64_t kEpochOffset = daysFromCivil(1899, 12, 30);

int parseNumber(QStringView s, bool &ok)
{
    // Only 1 to 4 characters are accepted, so the value stays at most 9999 and cannot overflow.
    ok = !s.isEmpty() && s.size() <= 4;
    if (!ok)
        return 0;
    int v = 0;
    for (QChar c : s) {
        // isDigit also accepts non-ASCII digits, and the code-point check rejects them.
        if (!c.isDigit() || c.unicode() > 127) {
            ok = false;
            return 0;
        }
        v = v * 10 + c.digitValue();
    }
    return v;
}

// "dd/mm/yyyy" of a year from 0 to 9999, written digit by digit: reports show a date in every row.
std::array<char, 10> dayText(int y, int m, int d)
{
    // Callers pass month and day from 1 to 31 and a year from 0 to 9999, so each field fits its
    // fixed width.
    return {char('0' + d / 10), char('0' + d % 10), '/', char('0' + m / 10), char('0' + m % 10), '/',
            char('0' + y / 1000), char('0' + y / 100 % 10), char('0' + y / 10 % 10), char('0' + y % 10)};
}

} // namespace

bool IsLeapYear(int year) noexcept
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DaysInMonth(int year, int month) noexcept
{
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12)
        return 0;
    return month == 2 && IsLeapYear(year) ? 29 : days[month - 1];
}

Day Day::fromYmd(int year, int month, int day) noexcept
{
    // Any invalid date gives the null day, Day number 0.
    if (month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month))
        return Day();
    // 1899-12-31 gives daysFromCivil(1899,12,31) minus kEpochOffset, which is 1.
    return Day(static_cast<std::int32_t>(daysFromCivil(year, unsigned(month), unsigned(day)) - kEpochOffset));
}

Day Day::fromQDate(const QDate &date) noexcept
{
    if (!date.isValid())
        return Day();
    return fromYmd(date.year(), date.month(), date.day());
}

Day Day::today() noexcept
{
    return fromQDate(QDate::currentDate());
}

void Day::ymd(int &year, int &month, int &day) const noexcept
{
    civilFromDays(static_cast<std::int64_t>(m_number) + kEpochOffset, year, month, day);
}

int Day::year() const noexcept
{
    int y, m, d;
    ymd(y, m, d);
    return y;
}

int Day::month() const noexcept
{
    int y, m, d;
    ymd(y, m, d);
    return m;
}

int Day::dayOfMonth() const noexcept
{
    int y, m, d;
    ymd(y, m, d);
    return d;
}

QDate Day::toQDate() const
{
    if (isNull())
        return QDate();
    int y, m, d;
    ymd(y, m, d);
    return QDate(y, m, d);
}

QString Day::toString() const
{
    if (isNull())
        return QString();
    int y, m, d;
    ymd(y, m, d);
    // dayText only handles four-digit, non-negative years, so other years take the slower padded
    // formatting.
    if (y < 0 || y > 9999)
        return QStringLiteral("%1/%2/%3").arg(d, 2, 10, QChar(u'0')).arg(m, 2, 10, QChar(u'0')).arg(y, 4, 10, QChar(u'0'));
    const std::array<char, 10> text = dayText(y, m, d);
    return QString::fromLatin1(text.data(), qsizetype(text.size()));
}

void Day::appendText(QByteArray &out) const
{
    if (isNull())
        return;
    int y, m, d;
    ymd(y, m, d);
    if (y < 0 || y > 9999) {
        // Uses the same fallback text as toString.
        out += toString().toUtf8();
        return;
    }
    const std::array<char, 10> text = dayText(y, m, d);
    out.append(text.data(), qsizetype(text.size()));
}

QString Day::toIso() const
{
    if (isNull())
        return QString();
    int y, m, d;
    ymd(y, m, d);
    return QStringLiteral("%1-%2-%3").arg(y, 4, 10, QChar(u'0')).arg(m, 2, 10, QChar(u'0')).arg(d, 2, 10, QChar(u'0'));
}

std::optional<Day> Day::parse(QStringView text)
{
    text = text.trimmed();
    bool ok1, ok2, ok3;
    int y, m, d;
    // Exactly two separators yield three parts. Day and month may have 1 to 4 digits, but the year
    // must have exactly four.
    if (text.count(u'/') == 2) {
        const auto parts = text.split(u'/');
        d = parseNumber(parts[0], ok1);
        m = parseNumber(parts[1], ok2);
        y = parseNumber(parts[2], ok3);
        if (!ok1 || !ok2 || !ok3 || parts[2].size() != 4)
            return std::nullopt;
    } else if (text.count(u'-') == 2) {
        const auto parts = text.split(u'-');
        y = parseNumber(parts[0], ok1);
        m = parseNumber(parts[1], ok2);
        d = parseNumber(parts[2], ok3);
        if (!ok1 || !ok2 || !ok3 || parts[0].size() != 4)
            return std::nullopt;
    } else {
        return std::nullopt;
    }
    const Day day = fromYmd(y, m, d);
    // 1899-12-30 is valid but maps to number 0, the same as a rejected date. This check keeps it,
    // so the text parses to the null day instead of to nothing.
    if (day.isNull() && !(y == 1899 && m == 12 && d == 30))
        return std::nullopt;
    return day;
}

} // namespace fx
