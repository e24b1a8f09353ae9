/*
 * Builds the journals of the ledger export for one side and period. The period is cut into
 * calendar months. postedLines reads the side's non-depreciation lines once, ordered by date and
 * transaction, and a single cursor walks them month by month. Each month's depreciation run is
 * built into tblDepnJournal and read back. Chart fills each line's account number, name, ledger
 * code and tax rate. A summary request gives one summed journal per month; otherwise each
 * transaction and date gets its own journal, followed by a depreciation journal for the month.
 */
#include "ledgerexport/ledgerjournals.h"

#include "depreciation/runs.h"
#include "store/codetables.h"
#include "store/database.h"
#include "store/prompter.h"

#include <QHash>
#include <QSet>

namespace fx {
namespace {

// One month of the period, cut to the period.
struct PeriodMonth
{
    Day start;
    Day end;
};

// From the 15th of one month to the 10th of the month after next, this gives three months: the
// first starts on the 15th, the middle one is whole, and the last ends on the 10th. The result is
// empty when `to` is before `from`.
std::vector<PeriodMonth> monthsOf(Day from, Day to)
{
    std::vector<PeriodMonth> months;
    Day start = from;
    while (start <= to) {
        const Day monthEnd = Day::fromYmd(start.year(), start.month(), DaysInMonth(start.year(), start.month()));
        const Day end = monthEnd < to ? monthEnd : to;
        months.push_back({start, end});
        start = end + 1;
    }
    return months;
}

QString monthKey(Day day)
{
    // The month is padded to two digits, so month 3 gives "<year>-03".
    return QStringLiteral("%1-%2").arg(day.year()).arg(day.month(), 2, 10, QLatin1Char('0'));
}

// The accounts of the chart by key, read once.
class Chart
{
public:
    explicit Chart(Database &db)
    {
        for (const Account &a : LoadAccountList(db))
            m_accounts.insert(a.seq, a);
    }
    const Account *find(AccountKey key) const
    {
        const auto it = m_accounts.constFind(key);
        return it == m_accounts.constEnd() ? nullptr : &*it;
    }
    // For an account missing from the chart, the number, name, code and rate stay empty. The
    // description always starts as the account name.
    LedgerJournalLine line(AccountKey key, Money amount) const
    {
        LedgerJournalLine l;
        l.account = key;
        l.amount = amount;
        if (const Account *a = find(key)) {
            l.accountNumber = a->number;
            l.accountName = a->name;
            l.ledgerCode = a->ledgerCode;
            l.taxRate = a->taxRate;
        }
        l.description = l.accountName;
        return l;
    }

private:
    QHash<AccountKey, Account> m_accounts;
};

struct PostedLine
{
    std::int64_t transaction = 0;
    int type = 0;
    QString assetId;
    QString assetName;
    QString note;
    Day date;
    AccountKey account = 0;
    Money amount;
};

// The posted lines of the side and period that the trial balance counts as posted: every line
// on an account of the chart that is not a depreciation line, in the order written.
std::vector<PostedLine> postedLines(Database &db, const LedgerExportRequest &r)
{
    std::vector<PostedLine> lines;
    Statement q = db.prepare(QStringLiteral(
        "SELECT j.Journal_Transaction_Seq, t.Transaction_Type, a.Asset_ID, a.Asset_Description,"
        " t.Transaction_Description, j.Journal_Date, j.Journal_Account_Seq, j.Journal_DR - j.Journal_CR"
        " FROM ((tblJournal j INNER JOIN tblAccount c ON j.Journal_Account_Seq = c.Account_Seq)"
        " LEFT JOIN tblTransaction t ON j.Journal_Transaction_Seq = t.Transaction_Seq)"
        " LEFT JOIN tblAsset a ON t.Transaction_Asset_Seq = a.Asset_Seq"
        " WHERE j.Journal_Book_Tax = ? AND j.Journal_Depreciation = 0 AND j.Journal_Date >= ? AND j.Journal_Date <= ?"
        " ORDER BY j.Journal_Date, j.Journal_Transaction_Seq, j.Journal_Seq"));
    q.bindAll({r.side, r.from, r.to});
    while (q.next()) {
        const Money amount = q.toMoney(7);
        if (amount.isZero())
            continue;
        lines.push_back({q.toInt(0), int(q.toInt(1)), FormatAssetID(q.toText(2)), q.toText(3), q.toText(4), q.toDay(5),
                         q.toInt(6), amount});
    }
    return lines;
}

// The depreciation journal of one month by account, as the trial balance adds it, in the
// order the journal lists its accounts.
std::vector<std::pair<AccountKey, Money>> depreciationOf(Database &db, const FinYearContext &fy, int side,
                                                         const PeriodMonth &m, Prompter &prompter)
{
    // The run rewrites tblDepnJournal for this month, and the query below reads that table
    // unfiltered, so it must run right after the build.
    BuildDepreciationJournal(db, fy, side, m.start, m.end, prompter);
    std::vector<std::pair<AccountKey, Money>> lines;
    Statement q = db.prepare(QStringLiteral(
        "SELECT d.DepnJournal_Account_Seq, d.DepnJournal_DR - d.DepnJournal_CR FROM tblDepnJournal d"
        " INNER JOIN tblAccount c ON d.DepnJournal_Account_Seq = c.Account_Seq"));
    while (q.next()) {
        const Money amount = q.toMoney(1);
        if (!amount.isZero())
            lines.emplace_back(q.toInt(0), amount);
    }
    return lines;
}

QString transactionNarration(const PostedLine &l)
{
    // An unknown type falls back to "Transaction". For example, type "Sale", asset "00012 Van" and
    // note "sale" give "Sale: 00012 Van (transaction 57)".
    QString type = TransactionTypeName(l.type);
    if (type.isEmpty())
        type = QStringLiteral("Transaction");
    QString text = type;
    const QString asset = QStringList{l.assetId, l.assetName}.join(u' ').trimmed();
    if (!asset.isEmpty())
        text += QStringLiteral(": ") + asset;
    // The transaction's own note, unless it only repeats the type.
    const QString note = l.note.simplified();
    if (!note.isEmpty() && note.compare(type, Qt::CaseInsensitive) != 0)
        text += QStringLiteral(" - ") + note;
    return text + QStringLiteral(" (transaction %1)").arg(l.transaction);
}

QString periodText(const PeriodMonth &m)
{
    return m.start.toString() + QStringLiteral(" to ") + m.end.toString();
}

QString sideText(int side)
{
    // Any side other than SideTax reads as "book".
    return side == SideTax ? QStringLiteral("tax") : QStringLiteral("book");
}

// Lines of one account added into one.
class AccountSums
{
public:
    // m_index maps each account to its slot in m_sums, so the sums keep the order in which
    // accounts first appear.
    void add(AccountKey account, Money amount)
    {
        const auto it = m_index.constFind(account);
        if (it != m_index.constEnd()) {
            m_sums[std::size_t(*it)].second += amount;
            return;
        }
        m_index.insert(account, int(m_sums.size()));
        m_sums.emplace_back(account, amount);
    }
    const std::vector<std::pair<AccountKey, Money>> &sums() const { return m_sums; }

private:
    std::vector<std::pair<AccountKey, Money>> m_sums;
    QHash<AccountKey, int> m_index;
};

void addLines(LedgerJournal &journal, const Chart &chart, const std::vector<std::pair<AccountKey, Money>> &sums)
{
    for (const auto &[account, amount] : sums) {
        // An account whose lines net to zero gets no journal line.
        if (!amount.isZero())
            journal.lines.push_back(chart.line(account, amount));
    }
}

} // namespace

Money LedgerJournal::imbalance() const
{
    // Each line is rounded to cents before adding, as CsvAmount writes it, so zero means the
    // exported journal balances.
    Money sum;
    for (const LedgerJournalLine &l : lines)
        sum += RoundToCents(l.amount);
    return sum;
}

QString LedgerExportPeriodProblem(const FinYearContext &fy, Day from, Day to)
{
    // Checks run in this order, and the first failure is the message returned. An empty string
    // accepts the period.
    if (from.isNull() || to.isNull())
        return QStringLiteral("Please give the period's first and last day.");
    if (to < from)
        return QStringLiteral("The period ends before it starts: %1 to %2.").arg(from.toString(), to.toString());
    if (from < fy.start || to > fy.end)
        return QStringLiteral("The period must lie in the current financial year (%1 to %2): earlier years are closed "
                              "into the balances brought forward.")
            .arg(fy.start.toString(), fy.end.toString());
    return {};
}

std::vector<LedgerJournal> BuildLedgerJournals(Database &db, const FinYearContext &fy, const LedgerExportRequest &request,
                                               Prompter &prompter)
{
    // The depreciation runs fill tblDepnJournal; whatever a report left there comes back.
    UnitOfWork scratch(db);
    const Chart chart(db);
    const std::vector<PostedLine> posted = postedLines(db, request);
    std::vector<LedgerJournal> journals;
    // Posted lines and months both ascend by date, so each month takes exactly the lines up to its
    // end from where the last month stopped.
    std::size_t next = 0; // the first posted line not yet taken
    const std::vector<PeriodMonth> months = monthsOf(request.from, request.to);
    // One bar for the months; each month's depreciation run shows under it.
    ProgressScope progress(prompter, QStringLiteral("Building the journals..."), int(months.size()));
    // Each month's depreciation run reports through this, under the one bar.
    DetailProgressPrompter detail(prompter);
    int done = 0;
    for (const PeriodMonth &month : months) {
        progress.label(periodText(month));
        const std::vector<std::pair<AccountKey, Money>> depreciation = depreciationOf(db, fy, request.side, month, detail);
        progress.step(++done);
        // Posted lines are added before depreciation, so their accounts come first. The journal is
        // dated at month end and referenced "SUM-<year>-<month>".
        if (request.summary) {
            AccountSums sums;
            for (; next < posted.size() && posted[next].date <= month.end; ++next)
                sums.add(posted[next].account, posted[next].amount);
            for (const auto &[account, amount] : depreciation)
                sums.add(account, amount);
            LedgerJournal j;
            j.date = month.end;
            j.narration = QStringLiteral("Asset register journals, %1 (%2)").arg(periodText(month), sideText(request.side));
            j.reference = QStringLiteral("SUM-") + monthKey(month.end);
            addLines(j, chart, sums.sums());
            // A month whose sums all net to zero adds no journal.
            if (!j.lines.empty())
                journals.push_back(std::move(j));
            continue;
        }
        // One journal per transaction and date; the lines come ordered by date and transaction.
        while (next < posted.size() && posted[next].date <= month.end) {
            const PostedLine &first = posted[next];
            LedgerJournal j;
            j.date = first.date;
            j.narration = transactionNarration(first);
            j.reference = QStringLiteral("T%1").arg(first.transaction);
            // Only consecutive lines of one transaction on one date are grouped, so a transaction
            // posted on two dates yields two journals with the same "T<n>" reference.
            for (; next < posted.size() && posted[next].transaction == first.transaction && posted[next].date == first.date;
                 ++next) {
                j.lines.push_back(chart.line(posted[next].account, posted[next].amount));
            }
            journals.push_back(std::move(j));
        }
        LedgerJournal d;
        d.date = month.end;
        d.narration = QStringLiteral("Depreciation, %1 (%2)").arg(periodText(month), sideText(request.side));
        d.reference = QStringLiteral("DEP-") + monthKey(month.end);
        addLines(d, chart, depreciation);
        // The descriptions set by Chart::line are replaced here, after the lines exist.
        for (LedgerJournalLine &l : d.lines)
            l.description = QStringLiteral("Depreciation: ") + l.accountName;
        if (!d.lines.empty())
            journals.push_back(std::move(d));
    }
    return journals;
}

std::vector<LedgerJournalLine> AccountsWithoutLedgerCode(const std::vector<LedgerJournal> &journals)
{
    std::vector<LedgerJournalLine> missing;
    QSet<AccountKey> seen;
    for (const LedgerJournal &j : journals) {
        for (const LedgerJournalLine &l : j.lines) {
            // Blank or all-space codes count as missing. Each account is listed once, by its first
            // line, in the order the journals reach it.
            if (l.ledgerCode.trimmed().isEmpty() && !seen.contains(l.account)) {
                seen.insert(l.account);
                missing.push_back(l);
            }
        }
    }
    return missing;
}

void UseAccountNumbersForMissingCodes(std::vector<LedgerJournal> &journals)
{
    for (LedgerJournal &j : journals) {
        for (LedgerJournalLine &l : j.lines) {
            // A line whose account has no ledger code takes its account number as the code.
            if (l.ledgerCode.trimmed().isEmpty())
                l.ledgerCode = l.accountNumber;
        }
    }
}

} // namespace fx
