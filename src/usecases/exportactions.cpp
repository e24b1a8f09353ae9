/*
 * Carries out the Export Data actions: text exports, barcode extracts and ledger journals. Each
 * runs inside RunFileAction, where a message followed by false ends the export. The text and
 * barcode exports gather or check their data first and ask the ExportTarget for a path only when
 * there is something to write. The ledger export takes its path from the input. It checks the
 * period, builds the journals, refuses imbalances, settles missing ledger codes and existing files
 * by ExportChoice, then hands every part to writeAll.
 */
#include "usecases/exportactions.h"

#include "depreciation/depreciation.h"
#include "interchange/reconciliation.h"
#include "ledgerexport/journalsplit.h"
#include "store/assetfile.h"
#include "store/folders.h"
#include "store/safefile.h"

#include <QFile>

#include <memory>

namespace fx::usecase {
namespace {

QString notWritten(const QString &path, const QString &reason)
{
    return QStringLiteral("The file %1 could not be written: %2").arg(path, reason);
}

// Writes every file or, when one cannot be written, none that was not already there.
bool writeAll(Prompter &prompter, const QStringList &paths, const QList<QByteArray> &contents)
{
    std::vector<std::unique_ptr<SafeFile>> files;
    // contents[i] is written to paths[i], so the caller must pass one content per path.
    for (qsizetype i = 0; i < paths.size(); ++i) {
        auto file = std::make_unique<SafeFile>(paths[i]);
        if (!file->open()) {
            prompter.message(notWritten(paths[i], file->error()), MessageKind::Error);
            return false;
        }
        const QByteArray &bytes = contents[i];
        // A short write counts as a failure, just as an error does.
        if (file->device().write(bytes) != bytes.size()) {
            prompter.message(notWritten(paths[i], file->device().errorString()), MessageKind::Error);
            return false;
        }
        // No file is committed until every file has been written; an early return drops them all
        // uncommitted.
        files.push_back(std::move(file));
    }
    for (auto &file : files) {
        if (!file->commit()) {
            prompter.message(notWritten(file->target(), file->error()), MessageKind::Error);
            return false;
        }
    }
    return true;
}

QString accountLines(const std::vector<LedgerJournalLine> &accounts)
{
    QStringList names;
    // Each account is indented two spaces, as "  1200 Plant".
    for (const LedgerJournalLine &a : accounts)
        names << QStringLiteral("  %1 %2").arg(a.accountNumber, a.accountName);
    return names.join(u'\n');
}

bool agreed(Prompter &prompter, ExportChoice choice, const QString &question)
{
    // Yes and No decide without a question; only Ask asks the user.
    if (choice == ExportChoice::Ask)
        return prompter.question(question, Buttons::YesNo) == Answer::Yes;
    return choice == ExportChoice::Yes;
}

} // namespace

ActionResult ExportText(AssetFile &file, Prompter &prompter, ExportKind kind, const ExportOptions &options,
                        const ExportTarget &target)
{
    ActionResult result;
    const ExportKindInfo &info = ExportKindFor(kind);
    result.status = RunFileAction(prompter, QStringLiteral("Exporting the data"), [&] {
        const QList<QStringList> rows = ExportRows(file.db(), info, options.fields);
        // An empty result is reported before the target is asked, so no save dialog opens for
        // nothing.
        if (rows.isEmpty()) {
            prompter.message(NothingToExportMessage());
            return false;
        }
        const std::optional<QString> path = target();
        // A cancelled target ends the export without a message.
        if (!path)
            return false;
        QStringList header;
        if (options.header) {
            // Header captions follow the chosen fields' order, matching the row columns.
            for (int i : options.fields)
                header << info.fields[i].caption;
        }
        QString error;
        if (!WriteExportFile(*path, header, rows, options.delimiter, prompter, &error)) {
            prompter.message(notWritten(*path, error), MessageKind::Error);
            return false;
        }
        // `key` holds the number of rows written.
        result.key = rows.size();
        return true;
    });
    return result;
}

ActionResult ExtractBarcodes(AssetFile &file, Prompter &prompter, bool locations, const ExportTarget &target)
{
    ActionResult result;
    result.status = RunFileAction(prompter, QStringLiteral("Extracting the barcodes"), [&] {
        // A location above 9999 would be written with another location's code.
        if (locations) {
            if (const QString problem = LocationCodeProblem(file.db()); !problem.isEmpty()) {
                prompter.message(problem, MessageKind::Warning);
                return false;
            }
        }
        const std::optional<QString> path = target();
        if (!path)
            return false;
        // The target is asked only after the location codes passed their check.
        const QStringList lines = locations ? LocationBarcodeLines(file.db()) : AssetBarcodeLines(file.db());
        QString error;
        if (!WriteTextLines(*path, lines, &error)) {
            prompter.message(notWritten(*path, error), MessageKind::Error);
            return false;
        }
        result.key = lines.size();
        prompter.message(locations ? LocationsExtractedMessage(*path) : AssetsExtractedMessage(*path));
        return true;
    });
    return result;
}

QString MissingLedgerCodesQuestion(const std::vector<LedgerJournalLine> &accounts)
{
    return QStringLiteral("These accounts have no ledger code:\n%1\nUse the program's account numbers as their codes? "
                          "Choose No to enter the codes in the account list first; nothing is written then.")
        .arg(accountLines(accounts));
}

QString MissingLedgerCodesMessage(const std::vector<LedgerJournalLine> &accounts)
{
    return QStringLiteral("These accounts have no ledger code:\n%1\nEnter their codes in the account list, or let the "
                          "program's account numbers stand in for them; nothing was written.")
        .arg(accountLines(accounts));
}

QString LedgerExportDoneMessage(const LedgerExportDone &done)
{
    // One journal with three lines reads "1 journal (3 lines)".
    const QString journals = done.journals == 1 ? QStringLiteral("1 journal") : QStringLiteral("%1 journals").arg(done.journals);
    const QString lines = done.lines == 1 ? QStringLiteral("1 line") : QStringLiteral("%1 lines").arg(done.lines);
    return QStringLiteral("%1 (%2) written to:\n%3").arg(journals, lines, done.files.join(u'\n'));
}

ActionOutcome<LedgerExportDone> ExportLedgerJournals(AssetFile &file, Prompter &prompter, const LedgerExportInput &input)
{
    ActionOutcome<LedgerExportDone> out;
    out.status = RunFileAction(prompter, QStringLiteral("Exporting the journals for your ledger"), [&] {
        const FinYearContext fy = MakeFinYearContext(file.state());
        const LedgerExportRequest &r = input.request;
        if (const QString problem = LedgerExportPeriodProblem(fy, r.from, r.to); !problem.isEmpty()) {
            prompter.message(problem, MessageKind::Warning);
            return false;
        }
        std::vector<LedgerJournal> journals = BuildLedgerJournals(file.db(), fy, r, prompter);
        if (journals.empty()) {
            prompter.message(NothingToExportMessage());
            return false;
        }
        // Every journal is checked before anything is written, so one imbalance stops the whole
        // export.
        for (const LedgerJournal &j : journals) {
            if (!j.imbalance().isZero()) {
                prompter.message(QStringLiteral("The journal \"%1\" of %2 does not balance to the cent (it is out by %3). "
                                                "Check the books against the register; nothing was written.")
                                     .arg(j.narration, j.date.toString(), CsvAmount(j.imbalance())),
                                 MessageKind::Warning);
                return false;
            }
        }
        if (const auto missing = AccountsWithoutLedgerCode(journals); !missing.empty()) {
            // Under Ask the user's answer decides. Under No the refusal message follows; under Yes
            // the account numbers stand in without a question.
            if (!agreed(prompter, input.useAccountNumbers, MissingLedgerCodesQuestion(missing))) {
                if (input.useAccountNumbers == ExportChoice::No)
                    prompter.message(MissingLedgerCodesMessage(missing), MessageKind::Warning);
                // The count is recorded whenever missing codes refuse the export, so a caller can
                // report it.
                out.detail.withoutCode = int(missing.size());
                return false;
            }
            UseAccountNumbersForMissingCodes(journals);
        }
        std::vector<std::vector<LedgerJournal>> parts;
        if (input.format == LedgerCsvFormat::Cloud) {
            QString error;
            parts = SplitJournals(journals, kCloudJournalLinesPerFile, &error);
            // An empty split means the journals could not be split into files of the allowed size;
            // the splitter's reason is shown with a hint.
            if (parts.empty()) {
                prompter.message(error + QStringLiteral(" Export a shorter period, or the detailed journals."),
                                 MessageKind::Warning);
                return false;
            }
        } else {
            // Other layouts write all the journals to one file.
            parts.push_back(journals);
        }
        // One path per part, all derived from the input path.
        const QStringList paths = NumberedFileNames(input.path, int(parts.size()));
        QStringList existing;
        for (const QString &p : paths) {
            if (PathTaken(p))
                existing << p;
        }
        // Every existing path is listed in one question, rather than one question per file.
        if (!existing.isEmpty()
            && !agreed(prompter, input.replaceFiles,
                       QStringLiteral("These files exist already:\n%1\nReplace them?").arg(existing.join(u'\n')))) {
            if (input.replaceFiles == ExportChoice::No)
                prompter.message(QStringLiteral("These files exist already; nothing was written:\n%1").arg(existing.join(u'\n')),
                                 MessageKind::Warning);
            out.detail.existing = existing;
            return false;
        }
        QList<QByteArray> contents;
        // Each part becomes one file's CSV, in the order of the paths.
        for (const auto &part : parts)
            contents << LedgerJournalsCsv(part, input.format);
        if (!writeAll(prompter, paths, contents))
            return false;
        out.detail.files = paths;
        out.detail.journals = int(journals.size());
        // Lines are summed over all the journals written, across every file.
        for (const LedgerJournal &j : journals)
            out.detail.lines += int(j.lines.size());
        return true;
    });
    return out;
}

} // namespace fx::usecase
