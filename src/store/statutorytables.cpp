/*
 * Loads the date-based statutory tables from CSV files built into the program's resources and
 * finds the period that covers a day. ParseStatutoryPeriods checks a file row by row. It requires
 * the header first, then periods that run from an open start to an open end, each starting the day
 * after the one before ends. BuiltInStatutoryTables reads all four files once on first use, and a
 * missing or damaged file stops the program with qFatal instead of returning an error.
 */
#include "store/statutorytables.h"

#include "store/delimited.h"

#include <QFile>
#include <QtGlobal>

namespace fx {
namespace {

struct TableFile
{
    StatutoryTableId id;
    const char *title;
    const char *fileName;
};

// This order is the order of BuiltInStatutoryTables and of the search by id.
constexpr TableFile kTableFiles[] = {
    {StatutoryTableId::CarLimit, "Car limit", "car-limit.csv"},
    {StatutoryTableId::LctThreshold, "Luxury car tax threshold (other cars)", "lct-threshold.csv"},
    {StatutoryTableId::LctThresholdFuelEfficient, "Luxury car tax threshold (fuel-efficient cars)",
     "lct-threshold-fuel-efficient.csv"},
    {StatutoryTableId::InstantAssetWriteOff,
     "Instant asset write-off and general small business pool low-balance threshold", "instant-asset-write-off.csv"},
};

// An empty field is an open end, returned as a null Day; text not in ISO yyyy-mm-dd form is
// refused.
std::optional<Day> readDate(const QString &text)
{
    if (text.isEmpty())
        return Day();
    const QDate date = QDate::fromString(text, Qt::ISODate);
    if (!date.isValid())
        return std::nullopt;
    return Day::fromQDate(date);
}

std::vector<StatutoryTable> loadBuiltInTables()
{
    std::vector<StatutoryTable> tables;
    for (const TableFile &f : kTableFiles) {
        const QString path = QStringLiteral(":/statutory/") + QLatin1String(f.fileName);
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            qFatal("The statutory table %s is missing from the program", f.fileName);
        QString error;
        auto periods = ParseStatutoryPeriods(file.readAll(), &error);
        if (!periods)
            qFatal("The statutory table %s is damaged: %s", f.fileName, qPrintable(error));
        tables.push_back({f.id, QString::fromLatin1(f.title), QString::fromLatin1(f.fileName), std::move(*periods)});
    }
    return tables;
}

} // namespace

// Returns the first period, in order, whose end is open or not before date, so a day just after
// one period's end falls to the next.
const StatutoryPeriod &StatutoryTable::periodOn(Day date) const noexcept
{
    // Periods are in date order and every one but the last ends on a day.
    for (const StatutoryPeriod &p : periods) {
        if (p.to.isNull() || date <= p.to)
            return p;
    }
    // For a table that passed ParseStatutoryPeriods the loop always returns, because its last
    // period is open; this line needs at least one period.
    return periods.back();
}

std::optional<std::vector<StatutoryPeriod>> ParseStatutoryPeriods(const QByteArray &text, QString *error)
{
    std::vector<StatutoryPeriod> periods;
    // Splitting on newline leaves a carriage return at the end of each line, which trimmed
    // removes.
    const QList<QByteArray> lines = text.split('\n');
    bool headerSeen = false;
    int lastPeriodLine = 0;
    // Writes the reason with its 1-based line number when an error string is given, and yields
    // nullopt for the caller to return.
    auto fail = [&](int lineNumber, const QString &why) {
        if (error)
            *error = QStringLiteral("line %1: %2").arg(lineNumber).arg(why);
        return std::nullopt;
    };
    for (int i = 0; i < lines.size(); ++i) {
        const QString line = QString::fromUtf8(lines[i]).trimmed();
        const int lineNumber = i + 1;
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        const QStringList fields = SplitDelimitedLine(line);
        if (!headerSeen) {
            // The header must be exactly these four lowercase names, and no data row may come
            // before it.
            if (fields != QStringList{QStringLiteral("from"), QStringLiteral("to"), QStringLiteral("value"), QStringLiteral("source")})
                return fail(lineNumber, QStringLiteral("the first row must be from,to,value,source"));
            headerSeen = true;
            continue;
        }
        if (fields.size() != 4)
            return fail(lineNumber, QStringLiteral("a row needs four fields"));
        const auto from = readDate(fields[0]);
        const auto to = readDate(fields[1]);
        if (!from || !to)
            return fail(lineNumber, QStringLiteral("dates are written yyyy-mm-dd"));
        StatutoryPeriod p{*from, *to, std::nullopt, fields[3].trimmed()};
        // The word none leaves the value empty; any other text must parse as an amount that is not
        // negative.
        if (fields[2] != QLatin1String("none")) {
            const auto value = Money::parse(fields[2]);
            if (!value || *value < Money())
                return fail(lineNumber, QStringLiteral("the value is an amount in dollars or \"none\""));
            p.value = *value;
        }
        if (p.source.isEmpty())
            return fail(lineNumber, QStringLiteral("every value needs its published source"));
        if (periods.empty()) {
            if (!p.from.isNull())
                return fail(lineNumber, QStringLiteral("the first period starts open (an empty from date)"));
        } else {
            const StatutoryPeriod &last = periods.back();
            if (last.to.isNull())
                return fail(lineNumber, QStringLiteral("only the last period may leave its end open"));
            // If the last period ends on day n, the next must start on day n + 1; starting later
            // leaves a gap, starting earlier an overlap, and both fail here.
            if (p.from != last.to + 1)
                return fail(lineNumber, QStringLiteral("a period starts the day after the one before it ends"));
        }
        if (!p.from.isNull() && !p.to.isNull() && p.to < p.from)
            return fail(lineNumber, QStringLiteral("a period ends before it starts"));
        periods.push_back(std::move(p));
        lastPeriodLine = lineNumber;
    }
    // A file holding only a header or only notes fails, reported at its last line.
    if (periods.empty())
        return fail(int(lines.size()), QStringLiteral("the table has no periods"));
    if (!periods.back().to.isNull())
        return fail(lastPeriodLine, QStringLiteral("the last period ends open (an empty to date)"));
    return periods;
}

const std::vector<StatutoryTable> &BuiltInStatutoryTables()
{
    // A function-local static, so the files are read once, on the first call, even if several
    // threads make that call together.
    static const std::vector<StatutoryTable> tables = loadBuiltInTables();
    return tables;
}

const StatutoryTable &BuiltInStatutoryTable(StatutoryTableId id)
{
    for (const StatutoryTable &t : BuiltInStatutoryTables()) {
        if (t.id == id)
            return t;
    }
    // qFatal ends the program, so nothing is returned after it.
    qFatal("Unknown statutory table");
}

} // namespace fx
