/*
 * Runs one catalogue report from its title to its output. RunReport finds the entry, shows the
 * filter and printer dialogs when called for, then calls PrepareReport under a cancel offer and
 * turns each kind of exception into a message. PrepareReport loads the entry's single catalogue
 * row, parses its layout and clamps the report level. Inside one unit of work it then calls
 * AssembleReportQuery, which assembles the clauses, runs the pre-computations the entry asks for
 * and substitutes placeholders. It then reads the main data set, whole or in batches, and up to
 * two sub-reports that reuse the main query's placeholder values.
 */
#include "reports/reportrunner.h"

#include "reports/clauseassembly.h"
#include "reports/placeholders.h"
#include "reports/precomputation.h"
#include "reports/specialcases.h"
#include "store/assetfile.h"
#include "store/prompter.h"
#include "store/statementprogress.h"

namespace fx {
namespace {

// Which sides the depreciation runs of a report make.
void runSides(const ReportEntry &e, const ReportParameters &p, bool &book, bool &tax)
{
    // With the book/notional/actual prompt only 0 runs the book side; 1 or 2 run the tax side
    // alone.
    if (e.asks(Ask::BookNotionalActual)) {
        book = p.bookNotionalActual == 0;
        tax = !book;
    } else if (e.asks(Ask::BookTax)) {
        book = p.bookTax == 0;
        tax = !book;
    } else {
        // A report that asks neither prompt runs both sides.
        book = tax = true;
    }
}

} // namespace

// The bound values follow the SQL as comment lines, so the debug window shows what was run; with
// no parameters the text is the SQL alone.
QString DebugText(const QString &sql, const NamedParams &params)
{
    QString text = sql;
    if (!params.isEmpty()) {
        text += QStringLiteral("\n\n-- Parameters");
        for (const auto &[name, value] : params)
            text += QStringLiteral("\n-- %1 = %2").arg(name, SqlValueText(value));
    }
    return text;
}

FinalQuery AssembleReportQuery(ReportRunContext &c, const ReportEntry &entry, const QString &storedSql,
                               const QString &reportHeader, ReportPrecomputation &runs)
{
    ReportParameters &p = c.params;
    const OpenFileState &state = c.file.state();
    const AssembledQuery assembled = AssembleClauses(storedSql, entry, p, state);

    // Pre-computations, in this order.
    bool book = false, tax = false;
    runSides(entry, p, book, tax);
    // The asset selection for depreciation is built from the assembled sections. It gets a copy of
    // the assembled parameters, so any value this substitution adds stays out of the main query.
    if (entry.asks(Ask::DepreciatedTo) || entry.asks(Ask::DepreciatedPeriod)) {
        const PlaceholderValues forSelection = GeneralPlaceholders(entry, p, state, c.file.settings(), reportHeader);
        NamedParams params = assembled.params;
        const QString selection = SubstitutePlaceholders(DepreciationSelectionSql(assembled.sections), forSelection, params);
        if (entry.asks(Ask::DepreciatedTo))
            runs.depreciateToDate({selection, params}, p.depreciatedTo, book, tax);
        // Only the period run gets its assets in Asset_Seq order; the to-date run takes the
        // selection as built.
        if (entry.asks(Ask::DepreciatedPeriod))
            runs.depreciateForPeriod({selection + QStringLiteral(" ORDER BY Asset_Seq"), params}, p.periodStart,
                                     p.depreciatedTo, book, tax);
    }
    // bookTax 1 selects the tax side; any other value, including the reconciliation variant's 2,
    // selects the book side.
    if (entry.asks(Ask::MonthTo))
        ComputeAccountTotalsAsAt(c.file, runs, p.monthTo, p.bookTax == 1 ? 1 : 0);
    // The month numbers become dates of the file's year and are written back into the shared
    // answers, so the placeholders built below see them and the next report keeps them. In a year
    // starting at month 7, month 3 lies in the following calendar year.
    if (entry.asks(Ask::Months)) {
        p.dateFrom = FirstDayOfMonthInYear(p.monthFrom, state);
        p.dateTo = LastDayOfMonthInYear(p.monthToNumber, state);
        runs.buildDepreciationJournal(p.bookTax == 1 ? 1 : 0, p.dateFrom, p.dateTo);
    }

    FinalQuery out;
    // Rebuilt after the pre-computations because dateFrom and dateTo may have just changed;
    // special-case values follow the general ones and the user-code placeholder comes last.
    out.placeholders = GeneralPlaceholders(entry, p, state, c.file.settings(), reportHeader);
    if (entry.specialCase > 0)
        out.placeholders << ComputeSpecialCase(entry.specialCase, c.file, runs, p, reportHeader);
    out.placeholders.append(UserCodePlaceholder());
    out.params = assembled.params;
    // Substitution binds into out.params, which start as the assembled parameters.
    out.sql = SubstitutePlaceholders(assembled.sql(), out.placeholders, out.params);
    return out;
}

std::shared_ptr<PreparedReport> PrepareReport(ReportRunContext &c, const ReportEntry &entry, ReportMode mode)
{
    const QList<ReportRow> rows = c.catalogue.rowsFor(entry.title);
    // Zero rows and duplicate rows both count as not found; RunReport recognises this message
    // prefix and shows it as a warning.
    if (rows.size() != 1)
        throw std::runtime_error((QStringLiteral("Report not found: ") + entry.title).toStdString());
    auto report = std::make_shared<PreparedReport>();
    report->entry = entry;
    report->row = rows.first();
    report->mode = mode;
    report->companyName = c.file.settings().companyName;
    report->moneyFormat = c.file.state().MoneyFormat;
    QString layoutError;
    const auto layout = ParseLayout(report->row.layout, &layoutError);
    if (!layout)
        throw std::runtime_error(QStringLiteral("The layout of the report is damaged: %1").arg(layoutError).toStdString());
    report->layout = *layout;
    // A level of 0 or one beyond the entry's depth falls back to the deepest level: with 3 levels,
    // an answer of 5 gives 3 and an answer of 2 stays 2. Two-level reports read reportLevelOf2,
    // all others reportLevelOf3.
    if (entry.asks(Ask::ReportLevel) && entry.reportLevels > 0) {
        int level = entry.reportLevels == 2 ? c.params.reportLevelOf2 : c.params.reportLevelOf3;
        report->reportLevel = level <= 0 || level > entry.reportLevels ? entry.reportLevels : level;
    }

    // `owned` keeps a precomputation made here alive until the function returns; a context that
    // supplies `runs` keeps ownership.
    std::unique_ptr<ReportPrecomputation> owned;
    ReportPrecomputation *runs = c.runs;
    if (!runs) {
        owned = MakeReportPrecomputation(c.file, c.prompter);
        runs = owned.get();
    }
    const QString stored = report->usesExtractQuery() ? report->row.sqlExcel : report->row.sqlReport;
    // The pre-computations (depreciation, account totals, journal, special-case tables) write
    // to the file: one unit of work, so a failure or an overflow part-way leaves nothing behind.
    UnitOfWork unit(c.file.db());
    const FinalQuery query = AssembleReportQuery(c, entry, stored, report->row.header, *runs);
    // Commits only once the whole assembly has returned; reading the data below runs after the
    // commit, outside the unit.
    unit.commit();
    // The layout's declared kinds type the columns of the main data set and of both sub-reports.
    const QHash<QString, ValueKind> kinds = report->layout.declaredKinds();
    const QString mainDebug = DebugText(query.sql, query.params);
    report->finalSql << mainDebug;
    if (c.debug)
        c.frontEnd.showDebug(mainDebug);
    // Reading a big register's rows takes a while: progress with Cancel, the file unchanged.
    StatementProgress progress(c.file.db(), c.prompter, QStringLiteral("Reading the report's data"));
    progress.run([&] {
        // When streaming, the reader loads its first batch into `main` at once, so the emptiness
        // checks here and in RunReport see real rows.
        if (c.streamBatch > 0) {
            report->mainRows = std::make_shared<DataRowReader>(c.file.db(), query.sql, query.params, kinds);
            report->mainRows->next(report->main, c.streamBatch);
        } else {
            report->main = LoadDataTable(c.file.db(), query.sql, query.params, kinds);
        }
        // A flat file (the extract, a CSV) shows no sub-reports.
        if (report->main.isEmpty() || mode == ReportMode::Extract || c.flatRows)
            return;
        const QString subs[2] = {report->row.sqlSubreport1, report->row.sqlSubreport2};
        for (int i = 0; i < 2; ++i) {
            if (subs[i].trimmed().isEmpty())
                continue;
            // Each sub-report starts with no parameters and reuses the main query's placeholder
            // values, so it binds only what its own placeholders add; blank sub-report texts are
            // skipped.
            NamedParams params;
            const QString sql = SubstitutePlaceholders(subs[i], query.placeholders, params);
            const QString debug = DebugText(sql, params);
            report->finalSql << debug;
            if (c.debug)
                c.frontEnd.showDebug(debug);
            (i == 0 ? report->subreport1 : report->subreport2) = LoadDataTable(c.file.db(), sql, params, kinds);
        }
    });
    return report;
}

bool RunReport(ReportRunContext &c, const QString &title, bool preview, bool extract, bool printWithoutDialog,
               bool askFirst)
{
    // Extract wins over preview, and preview over print.
    const ReportMode mode = extract ? ReportMode::Extract : preview ? ReportMode::Preview : ReportMode::Print;
    const ReportEntry *entry = c.catalogue.find(title);
    if (!entry) {
        c.prompter.message(QStringLiteral("Report not found."), MessageKind::Warning);
        return false;
    }
    // The filter dialog appears only when the caller asks for it, the file's setting allows it and
    // the entry has a prompt; Cancel ends the run.
    if (askFirst && c.file.settings().filterBeforePrint && entry->asksAnyPrompt()) {
        if (!c.frontEnd.showFilters(*entry))
            return false;
    }
    // A print asks for a printer unless the caller skips the dialog; a preview or an extract never
    // does.
    if (mode == ReportMode::Print && !printWithoutDialog) {
        if (!c.frontEnd.choosePrinter())
            return false;
    }
    std::shared_ptr<PreparedReport> report;
    try {
        // The pre-computations' progress windows offer Cancel: their unit of work rolls back.
        const ProgressCancelOffer cancel(c.prompter);
        report = PrepareReport(c, *entry, mode);
    } catch (const WorkCancelled &) {
        c.prompter.message(ActionCancelledText(QStringLiteral("Preparing the report ") + title));
        return false;
    } catch (const DbError &e) {
        c.prompter.message(QStringLiteral("Error retrieving data for report: ") + title + u'\n' + e.message(),
                           MessageKind::Error);
        return false;
    } catch (const std::exception &e) {
        const QString text = QString::fromUtf8(e.what());
        // PrepareReport's not-found text is shown as a warning, like a title missing from the
        // catalogue.
        if (text.startsWith(QLatin1String("Report not found: ")))
            c.prompter.message(text, MessageKind::Warning);
        else
            c.prompter.message(QStringLiteral("Error retrieving data for report: ") + title + u'\n' + text,
                               MessageKind::Error);
        return false;
    }
    // An empty main data set, or an empty first batch, produces a message instead of output.
    if (report->main.isEmpty()) {
        c.prompter.message(mode == ReportMode::Print     ? QStringLiteral("Nothing to print")
                           : mode == ReportMode::Preview ? QStringLiteral("Nothing to display")
                                                         : QStringLiteral("Nothing to extract"));
        return false;
    }
    c.frontEnd.output(report);
    return true;
}

} // namespace fx
