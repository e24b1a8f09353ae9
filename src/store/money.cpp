#include "store/money.h"

#include <algorithm>
#include <iterator>

#include <cfenv>
#include <cmath>

namespace fx {

MoneyOverflow::MoneyOverflow()
    : std::overflow_error("An amount is too large for Fixarium to compute (more than 922,337,203,685,477.58 or an "
                          "invalid result). Check the amounts, rates and effective lives entered.")
{
}

Money Money::fromLongDouble(long double value)
{
    // nearbyint rounds in the current mode, which is round-to-nearest-even unless changed.
    const long double scaled = std::nearbyintl(value * static_cast<long double>(Scale));
    // 2^63 is exact in long double; anything at or beyond it (or not a number) cannot be held.
    constexpr long double limit = 9223372036854775808.0L;
    if (!(scaled > -limit && scaled < limit))
        throw MoneyOverflow();
    return fromRaw(static_cast<std::int64_t>(scaled));
}

QString AmountEntryProblem(Money amount)
{
    if (amount > kMaxEnteredAmount || amount < -kMaxEnteredAmount)
        return QStringLiteral("Amounts above 999,999,999,999.99 cannot be used; enter a smaller amount.");
    return {};
}

std::int64_t RoundHalfEvenToMultiple(std::int64_t value, std::int64_t step) noexcept
{
    std::int64_t q = value / step;
    std::int64_t r = value % step; // same sign as value
    const std::int64_t twice = 2 * (r < 0 ? -r : r);
    if (twice > step || (twice == step && (q % 2 != 0)))
        q += (value < 0) ? -1 : 1;
    return q * step;
}

Money RoundToCents(Money amount) noexcept
{
    return Money::fromRaw(RoundHalfEvenToMultiple(amount.raw(), 100));
}

Money RoundToCents(long double value)
{
    return RoundToCents(Money::fromLongDouble(value));
}

std::optional<Money> Money::parse(QStringView text)
{
    text = text.trimmed();
    if (text.isEmpty())
        return std::nullopt;
    bool negative = false;
    qsizetype i = 0;
    if (text[0] == u'-' || text[0] == u'+') {
        negative = text[0] == u'-';
        ++i;
    }
    std::int64_t whole = 0;
    int wholeDigits = 0;
    for (; i < text.size() && text[i].isDigit(); ++i) {
        if (whole > (INT64_MAX / 10 - 9) / Scale)
            return std::nullopt;
        whole = whole * 10 + text[i].digitValue();
        ++wholeDigits;
    }
    // Up to 5 fraction digits are kept so the fifth can decide the rounding; a trailing
    // sticky flag records whether anything non-zero followed.
    std::int64_t frac = 0;
    int fracDigits = 0;
    bool sticky = false;
    if (i < text.size() && text[i] == u'.') {
        ++i;
        for (; i < text.size() && text[i].isDigit(); ++i) {
            if (fracDigits < 5) {
                frac = frac * 10 + text[i].digitValue();
                ++fracDigits;
            } else if (text[i] != u'0') {
                sticky = true;
            }
        }
        if (wholeDigits == 0 && fracDigits == 0)
            return std::nullopt;
    } else if (wholeDigits == 0) {
        return std::nullopt;
    }
    if (i != text.size())
        return std::nullopt;
    while (fracDigits < 5) {
        frac *= 10;
        ++fracDigits;
    }
    // frac now holds 5 digits: ten-thousandths plus one rounding digit.
    std::int64_t raw = whole * Scale + frac / 10;
    const int last = static_cast<int>(frac % 10);
    if (last > 5 || (last == 5 && (sticky || raw % 2 != 0)))
        ++raw;
    return fromRaw(negative ? -raw : raw);
}

namespace {

// The plain text of an amount, written from its last digit back to the end of `buffer`; its
// first character. Every amount of a CSV goes through here.
char *writePlain(std::int64_t raw, int decimals, char (&buffer)[32])
{
    decimals = std::clamp(decimals, 0, 4);
    std::int64_t step = 1;
    for (int d = decimals; d < 4; ++d)
        step *= 10;
    const std::int64_t rounded = RoundHalfEvenToMultiple(raw, step);
    const bool negative = rounded < 0;
    const std::uint64_t mag = negative ? static_cast<std::uint64_t>(-(rounded + 1)) + 1
                                       : static_cast<std::uint64_t>(rounded);
    char *p = buffer + std::size(buffer);
    std::uint64_t frac = mag % Money::Scale;
    for (int d = 4; d > decimals; --d)
        frac /= 10;
    for (int d = 0; d < decimals; ++d) {
        *--p = char('0' + frac % 10);
        frac /= 10;
    }
    if (decimals > 0)
        *--p = '.';
    std::uint64_t whole = mag / Money::Scale;
    do {
        *--p = char('0' + whole % 10);
        whole /= 10;
    } while (whole > 0);
    if (negative)
        *--p = '-';
    return p;
}

} // namespace

QString Money::toPlain(int decimals) const
{
    char buffer[32];
    const char *p = writePlain(m_raw, decimals, buffer);
    return QString::fromLatin1(p, qsizetype(std::end(buffer) - p));
}

void Money::appendPlain(QByteArray &out, int decimals) const
{
    char buffer[32];
    const char *p = writePlain(m_raw, decimals, buffer);
    out.append(p, qsizetype(std::end(buffer) - p));
}

} // namespace fx
