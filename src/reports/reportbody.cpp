#include "reports/reportbody.h"

#include "reports/reportrunner.h"
#include "store/codetables.h"

#include <QSet>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <vector>

namespace fx {

namespace {

ColumnSet columnSetOf(const QList<ResolvedColumn> &cols, double indent)
{
    ColumnSet s;
    s.indent = indent;
    for (const ResolvedColumn &c : cols) {
        s.captions << c.layout.caption;
        s.aligns << c.align;
        s.wraps << (c.align == Alignment::Left && c.format == FieldFormat::Text);
        s.weights << c.layout.weight;
    }
    return s;
}

// Running totals of the total columns of one column set.
struct Totals
{
    QList<qint64> money;
    QList<double> numbers;
    int count = 0;

    explicit Totals(int n = 0) : money(n, 0), numbers(n, 0.0) {}
    void add(const QList<ResolvedColumn> &cols, const DataTable &data, int row)
    {
        ++count;
        for (qsizetype i = 0; i < cols.size(); ++i) {
            if (!cols[i].layout.total)
                continue;
            // Whole numbers are added without a variant: every row of a report comes here.
            const int column = cols[i].index;
            if (column >= 0 && data.rows.cell(row, column) == DataRows::Cell::Integer) {
                const qint64 value = data.rows.integerAt(row, column);
                if (cols[i].moneyTotal)
                    money[i] += value;
                else
                    numbers[i] += double(value);
                continue;
            }
            const QVariant v = data.value(row, column);
            if (cols[i].moneyTotal)
                money[i] += v.toLongLong();
            else
                numbers[i] += v.toDouble();
        }
    }
};

QString totalText(const ResolvedColumn &c, const Totals &t, int i)
{
    if (c.moneyTotal)
        return FormatValue(QVariant::fromValue<qint64>(t.money[i]), ValueKind::Money, c.format, c.layout.decimals);
    return FormatValue(t.numbers[i], ValueKind::Real, c.format == FieldFormat::Integer ? FieldFormat::Integer : c.format,
                       c.layout.decimals);
}

QList<BodyCell> totalCells(const QList<ResolvedColumn> &cols, const Totals &t, const QString &caption)
{
    QList<BodyCell> cells;
    int firstTotal = -1;
    for (qsizetype i = 0; i < cols.size(); ++i) {
        if (cols[i].layout.total) {
            firstTotal = int(i);
            break;
        }
    }
    if (firstTotal < 0) {
        cells << BodyCell{0, int(cols.size()), caption, Alignment::Left};
        return cells;
    }
    if (firstTotal > 0 && !caption.isEmpty())
        cells << BodyCell{0, firstTotal, caption, Alignment::Left};
    for (qsizetype i = firstTotal; i < cols.size(); ++i) {
        if (cols[i].layout.total)
            cells << BodyCell{int(i), 1, totalText(cols[i], t, int(i)), cols[i].align};
    }
    return cells;
}

// The text of a detail row's cell: its value as its column shows it.
QString detailText(const ResolvedColumn &c, const DataTable &data, int row)
{
    return c.index < 0 ? QString() : FormatValue(data.value(row, c.index), c.kind, c.format, c.layout.decimals);
}

QList<BodyCell> detailCells(const QList<ResolvedColumn> &cols, const DataTable &data, int row)
{
    QList<BodyCell> cells;
    for (qsizetype i = 0; i < cols.size(); ++i)
        cells << BodyCell{int(i), 1, detailText(cols[i], data, row), cols[i].align};
    return cells;
}



// The period lines from the first row of the data set and its row count.
QStringList subtitlesOf(const ReportLayout &layout, const DataTable &first, int count, const QHash<QString, FieldFormat> &formats)
{
    QStringList lines;
    if (first.isEmpty())
        return lines;
    if (!layout.subtitles.isEmpty()) {
        for (const QString &s : layout.subtitles) {
            const QString t = ExpandTemplate(s, first, 0, count, formats).trimmed();
            if (!t.isEmpty())
                lines << t;
        }
        return lines;
    }
    for (int c = 0; c < first.columns.size(); ++c) {
        const QString &n = first.columns[c].name;
        if (n.startsWith(QLatin1String("SUBTITLE_")) || n.startsWith(QLatin1String("FILTER_"))) {
            const QString t = first.value(0, c).toString().trimmed();
            if (!t.isEmpty())
                lines << t;
        }
    }
    return lines;
}

} // namespace

ReportLayout EffectiveLayout(const PreparedReport &report)
{
    ReportLayout layout = report.layout;
    if (layout.columns.isEmpty() && !layout.isForm()) {
        const ReportLayout fallback = DefaultLayout(report.main);
        layout.columns = fallback.columns;
        if (layout.summary.isEmpty() && layout.groups.isEmpty())
            layout.summary = fallback.summary;
        if (!report.layout.landscape)
            layout.landscape = fallback.landscape;
    }
    return layout;
}

QString ReportTitleText(const PreparedReport &report)
{
    return report.main.isEmpty() ? report.title() : ExpandTemplate(report.title(), report.main, 0);
}

QStringList ReportSubtitles(const PreparedReport &report, const ReportLayout &layout, const QHash<QString, FieldFormat> &formats,
                            int rowCount)
{
    return subtitlesOf(layout, report.main, rowCount >= 0 ? rowCount : report.main.rowCount(), formats);
}

bool HeldBodySource::next(BodyRow &row)
{
    if (m_next >= m_body.rows.size())
        return false;
    row = m_body.rows[m_next++];
    return true;
}

bool HeldBodySource::nextForm(QList<FormPageItem> &page)
{
    if (m_next >= m_body.formPages.size())
        return false;
    page = m_body.formPages[m_next++];
    return true;
}

// What the body carries from one data row to the next.
struct ReportBodySource::State
{
    ReportLayout layout;
    QList<ResolvedColumn> cols;
    QHash<QString, FieldFormat> formats;
    QList<ValueKind> resolvedKinds; // the column kinds `cols` were resolved for

    struct Sub
    {
        LayoutSubreport layout;
        const DataTable *data = nullptr;
        QList<ResolvedColumn> cols;
        int masterIndex = -1;
        QHash<QString, QList<int>> rowsByLink;
        int set = 0;
    };
    QList<Sub> subs;

    int groupCount = 0;
    int level = 1;
    bool showDetail = true;
    GroupBreaks breaks; // by the layout's group fields

    // One pass.
    DataTable batch;
    int batchRow = 0;
    bool heldRead = false;
    int row = 0;      // data rows read
    int total = -1;   // every row of the data set, once a pass has counted them
    bool finished = false;
    bool anyRow = false;
    QList<Totals> groupTotals;
    Totals grand;
    QVariantList firstRow;
    // The last data row read: its place in the batch, kept as values once the batch moves on
    // (a long pass makes no values of the rows in between).
    int lastIndex = -1;
    QVariantList lastKept;
    QVariantList lastRow() const { return lastIndex >= 0 ? batch.rows.row(lastIndex) : lastKept; }
    void keepLastRow()
    {
        if (lastIndex >= 0)
            lastKept = batch.rows.row(lastIndex);
        lastIndex = -1;
    }

    // A table of one row with the current columns, for the templates.
    DataTable oneRow(const QVariantList &values) const
    {
        DataTable t;
        t.columns = batch.columns;
        t.rows << values;
        return t;
    }
};

ReportBodySource::ReportBodySource(const PreparedReport &report, const QDateTime &printedAt, int batchRows)
    : m_report(report), m_batchRows(batchRows), m_state(std::make_unique<State>())
{
    State &s = *m_state;
    s.layout = EffectiveLayout(report);
    const DataTable &data = report.main;
    m_head.company = report.companyName;
    m_head.title = ReportTitleText(report);
    m_head.printed = QStringLiteral("Printed ") + printedAt.toString(QStringLiteral("dd/MM/yyyy hh:mm"));
    m_head.landscape = s.layout.landscape;
    m_head.fontSize = s.layout.fontSize;
    s.batch.columns = data.columns;
    resolve();
    if (!report.mainRows)
        s.total = data.rowCount();
    m_head.subtitles = subtitlesOf(s.layout, data, s.total >= 0 ? s.total : data.rowCount(), s.formats);

    if (!s.layout.isForm()) {
        for (const LayoutSubreport &l : s.layout.subreports) {
            State::Sub sub;
            sub.layout = l;
            sub.data = l.source == 2 ? &report.subreport2 : &report.subreport1;
            QList<LayoutColumn> subColumns = l.columns;
            if (subColumns.isEmpty())
                subColumns = DefaultLayout(*sub.data).columns;
            sub.cols = ResolveColumns(subColumns, *sub.data);
            sub.masterIndex = data.columnIndex(l.master);
            const int link = l.link.isEmpty() ? 0 : sub.data->columnIndex(l.link);
            if (link >= 0 && !sub.data->columns.isEmpty()) {
                for (int r = 0; r < sub.data->rowCount(); ++r)
                    sub.rowsByLink[sub.data->value(r, link).toString()] << r;
            }
            sub.set = int(m_head.sets.size());
            m_head.sets << columnSetOf(sub.cols, 18);
            s.subs << sub;
        }
    }

    // The report level hides the deeper groups and the detail.
    s.groupCount = int(s.layout.groups.size());
    s.level = s.groupCount + 1;
    if (s.layout.levels && report.reportLevel > 0)
        s.level = std::min(report.reportLevel, s.groupCount + 1);
    s.showDetail = s.layout.detail && s.level == s.groupCount + 1;
    QList<int> keyColumns;
    for (const LayoutGroup &g : s.layout.groups)
        keyColumns << data.columnIndex(g.field);
    s.breaks = GroupBreaks(keyColumns);
    rewind();
}

ReportBodySource::~ReportBodySource() = default;

bool ReportBodySource::isForm() const
{
    return m_state->layout.isForm();
}

// Binds the layout's columns to the data set's current columns; a streamed batch may have
// settled the kind of a column that earlier batches held only NULL in.
void ReportBodySource::resolve()
{
    State &s = *m_state;
    s.resolvedKinds.clear();
    for (const DataColumn &c : s.batch.columns)
        s.resolvedKinds << c.kind;
    s.cols = ResolveColumns(s.layout.columns, s.batch);
    s.formats = FieldFormats(s.cols);
    if (s.layout.isForm())
        return;
    if (m_head.sets.isEmpty())
        m_head.sets << columnSetOf(s.cols, 0);
    else
        m_head.sets[0] = columnSetOf(s.cols, 0);
}

void ReportBodySource::rewind()
{
    State &s = *m_state;
    if (m_report.mainRows)
        m_report.mainRows->rewind();
    s.batch.rows.clear();
    s.batchRow = 0;
    s.heldRead = false;
    s.row = 0;
    s.finished = false;
    s.anyRow = false;
    s.groupTotals = QList<Totals>(s.groupCount, Totals(int(s.cols.size())));
    s.grand = Totals(int(s.cols.size()));
    s.breaks.rewind();
    m_linesSeen.clear();
    s.firstRow.clear();
    s.lastIndex = -1;
    s.lastKept.clear();
    m_pending.clear();
}

bool ReportBodySource::nextBatch()
{
    State &s = *m_state;
    s.keepLastRow();
    // A held table is read once: past its end it stays at its end.
    if (!m_report.mainRows) {
        if (s.heldRead)
            return false;
        s.heldRead = true;
        s.batch = m_report.main;
        s.batchRow = 0;
        return !s.batch.isEmpty();
    }
    s.batchRow = 0;
    if (!m_report.mainRows->next(s.batch, m_batchRows))
        return false;
    bool changed = s.batch.columns.size() != s.resolvedKinds.size();
    for (qsizetype i = 0; !changed && i < s.batch.columns.size(); ++i)
        changed = s.batch.columns[i].kind != s.resolvedKinds[i];
    if (changed)
        resolve();
    return true;
}

void ReportBodySource::closeGroup(int depth)
{
    State &s = *m_state;
    const LayoutGroup &g = s.layout.groups[depth];
    if (depth < s.level) {
        QString caption = g.footer;
        if (caption.isEmpty() && depth == s.level - 1)
            caption = g.heading;
        if (!caption.isEmpty()) {
            m_pending.push_back(BodyRow{BodyRowKind::GroupFooter, 0, depth,
                                        totalCells(s.cols, s.groupTotals[depth],
                                                   ExpandTemplate(caption, s.oneRow(s.lastRow()), 0, s.groupTotals[depth].count, s.formats))});
            s.anyRow = true;
        }
    }
    s.groupTotals[depth] = Totals(int(s.cols.size()));
}

// Reads one data row and queues the body rows it makes; false at the end of the data set.
bool ReportBodySource::nextDataRow()
{
    State &s = *m_state;
    if (s.batchRow >= s.batch.rowCount() && !nextBatch())
        return false;
    const int r = s.batchRow++;
    const DataTable &data = s.batch;
    s.breaks.add(
        data, r, [this](int d) { closeGroup(d); },
        [&](int d) {
            if (d >= s.level - 1)
                return;
            BodyRow row{BodyRowKind::GroupHeading, 0, d,
                        {BodyCell{0, int(s.cols.size()), ExpandTemplate(s.layout.groups[d].heading, data, r, 0, s.formats),
                                  Alignment::Left}}};
            row.pageBreakBefore = s.layout.groups[d].newPage && s.anyRow;
            m_pending.push_back(std::move(row));
            s.anyRow = true;
        });
    for (int d = 0; d < s.groupCount; ++d)
        s.groupTotals[d].add(s.cols, data, r);
    s.grand.add(s.cols, data, r);
    if (s.row == 0)
        s.firstRow = data.rows[r];
    s.lastIndex = r;
    ++s.row;
    if (!s.showDetail)
        return true;
    m_pending.push_back(BodyRow{BodyRowKind::Detail, 0, s.groupCount, detailCells(s.cols, data, r)});
    s.anyRow = true;
    for (const State::Sub &sub : s.subs) {
        if (sub.masterIndex < 0)
            continue;
        const QList<int> subRows = sub.rowsByLink.value(data.value(r, sub.masterIndex).toString());
        if (subRows.isEmpty())
            continue;
        if (!sub.layout.title.isEmpty())
            m_pending.push_back(BodyRow{BodyRowKind::SubTitle, sub.set, 0, {BodyCell{0, int(sub.cols.size()), sub.layout.title, Alignment::Left}}});
        m_pending.push_back(BodyRow{BodyRowKind::SubHeadings, sub.set, 0, {}});
        Totals subTotals(int(sub.cols.size()));
        for (int sr : subRows) {
            m_pending.push_back(BodyRow{BodyRowKind::SubDetail, sub.set, 0, detailCells(sub.cols, *sub.data, sr)});
            subTotals.add(sub.cols, *sub.data, sr);
        }
        if (!sub.layout.footer.isEmpty())
            m_pending.push_back(BodyRow{BodyRowKind::SubFooter, sub.set, 0,
                                        totalCells(sub.cols, subTotals, ExpandTemplate(sub.layout.footer, *sub.data, subRows.last(),
                                                                                       subTotals.count))});
    }
    return true;
}

// The rows after the last data row: the open groups' footers, the summary and the notes. A
// pass that has read every row also knows the count the period lines may show.
void ReportBodySource::finish()
{
    State &s = *m_state;
    s.finished = true;
    if (s.total < 0) {
        s.total = s.row;
        if (s.row > 0)
            m_head.subtitles = subtitlesOf(s.layout, s.oneRow(s.firstRow), s.total, s.formats);
    }
    if (s.row == 0) {
        if (!s.layout.emptyText.isEmpty())
            m_pending.push_back(BodyRow{BodyRowKind::Empty, 0, 0, {BodyCell{0, int(s.cols.size()), s.layout.emptyText, Alignment::Left}}});
        return;
    }
    s.breaks.finish([this](int d) { closeGroup(d); });
    if (!s.layout.summary.isEmpty())
        m_pending.push_back(BodyRow{BodyRowKind::Summary, 0, 0,
                                    totalCells(s.cols, s.grand, ExpandTemplate(s.layout.summary, s.oneRow(s.lastRow()), 0, s.grand.count, s.formats))});
    for (const QString &note : s.layout.notes)
        m_pending.push_back(BodyRow{BodyRowKind::Note, 0, 0,
                                    {BodyCell{0, int(s.cols.size()), ExpandTemplate(note, s.oneRow(s.firstRow), 0, s.row, s.formats),
                                              Alignment::Left}}});
}

bool ReportBodySource::next(BodyRow &row)
{
    while (m_pending.empty()) {
        if (m_state->finished)
            return false;
        if (!nextDataRow())
            finish();
    }
    row = std::move(m_pending.front());
    m_pending.pop_front();
    return true;
}

bool ReportBodySource::nextForm(QList<FormPageItem> &page)
{
    State &s = *m_state;
    if (s.finished || (s.batchRow >= s.batch.rowCount() && !nextBatch())) {
        if (!s.finished) {
            s.finished = true;
            if (s.total < 0)
                s.total = s.row;
        }
        return false;
    }
    const int r = s.batchRow++;
    ++s.row;
    // Until a pass has counted the rows, a streamed form counts those read so far.
    const int count = s.total >= 0 ? s.total : s.row;
    page.clear();
    for (const FormItem &item : s.layout.form)
        page << FormPageItem{item, ExpandTemplate(item.text, s.batch, r, count, s.formats)};
    return true;
}

bool ReportBodySource::flatHeld() const
{
    const State &s = *m_state;
    return !m_report.mainRows && !s.layout.isForm() && s.groupCount == 0 && s.subs.isEmpty() && s.showDetail;
}

// What nextDataRow keeps of each row of a held flat table, without its cells: up to `rows`
// data rows, fewer where the data rows end or at the first row `passes` refuses. Returns the
// rows passed.
int ReportBodySource::passDataRows(int rows, const std::function<bool(int)> &passes)
{
    State &s = *m_state;
    int passed = 0;
    int last = -1;
    while (passed < rows && m_pending.empty() && !s.finished) {
        if (s.batchRow >= s.batch.rowCount() && !nextBatch())
            break;
        if (passes && !passes(s.batchRow))
            break;
        const int r = s.batchRow++;
        s.breaks.add(s.batch, r, [](int) {}, [](int) {});
        s.grand.add(s.cols, s.batch, r);
        if (s.row == 0)
            s.firstRow = s.batch.rows[r];
        last = r;
        ++s.row;
        s.anyRow = true;
        ++passed;
    }
    if (last >= 0)
        s.lastIndex = last;
    return passed;
}

void ReportBodySource::skip(int rows)
{
    if (flatHeld())
        rows -= passDataRows(rows);
    BodyRowSource::skip(rows);
}

int ReportBodySource::passDetailRows(const QList<bool> &mayWrap, const CellLines &linesOf,
                                     const std::function<bool(int lines)> &take)
{
    if (!m_noLineBreaks || !flatHeld())
        return 0;
    const State &s = *m_state;
    QList<int> asked;
    for (qsizetype c = 0; c < s.cols.size(); ++c) {
        if (mayWrap.value(c) && s.cols[c].index >= 0)
            asked << int(c);
    }
    m_linesSeen.resize(s.cols.size());
    return passDataRows(std::numeric_limits<int>::max(), [&](int r) {
        const DataRows &data = s.batch.rows;
        int lines = 1;
        for (const int c : std::as_const(asked)) {
            const ResolvedColumn &col = s.cols[c];
            const char *kept = data.cell(r, col.index) == DataRows::Cell::Text ? data.bytesAt(r, col.index).data() : nullptr;
            LinesSeen &seen = m_linesSeen[c];
            if (!kept || kept != seen.text) {
                seen.lines = linesOf(c, detailText(col, s.batch, r));
                seen.text = kept;
            }
            lines = std::max(lines, seen.lines);
        }
        return take(lines);
    });
}

// What the widest rows' scan keeps from one part to the next, column by column.
struct ReportBodySource::WidestScan
{
    struct Column
    {
        // Texts: the widest estimates so far and the estimates already given.
        double widest = 0;
        double longest = 0;
        bool exact = true; // the estimate has proved to be the measured width
        QSet<float> wholeSeen, wordSeen;
        // Numbers and dates: the least and greatest values, and whether nothing or zero came.
        QVariant least, greatest;
        double low = 0, high = 0;
        bool null = false, zero = false;
    };
    QList<Column> columns;
    std::vector<double> charWidths;
    bool evenDigits = true; // digits equally wide, and the marks of numbers beside them add up
    bool lineBreak = false; // a text breaks its line
};

namespace {

// The characters numbers and dates are written with.
const QString kNumberMarks = QStringLiteral("0123456789,.()-/%");

bool isNumberMark(char16_t c)
{
    static const std::array<bool, 128> marks = [] {
        std::array<bool, 128> m{};
        for (const QChar ch : kNumberMarks)
            m[ch.unicode()] = true;
        return m;
    }();
    return c < marks.size() && marks[c];
}

char16_t codeOf(QChar ch)
{
    return ch.unicode();
}

char16_t codeOf(char ch)
{
    return static_cast<unsigned char>(ch);
}

bool isTextColumn(const ResolvedColumn &col)
{
    return ShowsTextAsIs(col) || col.format == FieldFormat::AssetId;
}

} // namespace

BodyRowSource::Widest ReportBodySource::widestRows(const TextWidth &width, QList<BodyRow> &rows, int &next, int count)
{
    State &s = *m_state;
    if (!flatHeld())
        return Widest::Unknown;
    const DataTable &data = m_report.main;
    const int n = data.rowCount();
    const int columns = int(s.cols.size());
    if (next <= 0 || !m_widest) {
        next = 0;
        m_noLineBreaks = false;
        rewind();
        m_widest = std::make_unique<WidestScan>();
        m_widest->columns.resize(columns);
        m_widest->charWidths.assign(0x250, -1.0);
        const QString &marks = kNumberMarks;
        for (const QChar a : marks) {
            if (std::abs(width(QString(a)) - width(QStringLiteral("0"))) > 1e-3 && a.isDigit())
                m_widest->evenDigits = false;
            for (const QChar b : marks) {
                if (std::abs(width(QString(a) + b) - width(QString(a)) - width(QString(b))) > 1e-3)
                    m_widest->evenDigits = false;
            }
        }
    }
    WidestScan &scan = *m_widest;
    const int from = next;
    const int to = std::min(n, from + std::max(1, count));
    // The width of a text estimated from its characters' widths, and of its longest word, from
    // the text or its UTF-8; false at a character from `limit` on, left to be measured whole.
    // `plain`: digits and the marks of numbers alone, which add up where the digits are even.
    auto estimateChars = [&](const auto &chars, char16_t limit, double &whole, double &word, bool &plain) {
        whole = word = 0;
        plain = scan.evenDigits;
        double run = 0;
        for (const auto ch : chars) {
            const char16_t c = codeOf(ch);
            if (c >= limit)
                return false;
            plain = plain && isNumberMark(c);
            double &w = scan.charWidths[c];
            if (w < 0)
                w = width(QString(QChar(c)));
            whole += w;
            if (QChar(c).isSpace()) {
                scan.lineBreak = scan.lineBreak || c == u'\n';
                word = std::max(word, run);
                run = 0;
            } else {
                run += w;
            }
        }
        word = std::max(word, run);
        return true;
    };
    // Characters past the Latin ranges are not estimated: their texts are measured whole.
    auto estimate = [&](const QString &text, double &whole, double &word, bool &plain) {
        scan.lineBreak = scan.lineBreak || text.contains(u'\n');
        if (!estimateChars(text, char16_t(scan.charWidths.size()), whole, word, plain))
            whole = word = std::numeric_limits<double>::infinity();
    };
    // From a held text's UTF-8 without making the text; false where it is not ASCII.
    auto estimateUtf8 = [&](QByteArrayView bytes, double &whole, double &word, bool &plain) {
        return estimateChars(bytes, char16_t(0x80), whole, word, plain);
    };
    // A held cell's estimate where its column shows the text as it is or as an asset ID.
    auto estimateHeld = [&](const ResolvedColumn &col, int row, double &whole, double &word, bool &plain) {
        const bool asIs = ShowsTextAsIs(col);
        if (!asIs && col.format != FieldFormat::AssetId)
            return false;
        switch (data.rows.cell(row, col.index)) {
        case DataRows::Cell::Null:
            return estimateUtf8({}, whole, word, plain);
        case DataRows::Cell::Text: {
            const QByteArrayView bytes = data.rows.bytesAt(row, col.index);
            return asIs ? estimateUtf8(bytes, whole, word, plain)
                        : estimateUtf8(FormatAssetIdUtf8(bytes), whole, word, plain);
        }
        default:
            return false;
        }
    };
    // Texts within this share of the widest estimate are measured while the estimate has not
    // proved exact: it leaves out how characters sit together.
    constexpr double kNear = 0.97;
    constexpr double kSame = 1e-3;
    for (int c = 0; c < columns; ++c) {
        const ResolvedColumn &col = s.cols[c];
        WidestScan::Column &sc = scan.columns[c];
        auto add = [&](const QString &text) { rows << BodyRow{BodyRowKind::Detail, 0, 0, {BodyCell{c, 1, text, col.align}}}; };
        if (col.index < 0) {
            if (from == 0)
                add(QString());
            continue;
        }
        // Numbers are estimated as texts where their digits are not all alike.
        if (isTextColumn(col) || !scan.evenDigits) {
            auto text = [&](int r) { return detailText(col, data, r); };
            const std::size_t size = std::size_t(to - from);
            std::vector<float> whole(size), word(size);
            std::vector<bool> plain(size);
            for (int r = from; r < to; ++r) {
                double w, l;
                bool p;
                if (!estimateHeld(col, r, w, l, p))
                    estimate(text(r), w, l, p);
                const std::size_t i = std::size_t(r - from);
                whole[i] = float(w);
                word[i] = float(l);
                plain[i] = p;
                if (std::isfinite(w)) {
                    sc.widest = std::max(sc.widest, w);
                    sc.longest = std::max(sc.longest, l);
                }
            }
            // The texts near the widest estimate so far. Where the estimate proves to be the
            // measured width, only those at the widest are given; plain texts (identifiers and
            // codes of digits) of one estimate are as wide as each other: one of each is given.
            for (int pass = 0; pass < 2; ++pass) {
                const double wideFrom = sc.exact ? sc.widest - kSame : sc.widest * kNear;
                const double longFrom = sc.exact ? sc.longest - kSame : sc.longest * kNear;
                int probed = 0;
                bool proved = true;
                for (std::size_t i = 0; i < size; ++i) {
                    const float w = whole[i], l = word[i];
                    bool wide = w >= wideFrom, longWord = l >= longFrom;
                    if (!wide && !longWord && !std::isinf(w))
                        continue;
                    if (sc.exact || plain[i]) {
                        wide = wide && !sc.wholeSeen.contains(w);
                        longWord = longWord && !sc.wordSeen.contains(l);
                        if (!wide && !longWord && !std::isinf(w))
                            continue;
                    }
                    const QString t = text(from + int(i));
                    // The estimate is checked on the first texts given of each column.
                    if (sc.exact && std::isfinite(w) && probed < 64 && sc.wholeSeen.size() < 64) {
                        ++probed;
                        if (std::abs(width(t) - w) > kSame) {
                            proved = false;
                            break;
                        }
                    }
                    if (sc.exact || plain[i]) {
                        if (wide)
                            sc.wholeSeen.insert(w);
                        if (longWord)
                            sc.wordSeen.insert(l);
                    }
                    add(t);
                }
                if (proved)
                    break;
                // Not exact: give the texts near the widest instead, from this part on.
                sc.exact = false;
            }
        } else {
            // Numbers and dates: their digits are equally wide, so the widest are among the
            // least and greatest values (the most digits), nothing and zero.
            for (int r = from; r < to; ++r) {
                // Whole numbers (money, dates) are read without a variant until one is kept.
                const DataRows::Cell cell = data.rows.cell(r, col.index);
                if (cell == DataRows::Cell::Null) {
                    sc.null = true;
                    continue;
                }
                const double x = cell == DataRows::Cell::Integer ? double(data.rows.integerAt(r, col.index))
                                                                 : data.value(r, col.index).toDouble();
                sc.zero = sc.zero || x == 0;
                if (!sc.least.isValid() || x < sc.low) {
                    sc.least = data.value(r, col.index);
                    sc.low = x;
                }
                if (!sc.greatest.isValid() || x > sc.high) {
                    sc.greatest = data.value(r, col.index);
                    sc.high = x;
                }
            }
            if (to == n) {
                QStringList texts;
                for (const QVariant &v : {sc.least, sc.greatest}) {
                    if (v.isValid())
                        texts << FormatValue(v, col.kind, col.format, col.layout.decimals);
                }
                if (sc.null)
                    texts << FormatValue(QVariant(), col.kind, col.format, col.layout.decimals);
                if (sc.zero)
                    texts << FormatValue(QVariant::fromValue<qint64>(0), col.kind, col.format, col.layout.decimals);
                texts.removeDuplicates();
                for (const QString &t : std::as_const(texts))
                    add(t);
            }
        }
    }
    // What the rows after the data rows need, as a pass keeps it.
    for (int r = from; r < to; ++r)
        s.grand.add(s.cols, data, r);
    next = to;
    if (to < n)
        return Widest::More;
    s.row = n;
    s.batch.columns = data.columns;
    if (n > 0) {
        s.firstRow = data.rows.first();
        s.lastIndex = -1;
        s.lastKept = data.rows.last();
    }
    finish();
    for (BodyRow &row : m_pending)
        rows << std::move(row);
    m_noLineBreaks = !scan.lineBreak;
    m_widest.reset();
    rewind();
    return Widest::Done;
}

ReportBody BuildReportBody(const PreparedReport &report, const QDateTime &printedAt)
{
    ReportBodySource source(report, printedAt);
    ReportBody body = source.head();
    if (source.isForm()) {
        QList<FormPageItem> page;
        while (source.nextForm(page))
            body.formPages << page;
        return body;
    }
    BodyRow row;
    while (source.next(row))
        body.rows << row;
    body.subtitles = source.head().subtitles;
    return body;
}

} // namespace fx
