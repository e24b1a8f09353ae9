#pragma once

#include "reports/layout.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <deque>
#include <functional>
#include <memory>

namespace fx {

struct PreparedReport;

// The report laid out without a device: its column sets and the rows of its body, with every
// value already formatted. The paged form, the HTML and the text exports all come from it.
struct BodyCell
{
    int column = 0;
    int span = 1;
    QString text;
    Alignment align = Alignment::Left;
};

enum class BodyRowKind { GroupHeading, Detail, GroupFooter, Summary, SubTitle, SubHeadings, SubDetail, SubFooter, Note, Empty };

struct BodyRow
{
    BodyRowKind kind = BodyRowKind::Detail;
    int columnSet = 0; // 0 main, 1 and 2 the sub-reports
    int depth = 0;     // group depth of headings and footers
    QList<BodyCell> cells;
    bool pageBreakBefore = false;
};

struct ColumnSet
{
    QStringList captions;
    QList<Alignment> aligns; // Left, Right or Center
    QList<bool> wraps;       // text columns that may wrap
    QList<double> weights;
    double indent = 0;       // points
};

struct FormPageItem
{
    FormItem item;
    QString text; // expanded
};

struct ReportBody
{
    QString company;
    QString title;
    QStringList subtitles;
    QString printed; // "Printed dd/mm/yyyy hh:mm"
    bool landscape = false;
    double fontSize = 8.0;
    QList<ColumnSet> sets;
    QList<BodyRow> rows;
    QList<QList<FormPageItem>> formPages; // a form-style report: one page per data row
};

// The layout a report is drawn with: its own, or for an empty one a table of every shown column.
ReportLayout EffectiveLayout(const PreparedReport &report);
// The printed title and the period lines under it (the layout's subtitles, else the
// SUBTITLE_ and FILTER_ columns of the first row).
QString ReportTitleText(const PreparedReport &report);
// `rowCount` is the data set's rows when `main` holds only its first batch.
QStringList ReportSubtitles(const PreparedReport &report, const ReportLayout &layout, const QHash<QString, FieldFormat> &formats,
                            int rowCount = -1);

// A report's body read one row at a time and from the start again on rewind, so a paged layout
// can make as many passes as it needs without holding a long report whole.
class BodyRowSource
{
public:
    virtual ~BodyRowSource() = default;
    // Everything but the rows: company, title, period lines, orientation, font and column sets.
    // Period lines that count the rows are complete once a pass has read every row.
    virtual const ReportBody &head() const = 0;
    // A form-style report: one page per data row, read with nextForm.
    virtual bool isForm() const = 0;
    virtual void rewind() = 0;
    // The next row (or form page); false at the end.
    virtual bool next(BodyRow &row) = 0;
    virtual bool nextForm(QList<FormPageItem> &page) = 0;
    // Passes over the next `rows` rows as next() would read them.
    virtual void skip(int rows)
    {
        BodyRow row;
        for (int i = 0; i < rows && next(row); ++i) {
        }
    }
    // Whether the last widest rows found (see widestRows) came from detail rows none of whose
    // texts breaks its line: in a column that holds its widest text, every cell is one line.
    virtual bool noLineBreaks() const { return false; }
    // Passes over detail rows as skip() would, without making them, while `take` takes them:
    // it is given each row's lines, the most lines `linesOf` finds in a cell of a column in
    // `mayWrap` (the cells of the other columns are one line). Stops at the first row `take`
    // refuses and where the data rows end. Returns the rows passed; 0 when the source cannot.
    using CellLines = std::function<int(int column, const QString &text)>;
    virtual int passDetailRows(const QList<bool> &mayWrap, const CellLines &linesOf, const std::function<bool(int lines)> &take)
    {
        Q_UNUSED(mayWrap);
        Q_UNUSED(linesOf);
        Q_UNUSED(take);
        return 0;
    }
    // Rows whose cells are, column by column, as wide as the widest of the whole body (and
    // whose words as long), found without making the body; `width` measures a detail cell's
    // text. Read a part at a time: each call reads up to `count` data rows from `next` (0
    // starts again), moves `next` past them and adds the rows found so far, the rows after the
    // data rows with the last part. Unknown when the body must be measured whole. The source
    // is read by nothing else meanwhile and is left rewound when done.
    enum class Widest { Unknown, More, Done };
    using TextWidth = std::function<double(const QString &)>;
    virtual Widest widestRows(const TextWidth &width, QList<BodyRow> &rows, int &next, int count)
    {
        Q_UNUSED(width);
        Q_UNUSED(rows);
        Q_UNUSED(next);
        Q_UNUSED(count);
        return Widest::Unknown;
    }
};

// The rows of a body held whole.
class HeldBodySource : public BodyRowSource
{
public:
    explicit HeldBodySource(const ReportBody &body) : m_body(body) {}
    const ReportBody &head() const override { return m_body; }
    bool isForm() const override { return !m_body.formPages.isEmpty(); }
    void rewind() override { m_next = 0; }
    bool next(BodyRow &row) override;
    bool nextForm(QList<FormPageItem> &page) override;

private:
    const ReportBody &m_body;
    qsizetype m_next = 0;
};

// The body made from a prepared report's main data set as it is read: held whole, or streamed
// a batch at a time when the run streams it. Group totals and breaks are carried from row to
// row, so memory holds one batch and the rows of the current data row.
class ReportBodySource : public BodyRowSource
{
public:
    explicit ReportBodySource(const PreparedReport &report, const QDateTime &printedAt = QDateTime::currentDateTime(),
                              int batchRows = 2000);
    ~ReportBodySource() override;
    const ReportBody &head() const override { return m_head; }
    bool isForm() const override;
    void rewind() override;
    bool next(BodyRow &row) override;
    bool nextForm(QList<FormPageItem> &page) override;
    // A held table laid out without groups or sub-reports: numbers and dates by their least
    // and greatest values, texts by an estimate of their width from their characters.
    Widest widestRows(const TextWidth &width, QList<BodyRow> &rows, int &next, int count) override;
    // A held table without groups or sub-reports passes its rows over without making them.
    void skip(int rows) override;
    bool noLineBreaks() const override { return m_noLineBreaks; }
    int passDetailRows(const QList<bool> &mayWrap, const CellLines &linesOf, const std::function<bool(int lines)> &take) override;

private:
    // A held table laid out a body row a data row: no groups, sub-reports or form.
    bool flatHeld() const;
    int passDataRows(int rows, const std::function<bool(int)> &passes = {});
    struct State;
    struct WidestScan;
    bool nextBatch();
    bool nextDataRow();
    void closeGroup(int depth);
    void finish();
    void resolve();

    const PreparedReport &m_report;
    int m_batchRows;
    ReportBody m_head;
    std::unique_ptr<State> m_state;
    std::unique_ptr<WidestScan> m_widest;
    bool m_noLineBreaks = false;
    // The lines of the text last asked about in each column, by where the rows keep it (a text
    // repeated row after row is kept once): asked once.
    struct LinesSeen
    {
        const char *text = nullptr;
        int lines = 1;
    };
    QList<LinesSeen> m_linesSeen;
    std::deque<BodyRow> m_pending;
};

// Builds the body of a prepared report (the empty layout falls back to a table of every
// shown column).
ReportBody BuildReportBody(const PreparedReport &report, const QDateTime &printedAt = QDateTime::currentDateTime());

} // namespace fx
