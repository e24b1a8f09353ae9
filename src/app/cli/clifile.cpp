#include "clifile.h"

#include "cliargs.h"
#include "consoleprompter.h"
#include "reportfile.h"

#include "fileservices/transitionalassistant.h"
#include "reports/reportcatalogue.h"
#include "reports/reportparameters.h"
#include "reports/reportrunner.h"
#include "store/folders.h"

#include "store/codetables.h"
#include "store/conversions.h"
#include "store/database.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <cstdio>

namespace fx::cli {

namespace {

// "Asset History 0042 Book.pdf" in the backup's folder; characters a file name should not
// carry become underscores.
QString historyPdfPath(const CommandLineUpgrade &choices, const QString &assetId, int bookTax)
{
    const QString folder = choices.backupPath.isEmpty() ? DocumentsFolder()
                                                        : QFileInfo(choices.backupPath).absolutePath() + u'/';
    QString id = assetId;
    id.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9 _.-]")), QStringLiteral("_"));
    return folder + QStringLiteral("Asset History %1 %2.pdf").arg(id, bookTax == 0 ? u"Book" : u"Tax");
}

} // namespace

UpgradeFrontEnd CommandLineUpgradeFrontEnd(const CommandLineUpgrade &choices, ConsolePrompter &prompter)
{
    UpgradeFrontEnd frontEnd;
    frontEnd.runAssistant = [choices, &prompter](TransitionalAssistant &assistant) {
        UnattendedTransitionalChoices unattended;
        unattended.backupPath = choices.backupPath;
        unattended.deleteTransactions = choices.deleteTransactions;
        unattended.listed = [&](const QList<TransitionalCandidate> &candidates) {
            prompter.message(choices.deleteTransactions
                                 ? QStringLiteral("The later transactions of these assets are deleted so that they "
                                                  "take the new diminishing-value rate; enter them again afterwards:")
                                 : QStringLiteral("These assets keep their later transactions and the old "
                                                  "diminishing-value rate (give --yes to delete the transactions):"));
            for (const TransitionalCandidate &c : candidates)
                prompter.message(QStringLiteral("  %1  %2").arg(FormatAssetID(c.assetId), c.description));
        };
        const bool done = RunTransitionalAssistantUnattended(assistant, unattended);
        if (done)
            prompter.message(QStringLiteral("The file as it was before the upgrade is backed up in %1")
                                 .arg(QDir::toNativeSeparators(assistant.backupPath())));
        if (assistant.reminderVisible())
            prompter.message(QStringLiteral("Remember to re-enter the deleted transactions."));
        return done;
    };
    frontEnd.printAssetHistory = [choices, &prompter](AssetFile &file, const TransitionalCandidate &asset, int bookTax) {
        const QString pdf = historyPdfPath(choices, asset.assetId, bookTax);
        ReportCatalogue catalogue;
        OpenCatalogue(catalogue, false);
        ReportParameters parameters;
        ResetReportParameters(parameters, file.state());
        SetSingleAssetParameters(parameters, asset.assetId, bookTax);
        FileFrontEnd output(Output::Pdf, pdf, false, prompter);
        ReportRunContext context{file, catalogue, parameters, prompter, output, nullptr, false};
        RunReport(context, QStringLiteral("Asset History"), true, false, true, false);
        if (output.written)
            prompter.message(QStringLiteral("Asset History written to %1").arg(QDir::toNativeSeparators(pdf)));
    };
    return frontEnd;
}

std::unique_ptr<AssetFile> OpenFileForCommand(const Args &args, ConsolePrompter &prompter,
                                              const CommandLineUpgrade &upgrade)
{
    const QString path = QFileInfo(args.positional(0, QStringLiteral("FILE"))).absoluteFilePath();
    prompter.usePasswords(args.values(QStringLiteral("password")));
    auto file = OpenCompanyFile(path, prompter, CommandLineUpgradeFrontEnd(upgrade, prompter));
    if (file)
        file->state().LastFolder = QFileInfo(path).absolutePath() + u'/';
    return file;
}

int Refuse(ConsolePrompter &prompter, const QString &text)
{
    prompter.message(text, MessageKind::Warning);
    return 1;
}

void PrintTabbedRow(const QStringList &fields)
{
    QStringList clean;
    clean.reserve(fields.size());
    for (QString f : fields) {
        f.replace(u'\t', u' ').replace(u'\r', u' ').replace(u'\n', u' ');
        clean << f;
    }
    std::printf("%s\n", clean.join(u'\t').toUtf8().constData());
}

QString EscapeLineBreaks(const QString &value)
{
    QString out;
    out.reserve(value.size());
    for (const QChar c : value) {
        if (c == u'\\')
            out += QStringLiteral("\\\\");
        else if (c == u'\n')
            out += QStringLiteral("\\n");
        else if (c == u'\r')
            out += QStringLiteral("\\r");
        else
            out += c;
    }
    return out;
}

void PrintNameValue(const QString &name, const QString &value)
{
    std::printf("%s: %s\n", name.toUtf8().constData(), EscapeLineBreaks(value).toUtf8().constData());
}

QString PlainAmount(Money amount)
{
    return amount.toPlain(amount.raw() % 100 == 0 ? 2 : 4);
}

} // namespace fx::cli
