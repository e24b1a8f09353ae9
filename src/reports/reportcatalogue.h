#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <memory>
#include <optional>

namespace fx {

class Database;
class Prompter;

// The prompt flags of a catalogue row, in the column order of tblReport.
enum class Ask : int {
    BookNotionalActual,
    BookTax,
    Journals,
    Transactions,
    DepreciatedTo,
    DepreciatedPeriod,
    MonthTo,
    SelectedGroup,
    AssetListSelectAssets,
    SelectedCard,
    CardType,
    CardTypeIdentifiers,
    CardIdentifiersCardType,
    CardIdentifiersCardIdentifiers,
    CardIdentifiersCardPostCode,
    SelectedAsset,
    DateRange,
    Months,
    ReportLevel,
    AssetListSelectedAssetsSort,
    AssetListSelectedHeaderSort,
    SelectedLocation,
    DepnMethod,
};
constexpr int kAskFlagCount = 23;

// "BookTax" for Ask::BookTax; the column is "Report_ASK" followed by it.
QString AskFlagName(Ask flag);
std::optional<Ask> AskFlagFromName(const QString &name);
QString AskFlagColumn(Ask flag);

// The six report types in the order of the report list's tabs.
const QStringList &ReportTypes();

// One report of the catalogue as the program keeps it in memory for the whole run.
struct ReportEntry
{
    QString title;
    QString description;
    QString type;
    bool largeBusiness = false;
    bool hasExtract = false;
    std::array<bool, kAskFlagCount> ask{};
    // The selected-location flag again: it also switches the book/tax prompts to their
    // reconciliation variant.
    bool reconciliation = false;
    int specialCase = 0; // 0 none, 1 to 8
    int reportLevels = 0;

    bool asks(Ask flag) const { return ask[std::size_t(flag)]; }
    // True when the report asks anything the parameter dialog shows.
    bool asksAnyPrompt() const;
};

// The columns of a catalogue row read each time the report runs.
struct ReportRow
{
    QString title;
    QString sqlReport;
    QString sqlExcel;
    QString sqlSubreport1;
    QString sqlSubreport2;
    QString layout;
    QString header;
};

// The report catalogue "Reports.000": the sorted list of entries and the connection the
// rows are read from. The catalogue file is never written.
class ReportCatalogue
{
public:
    ReportCatalogue();
    ~ReportCatalogue();
    ReportCatalogue(const ReportCatalogue &) = delete;
    ReportCatalogue &operator=(const ReportCatalogue &) = delete;

    // Opens a catalogue file read-only and loads its entries: in table order, insurance
    // reports (special case 7) only when `insurance` is set, then sorted by title
    // (case-sensitive). Throws DbError when the file cannot be read.
    void open(const QString &path, bool insurance);
    bool isOpen() const { return bool(m_db); }
    QString path() const;

    const QList<ReportEntry> &entries() const { return m_entries; }
    // Index of the entry with exactly this title; -1 when there is none.
    int indexOf(const QString &title) const;
    const ReportEntry *find(const QString &title) const;

    // Every catalogue row with this title (none, one, or more in a damaged catalogue).
    QList<ReportRow> rowsFor(const QString &title) const;

private:
    std::unique_ptr<Database> m_db;
    QList<ReportEntry> m_entries;
};

// The installed master catalogue and the user's working copy.
QString MasterCataloguePath();
QString WorkingCataloguePath();

// Copies the master over the working copy and opens it. On a failed copy shows
// "Installation damaged. Contact Support." and returns false: the program must end.
// Does nothing and returns true when the catalogue is already loaded.
bool LoadReportCatalogue(ReportCatalogue &catalogue, Prompter &prompter, bool insurance);

// The catalogue of the program run.
ReportCatalogue &SharedReportCatalogue();

} // namespace fx
