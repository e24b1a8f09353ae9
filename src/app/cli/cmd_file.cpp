// The file commands: new, info, sql.
#include "cliargs.h"
#include "clifile.h"
#include "commands.h"
#include "consoleprompter.h"

#include "fileservices/newcompanyfile.h"
#include "shell/newfileassistant.h"
#include "store/codetables.h"
#include "store/assetfile.h"
#include "store/database.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QSet>

#include <algorithm>

#include <sqlite3.h>

#include <cstdio>

namespace fx::cli {
namespace {

// How long `sql` lets one statement run unless told otherwise.
constexpr int kSqlTimeLimitSeconds = 60;

// The same True and False texts that check-update prints.
QString yesNo(bool value)
{
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

// Prints six lines, with the suffix appended to each name: "SbeEra" for this year and
// "SbeEraNextYear" for the next.
void printRegime(const QString &suffix, const YearRegime &r)
{
    PrintNameValue(QStringLiteral("SbeEra") + suffix, yesNo(r.sbe));
    PrintNameValue(QStringLiteral("BusinessSizeEra") + suffix, yesNo(r.businessSize));
    PrintNameValue(QStringLiteral("LowValuePoolEra") + suffix, yesNo(r.lowValuePool));
    PrintNameValue(QStringLiteral("SoftwarePoolEra") + suffix, yesNo(r.softwarePool));
    PrintNameValue(QStringLiteral("Reform2012Era") + suffix, yesNo(r.reform2012));
    PrintNameValue(QStringLiteral("ConversionImportEra") + suffix, yesNo(r.conversionImport));
}

// A number inside the list's range is taken first; otherwise a country name matching without
// regard to case is taken. "99" with a shorter list falls through to the name search and is
// refused unless a country carries that name.
int countryIndexOf(const QString &text)
{
    bool number = false;
    const int index = text.toInt(&number);
    if (number && index >= 0 && index < Countries().size())
        return index;
    for (int i = 0; i < Countries().size(); ++i) {
        if (Countries()[i].compare(text, Qt::CaseInsensitive) == 0)
            return i;
    }
    throw UsageError(QStringLiteral("--country: \"%1\" is not a country of the list.").arg(text));
}

// A number from 1 to 12 or a long month name matching without regard to case. "13" fails the
// number test and finds no name, so it is refused.
int monthOf(const QString &text)
{
    bool number = false;
    const int month = text.toInt(&number);
    if (number && month >= 1 && month <= 12)
        return month;
    for (int m = 1; m <= 12; ++m) {
        if (LongMonthName(m).compare(text, Qt::CaseInsensitive) == 0)
            return m;
    }
    throw UsageError(QStringLiteral("--last-month must be a month from 1 to 12 or its name."));
}

int runNew(const Args &args)
{
    const QString typed = args.positional(0, QStringLiteral("FILE"));
    const QString path = QFileInfo(typed).absoluteFilePath();
    // Options that contradict each other are refused before the template is opened or any file is
    // touched.
    if (args.flag(QStringLiteral("sbe")) && args.flag(QStringLiteral("non-sbe")))
        throw UsageError(QStringLiteral("Give either --sbe or --non-sbe."));
    if (args.has(QStringLiteral("keep-group")) && args.flag(QStringLiteral("no-groups")))
        throw UsageError(QStringLiteral("Give either --keep-group or --no-groups."));

    // The answers, as the assistant's pages would take them.
    NewFileAssistant assistant(QDate::currentDate());
    // The answers are written into the assistant's options; the saved file later takes
    // finalOptions() rather than these fields directly.
    NewCompanyOptions &o = assistant.options;
    o.countryIndex = countryIndexOf(args.value(QStringLiteral("country")).value_or(QStringLiteral("0")));
    o.companyName = args.required(QStringLiteral("company"));
    // The two characters backslash and n become CR LF, so "1 Main St\nTown" is stored as two
    // lines.
    o.address = args.value(QStringLiteral("address")).value_or(QString()).replace(QStringLiteral("\\n"), QStringLiteral("\r\n"));
    o.phone = args.value(QStringLiteral("phone")).value_or(QString());
    // Each number is passed through its digit mask; when the option is absent an empty text is
    // passed.
    o.abn = ApplyDigitMask(kAbnMask, args.value(QStringLiteral("abn")).value_or(QString()));
    o.abnBranch = args.value(QStringLiteral("abn-branch")).value_or(QString());
    o.acn = ApplyDigitMask(kAcnMask, args.value(QStringLiteral("acn")).value_or(QString()));
    o.tfn = ApplyDigitMask(kTfnMask, args.value(QStringLiteral("tfn")).value_or(QString()));
    // The year goes into the assistant's entry field rather than into the options, as the year
    // page would receive it.
    assistant.yearEntry = args.requiredInt(QStringLiteral("year"));
    o.lastMonth = monthOf(args.value(QStringLiteral("last-month")).value_or(QStringLiteral("6")));
    // Only large and small are accepted. --large-business then forces large, so "--business small
    // --large-business" gives a large business.
    if (const auto business = args.value(QStringLiteral("business"))) {
        if (*business != u"large" && *business != u"small")
            throw UsageError(QStringLiteral("--business must be large or small."));
        o.largeBusiness = *business == u"large";
    }
    if (args.flag(QStringLiteral("large-business")))
        o.largeBusiness = true;
    // sbe is simply false when --sbe is absent, so --non-sbe changes no answer; it only takes part
    // in the conflict check and the refusal of options that were not asked.
    o.sbe = args.flag(QStringLiteral("sbe"));
    o.pooling = args.flag(QStringLiteral("pooling"));
    // The limit is trimmed and must parse as an amount; otherwise the original text is echoed in
    // the error.
    if (const auto limit = args.value(QStringLiteral("pooling-limit"))) {
        const auto amount = Money::parse(limit->trimmed());
        if (!amount)
            throw UsageError(QStringLiteral("--pooling-limit: \"%1\" is not an amount.").arg(*limit));
        o.poolingLimit = *amount;
    }
    RatesOption(args, QStringLiteral("pool-rates"), o.poolRates);
    RatesOption(args, QStringLiteral("general-pool-rates"), o.generalPoolRates);
    RatesOption(args, QStringLiteral("long-life-pool-rates"), o.longLifePoolRates);
    RatesOption(args, QStringLiteral("software-pool-rates"), o.softwarePoolRates);
    o.generalPoolFull = args.flag(QStringLiteral("general-pool-full"));
    o.longLifePoolFull = args.flag(QStringLiteral("long-life-pool-full"));

    ConsolePrompter prompter;
    // The typed path is checked for creation, and an existing file is refused without --overwrite,
    // both before the template is opened.
    if (const QString problem = CommandFileProblem(typed, FileUse::CreateFile); !problem.isEmpty())
        return Refuse(prompter, problem);
    if (QFileInfo::exists(path) && !args.flag(QStringLiteral("overwrite"))) {
        prompter.message(QStringLiteral("%1 already exists. Choose another name, or give --overwrite to replace it.").arg(path));
        return 1;
    }
    const QString workingPath = PrivateWorkingCopyPath();
    // The guard deletes the working copy whenever runNew leaves, including when a UsageError is
    // thrown further down.
    const auto removeWorkingCopy = qScopeGuard([&] { QFile::remove(workingPath); });
    QString error;
    std::unique_ptr<AssetFile> working = OpenTemplateWorkingCopy(workingPath, prompter, &error);
    if (!working) {
        prompter.message(error, MessageKind::Error);
        return 1;
    }
    // Every --keep-group name must match a template group without regard to case, and all of them
    // are checked before any group's keep flag changes.
    assistant.groups = LoadTemplateGroups(working->db());
    const QStringList keep = args.values(QStringLiteral("keep-group"));
    for (const QString &name : keep) {
        if (std::none_of(assistant.groups.begin(), assistant.groups.end(),
                         [&](const TemplateGroup &g) { return g.name.compare(name, Qt::CaseInsensitive) == 0; }))
            throw UsageError(QStringLiteral("--keep-group: the template has no asset group named \"%1\".").arg(name));
    }
    // --no-groups clears every flag, while a --keep-group list keeps only the groups it names.
    // With neither, the flags stay as they were loaded. The two options never meet here, because
    // giving both was refused earlier.
    for (TemplateGroup &g : assistant.groups) {
        if (args.flag(QStringLiteral("no-groups")))
            g.keep = false;
        else if (!keep.isEmpty())
            g.keep = std::any_of(keep.begin(), keep.end(), [&](const QString &k) { return k.compare(g.name, Qt::CaseInsensitive) == 0; });
    }

    // Walk the pages with the same checks and routes as the window.
    QSet<int> visited;
    // The default of 25 is read but applied only when --general-pool-life was given.
    const bool lifeGiven = args.has(QStringLiteral("general-pool-life"));
    const int life = args.intValue(QStringLiteral("general-pool-life"), 25);
    // Each page is recorded before Next runs. Any problem Next returns stops the command with the
    // assistant's own message, and the loop ends at the save page.
    while (assistant.page() != PageSave) {
        visited.insert(assistant.page());
        // The life limit is set only on the general pool page, and only when that page shows the
        // limit for the chosen year; otherwise the option is refused.
        if (assistant.page() == PageGeneralPool && lifeGiven) {
            if (!assistant.generalPoolLimitShown())
                throw UsageError(QStringLiteral("--general-pool-life no longer applies to the financial year %1.")
                                     .arg(assistant.options.year));
            if (life < 1 || life > 999)
                throw UsageError(QStringLiteral("--general-pool-life must be from 1 to 999 years."));
            assistant.options.generalPoolLifeLimit = life;
        }
        if (const FieldProblem p = assistant.Next())
            throw UsageError(p.message);
    }
    // Each option is tied to the page that asks it, and an option given for a page that was never
    // visited is refused. For example, --sbe is refused for a year whose route skips the SBE page.
    RefuseOptionsNotAsked(args,
                          {{"business", PageBusinessSize},
                           {"large-business", PageBusinessSize},
                           {"sbe", PageSbe},
                           {"non-sbe", PageSbe},
                           {"pooling", PageLowValuePool},
                           {"pooling-limit", PageLowValuePool},
                           {"pool-rates", PageLowValuePool},
                           {"general-pool-rates", PageGeneralPool},
                           {"general-pool-life", PageGeneralPool},
                           {"general-pool-full", PageGeneralPool},
                           {"long-life-pool-rates", PageLongLifePool},
                           {"long-life-pool-full", PageLongLifePool},
                           {"software-pool-rates", PageSoftwarePool}},
                          visited,
                          QStringLiteral("--%1 is not asked for a company of this country, financial year and business type."));

    // Ownership of the working copy passes to SaveNewCompanyFile, and --overwrite is passed on. A
    // null result reports the error and gives status 1.
    auto file = SaveNewCompanyFile(std::move(working), path, assistant.finalOptions(), prompter, &error,
                                   args.flag(QStringLiteral("overwrite")));
    if (!file) {
        prompter.message(error, MessageKind::Error);
        return 1;
    }
    // The absolute path is printed as Qt holds it, without native separators.
    std::printf("%s\n", qPrintable(path));
    return 0;
}

int runInfo(const Args &args)
{
    ConsolePrompter prompter;
    // Opening the file runs its checks; a refused file gives status 1 before anything is printed.
    auto file = OpenFileForCommand(args, prompter);
    if (!file)
        return 1;
    // The lines come in a fixed order as "Name: value", so a script can read them by name. The
    // data version is printed with two decimals.
    const OpenFileState &s = file->state();
    PrintNameValue(QStringLiteral("CurrentFile"), s.CurrentFile);
    PrintNameValue(QStringLiteral("LastFolder"), s.LastFolder);
    PrintNameValue(QStringLiteral("CurrentYear"), QString::number(s.CurrentYear));
    PrintNameValue(QStringLiteral("LastMonth"), QString::number(s.LastMonth));
    PrintNameValue(QStringLiteral("FirstMonth"), QString::number(s.FirstMonth));
    PrintNameValue(QStringLiteral("FinYearStart"), s.FinYearStart.toString());
    PrintNameValue(QStringLiteral("FinYearEnd"), s.FinYearEnd.toString());
    PrintNameValue(QStringLiteral("LargeBusiness"), yesNo(s.LargeBusiness));
    PrintNameValue(QStringLiteral("IsSbe"), yesNo(s.IsSbe));
    PrintNameValue(QStringLiteral("Pooling"), yesNo(s.Pooling));
    PrintNameValue(QStringLiteral("PoolingStart"), s.PoolingStart.toString());
    PrintNameValue(QStringLiteral("Rolled"), yesNo(s.Rolled));
    PrintNameValue(QStringLiteral("CountryIndex"), QString::number(s.CountryIndex));
    printRegime(QString(), s.ThisYear);
    printRegime(QStringLiteral("NextYear"), s.NextYear);
    PrintNameValue(QStringLiteral("MoneyFormat"), s.MoneyFormat);
    PrintNameValue(QStringLiteral("MoneyFormatBlankZero"), s.MoneyFormatBlankZero);
    PrintNameValue(QStringLiteral("CanRunEndOfYear"), yesNo(s.Rights.CanRunEndOfYear));
    PrintNameValue(QStringLiteral("CanImport"), yesNo(s.Rights.CanImport));
    PrintNameValue(QStringLiteral("CanDelete"), yesNo(s.Rights.CanDelete));
    PrintNameValue(QStringLiteral("DataVersion"), file->dataVersion().toPlain(2));
    PrintNameValue(QStringLiteral("FinancialYearStatus"), file->financialYearStatus());
    PrintNameValue(QStringLiteral("AssetFileStatus"), file->assetFileStatus());
    return 0;
}

int runSql(const Args &args)
{
    // The statement is the second positional argument, after FILE.
    const QString sql = args.positional(1, QStringLiteral("SELECT statement"));
    const int seconds = args.intValue(QStringLiteral("time-limit"), kSqlTimeLimitSeconds);
    // A limit below one second, such as 0, is refused before the file is read.
    if (seconds < 1)
        throw UsageError(QStringLiteral("--time-limit must be a number of seconds from 1."));
    ConsolePrompter prompter;
    auto db = ReadFileForCommand(args, prompter);
    if (!db)
        return 1;
    try {
        // The limit is set before the statement is prepared, so it covers the whole run.
        // prepareSingle takes a single statement.
        db->setTimeLimit(seconds);
        Statement q = db->prepareSingle(sql);
        // A statement that would change the file is refused before any row is stepped.
        if (!q.isReadOnly()) {
            prompter.message(QStringLiteral("Only statements that read the file can be run here."), MessageKind::Error);
            return 1;
        }
        // The header line is printed even when there are no rows. Output is UTF-8, and a NULL
        // prints as an empty field, so it cannot be told apart from empty text.
        QStringList header;
        for (int i = 0; i < q.columnCount(); ++i)
            header << q.columnName(i);
        std::printf("%s\n", header.join(u'\t').toUtf8().constData());
        while (q.next()) {
            QStringList row;
            for (int i = 0; i < q.columnCount(); ++i)
                row << (q.isNull(i) ? QString() : q.toText(i));
            std::printf("%s\n", row.join(u'\t').toUtf8().constData());
        }
    } catch (const DbError &e) {
        // The extended result code is masked down to its primary code. An interrupt is reported as
        // the time limit running out; any other error prints the database's own message.
        if ((e.code() & 0xff) == SQLITE_INTERRUPT)
            prompter.message(QStringLiteral("The statement was stopped after %1 seconds. Give --time-limit to allow it longer.")
                                 .arg(seconds),
                             MessageKind::Error);
        else
            prompter.message(e.message(), MessageKind::Error);
        return 1;
    }
    return 0;
}

} // namespace

// An option's name shows where the assistant asks it; runNew refuses it for a company whose route
// skips that page.
const CommandSpec kNewCommand{
    "new",
    "Make a company file from the template, answering what the new-file assistant asks",
    {{"NEWFILE", "the asset file to create"}},
    {
        {"company", "NAME", "the company's name", nullptr, OptionSpec::Required},
        {"year", "YYYY", "the calendar year in which the first financial year ends (16 means 2016)", nullptr,
         OptionSpec::Required},
        {"last-month", "M", "the last month of the financial year, a number or a month name", "June"},
        {"country", "NAME", "the country, by name or by its number in the list", "Australia"},
        {"address", "TEXT", "the company's address; \\n starts a new line"},
        {"phone", "TEXT", "the company's phone number"},
        {"abn", "N", "the Australian Business Number"},
        {"abn-branch", "N", "the ABN branch number"},
        {"acn", "N", "the Australian Company Number"},
        {"tfn", "N", "the Tax File Number"},
        {"business", "large|small", "the business size, where the year asks it", "large"},
        {"large-business", nullptr, "the same as --business large"},
        {"sbe", nullptr, "a small business entity, where the year asks it"},
        {"non-sbe", nullptr, "not a small business entity", "when --sbe is not given"},
        {"pooling", nullptr, "pools low-value assets, where the year asks it"},
        {"pooling-limit", "AMOUNT", "the low-value pool's cost limit", "1000"},
        {"pool-rates", "R1,R2,R3", "the low-value pool's rates", "18.75,37.5,37.5"},
        {"general-pool-life", "YEARS", "the general pool's effective-life limit, where the year asks it", "25"},
        {"general-pool-rates", "R1,R2,R3", "the SBE general pool's rates", "15,30,30"},
        {"general-pool-full", nullptr, "the SBE general pool's full write-off"},
        {"long-life-pool-rates", "R1,R2,R3", "the SBE long-life pool's rates", "2.5,5,5"},
        {"long-life-pool-full", nullptr, "the SBE long-life pool's full write-off"},
        {"software-pool-rates", "R1,R2,R3,R4", "the software pool's rates", "0,40,40,20"},
        {"keep-group", "NAME", "keeps this asset group of the template; again for each group", "every group",
         OptionSpec::Repeatable},
        {"no-groups", nullptr, "keeps none of the template's asset groups"},
        {"overwrite", nullptr, "replaces an existing FILE"},
    },
    runNew,
    "An option the assistant would not ask for that company is refused, with the assistant's checks and messages.",
};

// Only FILE and the password are taken; the command prints and changes nothing.
const CommandSpec kInfoCommand{
    "info",
    "Open an asset file through every check and print its state",
    {{"FILE", "the asset file"}},
    {kPasswordOption},
    runInfo,
    "Prints the open-file state, the data version and the status-bar texts as \"Name: value\" lines.",
};

// The help describes values as stored because runSql prints each column's text without converting
// it.
const CommandSpec kSqlCommand{
    "sql",
    "Run one statement that only reads and print its rows",
    {{"FILE", "the asset file"}, {"STATEMENT", "one SQL statement that only reads, such as \"SELECT ...\""}},
    {
        {"time-limit", "SECONDS", "stops the statement after this many seconds", "60"},
        kPasswordOption,
    },
    runSql,
    "Prints the rows tab-separated under a header line, values as stored: amounts in ten-thousandths, dates as day "
    "numbers from 30 December 1899.",
};

} // namespace fx::cli
