#pragma once

#include <QString>
#include <QStringView>

#include <compare>
#include <cstdint>
#include <optional>
#include <stdexcept>

namespace fx {

// Thrown when a computed amount does not fit the 64-bit count of ten-thousandths. Work that
// meets it stops; its unit of work rolls back, so nothing is changed.
class MoneyOverflow : public std::overflow_error
{
public:
    MoneyOverflow();
};

// An amount of money held exactly as a signed 64-bit count of ten-thousandths.
// Addition and subtraction are exact; multiplication and division go through
// long double and come back rounded half to even at 0.0001. Every operation checks for
// overflow and throws MoneyOverflow rather than wrap.
class Money
{
public:
    static constexpr std::int64_t Scale = 10000;

    constexpr Money() noexcept = default;

    static constexpr Money fromRaw(std::int64_t raw) noexcept
    {
        Money m;
        m.m_raw = raw;
        return m;
    }
    static constexpr Money fromUnits(std::int64_t units) { return fromRaw(checkedMul(units, Scale)); }
    static constexpr Money fromCents(std::int64_t cents) { return fromRaw(checkedMul(cents, 100)); }
    // Rounds half to even at 0.0001. Throws MoneyOverflow for a value out of range or not a number.
    static Money fromLongDouble(long double value);
    // Plain decimal text ("-1234.5", "0.0001"); more than four decimals round half to even.
    // Returns nothing for anything else (no grouping, no currency sign).
    static std::optional<Money> parse(QStringView text);

    constexpr std::int64_t raw() const noexcept { return m_raw; }
    long double toLongDouble() const noexcept { return static_cast<long double>(m_raw) / Scale; }
    double toDouble() const noexcept { return static_cast<double>(m_raw) / Scale; }
    constexpr bool isZero() const noexcept { return m_raw == 0; }

    // Plain decimal text with a fixed number of decimals (1183.5600 for 4); rounds half to
    // even when fewer than four decimals are asked for.
    QString toPlain(int decimals = 4) const;
    // The same text appended to `out` (ASCII, so as UTF-8 too).
    void appendPlain(QByteArray &out, int decimals = 4) const;

    constexpr Money operator-() const { return fromRaw(checkedSub(0, m_raw)); }
    constexpr Money operator+(Money o) const { return fromRaw(checkedAdd(m_raw, o.m_raw)); }
    constexpr Money operator-(Money o) const { return fromRaw(checkedSub(m_raw, o.m_raw)); }
    constexpr Money &operator+=(Money o)
    {
        m_raw = checkedAdd(m_raw, o.m_raw);
        return *this;
    }
    constexpr Money &operator-=(Money o)
    {
        m_raw = checkedSub(m_raw, o.m_raw);
        return *this;
    }
    constexpr auto operator<=>(const Money &) const noexcept = default;

private:
    static constexpr std::int64_t checkedAdd(std::int64_t a, std::int64_t b)
    {
        std::int64_t r = 0;
        if (__builtin_add_overflow(a, b, &r))
            throw MoneyOverflow();
        return r;
    }
    static constexpr std::int64_t checkedSub(std::int64_t a, std::int64_t b)
    {
        std::int64_t r = 0;
        if (__builtin_sub_overflow(a, b, &r))
            throw MoneyOverflow();
        return r;
    }
    static constexpr std::int64_t checkedMul(std::int64_t a, std::int64_t b)
    {
        std::int64_t r = 0;
        if (__builtin_mul_overflow(a, b, &r))
            throw MoneyOverflow();
        return r;
    }

    std::int64_t m_raw = 0;
};

// The largest amount the program takes as input: large enough for any asset register, small
// enough that every rate, cost split and total computed from such amounts stays in range.
inline constexpr Money kMaxEnteredAmount = Money::fromRaw(999'999'999'999'9999LL);
// Why a typed amount is refused (its size), or empty when it can be used.
QString AmountEntryProblem(Money amount);

// Rounds to whole cents, half to even (1.005 -> 1.00, 1.015 -> 1.02).
Money RoundToCents(Money amount) noexcept;
// A computed value to whole cents: first to the nearest 0.0001, then to cents, each half to even.
Money RoundToCents(long double value);

// Rounds an integer count of units to a multiple of `step`, half to even.
std::int64_t RoundHalfEvenToMultiple(std::int64_t value, std::int64_t step) noexcept;

constexpr Money Abs(Money m) { return m < Money() ? -m : m; }
constexpr Money Min(Money a, Money b) noexcept { return a < b ? a : b; }
constexpr Money Max(Money a, Money b) noexcept { return a < b ? b : a; }

} // namespace fx
