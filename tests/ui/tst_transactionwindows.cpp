// The ledger windows: a transaction entered in "Asset Transaction" writes the same rows as
// fixarium-cli post with the same inputs; its journal preview equals what it posts and takes
// the account changes; the transaction list deletes it again; the journal list, the summary
// and the pool windows show what was posted.
#include "../domain/postingfixture.h"
#include "uitest.h"

#include "store/codetables.h"
#include "ui/common/fields.h"
#include "ui/ledger/balancingdialog.h"
#include "ui/ledger/groupaccountsgrid.h"
#include "ui/ledger/journalwindows.h"
#include "ui/ledger/poolwindows.h"
#include "ui/ledger/transactionjournaldialog.h"
#include "ui/ledger/transactionlistwindow.h"
#include "ui/ledger/transactionwindow.h"
#include "ui/register/chooserwidgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>

using namespace fx;
using namespace fx::test;
using namespace fx::ui;

namespace {

// Every table a posting writes, each row as one text.
QStringList postedRows(Database &db)
{
    // Collects every row of each table in the list, so two databases compare as two flat lists and
    // a mismatch names the table it is in.
    QStringList rows;
    // The tables are read in this fixed order, so both files give their rows in the same sequence.
    for (const char *table : {"tblAsset", "tblTransaction", "tblJournal", "tblHistory", "tblPrivateUse", "tblPooling",
                              "tblGeneralPooling", "tblLongLifePooling", "tblPoolJournal", "tblBalance", "tblAssetList"}) {
        // Each table is sorted by its first column, so rows written in a different order still
        // line up when two files are compared.
        Statement s = db.prepare(QStringLiteral("SELECT * FROM %1 ORDER BY 1").arg(QLatin1String(table)));
        while (s.next()) {
            QStringList cells;
            for (int c = 0; c < s.columnCount(); ++c)
                cells << s.toText(c);
            // Each row becomes the table name, a space and its cells joined by '|'.
            rows << QLatin1String(table) + u' ' + cells.join(u'|');
        }
    }
    return rows;
}

// One transaction as both ways enter it.
struct Entry
{
    // Picks the company that makeFile builds. When true, it gets the 2012 options; otherwise it
    // gets a 2016 company with pooling switched on.
    bool sbe = false;
    AssetEntry asset;
    // When set, makeFile marks the stored asset rolled and no longer editable before the
    // transaction is entered.
    bool rolled = false;
    // Transaction type code, given both to chooseType and to --type.
    int type = 0;
    Day date;              // none for a fixed date
    // Null means no amount is entered in the window and no --amount is passed.
    const char *amount = nullptr;
    // -1 means not given; any value of 0 or more is typed into the window and passed as
    // --private-use.
    double privateUse = -1;
    // Ticks retainBox in the window and adds --retain on the command line.
    bool retain = false;
    // An empty note adds no --description, but enter() still sets the note field to it.
    QString note = QString();
};

// Creates the folder, makes a company file in it, enters e.asset and writes the new asset's key to
// *assetKey. Two calls with the same Entry build two files that should be alike.
std::unique_ptr<AssetFile> makeFile(const QString &folder, const Entry &e, std::int64_t *assetKey)
{
    QDir().mkpath(folder);
    std::unique_ptr<AssetFile> file;
    if (e.sbe) {
        // SBE entries get the 2012 company options; the others get a 2016 company with pooling
        // switched on.
        file = MakeCompanyFile(folder, CompanyOptions(2012, 6, true, false));
    } else {
        NewCompanyOptions o = CompanyOptions(2016, 6, false, false);
        o.pooling = true;
        file = MakeCompanyFile(folder, o);
    }
    *assetKey = EnterAsset(*file, e.asset);
    // Rolled is forced straight into tblAsset: Asset_Rolled becomes 1 and Asset_Can_Edit becomes
    // 0. The entries pair this with change of private use, adjustment and pool adjustment.
    if (e.rolled)
        file->db().exec(QStringLiteral("UPDATE tblAsset SET Asset_Rolled = 1, Asset_Can_Edit = 0 WHERE Asset_Seq = ?"),
                        {static_cast<long long>(*assetKey)});
    return file;
}

// Builds the fixarium-cli arguments for the same Entry. Each optional flag is added under the same
// condition enter() uses for its field, so both paths get the same inputs.
QStringList cliWords(const QString &path, const Entry &e)
{
    // --tax-inclusive is always passed.
    QStringList w{QStringLiteral("post"), path, QStringLiteral("--asset"), QString::fromLatin1(e.asset.id.toLatin1()),
                  QStringLiteral("--type"), QString::number(e.type), QStringLiteral("--tax-inclusive")};
    // A set date is written as yyyy-MM-dd, so 31 December 2015 becomes 2015-12-31.
    if (!e.date.isNull())
        w << QStringLiteral("--date") << e.date.toQDate().toString(QStringLiteral("yyyy-MM-dd"));
    if (e.amount)
        w << QStringLiteral("--amount") << QString::fromLatin1(e.amount);
    // QString::number turns a private use of 30 into "30".
    if (e.privateUse >= 0)
        w << QStringLiteral("--private-use") << QString::number(e.privateUse);
    if (e.retain)
        w << QStringLiteral("--retain");
    if (!e.note.isEmpty())
        w << QStringLiteral("--description") << e.note;
    return w;
}

// Enters the transaction in the window as a user would, field by field.
void enter(TransactionWindow &w, std::int64_t assetKey, const Entry &e)
{
    // QVERIFY returns from this void helper on failure, so the caller's later w.ok() shows the
    // window's messages.
    QVERIFY(w.chooseAsset(assetKey));
    w.chooseType(e.type);
    // A null date stands for types whose date is fixed; nothing is typed and leaveDate is not
    // called.
    if (!e.date.isNull()) {
        w.dateField()->setValue(e.date);
        // leaveDate checks the date as leaving the field would. A refusal fails the test here, not
        // later at ok().
        QVERIFY(w.leaveDate());
    }
    if (e.amount) {
        // The amount text is parsed by amount() and then committed with leaveAmount; its result is
        // not checked.
        w.amountField()->setValue(amount(e.amount));
        w.leaveAmount();
    }
    if (e.privateUse >= 0) {
        // Private use is typed as text and must be accepted on leaving the field.
        w.newPrivateUseField()->setText(QString::number(e.privateUse));
        QVERIFY(w.leaveNewPrivateUse());
    }
    if (e.retain)
        w.retainBox()->setChecked(true);
    // The note is set last and always set, even when empty.
    w.noteField()->setText(e.note);
}

// One Entry per transaction type. The first element of each pair is the data row name. The last
// three use the SBE company, and the rolled entries are the ones whose types need a rolled asset.
std::vector<std::pair<const char *, Entry>> entries()
{
    return {
        {"voluntary disposal", {false, {"1", "Plant and Equipment", ymd(2015, 7, 1), "11000"}, false,
                                TranVoluntaryDisposal, ymd(2015, 12, 31), "12100", -1, false, QStringLiteral("Sold")}},
        {"involuntary disposal", {false, {"1", "Plant and Equipment", ymd(2013, 7, 1), "22000"}, false,
                                  TranInvoluntaryDisposal, ymd(2015, 12, 31), "22000"}},
        {"write-off", {false, {"1", "Office Equipment", ymd(2015, 7, 1), "5500"}, false, TranWriteOff, ymd(2016, 3, 31),
                       nullptr, -1, true}},
        {"revaluation", {false, {"1", "Plant and Equipment", ymd(2015, 7, 1), "22000"}, false, TranRevalue,
                         ymd(2015, 9, 30), "15000"}},
        {"second element", {false, {"1", "Plant and Equipment", ymd(2015, 7, 1), "11000", 20}, false, TranSecondElement,
                            Day(), "2200"}},
        {"low-value pooled disposal", {false, {"1", "Plant and Equipment", ymd(2015, 7, 1), "880"}, false,
                                       TranDisposalLowValuePooled, ymd(2016, 2, 1), "440"}},
        {"change of private use", {false, {"1", "Plant and Equipment", ymd(2014, 7, 1), "11000", 20}, true,
                                   TranChangePrivateUse, Day(), nullptr, 30}},
        {"adjustment", {false, {"1", "Plant and Equipment", ymd(2014, 7, 1), "11000"}, true, TranAdjustment, Day(), "500"}},
        {"general pool disposal", {true, {"1", "Plant and Equipment", ymd(2009, 2, 3), "22000"}, false,
                                   TranDisposalGeneralPooled, ymd(2011, 11, 30), "5500"}},
        {"second element on a pooled asset", {true, {"1", "Motor Vehicles", ymd(2011, 8, 1), "44000", 25}, false,
                                              TranSecondElementPooled, Day(), "3300"}},
        {"pool adjustment", {true, {"1", "Plant and Equipment", ymd(2010, 3, 1), "11000", 10}, true, TranPoolAdjustment,
                             Day(), "1000"}},
    };
}

} // namespace

// Each slot builds fresh files under m_dir, so the tests do not depend on one another's postings.
class tst_TransactionWindows : public QObject
{
    Q_OBJECT

private slots:
    void windowAndCommandLinePostTheSameRows_data();
    void windowAndCommandLinePostTheSameRows();
    void balancingOffsetThroughTheWindow();
    void previewEqualsPostingAndTakesTheAccountChange();
    void windowChecks();
    void listViewsAndDeletes();
    void journalList();
    void poolWindows();
    void screenshots();

private:
    // Holds every file the slots make; each slot uses its own subfolder name.
    QTemporaryDir m_dir;
    // Shared by every slot. Messages pile up across slots, so a check reads the last message or
    // clears the list first; answers are queued just before a question is expected.
    ScriptedPrompter m_prompter;
};

// The row carries only an index, since Entry is not a test column type; the test looks the entry
// up again in entries().
void tst_TransactionWindows::windowAndCommandLinePostTheSameRows_data()
{
    QTest::addColumn<int>("index");
    const auto all = entries();
    for (std::size_t i = 0; i < all.size(); ++i)
        QTest::newRow(all[i].first) << int(i);
}

// Posts one entry through the window into file a and through the command line into file b,
// compares every posted row, then deletes the window's posting.
void tst_TransactionWindows::windowAndCommandLinePostTheSameRows()
{
    QFETCH(int, index);
    const Entry e = entries()[std::size_t(index)].second;
    const QString base = m_dir.filePath(QStringLiteral("parity%1").arg(index));
    std::int64_t keyA = 0, keyB = 0;
    auto fileA = makeFile(base + QStringLiteral("/a"), e, &keyA);
    auto fileB = makeFile(base + QStringLiteral("/b"), e, &keyB);
    // Both files are made from the same Entry, so their asset keys must match; otherwise key
    // columns would differ between the dumps.
    QVERIFY(keyA > 0 && keyA == keyB);
    const QString pathB = fileB->path();
    // Releases file b so the command line opens the file at pathB on its own.
    fileB.reset();

    // Dump taken before posting, so the later delete can be checked against it.
    const QString before = ComparableDump(fileA->db());
    // Cleared so a failing ok() shows only this window's messages.
    m_prompter.messages.clear();
    TransactionWindow w(*fileA, m_prompter);
    enter(w, keyA, e);
    QVERIFY2(w.ok(), qPrintable(m_prompter.messages.join(u'\n')));
    QString err;
    // A status of 0 means the command line posted; err receives its error text.
    QCOMPARE(RunCliStatus(cliWords(pathB, e), nullptr, &err), 0);
    auto db = Database::open(pathB, OpenMode::ReadOnly);
    // The window's posting and the command line's must give identical rows in every table
    // postedRows reads.
    QCOMPARE(postedRows(fileA->db()), postedRows(*db));

    // The list's Delete gives the file back as it was.
    TransactionListWindow list(*fileA, m_prompter, [] { return false; });
    QVERIFY(!list.rows().empty());
    // Queued to answer the delete confirmation.
    m_prompter.answers = {Answer::Yes};
    // The last row is the transaction just posted; row 0 is the acquisition, which cannot be
    // deleted.
    QVERIFY2(list.deleteRow(int(list.rows().size()) - 1), qPrintable(m_prompter.messages.join(u'\n')));
    // After the delete, the file must match the dump taken before the posting.
    QCOMPARE(ComparableDump(fileA->db()), before);
}

// A disposal whose offset is allocated to a replacement asset in "Balancing Charge": the same
// rows as the command line's allocation, and the list's Delete gives the file back.
void tst_TransactionWindows::balancingOffsetThroughTheWindow()
{
    // An involuntary disposal whose amount equals its 22000 cost, so there is an offset to
    // allocate.
    const Entry e{false, {"1", "Plant and Equipment", ymd(2013, 7, 1), "22000"}, false, TranInvoluntaryDisposal,
                  ymd(2015, 12, 31), "22000"};
    const QString base = m_dir.filePath(QStringLiteral("balancing"));
    std::int64_t keyA = 0, keyB = 0;
    auto fileA = makeFile(base + QStringLiteral("/a"), e, &keyA);
    auto fileB = makeFile(base + QStringLiteral("/b"), e, &keyB);
    // Asset 2 is the replacement. It is entered into both files so id "2" names it in the dialog
    // and in --allocate.
    for (auto *f : {fileA.get(), fileB.get()})
        QVERIFY(EnterAsset(*f, {"2", "Plant and Equipment", ymd(2015, 8, 1), "8800"}) > 0);
    const QString pathB = fileB->path();
    fileB.reset();
    const QString before = ComparableDump(fileA->db());

    TransactionWindow w(*fileA, m_prompter);
    enter(w, keyA, e);
    // Switching balancing on must enable the button that opens the allocation dialog.
    w.setBalancing(true);
    QVERIFY(w.balancingButton()->isEnabled());
    w.openBalancing();
    auto *dialog = w.findChild<BalancingChargeDialog *>();
    QVERIFY(dialog);
    // Row 0 allocates 3000 to asset 2, the same as the command line's 2=3000.
    dialog->grid()->item(0, BalancingChargeDialog::ColId)->setText(QStringLiteral("2"));
    dialog->grid()->item(0, BalancingChargeDialog::ColCharge)->setText(QStringLiteral("3000"));
    dialog->accept();
    // The accepted allocation shows in the window as Tax_This_Year, formatted as $3,000.00.
    QCOMPARE(w.figure(QStringLiteral("Tax_This_Year")), QStringLiteral("$3,000.00"));
    QVERIFY2(w.ok(), qPrintable(m_prompter.messages.join(u'\n')));
    QString err;
    // The same allocation given as id=amount after --allocate.
    QCOMPARE(RunCliStatus(cliWords(pathB, e) << QStringLiteral("--balancing-offset") << QStringLiteral("--allocate")
                                             << QStringLiteral("2=3000"),
                          nullptr, &err),
             0);
    auto db = Database::open(pathB, OpenMode::ReadOnly);
    QCOMPARE(postedRows(fileA->db()), postedRows(*db));

    TransactionListWindow list(*fileA, m_prompter, [] { return false; });
    m_prompter.answers = {Answer::Yes};
    QVERIFY(list.deleteRow(int(list.rows().size()) - 1));
    QCOMPARE(ComparableDump(fileA->db()), before);
}

// Checks two things. A preview cancelled after an account change leaves no change. A preview
// accepted with one change keeps it, and the journals posted then equal the preview line for line.
void tst_TransactionWindows::previewEqualsPostingAndTakesTheAccountChange()
{
    const Entry e{false, {"1", "Plant and Equipment", ymd(2015, 7, 1), "11000"}, false, TranVoluntaryDisposal,
                  ymd(2015, 12, 31), "12100"};
    std::int64_t key = 0;
    auto file = makeFile(m_dir.filePath(QStringLiteral("preview")), e, &key);
    Database &db = file->db();
    // The file's loan account, found by its type; its key becomes the new account for the bank
    // line.
    const std::int64_t loan =
        db.ScalarInt(QStringLiteral("SELECT Account_Seq FROM tblAccount WHERE Account_Type = ?"), {int(AccountLoan)});
    TransactionWindow w(*file, m_prompter);
    enter(w, key, e);

    // Cancel forgets a change made in the preview.
    ScriptedDialogs dialogs;
    // Each step answers the next dialog opened, and its return value becomes that dialog's result.
    dialogs.steps << [&](QDialog &d) {
        auto &journal = static_cast<TransactionJournalDialog &>(d);
        journal.setSide(SideTax);
        const auto lines = journal.lines();
        const auto bank = std::find_if(lines.begin(), lines.end(), [](const PreviewLine &l) { return l.slot == SlotBank; });
        // The change succeeds but the dialog is rejected, so the window must keep nothing. -1 is
        // returned instead when the change itself fails.
        return journal.changeAccount(int(bank - lines.begin()), loan) ? int(QDialog::Rejected) : -1;
    };
    // journals() reports false after a rejected preview, and no account change is recorded.
    QVERIFY(!w.journals());
    QVERIFY(w.accountChanges().empty());

    // OK keeps it: every bank line of the tax side moves, lines that cannot change offer no button.
    QStringList preview;
    dialogs.steps << [&](QDialog &d) {
        auto &journal = static_cast<TransactionJournalDialog &>(d);
        journal.setSide(SideTax);
        const auto lines = journal.lines();
        const auto bank = std::find_if(lines.begin(), lines.end(), [](const PreviewLine &l) { return l.slot == SlotBank; });
        const auto cost = std::find_if(lines.begin(), lines.end(), [](const PreviewLine &l) { return l.slot == SlotAssetsAtCost; });
        // The step gives up with -1 if either line is missing or if the assets-at-cost line offers
        // a change, which it must not.
        if (bank == lines.end() || cost == lines.end() || journal.lineCanChange(int(cost - lines.begin())))
            return -1;
        if (!journal.changeAccount(int(bank - lines.begin()), loan))
            return -1;
        // After the change, both sides are recorded in the form "side account debit credit date",
        // the same form the posted journals are read into below.
        for (int side : {SideBook, SideTax}) {
            journal.setSide(side);
            for (const PreviewLine &l : journal.lines())
                preview << QStringLiteral("%1 %2 %3 %4 %5").arg(side).arg(l.account).arg(l.debit.toPlain(), l.credit.toPlain(),
                                                                                     l.date.toString());
        }
        return int(QDialog::Accepted);
    };
    QVERIFY(w.journals());
    QCOMPARE(dialogs.titles.last(), QStringLiteral("Transaction Journal"));
    // Exactly one account change is carried from the preview to the posting.
    QCOMPARE(w.accountChanges().size(), std::size_t(1));
    QVERIFY(w.ok());
    // The highest transaction key is the one ok() has just posted.
    const std::int64_t posted = db.ScalarInt(QStringLiteral("SELECT MAX(Transaction_Seq) FROM tblTransaction"));
    QStringList lines;
    // Lines with account 0 are left out, and the order is by side and then journal key, matching
    // the preview's side-then-line order.
    Statement s = db.prepare(QStringLiteral("SELECT Journal_Book_Tax, Journal_Account_Seq, Journal_DR, Journal_CR, Journal_Date"
                                            " FROM tblJournal WHERE Journal_Transaction_Seq = ? AND Journal_Account_Seq <> 0"
                                            " ORDER BY Journal_Book_Tax, Journal_Seq"));
    s.bind(1, static_cast<long long>(posted));
    while (s.next())
        lines << QStringLiteral("%1 %2 %3 %4 %5").arg(s.toInt(0)).arg(s.toInt(1)).arg(s.toMoney(2).toPlain(),
                                                                             s.toMoney(3).toPlain(), s.toDay(4).toString());
    QCOMPARE(lines, preview);
    // The loan account must appear on side 1, the tax side where it was changed, and never on side
    // 0.
    QVERIFY(lines.filter(QStringLiteral("1 %1 ").arg(loan)).size() >= 1);
    QCOMPARE(lines.filter(QStringLiteral("0 %1 ").arg(loan)).size(), 0);
}

// Steps through the window's refusals and its page, tab, caption and note changes as the asset,
// type and date change.
void tst_TransactionWindows::windowChecks()
{
    // No date is given, so makeFile only needs the asset; the window is driven by hand below.
    const Entry e{false, {"1", "Plant and Equipment", ymd(2015, 8, 1), "11000"}, false, TranVoluntaryDisposal, Day()};
    std::int64_t key = 0;
    auto file = makeFile(m_dir.filePath(QStringLiteral("checks")), e, &key);
    const std::int64_t pooled = EnterAsset(*file, {"2", "Plant and Equipment", ymd(2015, 7, 1), "880"});
    TransactionWindow w(*file, m_prompter);
    m_prompter.messages.clear();
    // Each ok() with a field still missing is refused, and the last message names that field.
    QVERIFY(!w.ok());
    QCOMPARE(m_prompter.messages.last(), QStringLiteral("Please select Asset."));
    QVERIFY(w.chooseAsset(key));
    QVERIFY(!w.ok());
    QCOMPARE(m_prompter.messages.last(), QStringLiteral("Please enter the Transaction Date."));
    // Dates outside the year or before the acquisition are refused.
    const std::vector<std::pair<Day, QString>> dates{
        {ymd(2015, 6, 30), QStringLiteral("Transaction Date cannot be outside current financial year.")},
        {ymd(2015, 7, 20), QStringLiteral("The Transaction Date cannot be earlier than the Acquisition date")}};
    // 30 June 2015 falls outside the year, and 20 July 2015 is before the 1 August 2015
    // acquisition; each refusal leaves its own message.
    for (const auto &[day, message] : dates) {
        w.dateField()->setValue(day);
        QVERIFY(!w.leaveDate());
        QCOMPARE(m_prompter.messages.last(), message);
    }
    // The page follows the type; a second element shows its fixed date.
    w.dateField()->setValue(ymd(2015, 12, 31));
    QVERIFY(w.leaveDate());
    QCOMPARE(w.pages()->currentWidget()->objectName(), QStringLiteral("p6")); // 2015-16 is in the SBE era
    QCOMPARE(w.inputTabs()->currentWidget()->objectName(), QStringLiteral("t1"));
    QCOMPARE(w.amountCaption()->text(), QStringLiteral("Sale Amount:"));
    w.chooseType(TranSecondElement);
    // A second element takes the acquisition date, shown as dd/MM/yyyy.
    QCOMPARE(w.fixedDate()->text(), QStringLiteral("01/08/2015"));
    QCOMPARE(w.amountCaption()->text(), QStringLiteral("Second Element of Cost:"));
    QCOMPARE(w.pages()->currentWidget()->objectName(), QStringLiteral("p5"));
    w.chooseType(TranRevalue);
    QCOMPARE(w.figure(QStringLiteral("Tax_Note")), QStringLiteral("No tax transaction is created for asset revaluation"));
    // A pooled asset's write-off says no tax transaction is created.
    QVERIFY(w.chooseAsset(pooled));
    w.chooseType(TranWriteOff);
    w.dateField()->setValue(ymd(2016, 1, 31));
    QVERIFY(w.leaveDate());
    QCOMPARE(w.inputTabs()->currentWidget()->objectName(), QStringLiteral("t0"));
    QCOMPARE(w.figure(QStringLiteral("Tax_Note")),
             QStringLiteral("No tax transaction is created for writing off pooled assets"));
}

// Posts a revaluation, then checks the list, the summary, the two refused deletes and a confirmed
// delete.
void tst_TransactionWindows::listViewsAndDeletes()
{
    const Entry e{false, {"1", "Plant and Equipment", ymd(2015, 7, 1), "22000"}, false, TranRevalue, ymd(2015, 9, 30), "15000"};
    std::int64_t key = 0;
    auto file = makeFile(m_dir.filePath(QStringLiteral("list")), e, &key);
    TransactionWindow w(*file, m_prompter);
    enter(w, key, e);
    QVERIFY(w.ok());
    // Read by the list each time it is asked, so flipping it later changes whether deleteRow is
    // allowed.
    bool editing = true;
    TransactionListWindow list(*file, m_prompter, [&] { return editing; });
    // One row for the acquisition and one for the revaluation.
    QCOMPARE(list.rows().size(), std::size_t(2));
    QCOMPARE(list.grid()->item(1, 5)->text(), QStringLiteral("$15,000.00"));
    // The summary shows the stored figures; a revaluation has no tax journal.
    TransactionSummaryDialog summary(*file, m_prompter, list.rows()[1].key);
    // A revaluation opens the summary on page 4, showing the stored new book value.
    QCOMPARE(summary.page(), 4);
    QCOMPARE(summary.figure(QStringLiteral("Book_New_WDV")), QStringLiteral("$15,000.00"));
    m_prompter.messages.clear();
    // With no tax journal, taxJournal() fails and leaves exactly this one message.
    QVERIFY(!summary.taxJournal());
    QCOMPARE(m_prompter.messages, QStringList{QStringLiteral("There are no Tax Journals for this transaction.")});
    // No delete while an asset is being edited, nor of the acquisition.
    QVERIFY(!list.deleteRow(1));
    QCOMPARE(m_prompter.messages.last(), QStringLiteral("Cannot delete transactions while an asset is being edited. Please"
                                                        " close asset information form."));
    editing = false;
    // Even with editing off, row 0, the acquisition, is refused with its own message.
    QVERIFY(!list.deleteRow(0));
    QCOMPARE(m_prompter.messages.last(), QStringLiteral("Cannot delete Asset Aquisitions."));
    m_prompter.answers = {Answer::Yes};
    QVERIFY(list.deleteRow(1));
    QCOMPARE(list.rows().size(), std::size_t(1));
    // Deleting the revaluation makes the asset editable again, Asset_Can_Edit 1.
    QCOMPARE(file->db().ScalarInt(QStringLiteral("SELECT Asset_Can_Edit FROM tblAsset WHERE Asset_Seq = ?"),
                                  {static_cast<long long>(key)}),
             1);
}

// Posts a disposal and checks the journal list's headings, filters, edit button, entry dialog and
// a view for a missing transaction.
void tst_TransactionWindows::journalList()
{
    const Entry e{false, {"1", "Plant and Equipment", ymd(2015, 7, 1), "11000"}, false, TranVoluntaryDisposal,
                  ymd(2015, 12, 31), "12100"};
    std::int64_t key = 0;
    auto file = makeFile(m_dir.filePath(QStringLiteral("journals")), e, &key);
    TransactionWindow w(*file, m_prompter);
    enter(w, key, e);
    QVERIFY(w.ok());
    JournalListWindow list(*file, m_prompter);
    // Book side, every kind: two headings, the disposal's named by its type.
    auto headings = [&] {
        QStringList h;
        for (const JournalListRow &r : list.rows())
            if (r.heading)
                h << r.number + u' ' + r.description;
        return h;
    };
    // Transaction numbers are padded to ten digits; both transactions show number 1.
    QCOMPARE(headings(), (QStringList{"0000000001 Asset Acquisition", "0000000001 Voluntary Disposal of Asset"}));
    // Side index 1 together with the Acquisitions kind leaves only the acquisition's heading.
    list.sideChoice()->setCurrentIndex(1);
    list.kindChoice()->setCurrentIndex(int(JournalKind::Acquisitions));
    QCOMPARE(headings(), QStringList{"0000000001 Asset Acquisition"});
    for (const JournalListRow &r : list.rows())
        QCOMPARE(r.transactionType, int(TranAcquisition));
    // Leaving a box without a change reads nothing again.
    const int reads = list.reads();
    list.applyFilter();
    QCOMPARE(list.reads(), reads);
    // Edit only on a heading; the view shows the lines and their totals.
    list.grid()->setCurrentCell(1, 0);
    QVERIFY(!list.editButton()->isEnabled());
    list.grid()->setCurrentCell(0, 0);
    QVERIFY(list.editButton()->isEnabled());
    ScriptedDialogs dialogs;
    QVERIFY(list.editRow(0));
    QCOMPARE(dialogs.titles, QStringList{QStringLiteral("Journal Entry")});
    m_prompter.messages.clear();
    // 999 names no transaction, so the view refuses and leaves exactly this message.
    QVERIFY(!OpenJournalView(&list, *file, m_prompter, 999, SideBook));
    QCOMPARE(m_prompter.messages, QStringList{QStringLiteral("There are no journals for this transaction.")});
}

// Builds an SBE file with a single asset and no transaction, then checks the pool list, the
// low-value statement and the pool information tabs.
void tst_TransactionWindows::poolWindows()
{
    const Entry e{true, {"1", "Plant and Equipment", ymd(2011, 9, 1), "22000"}, false, 0, Day()};
    std::int64_t key = 0;
    auto file = makeFile(m_dir.filePath(QStringLiteral("pools")), e, &key);
    // false gives the general pool list; true, below, gives the low-value statement.
    PoolListWindow pools(*file, m_prompter, false);
    QCOMPARE(pools.countLabel()->text(), QStringLiteral("1"));
    QVERIFY(!pools.assetGrid()->isColumnHidden(5));
    QCOMPARE(pools.reportTitle(), QStringLiteral("Asset List for General SBE Pool"));
    // The software pool hides columns 4 and 5 and counts no assets.
    pools.setPool(PoolSoftware);
    QVERIFY(pools.assetGrid()->isColumnHidden(4));
    QVERIFY(pools.assetGrid()->isColumnHidden(5));
    QCOMPARE(pools.countLabel()->text(), QStringLiteral("0"));
    // Tab 1 is the summary, and the report title follows the tab.
    pools.tabs()->setCurrentIndex(1);
    QCOMPARE(pools.reportTitle(), QStringLiteral("Software Pool Summary"));
    pools.setPool(PoolGeneral);
    QVERIFY(pools.summaryGrid()->rowCount() >= 1);
    QCOMPARE(pools.summaryGrid()->horizontalHeaderItem(6)->text(), QStringLiteral("Closing Balance"));

    PoolListWindow low(*file, m_prompter, true);
    QCOMPARE(low.reportTitle(), QStringLiteral("Low-Value Pool Statement"));
    PoolInformationWindow info(*file, m_prompter, false);
    QCOMPARE(info.tabs()->count(), 4); // 2012: before the reform, the long-life pool is offered
    QVERIFY(info.accounts(PoolGeneral));
    QVERIFY(info.accounts(PoolGeneral)->rowCount() > 0);
}

// With FX_SCREENSHOTS set to a folder, each window is saved there at 1280x800 to be checked by eye.
void tst_TransactionWindows::screenshots()
{
    // Nothing is saved unless FX_SCREENSHOTS names a folder.
    const QString folder = qEnvironmentVariable("FX_SCREENSHOTS");
    if (folder.isEmpty())
        QSKIP("FX_SCREENSHOTS names no folder");
    QDir().mkpath(folder);
    const Entry e{false, {"1", "Plant and Equipment", ymd(2013, 7, 1), "22000"}, false, TranInvoluntaryDisposal,
                  ymd(2015, 12, 31), "22000"};
    std::int64_t key = 0;
    auto file = makeFile(m_dir.filePath(QStringLiteral("shots")), e, &key);
    EnterAsset(*file, {"2", "Plant and Equipment", ymd(2015, 7, 1), "880"});
    // Shows the widget at 1280x800 and processes events so it is laid out and painted before
    // grab(); a failed save fails the test.
    auto shoot = [&](QWidget &w, const QString &name) {
        w.resize(1280, 800);
        w.show();
        QCoreApplication::processEvents();
        QVERIFY(w.grab().save(QDir(folder).filePath(name + QStringLiteral(".png"))));
    };
    TransactionWindow t(*file, m_prompter);
    enter(t, key, e);
    // Balancing is switched on without an allocation, so the screenshot shows the enabled button.
    t.setBalancing(true);
    shoot(t, QStringLiteral("asset-transaction"));
    ScriptedDialogs dialogs;
    // The journal dialog is shot and rejected, so no account change reaches the posting.
    dialogs.steps << [&](QDialog &d) {
        shoot(d, QStringLiteral("transaction-journal"));
        return int(QDialog::Rejected);
    };
    t.journals();
    QVERIFY(t.ok());
    TransactionListWindow list(*file, m_prompter, [] { return false; });
    shoot(list, QStringLiteral("transaction-list"));
    // The last list row is the disposal just posted.
    TransactionSummaryDialog summary(*file, m_prompter, list.rows().back().key);
    shoot(summary, QStringLiteral("transaction-summary"));
    JournalListWindow journals(*file, m_prompter);
    shoot(journals, QStringLiteral("journal-list"));
    dialogs.steps << [&](QDialog &d) {
        shoot(d, QStringLiteral("journal-entry"));
        return int(QDialog::Accepted);
    };
    // If the last row cannot be edited, row 0 is tried; either way the entry dialog is shot and
    // accepted.
    QVERIFY(journals.editRow(int(journals.rows().size()) - 1) || journals.editRow(0));
    PoolListWindow pools(*file, m_prompter, false);
    pools.setPool(PoolLowValue);
    shoot(pools, QStringLiteral("asset-pools"));
    pools.tabs()->setCurrentIndex(1);
    shoot(pools, QStringLiteral("asset-pools-summary"));
    PoolListWindow low(*file, m_prompter, true);
    shoot(low, QStringLiteral("low-value-pool"));
    PoolInformationWindow info(*file, m_prompter, false);
    shoot(info, QStringLiteral("pool-information"));
    PoolInformationWindow lowInfo(*file, m_prompter, true);
    shoot(lowInfo, QStringLiteral("low-value-pool-information"));
}

FX_WIDGET_TEST_MAIN(tst_TransactionWindows)
#include "tst_transactionwindows.moc"
