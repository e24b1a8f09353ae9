/*
 * Maps the prompt flags to their names and catalogue columns, and loads the report catalogue. open
 * reads each report's title, type, special case, levels and one boolean per prompt flag into
 * entries sorted by title, while rowsFor reads a report's SQL and layout texts again each time it
 * is asked. LoadReportCatalogue copies the installed master over the working copy before opening
 * it, so each load reads a fresh copy. SharedReportCatalogue holds the one catalogue a run uses.
 */
#include "reports/reportcatalogue.h"

#include "store/database.h"
#include "store/folders.h"
#include "store/prompter.h"

#include <algorithm>

namespace fx {
namespace {

// Indexed by int(Ask), so the order must match the enum. open selects the flag columns in this
// order and reads flag i from result column 7 + i.
const char *const kAskNames[kAskFlagCount] = {
    "BookNotionalActual",
    "BookTax",
    "Journals",
    "Transactions",
    "DepreciatedTo",
    "DepreciatedPeriod",
    "MonthTo",
    "SelectedGroup",
    "AssetListSelectAssets",
    "SelectedCard",
    "CardType",
    "CardTypeIdentifiers",
    "CardIdentifiersCardType",
    "CardIdentifiersCardIdentifiers",
    "CardIdentifiersCardPostCode",
    "SelectedAsset",
    "DateRange",
    "Months",
    "ReportLevel",
    "AssetListSelectedAssetsSort",
    "AssetListSelectedHeaderSort",
    "SelectedLocation",
    "DepnMethod",
};

// The flags that make the parameter dialog worth opening.
constexpr Ask kPromptingFlags[] = {
    Ask::SelectedAsset,  Ask::SelectedGroup, Ask::AssetListSelectAssets, Ask::SelectedCard,
    Ask::SelectedLocation, Ask::BookNotionalActual, Ask::BookTax,        Ask::Journals,
    Ask::Transactions,   Ask::DepreciatedTo, Ask::DepreciatedPeriod,     Ask::MonthTo,
    Ask::ReportLevel,    Ask::CardType,      Ask::DateRange,             Ask::Months,
    Ask::AssetListSelectedHeaderSort, Ask::CardTypeIdentifiers,
};

} // namespace

QString AskFlagName(Ask flag)
{
    return QString::fromLatin1(kAskNames[int(flag)]);
}

std::optional<Ask> AskFlagFromName(const QString &name)
{
    // A linear, case-sensitive search: any other spelling or capitalisation gives nullopt.
    for (int i = 0; i < kAskFlagCount; ++i) {
        if (name == QLatin1String(kAskNames[i]))
            return Ask(i);
    }
    return std::nullopt;
}

QString AskFlagColumn(Ask flag)
{
    // For example, Ask::BookTax gives "Report_ASKBookTax", the tblReport column holding that flag.
    return QStringLiteral("Report_ASK") + AskFlagName(flag);
}

const QStringList &ReportTypes()
{
    static const QStringList types = {QStringLiteral("Asset"), QStringLiteral("Card File"), QStringLiteral("Journal"),
                                      QStringLiteral("Pools"), QStringLiteral("Maintenance"), QStringLiteral("Tax")};
    return types;
}

bool ReportEntry::asksAnyPrompt() const
{
    // Only 18 of the 23 flags count here, so a report that asks only for the card-identifier
    // parts, the asset sort or the depreciation method gets false.
    return std::any_of(std::begin(kPromptingFlags), std::end(kPromptingFlags), [this](Ask f) { return asks(f); });
}

ReportCatalogue::ReportCatalogue() = default;
ReportCatalogue::~ReportCatalogue() = default;

QString ReportCatalogue::path() const
{
    return m_db ? m_db->path() : QString();
}

void ReportCatalogue::open(const QString &path, bool insurance)
{
    // The old entries are dropped before the new file is read, so they never mix with its rows.
    m_entries.clear();
    m_db = Database::open(path, OpenMode::ReadOnly);
    QStringList columns = {QStringLiteral("Report_Title"), QStringLiteral("Report_Description"),
                           QStringLiteral("Report_Type"), QStringLiteral("Report_LargeBusiness"),
                           QStringLiteral("Report_SQL_Excel"), QStringLiteral("Report_DATASpecialCase"),
                           QStringLiteral("Report_DATAReportLevels")};
    for (int i = 0; i < kAskFlagCount; ++i)
        columns << AskFlagColumn(Ask(i));
    // A row without a special case is an ordinary report; only case 7 (insurance) is hidden.
    QString sql = QStringLiteral("SELECT %1 FROM tblReport").arg(columns.join(QStringLiteral(", ")));
    // The IS NULL test is needed because NULL <> 7 is not true in SQL, and without it rows with no
    // special case would be dropped as well.
    if (!insurance)
        sql += QStringLiteral(" WHERE (Report_DATASpecialCase IS NULL) OR (Report_DATASpecialCase <> 7)");
    // Table order comes first, so the stable sort below keeps rows with equal titles in table
    // order.
    sql += QStringLiteral(" ORDER BY rowid");
    Statement q = m_db->prepareOnce(sql);
    while (q.next()) {
        ReportEntry e;
        e.title = q.toText(0);
        e.description = q.toText(1);
        e.type = q.toText(2);
        e.largeBusiness = q.toBool(3);
        // Only whether a non-blank Excel SQL exists is kept; rowsFor reads the SQL itself.
        e.hasExtract = !q.toText(4).trimmed().isEmpty();
        e.specialCase = q.isNull(5) ? 0 : int(q.toInt(5));
        e.reportLevels = int(q.toInt(6));
        for (int i = 0; i < kAskFlagCount; ++i)
            e.ask[std::size_t(i)] = q.toBool(7 + i);
        e.reconciliation = e.asks(Ask::SelectedLocation);
        m_entries << e;
    }
    // QString's < compares code units, so "Zeta" sorts before "asset".
    std::stable_sort(m_entries.begin(), m_entries.end(),
                     [](const ReportEntry &a, const ReportEntry &b) { return a.title < b.title; });
}

int ReportCatalogue::indexOf(const QString &title) const
{
    for (qsizetype i = 0; i < m_entries.size(); ++i) {
        if (m_entries[i].title == title)
            return int(i);
    }
    return -1;
}

const ReportEntry *ReportCatalogue::find(const QString &title) const
{
    const int i = indexOf(title);
    // The pointer points into m_entries and is valid only until the next open clears the list.
    return i < 0 ? nullptr : &m_entries[i];
}

QList<ReportRow> ReportCatalogue::rowsFor(const QString &title) const
{
    QList<ReportRow> rows;
    if (!m_db)
        return rows;
    // COLLATE BINARY makes the title match exact, case included, like indexOf.
    Statement q = m_db->prepare(QStringLiteral(
        "SELECT Report_Title, Report_SQL_Report, Report_SQL_Excel, Report_SQL_Subreport_1, Report_SQL_Subreport_2,"
        " Report_Template, Report_Header FROM tblReport WHERE Report_Title = :Report_Title COLLATE BINARY"));
    q.bind(QStringLiteral(":Report_Title"), title);
    while (q.next()) {
        ReportRow r;
        r.title = q.toText(0);
        r.sqlReport = q.toText(1);
        r.sqlExcel = q.toText(2);
        r.sqlSubreport1 = q.toText(3);
        r.sqlSubreport2 = q.toText(4);
        r.layout = q.toText(5);
        r.header = q.toText(6);
        rows << r;
    }
    return rows;
}

QString MasterCataloguePath()
{
    return InstallAppDataFolder() + QStringLiteral("Reports.000");
}

QString WorkingCataloguePath()
{
    return AppDataFolder() + QStringLiteral("Reports.000");
}

bool LoadReportCatalogue(ReportCatalogue &catalogue, Prompter &prompter, bool insurance)
{
    // A catalogue that opened but loaded no entries is loaded again, and the file is copied again
    // too.
    if (catalogue.isOpen() && !catalogue.entries().isEmpty())
        return true;
    const QString working = WorkingCataloguePath();
    // The working copy is overwritten from the master on each load, so changes made to it do not
    // survive a load.
    if (!CopyFile(MasterCataloguePath(), working)) {
        prompter.message(QStringLiteral("Installation damaged. Contact Support."), MessageKind::Error);
        return false;
    }
    try {
        catalogue.open(working, insurance);
    } catch (const DbError &) {
        prompter.message(QStringLiteral("Installation damaged. Contact Support."), MessageKind::Error);
        return false;
    }
    return true;
}

ReportCatalogue &SharedReportCatalogue()
{
    // Created on the first call and shared by every caller for the rest of the run.
    static ReportCatalogue catalogue;
    return catalogue;
}

} // namespace fx
