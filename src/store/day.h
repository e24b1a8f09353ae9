#pragma once

#include <QDate>
#include <QString>
#include <QStringView>

#include <compare>
#include <cstdint>
#include <optional>

namespace fx {

// A calendar date as a whole day number counted from 30 December 1899.
// Day number 0 means "not set".
class Day
{
public:
    constexpr Day() noexcept = default;
    constexpr explicit Day(std::int32_t number) noexcept : m_number(number) {}

    // Returns the null day when the date does not exist.
    static Day fromYmd(int year, int month, int day) noexcept;
    static Day fromQDate(const QDate &date) noexcept;
    static Day today() noexcept;
    // Accepts dd/mm/yyyy (also d/m/yyyy) and yyyy-mm-dd. Nothing for anything else.
    static std::optional<Day> parse(QStringView text);

    constexpr std::int32_t number() const noexcept { return m_number; }
    constexpr bool isNull() const noexcept { return m_number == 0; }

    int year() const noexcept;
    int month() const noexcept;
    int dayOfMonth() const noexcept;
    void ymd(int &year, int &month, int &day) const noexcept;
    QDate toQDate() const;

    // "dd/mm/yyyy"; empty text for the null day.
    QString toString() const;
    // The same text appended to `out` as UTF-8.
    void appendText(QByteArray &out) const;
    // "yyyy-mm-dd"; empty text for the null day.
    QString toIso() const;

    constexpr Day operator+(int days) const noexcept { return Day(m_number + days); }
    constexpr Day operator-(int days) const noexcept { return Day(m_number - days); }
    constexpr int operator-(Day other) const noexcept { return m_number - other.m_number; }
    constexpr auto operator<=>(const Day &) const noexcept = default;

private:
    std::int32_t m_number = 0;
};

bool IsLeapYear(int year) noexcept;
int DaysInMonth(int year, int month) noexcept;

} // namespace fx
