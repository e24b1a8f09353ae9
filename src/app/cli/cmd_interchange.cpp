// Data interchange: import files, conversion files, scan files and barcode labels.
#include "cliargs.h"
#include "clifile.h"
#include "commands.h"
#include "consoleprompter.h"

#include "interchange/labelsheet.h"
#include "store/assetfile.h"
#include "store/safefile.h"
#include "usecases/conversionactions.h"
#include "usecases/importactions.h"
#include "usecases/reconcileactions.h"

#include <cstdio>

namespace fx::cli {
namespace {

// The value of an option that takes one of a few words; `fallback` when not given.
QString choiceOption(const Args &args, const QString &name, const QStringList &choices, const QString &fallback)
{
    // An absent option takes the fallback, which is then checked like a given value, so the
    // fallback must itself be one of the choices or every call without the option throws.
    const QString value = args.value(name).value_or(fallback);
    if (!choices.contains(value))
        throw UsageError(QStringLiteral("--%1 must be %2.").arg(name, JoinWords(choices, QStringLiteral("or"))));
    return value;
}

// Maps the --kind word to an ImportKind by position: words and kinds are parallel lists, so
// "cards" at index 3 gives ImportKind::Cards, and an entry added to one list must go into the
// other at the same index.
ImportKind importKind(const QString &word)
{
    static const QStringList words{QStringLiteral("assets"), QStringLiteral("service"), QStringLiteral("groups"),
                                   QStringLiteral("cards"), QStringLiteral("accounts"), QStringLiteral("book-owdv")};
    static const ImportKind kinds[] = {ImportKind::Assets, ImportKind::ServiceLog, ImportKind::Groups,
                                       ImportKind::Cards, ImportKind::Accounts, ImportKind::BookOwdv};
    // indexOf is an exact, case-sensitive comparison, so "Assets" gives -1 and is refused like any
    // unknown word.
    const qsizetype i = words.indexOf(word);
    if (i < 0)
        throw UsageError(QStringLiteral("--kind must be %1.").arg(JoinWords(words, QStringLiteral("or"))));
    return kinds[i];
}

// "--match all" or FIELDNUMBER=COLUMNNUMBER pairs (both counted from 0).
void applyMatches(const Args &args, std::vector<ImportField> &fields, int columnCount)
{
    // With no --match at all, or with "all", MatchAll pairs every field i with column i; "all"
    // must then stand alone, so "--match all --match 2=3" is refused.
    const QStringList matches = args.values(QStringLiteral("match"));
    if (matches.isEmpty() || matches.contains(QStringLiteral("all"))) {
        if (matches.size() > 1)
            throw UsageError(QStringLiteral("--match all cannot be combined with other matches."));
        MatchAll(fields, columnCount);
        return;
    }
    for (const QString &m : matches) {
        const QStringList parts = m.split(u'=');
        bool okField = false, okColumn = false;
        // A pair must split on '=' into exactly two whole numbers: "3=5=1" or "3" leaves both ok
        // flags false, and toInt also fails on empty text such as "=4", so each of these is
        // refused.
        const int field = parts.size() == 2 ? parts[0].toInt(&okField) : -1;
        const int column = parts.size() == 2 ? parts[1].toInt(&okColumn) : -1;
        if (!okField || !okColumn || field < 0 || column < 0)
            throw UsageError(QStringLiteral("--match takes all or FIELDNUMBER=COLUMNNUMBER, not \"%1\".").arg(m));
        // The field is checked against this kind's field list and the column against the column
        // count read from the import file's first line; with 4 columns, "1=4" is refused because
        // the columns run from 0 to 3.
        if (std::size_t(field) >= fields.size())
            throw UsageError(QStringLiteral("--match: this import has fields 0 to %1.").arg(fields.size() - 1));
        if (column >= columnCount)
            throw UsageError(QStringLiteral("--match: the file has columns 0 to %1.").arg(columnCount - 1));
        // A later pair for the same field overwrites an earlier one, nothing stops one column
        // feeding several fields, and fields that are not named keep the column ImportFieldsFor
        // gave them.
        fields[std::size_t(field)].column = column;
    }
}

int runImport(const Args &args)
{
    usecase::ImportRequest request;
    request.kind = importKind(args.required(QStringLiteral("kind")));
    request.path = args.positional(1, QStringLiteral("IMPORTFILE"));
    // The option words are checked here, before any file is opened, so a bad --format, --first or
    // --duplicates is a usage error even when the files would fail too.
    request.options.delimiter =
        choiceOption(args, QStringLiteral("format"), {QStringLiteral("tab"), QStringLiteral("comma")}, QStringLiteral("tab"))
                == QLatin1String("comma")
            ? u','
            : u'\t';
    request.options.headerFirst = choiceOption(args, QStringLiteral("first"), {QStringLiteral("header"), QStringLiteral("data")},
                                               QStringLiteral("header"))
                                  == QLatin1String("header");
    request.options.updateDuplicates = choiceOption(args, QStringLiteral("duplicates"),
                                                    {QStringLiteral("reject"), QStringLiteral("update")},
                                                    QStringLiteral("reject"))
                                       == QLatin1String("update");

    ConsolePrompter prompter;
    // The asset file is opened before the import file is checked, so its problems come first; a
    // null result exits 1.
    auto file = OpenFileForCommand(args, prompter);
    if (!file)
        return 1;
    const QString problem = CommandFileProblem(request.path, FileUse::Read);
    if (!problem.isEmpty())
        return Refuse(prompter, problem);
    QString error;
    // The first line is read with the same delimiter and header setting as the import itself, here
    // only to learn how many columns there are for the --match range checks; an empty error falls
    // back to a message naming the path.
    const std::optional<QStringList> columns = usecase::ImportFileColumns(request.path, request.options, &error);
    if (!columns)
        return Refuse(prompter, error.isEmpty() ? QStringLiteral("Cannot read the first line of %1.").arg(request.path) : error);
    // The field list depends on the open asset file through ImportOffersOpeningValues, so it can
    // only be built after the file is open, and it must exist before applyMatches edits its
    // columns.
    request.fields = ImportFieldsFor(request.kind, ImportOffersOpeningValues(*file));
    applyMatches(args, request.fields, int(columns->size()));
    // A not-done outcome exits 1 and prints nothing here; on success each count line goes to
    // standard output as UTF-8.
    const usecase::ImportOutcome outcome = usecase::ImportRecords(*file, prompter, request);
    if (!outcome.done())
        return 1;
    for (const QString &line : outcome.countLines)
        std::printf("%s\n", line.toUtf8().constData());
    return 0;
}

int runScanUpload(const Args &args)
{
    const QString scanFile = args.positional(1, QStringLiteral("SCANFILE"));
    ConsolePrompter prompter;
    // Without --yes the prompter answers No, so the scanned information of an earlier upload is
    // kept and this file adds to it, as the option's text says.
    prompter.answer = args.flag(QStringLiteral("yes")) ? Answer::Yes : Answer::No;
    // The asset file's problems are told first, as every command tells them; then the outside
    // file is refused unless it is a plain file that can be read, before anything is written.
    auto file = OpenFileForCommand(args, prompter);
    if (!file)
        return 1;
    if (const QString problem = CommandFileProblem(scanFile, FileUse::Read); !problem.isEmpty())
        return Refuse(prompter, problem);
    // The three counts are printed as name and value pairs only once the upload is done; any other
    // outcome exits 1 with nothing printed here.
    const usecase::ScanUploadOutcome out = usecase::UploadScanFile(*file, prompter, scanFile);
    if (!out.done())
        return 1;
    PrintNameValue(QStringLiteral("Locations"), QString::number(out.count.locations));
    PrintNameValue(QStringLiteral("Assets"), QString::number(out.count.assets));
    PrintNameValue(QStringLiteral("Skipped"), QString::number(out.count.skipped));
    return 0;
}

int runScanReconcile(const Args &args)
{
    ConsolePrompter prompter;
    prompter.answer = args.flag(QStringLiteral("yes")) ? Answer::Yes : Answer::No;
    auto file = OpenFileForCommand(args, prompter);
    if (!file)
        return 1;
    // A default-constructed ReconcileFilter is passed; the command text describes the result as
    // reconciling every detail asset.
    const ActionResult result = usecase::ReconcileAssets(*file, prompter, ReconcileFilter{});
    if (!result.done()) {
        // Only a Refused status gets the hint about --yes, which matches the No answer the
        // prompter gives without that flag; any other failure exits 1 with no extra message.
        if (result.status == ActionStatus::Refused)
            prompter.message(QStringLiteral("Nothing was reconciled: give --yes to answer Yes."));
        return 1;
    }
    // For this action result.key carries the number of assets moved, printed under Moved.
    PrintNameValue(QStringLiteral("Moved"), QString::number(result.key));
    return 0;
}

int runImportCnv(const Args &args)
{
    const QString cnvFile = args.positional(1, QStringLiteral("CNVFILE"));
    ConsolePrompter prompter;
    // The asset file's problems are told first, as every command tells them; then the outside
    // file is refused unless it is a plain file that can be read, before anything is written.
    auto file = OpenFileForCommand(args, prompter);
    if (!file)
        return 1;
    if (const QString problem = CommandFileProblem(cnvFile, FileUse::Read); !problem.isEmpty())
        return Refuse(prompter, problem);
    // The final message from ConversionDoneMessage is printed only when the import is done; the
    // command text says a damaged file imports nothing.
    if (!usecase::ImportConversionFile(*file, prompter, cnvFile).done())
        return 1;
    std::printf("%s\n", usecase::ConversionDoneMessage().toUtf8().constData());
    return 0;
}

int runLabels(const Args &args)
{
    // --pdf is required, so leaving it out is a usage error before the asset file is opened;
    // --location is optional and decides which labels are printed.
    const QString pdf = args.required(QStringLiteral("pdf"));
    const std::optional<QString> location = args.value(QStringLiteral("location"));
    ConsolePrompter prompter;
    auto file = OpenFileForCommand(args, prompter);
    if (!file)
        return 1;
    // The PDF is an output, so it is checked with UnsafeTargetReason rather than
    // CommandFileProblem, and this happens before any labels are gathered or written.
    if (const QString problem = UnsafeTargetReason(pdf); !problem.isEmpty())
        return Refuse(prompter, problem);
    // The sheet layout comes from the asset file's stored settings, not from any command option.
    const LabelSheet sheet = LabelSheetFrom(file->settings());
    std::vector<Label> labels;
    if (location) {
        QString problem;
        // LocationLabels tells a failure (no value, with problem set) apart from no match (an
        // empty list), so an unknown name gets its own message naming the location.
        const std::optional<std::vector<Label>> locations = LocationLabels(file->db(), *location, &problem);
        if (!locations)
            return Refuse(prompter, problem);
        if (locations->empty())
            return Refuse(prompter, QStringLiteral("There is no location named \"%1\".").arg(*location));
        labels = *locations;
    } else {
        // Without --location the queued assets' labels are used; the command text says the queue
        // is left as it is.
        labels = QueuedAssetLabels(file->db());
    }
    // A non-empty string from WriteLabelPdf is the reason for its failure, quoted after the target
    // path.
    if (const QString failure = WriteLabelPdf(pdf, sheet, labels); !failure.isEmpty())
        return Refuse(prompter, QStringLiteral("The labels could not be written to %1: %2").arg(pdf, failure));
    // The count printed is the size of the list passed to WriteLabelPdf.
    PrintNameValue(QStringLiteral("Labels"), QString::number(labels.size()));
    return 0;
}

} // namespace

// Each CommandSpec gives the command word, a summary, its positional arguments, its options and
// the function that runs it, followed by a longer help text.
const CommandSpec kLabelsCommand{
    "labels",
    "Print the barcode labels of the queued assets, or of a location, to a PDF file on the stored sheet layout",
    {{"FILE", "the asset file"}},
    {
        {"pdf", "OUT", "the PDF file to write", nullptr, OptionSpec::Required},
        {"location", "NAME", "prints the label of this location instead of the queued assets' labels"},
        kPasswordOption,
    },
    runLabels,
    "The queue is the one Edit Selected Barcodes shows; it is left as it is. A location whose card number is above "
    "9999 is refused, as its code would be another location's. Prints the number of labels.",
    true,
};

const CommandSpec kImportCnvCommand{
    "import-cnv",
    "Import the asset groups and assets of a conversion file (.CNV)",
    {{"FILE", "the asset file"}, {"CNVFILE", "the conversion file"}},
    {kPasswordOption},
    runImportCnv,
    "Groups not yet in the file are added with the default accounts; every asset is added as a new detail asset with "
    "its acquisition posted. The whole file is checked first: a damaged file imports nothing and the message says "
    "where it went wrong. Prints the final message.",
};

// --yes takes no value, as its value name is nullptr; its fourth entry states the default, No,
// under which the upload adds to an earlier one.
const CommandSpec kScanUploadCommand{
    "scan upload",
    "Upload a scanner's file of location and asset codes",
    {{"FILE", "the asset file"}, {"SCANFILE", "the scanner's text file (LF or CR LF lines)"}},
    {
        {"yes", nullptr, "answers Yes to overriding the scanned information of an earlier upload", "No: the file adds to it"},
        kPasswordOption,
    },
    runScanUpload,
    "Each location code (LOC and four digits) makes that location the current one; each ten-character asset code "
    "marks the asset found there and ticked. Prints the numbers of location lines, assets found and lines skipped.",
};

const CommandSpec kScanReconcileCommand{
    "scan reconcile",
    "Reconcile every detail asset as the Asset Reconciliation window's Reconcile does",
    {{"FILE", "the asset file"}},
    {
        {"yes", nullptr, "answers Yes to the question that confirms it", "No"},
        kPasswordOption,
    },
    runScanReconcile,
    "A ticked asset found at another location moves there; every asset's scanned and ticked marks are cleared. "
    "Prints the number of assets moved.",
};

// --match defaults to all and is Repeatable, so each FIELDNUMBER=COLUMNNUMBER pair is given as its
// own --match and applyMatches reads them all through args.values.
const CommandSpec kImportCommand{
    "import",
    "Import assets, service log entries, asset groups, cards, accounts or opening book values from a text file",
    {{"FILE", "the asset file"}, {"IMPORTFILE", "the tab-delimited or comma-separated text file"}},
    {
        {"kind", "assets|service|groups|cards|accounts|book-owdv", "what the file holds", nullptr, OptionSpec::Required},
        {"format", "tab|comma", "how the fields are separated", "tab"},
        {"first", "header|data", "whether the first line names the columns or is a record", "header"},
        {"duplicates", "reject|update", "a record whose key exists is refused or updates that record", "reject"},
        {"match", "all|FIELDNUMBER=COLUMNNUMBER",
         "pairs a program field with a file column, both counted from 0; all pairs field i with column i", "all",
         OptionSpec::Repeatable},
        kPasswordOption,
    },
    runImport,
    "Writes the log QUORVLOG.TXT in the documents folder and prints its three count lines. Exits 1 when the file "
    "cannot be read or a required field is not matched.",
};

} // namespace fx::cli
