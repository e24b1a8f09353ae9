// The report commands: report (a catalogue report to a PDF, CSV or spreadsheet file) and
// reports (the catalogue).
#include "cliargs.h"
#include "clifile.h"
#include "commands.h"
#include "consoleprompter.h"
#include "reportfile.h"

#include "reports/exportwriters.h"
#include "reports/reportcatalogue.h"
#include "reports/reportrunner.h"
#include "store/assetfile.h"
#include "store/safefile.h"

#include <QFileInfo>

#include <cstdio>

namespace fx::cli {
namespace {

// Parses the paths, output choice and --param shapes before opening the file. It refuses an
// unwritable target, applies the parameters over the defaults and runs the report into the chosen
// file. Success is judged by whether the front end wrote the file; the absolute target is then
// printed.
int runReport(const Args &args)
{
    const QString path = QFileInfo(args.positional(0, QStringLiteral("FILE"))).absoluteFilePath();
    const QString title = args.positional(1, QStringLiteral("TITLE"));
    // The command takes exactly one of the three outputs.
    Output output = Output::Pdf;
    QString target;
    for (auto [name, kind] : {std::pair{QStringLiteral("pdf"), Output::Pdf}, std::pair{QStringLiteral("csv"), Output::Csv},
                              std::pair{QStringLiteral("xlsx"), Output::Xlsx}}) {
        if (args.has(name)) {
            output = kind;
            target = QFileInfo(*args.value(name)).absoluteFilePath();
        }
    }
    // The values are reversed so that they are applied in the order they were given, as the
    // --allocate and account options do.
    QStringList params = args.values(QStringLiteral("param"));
    std::reverse(params.begin(), params.end());
    // Only the shape is checked here, before the file is opened. A value without '=' stops with a
    // usage error first.
    for (const QString &p : params) {
        if (!p.contains(u'='))
            throw UsageError(QStringLiteral("--param takes NAME=VALUE, not \"%1\".").arg(p));
    }

    ReportCatalogue catalogue;
    // --insurance decides whether the insurance reports are in the catalogue, as in "reports". A
    // title listed only with --insurance therefore needs it here too.
    OpenCatalogue(catalogue, args.flag(QStringLiteral("insurance")));
    ConsolePrompter prompter;
    auto file = OpenFileForCommand(args, prompter);
    if (!file)
        return 1;
    // A target that cannot be written (the company file itself, a folder, a read-only file) is
    // refused before the report's pre-computation changes anything.
    if (const QString unsafe = UnsafeTargetReason(target); !unsafe.isEmpty()) {
        prompter.message(QStringLiteral("The report could not be saved to %1.\n%2").arg(target, unsafe), MessageKind::Error);
        return 1;
    }

    ReportParameters parameters;
    // The parameters start at their defaults for the file's state; each --param then sets one. The
    // name is trimmed, but the value is everything after the first '=', untrimmed. For example,
    // "Name= x=y" sets Name to " x=y".
    ResetReportParameters(parameters, file->state());
    for (const QString &p : params) {
        const qsizetype eq = p.indexOf(u'=');
        const QString error = SetReportParameter(parameters, p.left(eq).trimmed(), p.mid(eq + 1), file->db(), file->state());
        // An unknown name or a value that is refused becomes a usage error carrying
        // SetReportParameter's text.
        if (!error.isEmpty())
            throw UsageError(error);
    }
    // The front end writes the chosen output to target and records in written whether it did.
    FileFrontEnd frontEnd(output, target, args.flag(QStringLiteral("debug")), prompter);
    ReportRunContext context{*file, catalogue, parameters, prompter, frontEnd, nullptr, args.flag(QStringLiteral("debug"))};
    // Every output reads the rows a batch at a time.
    context.streamBatch = kCsvBatchRows;
    // Rows are flattened for CSV and XLSX but not for PDF.
    context.flatRows = output != Output::Pdf;
    // The two flags taken from output are opposites: true and false for PDF and CSV, false and
    // true for XLSX.
    RunReport(context, title, output != Output::Xlsx, output == Output::Xlsx, true, false);
    // RunReport's outcome is read from frontEnd.written, so a report that wrote nothing exits 1.
    if (!frontEnd.written)
        return 1;
    std::printf("%s\n", qPrintable(target));
    return 0;
}

// With --parameters, it prints only the parameter names. Otherwise it lists the catalogue grouped
// by type in the order ReportTypes gives, and in catalogue order within a type. An entry whose
// type ReportTypes does not return is not printed.
int runReports(const Args &args)
{
    if (args.flag(QStringLiteral("parameters"))) {
        for (const QString &line : ReportParameterNames())
            std::printf("%s\n", qPrintable(line));
        return 0;
    }
    ReportCatalogue catalogue;
    OpenCatalogue(catalogue, args.flag(QStringLiteral("insurance")));
    std::printf("Type\tTitle\tExtract\tLarge Business\tPrompts\n");
    for (const QString &type : ReportTypes()) {
        for (const ReportEntry &e : catalogue.entries()) {
            if (e.type != type)
                continue;
            QStringList asks;
            // Each set ask flag below kAskFlagCount adds its name. The names are joined by single
            // spaces into the Prompts column.
            for (int i = 0; i < kAskFlagCount; ++i) {
                if (e.ask[std::size_t(i)])
                    asks << AskFlagName(Ask(i));
            }
            std::printf("%s\t%s\t%s\t%s\t%s\n", qPrintable(e.type), e.title.toUtf8().constData(), e.hasExtract ? "Yes" : "Report",
                        e.largeBusiness ? "Yes" : "No", qPrintable(asks.join(u' ')));
        }
    }
    return 0;
}

// Shared by report and reports, so both open the same catalogue for the same flag.
const OptionSpec kInsuranceOption{"insurance", nullptr, "includes the insurance reports"};

} // namespace

// The three outputs are OneOf and --param is Repeatable, which runReport's loops rely on. --debug
// is read twice: once for the front end and once for the run context.
const CommandSpec kReportCommand{
    "report",
    "Produce a catalogue report without a window",
    {{"FILE", "the asset file"}, {"TITLE", "the report's title, as \"reports\" lists it"}},
    {
        {"pdf", "OUT", "writes the printed report to OUT", nullptr, OptionSpec::OneOf},
        {"csv", "OUT", "writes the report's rows to OUT (amounts as plain numbers, dates as dd/mm/yyyy)", nullptr,
         OptionSpec::OneOf},
        {"xlsx", "OUT", "writes the report's spreadsheet extract to OUT", nullptr, OptionSpec::OneOf},
        {"param", "NAME=VALUE", "answers one of the report's prompts; \"reports --parameters\" lists the names",
         "the prompt's default", OptionSpec::Repeatable},
        kInsuranceOption,
        {"debug", nullptr, "prints the report's SQL on standard error"},
        kPasswordOption,
    },
    runReport,
    "Reports that work to a date first bring the depreciation up to that date in the file.",
    true,
};

// Neither option takes a value. --parameters replaces the catalogue listing rather than adding to
// it.
const CommandSpec kReportsCommand{
    "reports",
    "List the report catalogue",
    {},
    {
        kInsuranceOption,
        {"parameters", nullptr, "lists the names --param of \"report\" takes instead"},
    },
    runReports,
    "Prints each report's type, title, whether it has a spreadsheet extract, whether it is for large businesses only "
    "and the prompts it asks, tab-separated under a header line.",
};

} // namespace fx::cli
