// The Export Data menu from the command line: the text exports and barcode extracts, and the
// journals for the user's own ledger.
#include "cliargs.h"
#include "clifile.h"
#include "commands.h"
#include "consoleprompter.h"

#include "store/folders.h"
#include "usecases/depreciationactions.h"
#include "usecases/exportactions.h"

#include <QDir>
#include <QFileInfo>

#include <cstdio>

namespace fx::cli {
namespace {

// The comparison is exact and case-sensitive: without --side the side is book, and "Book" is
// refused.
int sideOption(const Args &args)
{
    const QString side = args.value(QStringLiteral("side")).value_or(QStringLiteral("book"));
    if (side == u"book")
        return SideBook;
    if (side == u"tax")
        return SideTax;
    throw UsageError(QStringLiteral("--side must be book or tax, not \"%1\".").arg(side));
}

// --from and --to, each the current year's first or last day when not given.
DateRange periodOptions(const Args &args, const AssetFile &file)
{
    // Each missing end is taken from the open file's current financial year. For example, giving
    // only --to keeps that date and starts the period at FinYearStart. Equal dates are allowed and
    // make a one-day period.
    DateRange range{OptionalDateOption(args, QStringLiteral("from")), OptionalDateOption(args, QStringLiteral("to"))};
    if (range.from.isNull())
        range.from = file.state().FinYearStart;
    if (range.to.isNull())
        range.to = file.state().FinYearEnd;
    if (range.to < range.from)
        throw UsageError(QStringLiteral("--to must not be before --from."));
    return range;
}

QString outOption(const Args &args)
{
    // --out is required and is made absolute, so the printed path does not depend on the working
    // directory.
    return QFileInfo(args.required(QStringLiteral("out"))).absoluteFilePath();
}

// The export kinds as the command names them, in the order of the Export Data menu.
struct KindWord
{
    // The word the command line uses for this kind, matched exactly.
    const char *word;
    // For the two barcode words this holds Accounts. runExport still looks up its info, but it
    // reads fields and a delimiter only when barcodes is 0.
    ExportKind kind;
    int barcodes; // 0 a text export, 1 the location extract, 2 the asset extract
};
// kindOf searches this table in order, and its error message lists the words in the same order.
constexpr KindWord kKindWords[] = {
    {"accounts", ExportKind::Accounts, 0},   {"assets", ExportKind::Assets, 0},   {"journals", ExportKind::Journals, 0},
    {"service", ExportKind::ServiceLog, 0},  {"groups", ExportKind::Groups, 0},   {"cards", ExportKind::Cards, 0},
    {"location-barcodes", ExportKind::Accounts, 1}, {"asset-barcodes", ExportKind::Accounts, 2},
};

// Words are collected as the loop goes, so by the time it throws every word is listed. A case
// mismatch such as "Assets" is refused.
const KindWord &kindOf(const QString &word)
{
    QStringList words;
    for (const KindWord &k : kKindWords) {
        if (word == QLatin1String(k.word))
            return k;
        words << QString::fromLatin1(k.word);
    }
    throw UsageError(QStringLiteral("KIND must be %1, not \"%2\".").arg(JoinWords(words, QStringLiteral("or")), word));
}

// The fields named by --fields (captions separated by commas, letter case and spacing aside),
// or every field of the kind in its order.
QList<int> fieldsOption(const Args &args, const ExportKindInfo &info)
{
    QList<int> fields;
    const std::optional<QString> given = args.value(QStringLiteral("fields"));
    // Without --fields every field index is taken in the kind's own order, for example 0, 1 and 2
    // for three fields.
    if (!given) {
        for (int i = 0; i < info.fields.size(); ++i)
            fields << i;
        return fields;
    }
    // Empty parts are skipped, so "Name,,Cost" reads as "Name,Cost". Both sides are simplified and
    // compared without regard to case, so " asset  name " matches "Asset Name". The first caption
    // that matches wins, and a name given twice yields its index twice.
    for (const QString &name : given->split(u',', Qt::SkipEmptyParts)) {
        int found = -1;
        for (int i = 0; i < info.fields.size() && found < 0; ++i) {
            if (info.fields[i].caption.simplified().compare(name.simplified(), Qt::CaseInsensitive) == 0)
                found = i;
        }
        // An unknown name stops the export, and the error lists every caption in its simplified
        // form.
        if (found < 0) {
            QStringList captions;
            for (const ExportField &f : info.fields)
                captions << f.caption.simplified();
            throw UsageError(QStringLiteral("--fields: no field \"%1\"; the fields are %2.")
                                 .arg(name.trimmed(), JoinWords(captions, QStringLiteral("and"))));
        }
        fields << found;
    }
    return fields;
}

QChar delimiterOption(const Args &args)
{
    // Without --delimiter the separator is a tab; only the exact words tab and comma are accepted.
    const QString d = args.value(QStringLiteral("delimiter")).value_or(QStringLiteral("tab"));
    if (d == u"tab")
        return u'\t';
    if (d == u"comma")
        return u',';
    throw UsageError(QStringLiteral("--delimiter must be tab or comma, not \"%1\".").arg(d));
}

// The target of an export once there is something to write: refused when it cannot be written,
// or when it exists and --overwrite was not given.
usecase::ExportTarget outTarget(const Args &args, ConsolePrompter &prompter, const QString &out)
{
    // The returned callable captures args and prompter by reference and out by value, so it must
    // not outlive the command that made it. Returning nullopt after a message tells the use case
    // not to write.
    return [&args, &prompter, out]() -> std::optional<QString> {
        if (const QString problem = CommandFileProblem(out, FileUse::CreateFile); !problem.isEmpty()) {
            prompter.message(problem);
            return std::nullopt;
        }
        if (PathTaken(out) && !args.flag(QStringLiteral("overwrite"))) {
            prompter.message(QStringLiteral("%1 already exists. Choose another name, or give --overwrite to replace it.")
                                 .arg(QDir::toNativeSeparators(out)));
            return std::nullopt;
        }
        return out;
    };
}

int runExport(const Args &args)
{
    // KIND is the second positional argument, after FILE. The kind, --out, the field list and the
    // delimiter are all checked before the asset file is opened.
    const KindWord &kind = kindOf(args.positional(1, QStringLiteral("KIND")));
    const QString out = outOption(args);
    const ExportKindInfo &info = ExportKindFor(kind.kind);
    ExportOptions options;
    if (kind.barcodes == 0) {
        options.fields = fieldsOption(args, info);
        options.delimiter = delimiterOption(args);
        options.header = !args.flag(QStringLiteral("no-header"));
    }
    // --side is read for every kind but is used only when rebuilding the journals.
    const int side = sideOption(args);
    ConsolePrompter prompter;
    auto file = OpenFileForCommand(args, prompter);
    if (!file)
        return 1;
    ActionResult result;
    if (kind.barcodes != 0) {
        // A barcodes value of 1 asks for the location extract and 2 for the asset extract.
        result = usecase::ExtractBarcodes(*file, prompter, kind.barcodes == 1, outTarget(args, prompter, out));
    } else {
        // For journals, the depreciation journal of the side and period is rebuilt first. If the
        // rebuild fails, nothing is exported and the status is 1.
        if (kind.kind == ExportKind::Journals) {
            const DateRange period = periodOptions(args, *file);
            if (!usecase::RebuildDepreciationJournal(*file, prompter, {side, period.from, period.to}).done())
                return 1;
        }
        result = usecase::ExportText(*file, prompter, kind.kind, options, outTarget(args, prompter, out));
    }
    if (!result.done())
        return 1;
    // The path is printed only after the use case reports that it is done.
    std::printf("%s\n", QDir::toNativeSeparators(out).toLocal8Bit().constData());
    return 0;
}

int runLedgerExport(const Args &args)
{
    // The format is required and compared exactly, so "Cloud" is refused.
    const QString format = args.required(QStringLiteral("format"));
    usecase::LedgerExportInput input;
    if (format == u"cloud")
        input.format = LedgerCsvFormat::Cloud;
    else if (format == u"plain")
        input.format = LedgerCsvFormat::Plain;
    else
        throw UsageError(QStringLiteral("--format must be cloud or plain, not \"%1\".").arg(format));
    input.request.side = sideOption(args);
    input.request.summary = args.flag(QStringLiteral("summary"));
    input.path = outOption(args);
    // Both choices are decided up front from the flags, so the use case has no need to ask about
    // them.
    input.useAccountNumbers = args.flag(QStringLiteral("use-account-numbers")) ? usecase::ExportChoice::Yes
                                                                                : usecase::ExportChoice::No;
    input.replaceFiles = args.flag(QStringLiteral("overwrite")) ? usecase::ExportChoice::Yes : usecase::ExportChoice::No;
    ConsolePrompter prompter;
    auto file = OpenFileForCommand(args, prompter);
    if (!file)
        return 1;
    // The output path is checked for creation after the file is opened and before the period is
    // read.
    if (const QString problem = CommandFileProblem(input.path, FileUse::CreateFile); !problem.isEmpty())
        return Refuse(prompter, problem);
    const DateRange period = periodOptions(args, *file);
    // The period must also fit the file's current financial year, and any problem is reported with
    // the option names put in front of it.
    if (const QString problem = LedgerExportPeriodProblem(MakeFinYearContext(file->state()), period.from, period.to);
        !problem.isEmpty())
        throw UsageError(QStringLiteral("--from and --to: ") + problem);
    input.request.from = period.from;
    input.request.to = period.to;
    const auto result = usecase::ExportLedgerJournals(*file, prompter, input);
    // On failure, a hint is added for each cause the result records: accounts without a ledger
    // code, or output files that already exist.
    if (!result.done()) {
        if (result.detail.withoutCode > 0)
            prompter.message(QStringLiteral("Give --use-account-numbers to write the program's account numbers for them."));
        if (!result.detail.existing.isEmpty())
            prompter.message(QStringLiteral("Give --overwrite to replace them."));
        return 1;
    }
    // The cloud layout may write several numbered files, and each one is printed on its own line.
    for (const QString &path : result.detail.files)
        std::printf("%s\n", QDir::toNativeSeparators(path).toLocal8Bit().constData());
    return 0;
}

// These are shared by both export commands; --out has no default because it is required.
const OptionSpec kOutOption{"out", "OUT", "the file to write", nullptr, OptionSpec::Required};
const OptionSpec kOverwriteOption{"overwrite", nullptr, "replaces files of those names", "an existing file is refused"};

} // namespace

// FILE and KIND are positional arguments 0 and 1, which is why runExport reads KIND at index 1.
const CommandSpec kExportCommand{
    "export",
    "Write a text export or a barcode extract of the Export Data menu",
    {{"FILE", "the asset file"},
     {"KIND", "accounts, assets, journals, service, groups, cards, location-barcodes or asset-barcodes"}},
    {
        kOutOption,
        {"fields", "LIST", "the fields to write, their captions separated by commas, in the order given", "every field"},
        {"delimiter", "tab|comma", "what separates the fields", "tab"},
        {"no-header", nullptr, "leaves out the line of field names", "the first line names the fields"},
        {"side", "book|tax", "journals: the side of the depreciation journal", "book"},
        {"from", "DATE", "journals: the first day of the period", "the first day of the current year"},
        {"to", "DATE", "journals: the last day of the period", "the last day of the current year"},
        kOverwriteOption,
        kPasswordOption,
    },
    runExport,
    "Writes the file the desktop program's Export Data menu writes for the kind: a text export has one line per record "
    "(the chosen fields separated by the delimiter, a value holding the delimiter between double quotes, dates as "
    "dd/mm/yyyy, lines ending in CR LF); journals first rebuilds the depreciation journal of the side and period. "
    "location-barcodes writes one line per location (LOC and the last four digits of its number, a semicolon, its "
    "name), asset-barcodes one line per detail asset (the last ten characters of its ID, a semicolon, its name). "
    "Prints the file's path; with nothing to export nothing is written and the exit status is 1.",
};

// Only FILE is positional; the period options are checked against the current financial year
// before anything is written.
const CommandSpec kLedgerExportCommand{
    "ledger-export",
    "Write the journals of a period as CSV for your own ledger",
    {{"FILE", "the asset file"}},
    {
        {"format", "cloud|plain",
         "cloud: manual journals (Narration, Date, Description, AccountCode, TaxRate, Amount), at most 300 lines a "
         "file; plain: Date, Account Code, Account Name, Debit, Credit, Description, Reference",
         nullptr, OptionSpec::Required},
        {"side", "book|tax", "the book or the tax side's journals", "book"},
        {"from", "DATE", "the first day of the period, in the current year", "the first day of the current year"},
        {"to", "DATE", "the last day of the period, in the current year", "the last day of the current year"},
        {"summary", nullptr, "one journal per month with one line per account", "one journal per transaction"},
        kOutOption,
        {"use-account-numbers", nullptr, "writes the program's account number for an account without a ledger code",
         "such accounts are named and nothing is written"},
        kOverwriteOption,
        kPasswordOption,
    },
    runLedgerExport,
    "Writes the posted journals and each month's depreciation of the period, each journal balancing to the cent; per "
    "account they add up to the trial balance's movements for the period on that side. Amounts have two decimals, a "
    "debit positive and a credit negative in the cloud layout. When the cloud layout needs more than one file, the "
    "files are numbered beside the one named (name-1.csv, name-2.csv, ...) and no journal is split across two. Prints "
    "the path of each file written.",
};

} // namespace fx::cli
