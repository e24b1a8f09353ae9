// The Export Data commands: the field dialog, the file they write, and the barcode extracts.
#include "uitest.h"

#include "interchange/reconciliation.h"

#include "shell/textexport.h"
#include "store/database.h"
#include "ui/shell/exportdialog.h"
#include "ui/common/fields.h"
#include "ui/shell/ledgerexportdialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QClipboard>
#include <QFile>
#include <QListWidget>
#include <QMenu>
#include <QRadioButton>

using namespace fx;
using namespace fx::test;
using namespace fx::ui;

namespace {

// Returns the file's whole contents, or an empty array when it cannot be opened, so a missing file
// never matches a non-empty expected text.
QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Answers the field dialog: only the given fields, comma-separated, with a header.
std::function<int(QDialog &)> chooseFields(const QStringList &captions)
{
    // Captures the captions by value because the lambda runs later, when an export command opens
    // the field dialog. It empties the chosen list, then adds each caption on its own by selecting
    // only that item in the available list, so the order of the captions becomes the column order.
    return [captions](QDialog &d) {
        auto &dialog = dynamic_cast<ExportFieldDialog &>(d);
        dialog.removeAll();
        for (const QString &c : captions) {
            dialog.available()->clearSelection();
            dialog.available()->findItems(c, Qt::MatchExactly).first()->setSelected(true);
            dialog.addSelected();
        }
        // Comma replaces the tab default; the header checkbox is left as the dialog set it.
        dialog.comma()->setChecked(true);
        return int(QDialog::Accepted);
    };
}

} // namespace

class tst_ExportDialog : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void fieldDialog();
    void exportWritesTheFile();
    void nothingToExport();
    void overwriteNoStops();
    void debugShowsTheSelect();
    void journalsNeedTheJournalBuilder();
    void barcodeExtract();
    void ledgerJournals();
    void ledgerPeriodOutsideTheYear();

private:
    MainWindow &openWindow(const StartupSwitches &switches = {});
    // Recreated in init for each test function, so every test writes into its own folder.
    std::unique_ptr<QTemporaryDir> m_dir;
    // Reset in cleanup, so each test's shell and window are torn down before the next init
    // replaces m_dir and removes the previous folder.
    std::unique_ptr<ShellFixture> m_shell;
};

void tst_ExportDialog::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_shell = std::make_unique<ShellFixture>();
}

void tst_ExportDialog::cleanup()
{
    m_shell.reset();
}

MainWindow &tst_ExportDialog::openWindow(const StartupSwitches &switches)
{
    MainWindow &w = m_shell->make(switches);
    // The unique_ptr returned here is a temporary that is destroyed at the end of the statement,
    // so only the path is kept and the window opens the file itself.
    const QString path = MakeCompanyFile(m_dir->path())->path();
    // QVERIFY returns from the enclosing function on failure, and this function returns a
    // reference, so the check is wrapped in a lambda returning void; a failure is still recorded
    // but the window is returned.
    [&] { QVERIFY(w.openAssetFile(path)); }();
    return w;
}

void tst_ExportDialog::fieldDialog()
{
    // Built directly, without a main window or file, to test the dialog alone.
    ExportFieldDialog dialog(ExportKind::Accounts);
    dialog.open();
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Export File"));
    ExportOptions o = dialog.options();
    // For accounts the defaults are fields 0, 1 and 2, tab-separated, with a header.
    QCOMPARE(o.fields, QList<int>({0, 1, 2}));
    QCOMPARE(o.delimiter, QChar(u'\t'));
    QVERIFY(o.header);
    dialog.chosen()->setCurrentRow(2);
    // Row 2 moved up twice: {0,1,2} becomes {0,2,1} and then {2,0,1}.
    dialog.moveSelected(-1);
    dialog.moveSelected(-1);
    QCOMPARE(dialog.options().fields, QList<int>({2, 0, 1}));
    dialog.chosen()->clearSelection();
    dialog.chosen()->item(1)->setSelected(true);
    // Removing row 1 (field 0) leaves {2,1}, and the available list then holds one item.
    dialog.removeSelected();
    QCOMPARE(dialog.options().fields, QList<int>({2, 1}));
    QCOMPARE(dialog.available()->count(), 1);
    dialog.header()->setChecked(false);
    dialog.comma()->setChecked(true);
    o = dialog.options();
    QCOMPARE(o.delimiter, QChar(u','));
    QVERIFY(!o.header);
    dialog.removeAll();
    dialog.accept(); // nothing chosen: stays open
    QVERIFY(dialog.isVisible());
    dialog.addAll();
    dialog.accept();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
}

void tst_ExportDialog::exportWritesTheFile()
{
    MainWindow &w = openWindow();
    // The name contains a comma, so the comma-separated output must quote it; card type 3 is
    // expected to be written as Vendor.
    w.assetFile()->db().exec(QStringLiteral("INSERT INTO tblCard (Card_Type, Card_Name, Card_First_Name) VALUES (3, 'Smith, Jones', 'Al')"));
    ScriptedDialogs dialogs;
    dialogs.steps << chooseFields({QStringLiteral("Last Name/Company Name"), QStringLiteral("Card Type")});
    const QString target = m_dir->filePath(QStringLiteral("CARD.TXT"));
    // Queued answer for the save-file dialog, which records its title and suggested name.
    m_shell->files.answers << target;
    w.runCommand(cmd::ExportCards);
    QCOMPARE(dialogs.titles, QStringList{QStringLiteral("Export File")});
    QCOMPARE(m_shell->files.titles, QStringList{QStringLiteral("Export Data to ...")});
    QCOMPARE(m_shell->files.suggestedNames, QStringList{QStringLiteral("CARD.TXT")});
    // The header line comes first, lines end with CRLF, and only the field containing a comma is
    // quoted.
    QCOMPARE(readFile(target), QByteArray("Last Name/Company Name,Card Type\r\n\"Smith, Jones\",Vendor\r\n"));
    QCOMPARE(m_shell->prompter.progressTexts.last(), QStringLiteral("Exporting..."));
}

void tst_ExportDialog::nothingToExport()
{
    MainWindow &w = openWindow();
    ScriptedDialogs dialogs;
    // Accepts the field dialog as it stands; with nothing to export, the command stops with a
    // message before it asks for a file name.
    dialogs.steps << [](QDialog &) { return int(QDialog::Accepted); };
    w.runCommand(cmd::ExportService);
    QCOMPARE(m_shell->prompter.messages, QStringList{QStringLiteral("Nothing to export.")});
    QVERIFY(m_shell->files.titles.isEmpty());
}

void tst_ExportDialog::overwriteNoStops()
{
    MainWindow &w = openWindow();
    const QString target = m_dir->filePath(QStringLiteral("ACCOUNT.TXT"));
    QFile existing(target);
    QVERIFY(existing.open(QIODevice::WriteOnly));
    existing.write("keep me");
    existing.close();
    ScriptedDialogs dialogs;
    // Two exports, each with a field dialog and a file answer; the overwrite question is answered
    // No the first time and Yes the second.
    dialogs.steps << [](QDialog &) { return int(QDialog::Accepted); } << [](QDialog &) { return int(QDialog::Accepted); };
    m_shell->files.answers << target << target;
    m_shell->prompter.answers << Answer::No << Answer::Yes;
    w.runCommand(cmd::ExportAccounts);
    QCOMPARE(m_shell->prompter.questions.last(),
             QStringLiteral("The file you have selected already exists.\nSelect YES if you want to overwrite existing file, "
                            "otherwise press NO."));
    // After No, the existing file is left untouched.
    QCOMPARE(readFile(target), QByteArray("keep me"));
    w.runCommand(cmd::ExportAccounts);
    // After Yes, the file is replaced by the default tab-separated export, header first.
    QVERIFY(readFile(target).startsWith("Account Number\tAccount Name\tAccount Type\r\n"));
}

void tst_ExportDialog::debugShowsTheSelect()
{
    StartupSwitches debug;
    // With debug on, the export also opens a Debug dialog and puts its SELECT statement on the
    // clipboard.
    debug.debug = true;
    MainWindow &w = openWindow(debug);
    ScriptedDialogs dialogs;
    dialogs.steps << chooseFields({QStringLiteral("Account Number")}) << [](QDialog &) { return int(QDialog::Accepted); };
    w.runCommand(cmd::ExportAccounts);
    QCOMPARE(dialogs.titles, QStringList({"Export File", "Debug"}));
    // One chosen field yields a one-column SELECT, ordered by account number and then by name.
    QCOMPARE(QApplication::clipboard()->text(),
             QStringLiteral("SELECT tblAccount.Account_Number FROM tblAccount ORDER BY tblAccount.Account_Number, "
                            "tblAccount.Account_Name"));
}

void tst_ExportDialog::journalsNeedTheJournalBuilder()
{
    MainWindow &w = openWindow();
    int rebuilds = 0;
    // Replaces the journal builder hook with one that counts its calls and writes one journal row
    // of 250, the one row the export is expected to write.
    m_shell->registry.hooks.rebuildDepreciationJournal = [&rebuilds](MainWindow &, AssetFile &file) {
        ++rebuilds;
        file.db().exec(QStringLiteral("INSERT INTO tblDepnJournal VALUES (1, 1, 7, ?, 0)"), {Money::fromUnits(250)});
        return true;
    };
    QVERIFY(w.commandAction(cmd::ExportJournals)->isVisible());
    ScriptedDialogs dialogs;
    dialogs.steps << chooseFields({QStringLiteral("Account Number"), QStringLiteral("Debit"), QStringLiteral("Credit")});
    const QString target = m_dir->filePath(QStringLiteral("JOURNAL.TXT"));
    m_shell->files.answers << target;
    w.runCommand(cmd::ExportJournals);
    QCOMPARE(rebuilds, 1);
    // The builder ran exactly once, and its 250 appears as a debit with a 0.00 credit.
    QCOMPARE(readFile(target), QByteArray("Account Number,Debit,Credit\r\n6-1300,250.00,0.00\r\n"));

    // A refused rebuild stops the export.
    m_shell->registry.hooks.rebuildDepreciationJournal = [](MainWindow &, AssetFile &) { return false; };
    // Removed first, so its absence afterwards shows that nothing was written once the builder
    // returns false.
    QFile::remove(target);
    dialogs.steps << chooseFields({QStringLiteral("Account Number")});
    m_shell->files.answers << target;
    w.runCommand(cmd::ExportJournals);
    QVERIFY(!QFile::exists(target));
}

void tst_ExportDialog::barcodeExtract()
{
    MainWindow &w = openWindow();
    // A location above 9999 would get another location's code: the extract is refused.
    w.assetFile()->db().exec(QStringLiteral("INSERT INTO tblCard (Card_Seq, Card_Type, Card_Name) VALUES (12345, 1, 'Store')"));
    const QString target = m_dir->filePath(QStringLiteral("LOCBARCODE.TXT"));
    w.runCommand(cmd::ExportLocationBarcodes);
    QVERIFY(m_shell->files.titles.isEmpty());
    // The refusal comes before any file dialog and names the card and its sequence.
    QCOMPARE(m_shell->prompter.messages, QStringList{LocationCodeTooLargeMessage(QStringLiteral("Store"), 12345)});
    m_shell->prompter.messages.clear();
    // With the sequence lowered to 2345 the extract runs; each line is LOC with the sequence, a
    // semicolon and the name.
    w.assetFile()->db().exec(QStringLiteral("UPDATE tblCard SET Card_Seq = 2345 WHERE Card_Seq = 12345"));
    m_shell->files.answers << target;
    w.runCommand(cmd::ExportLocationBarcodes);
    QCOMPARE(m_shell->files.titles, QStringList{QStringLiteral("Extract Locations to ...")});
    QCOMPARE(m_shell->files.suggestedNames, QStringList{QStringLiteral("LOCBARCODE.TXT")});
    QCOMPARE(readFile(target), QByteArray("LOC2345;Store\r\n"));
    QCOMPARE(m_shell->prompter.messages, QStringList{QStringLiteral("All Locations have been extracted to file ") + target});
    // An empty file name stands for a cancelled dialog: the asset extract writes nothing and adds
    // no message, so the count stays at one.
    m_shell->files.answers << QString(); // cancelled
    w.runCommand(cmd::ExportAssetBarcodes);
    QCOMPARE(m_shell->files.titles.last(), QStringLiteral("Extract Assets to ..."));
    QCOMPARE(m_shell->files.suggestedNames.last(), QStringLiteral("ASTBARCODE.TXT"));
    QCOMPARE(m_shell->prompter.messages.size(), 1);
}

void tst_ExportDialog::ledgerJournals()
{
    MainWindow &w = openWindow();
    Database &db = w.assetFile()->db();
    const Day day = w.assetFile()->state().FinYearStart + 10;
    // One transaction ten days into the year, with a balanced pair of journal lines: 100 debit on
    // account 1 and 100 credit on account 2.
    db.exec(QStringLiteral("INSERT INTO tblTransaction (Transaction_Type, Transaction_Date) VALUES (1, ?)"), {day});
    const std::int64_t t = db.lastInsertId();
    for (const auto &[account, dr, cr] : {std::tuple{1, 100, 0}, {2, 0, 100}})
        db.exec(QStringLiteral("INSERT INTO tblJournal (Journal_Transaction_Seq, Journal_Account_Seq, Journal_DR, Journal_CR,"
                               " Journal_Date, Journal_Book_Tax) VALUES (?, ?, ?, ?, ?, 0)"),
                {static_cast<long long>(t), account, Money::fromUnits(dr), Money::fromUnits(cr), day});
    // Only account 1 gets a ledger code; account 2 has none, which raises the question answered
    // below.
    db.exec(QStringLiteral("UPDATE tblAccount SET Account_Ledger_Code = '610' WHERE Account_Seq = 1"));
    QVERIFY(w.commandAction(cmd::ExportLedgerJournals)->isVisible());
    QCOMPARE(w.commandAction(cmd::ExportLedgerJournals)->text(), QStringLiteral("Journals for &Your Ledger..."));

    ScriptedDialogs dialogs;
    dialogs.steps << [](QDialog &d) {
        auto &dialog = dynamic_cast<LedgerExportDialog &>(d);
        // Book, the whole year, detailed and the cloud layout unless chosen otherwise.
        const LedgerExportRequest r = dialog.request();
        // Rejects unless the defaults are book side, detailed and the cloud layout, so a changed
        // default shows up as a failed export.
        if (r.side != SideBook || r.summary || dialog.format() != LedgerCsvFormat::Cloud)
            return int(QDialog::Rejected);
        dialog.toMonth()->setCurrentIndex(0);
        return int(QDialog::Accepted);
    };
    const QString target = m_dir->filePath(QStringLiteral("JOURNALS.csv"));
    m_shell->files.answers << target;
    m_shell->prompter.answers << Answer::Yes; // the account without a code takes its number
    w.runCommand(cmd::ExportLedgerJournals);
    QCOMPARE(dialogs.titles, QStringList{QStringLiteral("Journals for Your Ledger")});
    QCOMPARE(m_shell->files.suggestedNames, QStringList{QStringLiteral("JOURNALS.csv")});
    QCOMPARE(m_shell->prompter.questions.size(), 1);
    // The question names the account without a code by its number and name.
    QVERIFY(m_shell->prompter.questions[0].contains(QStringLiteral("1-1110 Business Cheque Account")));
    const QByteArray date = day.toString().toUtf8();
    // Debits are positive and credits negative in one Amount column; the coded account shows 610
    // and the other shows its number, 1-1110.
    QCOMPARE(readFile(target), QByteArray("Narration,Date,Description,AccountCode,TaxRate,Amount\r\n"
                                          "Asset Acquisition (transaction 1),") + date
                                   + ",Plant and Equipment at Cost,610,BAS Excluded,100.00\r\n"
                                     "Asset Acquisition (transaction 1),"
                                   + date + ",Business Cheque Account,1-1110,BAS Excluded,-100.00\r\n");
    QVERIFY(m_shell->prompter.messages.last().startsWith(QStringLiteral("1 journal (2 lines) written to:\n")));
}

void tst_ExportDialog::ledgerPeriodOutsideTheYear()
{
    MainWindow &w = openWindow();
    const OpenFileState &state = w.assetFile()->state();
    // Built directly on the open file's state and the shell's prompter, so its checks report
    // through the scripted prompter.
    LedgerExportDialog dialog(state, m_shell->prompter);
    dialog.byDates()->setChecked(true);
    dialog.fromDate()->setValue(state.FinYearStart - 1);
    // A start one day before the year is refused, so the result stays Rejected.
    dialog.accept();
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QVERIFY(m_shell->prompter.messages.last().startsWith(QStringLiteral("The period must lie in the current financial year")));
    dialog.fromDate()->setValue(state.FinYearEnd);
    dialog.toDate()->setValue(state.FinYearEnd - 1);
    dialog.accept();
    // A period that starts on the year end and ends the day before is refused as ending before it
    // starts.
    QVERIFY(m_shell->prompter.messages.last().startsWith(QStringLiteral("The period ends before it starts")));
    dialog.toDate()->setValue(state.FinYearEnd);
    dialog.accept();
    // A single-day period on the last day of the year is accepted.
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
}

FX_WIDGET_TEST_MAIN(tst_ExportDialog)
#include "tst_exportdialog.moc"
