// The report commands: report (a catalogue report to a PDF, CSV or spreadsheet file) and
// reports (the catalogue).
#include "cliargs.h"
#include "clifile.h"
#include "commands.h"
#include "consoleprompter.h"
#include "reportfile.h"

#include "reports/reportcatalogue.h"
#include "reports/reportrunner.h"
#include "store/assetfile.h"
#include "store/safefile.h"

#include <QFileInfo>

#include <cstdio>

namespace fx::cli {

int RunReportCommand(const QStringList &arguments)
{
    const Args args(arguments,
                    {QStringLiteral("pdf"), QStringLiteral("csv"), QStringLiteral("xlsx"), QStringLiteral("param"),
                     QStringLiteral("password")},
                    {QStringLiteral("debug"), QStringLiteral("insurance")});
    const QString path = QFileInfo(args.positional(0, QStringLiteral("FILE"))).absoluteFilePath();
    const QString title = args.positional(1, QStringLiteral("TITLE"));
    int outputs = 0;
    Output output = Output::Pdf;
    QString target;
    for (auto [name, kind] : {std::pair{QStringLiteral("pdf"), Output::Pdf}, std::pair{QStringLiteral("csv"), Output::Csv},
                              std::pair{QStringLiteral("xlsx"), Output::Xlsx}}) {
        if (args.has(name)) {
            ++outputs;
            output = kind;
            target = QFileInfo(*args.value(name)).absoluteFilePath();
        }
    }
    if (outputs != 1)
        throw UsageError(QStringLiteral("Give exactly one of --pdf, --csv and --xlsx."));
    QStringList params = args.values(QStringLiteral("param"));
    std::reverse(params.begin(), params.end());
    for (const QString &p : params) {
        if (!p.contains(u'='))
            throw UsageError(QStringLiteral("--param takes NAME=VALUE, not \"%1\".").arg(p));
    }

    ReportCatalogue catalogue;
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
    ResetReportParameters(parameters, file->state());
    for (const QString &p : params) {
        const qsizetype eq = p.indexOf(u'=');
        const QString error = SetReportParameter(parameters, p.left(eq).trimmed(), p.mid(eq + 1), file->db(), file->state());
        if (!error.isEmpty())
            throw UsageError(error);
    }
    const ReportEntry *entry = catalogue.find(title);
    if (entry && output == Output::Xlsx && !entry->hasExtract) {
        prompter.message(QStringLiteral("The report \"%1\" has no spreadsheet extract.").arg(title), MessageKind::Error);
        return 1;
    }
    FileFrontEnd frontEnd(output, target, args.flag(QStringLiteral("debug")), prompter);
    ReportRunContext context{*file, catalogue, parameters, prompter, frontEnd, nullptr, args.flag(QStringLiteral("debug"))};
    RunReport(context, title, output != Output::Xlsx, output == Output::Xlsx, true, false);
    if (!frontEnd.written)
        return 1;
    std::printf("%s\n", qPrintable(target));
    return 0;
}

int RunReportsCommand(const QStringList &arguments)
{
    const Args args(arguments, {}, {QStringLiteral("insurance"), QStringLiteral("parameters")});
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
            for (int i = 0; i < kAskFlagCount; ++i) {
                if (e.ask[std::size_t(i)])
                    asks << AskFlagName(Ask(i));
            }
            std::printf("%s\t%s\t%s\t%s\t%s\n", qPrintable(e.type), e.title.toUtf8().constData(), e.hasExtract ? "Yes" : "No",
                        e.largeBusiness ? "Yes" : "No", qPrintable(asks.join(u' ')));
        }
    }
    return 0;
}

} // namespace fx::cli
