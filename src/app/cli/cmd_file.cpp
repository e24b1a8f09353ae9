// The file commands: new, info, sql.
#include "cliargs.h"
#include "commands.h"
#include "consoleprompter.h"

#include "fileservices/newcompanyfile.h"
#include "store/assetfile.h"
#include "store/database.h"

#include <QFileInfo>

#include <cstdio>

namespace fx::cli {
namespace {

void printLine(const QString &name, const QString &value)
{
    std::printf("%s: %s\n", qPrintable(name), value.toLocal8Bit().constData());
}

QString yesNo(bool value)
{
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

void printRegime(const QString &suffix, const YearRegime &r)
{
    printLine(QStringLiteral("SbeEra") + suffix, yesNo(r.sbe));
    printLine(QStringLiteral("BusinessSizeEra") + suffix, yesNo(r.businessSize));
    printLine(QStringLiteral("LowValuePoolEra") + suffix, yesNo(r.lowValuePool));
    printLine(QStringLiteral("SoftwarePoolEra") + suffix, yesNo(r.softwarePool));
    printLine(QStringLiteral("Reform2012Era") + suffix, yesNo(r.reform2012));
    printLine(QStringLiteral("ConversionImportEra") + suffix, yesNo(r.conversionImport));
}

} // namespace

int RunNew(const QStringList &arguments)
{
    const Args args(arguments, {QStringLiteral("company"), QStringLiteral("year"), QStringLiteral("last-month")},
                    {QStringLiteral("sbe"), QStringLiteral("large-business"), QStringLiteral("overwrite")});
    const QString path = QFileInfo(args.positional(0, QStringLiteral("FILE"))).absoluteFilePath();
    NewCompanyOptions options;
    options.companyName = args.required(QStringLiteral("company")).trimmed();
    options.year = args.requiredInt(QStringLiteral("year"));
    options.lastMonth = args.requiredInt(QStringLiteral("last-month"));
    options.sbe = args.flag(QStringLiteral("sbe"));
    options.largeBusiness = args.flag(QStringLiteral("large-business"));
    options.generalPoolLifeLimit = GeneralPoolLifeLimitFor(options.year, options.lastMonth);
    if (options.companyName.isEmpty())
        throw UsageError(QStringLiteral("Please enter your Company Name."));
    if (options.year < 1900 || options.year > 9999)
        throw UsageError(QStringLiteral("Please enter Current Financial Year."));
    if (options.lastMonth < 1 || options.lastMonth > 12)
        throw UsageError(QStringLiteral("--last-month must be a month from 1 to 12."));

    ConsolePrompter prompter;
    if (QFileInfo::exists(path) && !args.flag(QStringLiteral("overwrite"))) {
        prompter.message(QStringLiteral("%1 already exists. Choose another name, or give --overwrite to replace it.").arg(path));
        return 1;
    }
    QString error;
    auto file = CreateCompanyFile(path, options, prompter, &error);
    if (!file) {
        prompter.message(error, MessageKind::Error);
        return 1;
    }
    std::printf("%s\n", qPrintable(path));
    return 0;
}

int RunInfo(const QStringList &arguments)
{
    const Args args(arguments, {QStringLiteral("password")}, {});
    const QString path = QFileInfo(args.positional(0, QStringLiteral("FILE"))).absoluteFilePath();
    ConsolePrompter prompter;
    prompter.usePasswords(args.values(QStringLiteral("password")));
    auto file = OpenAssetFile(path, prompter);
    if (!file)
        return 1;
    file->state().LastFolder = QFileInfo(path).absolutePath() + u'/';
    const OpenFileState &s = file->state();
    printLine(QStringLiteral("CurrentFile"), s.CurrentFile);
    printLine(QStringLiteral("LastFolder"), s.LastFolder);
    printLine(QStringLiteral("CurrentYear"), QString::number(s.CurrentYear));
    printLine(QStringLiteral("LastMonth"), QString::number(s.LastMonth));
    printLine(QStringLiteral("FirstMonth"), QString::number(s.FirstMonth));
    printLine(QStringLiteral("FinYearStart"), s.FinYearStart.toString());
    printLine(QStringLiteral("FinYearEnd"), s.FinYearEnd.toString());
    printLine(QStringLiteral("LargeBusiness"), yesNo(s.LargeBusiness));
    printLine(QStringLiteral("IsSbe"), yesNo(s.IsSbe));
    printLine(QStringLiteral("Pooling"), yesNo(s.Pooling));
    printLine(QStringLiteral("PoolingStart"), s.PoolingStart.toString());
    printLine(QStringLiteral("Rolled"), yesNo(s.Rolled));
    printLine(QStringLiteral("CountryIndex"), QString::number(s.CountryIndex));
    printRegime(QString(), s.ThisYear);
    printRegime(QStringLiteral("NextYear"), s.NextYear);
    printLine(QStringLiteral("MoneyFormat"), s.MoneyFormat);
    printLine(QStringLiteral("MoneyFormatBlankZero"), s.MoneyFormatBlankZero);
    printLine(QStringLiteral("CanRunEndOfYear"), yesNo(s.Rights.CanRunEndOfYear));
    printLine(QStringLiteral("CanImport"), yesNo(s.Rights.CanImport));
    printLine(QStringLiteral("CanDelete"), yesNo(s.Rights.CanDelete));
    printLine(QStringLiteral("DataVersion"), file->dataVersion().toPlain(2));
    printLine(QStringLiteral("FinancialYearStatus"), file->financialYearStatus());
    printLine(QStringLiteral("AssetFileStatus"), file->assetFileStatus());
    return 0;
}

int RunSql(const QStringList &arguments)
{
    const Args args(arguments, {}, {});
    const QString path = args.positional(0, QStringLiteral("FILE"));
    const QString sql = args.positional(1, QStringLiteral("SELECT statement"));
    ConsolePrompter prompter;
    try {
        auto db = Database::open(path, OpenMode::ReadOnly);
        Statement q = db->prepareOnce(sql);
        if (!q.isReadOnly()) {
            prompter.message(QStringLiteral("Only statements that read the file can be run here."), MessageKind::Error);
            return 1;
        }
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
        prompter.message(e.message(), MessageKind::Error);
        return 1;
    }
    return 0;
}

} // namespace fx::cli
