/*
 * Exercises the chart-of-accounts and tax-code windows against a fresh company file for each test.
 * Each file is named after the test function, so the files can share one temporary directory.
 * Windows are built directly with the file and a ScriptedPrompter, then driven by QTest mouse and
 * key events or by emitting their signals. Results are checked through the windows' models and by
 * reloading rows with LoadAccount and LoadTaxCode. Records are addressed by stored key and turned
 * into view rows with rowOf, so the checks do not depend on sort order. Refusals appear as
 * prompter messages, and confirmations are answered from prompter.answers.
 */
#include "testsupport.h"

#include "ledger/accounts.h"
#include "ledger/tax.h"
#include "store/codetables.h"
#include "store/database.h"
#include "ui/common/fields.h"
#include "ui/ledger/accountchooser.h"
#include "ui/ledger/accountdialog.h"
#include "ui/ledger/accountlistwindow.h"
#include "ui/ledger/accountmodels.h"
#include "ui/ledger/taxdialog.h"
#include "ui/ledger/taxlistwindow.h"

#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

using namespace fx;
using namespace fx::test;
using namespace fx::ui;

namespace {

// Clicks the centre of the cell's visual rect in the viewport, so the cell must be scrolled into
// view for the click to land on it.
void clickCell(QTableView *view, int row, int column)
{
    const QRect rect = view->visualRect(view->model()->index(row, column));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, rect.center());
}

// Finds a button by object name anywhere below parent. When none exists it logs a warning and
// returns nullptr.
QPushButton *button(QWidget *parent, const char *name)
{
    auto *b = parent->findChild<QPushButton *>(QLatin1String(name));
    if (!b)
        qWarning("no button %s", name);
    return b;
}

} // namespace

class tst_LedgerWindows : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void accountListShowsChart();
    void newAccountPresetAndSave();
    void newAccountRefusedKeepsDialog();
    void editRetainedBalance();
    void balancesReadOnlyAfterRollover();
    void setDefaultByClick();
    void deleteRefusedAndRight();
    void chooserLooksForNumber();
    void taxListBoldAndRates();
    void newTaxCodeFieldsByType();
    void editTaxCodeLinkedAccount();
    void deleteLinkedTaxCodeRefused();

private:
    std::unique_ptr<AccountListWindow> accountList();
    // One directory serves the whole test object; init gives each test its own file name inside
    // it.
    QTemporaryDir m_dir;
    std::unique_ptr<AssetFile> m_file;
    ScriptedPrompter m_prompter;
};

void tst_LedgerWindows::init()
{
    m_prompter = ScriptedPrompter();
    // Naming the file after the current test function keeps each test's company file apart from
    // those of earlier tests.
    m_file = MakeCompanyFile(m_dir.path(), CompanyOptions(), QStringLiteral("%1.dat").arg(QTest::currentTestFunction()));
    QVERIFY(m_file);
}

void tst_LedgerWindows::cleanup()
{
    // Closes the file; the directory and earlier files remain until the test object is destroyed.
    m_file.reset();
}

std::unique_ptr<AccountListWindow> tst_LedgerWindows::accountList()
{
    // Delete-on-close is turned off because the unique_ptr owns the window. Otherwise, closing it
    // with Escape would delete the object that the pointer still refers to.
    auto w = std::make_unique<AccountListWindow>(*m_file, m_prompter);
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    w->show();
    return w;
}

void tst_LedgerWindows::accountListShowsChart()
{
    auto w = accountList();
    QCOMPARE(w->windowTitle(), QStringLiteral("Account List"));
    AccountTableModel *m = w->model();
    // A new company file's chart holds 42 accounts.
    QCOMPARE(m->rowCount(), 42);
    // Ordered by number: "1-1110" (Bank) first.
    QCOMPARE(m->index(0, 1).data().toString(), QStringLiteral("1-1110"));
    QCOMPARE(m->index(0, 3).data().toString(), QStringLiteral("Bank"));
    QCOMPARE(m->index(0, 4).data().toString(), QStringLiteral("Asset"));
    QCOMPARE(m->headerData(5, Qt::Horizontal).toString(), QStringLiteral("Default"));
    // rowOf maps a stored account key to its view row. Key 29 starts unchecked in the Default
    // column, while key 1 starts checked.
    const int vehicles = m->rowOf(29);
    QCOMPARE(m->index(vehicles, 5).data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
    QCOMPARE(m->index(m->rowOf(1), 5).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));

    // Print and Preview ask for the catalogue report; Escape closes the window.
    QSignalSpy reports(w.get(), &RecordListWindow::reportRequested);
    // Preview emits reportRequested with the report name and true. The test checks both arguments
    // of the single emission.
    QTest::mouseClick(button(w.get(), "cmdPreview"), Qt::LeftButton);
    QCOMPARE(reports.size(), 1);
    QCOMPARE(reports.at(0).at(0).toString(), QStringLiteral("Account List"));
    QCOMPARE(reports.at(0).at(1).toBool(), true);
    // Escape only hides the window. With delete-on-close off, the object survives and isVisible
    // can still be read.
    QTest::keyClick(w->view(), Qt::Key_Escape);
    QVERIFY(!w->isVisible());
}

void tst_LedgerWindows::newAccountPresetAndSave()
{
    auto w = accountList();
    // The selected row's type and class carry into a new account, so the new dialog starts at type
    // 7 and the expense class.
    w->selectRow(w->model()->rowOf(7)); // Depreciation Expense
    QTest::mouseClick(w->newButton(), Qt::LeftButton);
    AccountDialog *d = w->accountDialog();
    QVERIFY(d);
    QVERIFY(d->isVisible());
    // The new-account dialog also carries the title "Edit Account".
    QCOMPARE(d->windowTitle(), QStringLiteral("Edit Account"));
    QCOMPARE(d->typeBox()->currentData().toInt(), 7);
    QCOMPARE(d->classBox()->currentData().toInt(), int(ClassExpense));
    QVERIFY(!d->balancePanel()->isVisibleTo(d)); // expense accounts carry no retained balance

    // Choosing a balance-sheet type shows the panel with its side preset.
    d->typeBox()->setFocus();
    // Setting the index in code does not emit activated. The test emits it itself so the dialog's
    // type handler runs and updates class, panel and sides.
    d->typeBox()->setCurrentIndex(d->typeBox()->findData(6)); // Loan: liability
    emit d->typeBox()->activated(d->typeBox()->currentIndex());
    QCOMPARE(d->classBox()->currentData().toInt(), int(ClassLiability));
    QVERIFY(d->balancePanel()->isVisibleTo(d));
    QCOMPARE(d->bookSideBox()->currentText(), QStringLiteral("CR"));
    QCOMPARE(d->taxSideBox()->currentText(), QStringLiteral("CR"));

    d->numberEdit()->setText(QStringLiteral("2-2210"));
    d->nameEdit()->setText(QStringLiteral("Equipment Loan"));
    d->bookBalanceEdit()->setText(QStringLiteral("2500"));
    QTest::keyClick(d, Qt::Key_Return); // OK is the default button
    QVERIFY(m_prompter.messages.isEmpty());
    QCOMPARE(d->result(), int(QDialog::Accepted));
    const AccountKey key = d->savedKey();
    // The saved key lies beyond the 42 keys the new file already held. The list then makes that
    // account current.
    QVERIFY(key > 42);
    QCOMPARE(w->currentAccount()->seq, key);
    const auto stored = LoadAccount(m_file->db(), key);
    QCOMPARE(stored->type, 6);
    // A CR balance is stored negative, so 2500 entered on the CR side is stored as -2500.
    QCOMPARE(stored->balanceBook, -Money::fromUnits(2500));
}

void tst_LedgerWindows::newAccountRefusedKeepsDialog()
{
    auto w = accountList();
    QTest::mouseClick(w->newButton(), Qt::LeftButton);
    AccountDialog *d = w->accountDialog();
    QVERIFY(d);
    // 1-2110 is already in the chart, so OK is refused, the dialog stays open and focus returns to
    // the number.
    d->numberEdit()->setText(QStringLiteral("1-2110"));
    d->nameEdit()->setText(QStringLiteral("Copy"));
    QTest::mouseClick(button(d, "cmdOK"), Qt::LeftButton);
    QCOMPARE(m_prompter.messages, QStringList{"This Account Number already exists."});
    QVERIFY(d->isVisible());
    QCOMPARE(d->focusWidget(), d->numberEdit());

    // A fresh number with a blank name is refused next, this time focusing the name field.
    d->numberEdit()->setText(QStringLiteral("9-1111"));
    d->nameEdit()->clear();
    QTest::mouseClick(button(d, "cmdOK"), Qt::LeftButton);
    QCOMPARE(m_prompter.messages.last(), QStringLiteral("Please enter Account Name"));
    QCOMPARE(d->focusWidget(), d->nameEdit());

    // The count is taken before Escape, so an equal count afterwards shows the refused attempts
    // added no account.
    const auto count = m_file->db().ScalarInt(QStringLiteral("SELECT COUNT(*) FROM tblAccount"));
    QTest::keyClick(d, Qt::Key_Escape);
    QVERIFY(!w->accountDialog() || !w->accountDialog()->isVisible());
    QCOMPARE(m_file->db().ScalarInt(QStringLiteral("SELECT COUNT(*) FROM tblAccount")), count);
}

void tst_LedgerWindows::editRetainedBalance()
{
    auto w = accountList();
    w->selectRow(w->model()->rowOf(2)); // Bank: an asset account
    // Return on the selected row opens that account for editing.
    QTest::keyClick(w->view(), Qt::Key_Return);
    AccountDialog *d = w->accountDialog();
    QVERIFY(d);
    QVERIFY(!d->typeBox()->isVisibleTo(d)); // type and class are read-only when editing
    QVERIFY(d->balancePanel()->isVisibleTo(d));
    QCOMPARE(d->numberEdit()->text(), QStringLiteral("1-1110"));
    d->bookBalanceEdit()->setText(QStringLiteral("100"));
    // Index 1 of the book side box is CR, so the 100 typed here is stored as -100.
    d->bookSideBox()->setCurrentIndex(1); // CR
    // The code and tax rate in the user's own ledger: the rate starts at the default.
    QCOMPARE(d->ledgerCodeEdit()->text(), QString());
    QCOMPARE(d->taxRateBox()->currentText(), QStringLiteral("BAS Excluded"));
    // Surrounding spaces are trimmed before saving, as the stored "090" shows.
    d->ledgerCodeEdit()->setText(QStringLiteral(" 090 "));
    d->taxRateBox()->setCurrentText(QStringLiteral("GST on Capital"));
    QTest::mouseClick(button(d, "cmdOK"), Qt::LeftButton);
    QCOMPARE(LoadAccount(m_file->db(), 2)->balanceBook, -Money::fromUnits(100));
    QCOMPARE(LoadAccount(m_file->db(), 2)->ledgerCode, QStringLiteral("090"));
    QCOMPARE(LoadAccount(m_file->db(), 2)->taxRate, QStringLiteral("GST on Capital"));

    // Shown again as 100 CR.
    clickCell(w->view(), w->model()->rowOf(2), 0);
    d = w->accountDialog();
    QVERIFY(d);
    // The balance comes back with two decimals. The tax side remains DR because only the book side
    // was changed.
    QCOMPARE(d->bookBalanceEdit()->text(), QStringLiteral("100.00"));
    QCOMPARE(d->bookSideBox()->currentText(), QStringLiteral("CR"));
    QCOMPARE(d->taxSideBox()->currentText(), QStringLiteral("DR"));
    QCOMPARE(d->ledgerCodeEdit()->text(), QStringLiteral("090"));
    QCOMPARE(d->taxRateBox()->currentText(), QStringLiteral("GST on Capital"));
    d->reject();
}

void tst_LedgerWindows::balancesReadOnlyAfterRollover()
{
    SystemSettings s = m_file->settings();
    // Marks the file as rolled over. After that, an existing account's book balance and side are
    // locked, and so is a new account's tax balance.
    s.rolled = true;
    m_file->saveSettings(s);
    AccountDialog d(*m_file, m_prompter, EditMode::Edit, 2, 0);
    QVERIFY(d.bookBalanceEdit()->isReadOnly());
    QVERIFY(!d.bookSideBox()->isEnabled());
    AccountDialog fresh(*m_file, m_prompter, EditMode::New, 0, 6);
    QVERIFY(fresh.taxBalanceEdit()->isReadOnly());
}

void tst_LedgerWindows::setDefaultByClick()
{
    auto w = accountList();
    const int row = w->model()->rowOf(29);
    // Clicking a column other than Default leaves the stored flag unchanged.
    clickCell(w->view(), row, 3); // not the Default column: nothing
    QVERIFY(!LoadAccount(m_file->db(), 29)->isDefault);
    // Clicking the Default cell moves the default from key 1 to key 29 and makes key 29 the
    // current account.
    clickCell(w->view(), row, 5);
    QVERIFY(LoadAccount(m_file->db(), 29)->isDefault);
    QVERIFY(!LoadAccount(m_file->db(), 1)->isDefault);
    QCOMPARE(w->currentAccount()->seq, AccountKey(29));
    QCOMPARE(w->model()->index(w->model()->rowOf(1), 5).data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked));

    // From the keyboard: Space in the Default column.
    w->view()->setCurrentIndex(w->model()->index(w->model()->rowOf(1), 5));
    // Space on a Default cell has the same effect as the click, moving the default back to key 1.
    QTest::keyClick(w->view(), Qt::Key_Space);
    QVERIFY(LoadAccount(m_file->db(), 1)->isDefault);
}

void tst_LedgerWindows::deleteRefusedAndRight()
{
    {
        auto w = accountList();
        QVERIFY(w->deleteButton()->isEnabled());
        w->selectRow(w->model()->rowOf(1));
        QTest::mouseClick(w->deleteButton(), Qt::LeftButton);
        // Deleting the default account is refused with a message, and the account stays stored.
        QCOMPARE(m_prompter.messages, QStringList{"Cannot delete default account"});
        QVERIFY(LoadAccount(m_file->db(), 1));
    }
    // The delete right is cleared before either list window is built, and both windows then show
    // Delete disabled.
    m_file->state().Rights.CanDelete = false;
    auto w = accountList();
    QVERIFY(!w->deleteButton()->isEnabled());
    TaxListWindow taxes(*m_file, m_prompter);
    QVERIFY(!taxes.deleteButton()->isEnabled());
    // Without the right, the Delete key asks no confirmation question.
    QTest::keyClick(w->view(), Qt::Key_Delete);
    QCOMPARE(m_prompter.questions, QStringList());
}

void tst_LedgerWindows::chooserLooksForNumber()
{
    AccountChooser c(m_file->db(), -4, 20);
    c.show();
    // Two accounts are offered, and key 20 starts as the current row.
    QCOMPARE(c.model()->rowCount(), 2);
    QCOMPARE(c.model()->accountAt(c.view()->currentIndex().row())->seq, AccountKey(20)); // preselected
    // Typing part of a number moves the current row to a matching account: "2-131" lands on key
    // 19, number 2-1310.
    QTest::keyClicks(c.searchEdit(), QStringLiteral("2-131"));
    QCOMPARE(c.model()->accountAt(c.view()->currentIndex().row())->seq, AccountKey(19));
    // Return accepts the dialog with the current row as the chosen account.
    QTest::keyClick(&c, Qt::Key_Return);
    QCOMPARE(c.result(), int(QDialog::Accepted));
    QCOMPARE(c.chosen()->number, QStringLiteral("2-1310"));
    QCOMPARE(c.chosen()->name, QStringLiteral("GST Collected"));
}

void tst_LedgerWindows::taxListBoldAndRates()
{
    TaxListWindow w(*m_file, m_prompter);
    w.show();
    QCOMPARE(w.windowTitle(), QStringLiteral("Tax Code List"));
    TaxListModel *m = w.model();
    QCOMPARE(m->rowCount(), 7);
    // Rows are found by tax code key, so the checks hold whatever order the list uses.
    const int gst = m->rowOf(1), lcg = m->rowOf(6);
    QCOMPARE(m->index(gst, TaxListModel::Rate).data().toString(), QStringLiteral("10.00%"));
    QCOMPARE(m->index(gst, TaxListModel::Type).data().toString(), QStringLiteral("Goods and Services Tax"));
    QCOMPARE(m->index(gst, TaxListModel::Account).data().toString(), QStringLiteral("GST Paid"));
    QVERIFY(!m->index(gst, TaxListModel::Code).data(Qt::FontRole).value<QFont>().bold());
    // Key 6 is shown bold in both its code and description columns, while key 1 is not.
    QVERIFY(m->index(lcg, TaxListModel::Code).data(Qt::FontRole).value<QFont>().bold());
    QVERIFY(m->index(lcg, TaxListModel::Description).data(Qt::FontRole).value<QFont>().bold());
}

void tst_LedgerWindows::newTaxCodeFieldsByType()
{
    TaxListWindow w(*m_file, m_prompter);
    w.show();
    QTest::mouseClick(w.newButton(), Qt::LeftButton);
    TaxDialog *d = w.taxDialog();
    QVERIFY(d);
    QCOMPARE(d->windowTitle(), QStringLiteral("Tax Codes Information"));
    // No type is chosen yet, so the fields that depend on type are hidden.
    QCOMPARE(d->typeBox()->currentIndex(), -1);
    QVERIFY(!d->fieldShown(d->rateBox()));
    QVERIFY(!d->fieldShown(d->linkedGstBox()));

    // OK with an empty code is refused and moves focus to the code field.
    QTest::mouseClick(button(d, "cmdOK"), Qt::LeftButton);
    QCOMPARE(m_prompter.messages.last(), QStringLiteral("Tax Code cannot be left blank."));
    QCOMPARE(d->focusWidget(), d->codeEdit());

    QTest::keyClicks(d->codeEdit(), QStringLiteral("lcx9")); // at most three characters
    QCOMPARE(d->codeEdit()->text(), QStringLiteral("lcx"));
    d->descriptionEdit()->setText(QStringLiteral("Luxury cars, second code"));
    // The luxury car type shows rate, account and threshold but not the linked luxury car code.
    d->typeBox()->setCurrentIndex(TaxLct);
    QVERIFY(d->fieldShown(d->rateBox()));
    QVERIFY(d->fieldShown(d->accountEdit()));
    QVERIFY(d->fieldShown(d->thresholdEdit()));
    QVERIFY(!d->fieldShown(d->linkedLctBox()));
    QCOMPARE(d->thresholdEdit()->value(), Money::fromUnits(63184)); // the file's year (2015-16)
    // The consolidated type hides rate and account and shows both linked-code boxes. The luxury
    // car box offers only its single entry.
    d->typeBox()->setCurrentIndex(TaxConsolidated);
    QVERIFY(!d->fieldShown(d->rateBox()));
    QVERIFY(!d->fieldShown(d->accountEdit()));
    QVERIFY(d->fieldShown(d->linkedGstBox()));
    QVERIFY(d->fieldShown(d->linkedLctBox()));
    QCOMPARE(d->linkedLctBox()->count(), 1); // LCT codes only

    // Without a linked GST code, the save is refused and focus moves to that box.
    QTest::mouseClick(button(d, "cmdOK"), Qt::LeftButton);
    QCOMPARE(m_prompter.messages.last(), QStringLiteral("Please select linked GST Tax Code."));
    QCOMPARE(d->focusWidget(), d->linkedGstBox());
    d->linkedGstBox()->setCurrentIndex(d->linkedGstBox()->findText(QStringLiteral("GST")));
    // Index 0 of the luxury car box holds code key 5, which is stored as linkedLct.
    d->linkedLctBox()->setCurrentIndex(0);
    QTest::mouseClick(button(d, "cmdOK"), Qt::LeftButton);
    QCOMPARE(d->result(), int(QDialog::Accepted));
    const auto saved = LoadTaxCode(m_file->db(), d->savedKey());
    QCOMPARE(saved->code, QStringLiteral("lcx")); // stored as typed
    QCOMPARE(saved->type, int(TaxConsolidated));
    QCOMPARE(saved->linkedGst, std::int64_t(1));
    QCOMPARE(saved->linkedLct, std::int64_t(5));
    // The new code becomes the current row and is shown bold, like key 6.
    QVERIFY(w.model()->index(w.currentRow(), TaxListModel::Code).data(Qt::FontRole).value<QFont>().bold());
    QCOMPARE(w.model()->codeAt(w.currentRow())->key, d->savedKey());
}

void tst_LedgerWindows::editTaxCodeLinkedAccount()
{
    TaxListWindow w(*m_file, m_prompter);
    w.show();
    w.selectRow(w.model()->rowOf(7)); // GSS, linked to GST Collected
    QTest::mouseClick(button(&w, "cmdEdit"), Qt::LeftButton);
    TaxDialog *d = w.taxDialog();
    QVERIFY(d);
    QCOMPARE(d->accountEdit()->text(), QStringLiteral("2-1310"));
    QCOMPARE(d->accountNameLabel()->text(), QStringLiteral("GST Collected"));

    // Typing a known number selects it.
    d->accountEdit()->setText(QStringLiteral("2-1330"));
    // setText does not emit editingFinished. The test emits it itself so the dialog looks up the
    // typed number.
    emit d->accountEdit()->editingFinished();
    // The known number 2-1330 resolves at once to key 20 and its name, so no chooser is opened.
    QCOMPARE(d->linkedAccount(), AccountKey(20));
    QCOMPARE(d->accountNameLabel()->text(), QStringLiteral("GST Paid"));
    QVERIFY(!d->accountChooser());

    // An unknown number opens the picker; choosing there sets the account.
    d->accountEdit()->setText(QStringLiteral("2-13"));
    // "2-13" matches no account, so the chooser opens with that text already in its search field.
    emit d->accountEdit()->editingFinished();
    AccountChooser *c = d->accountChooser();
    QVERIFY(c);
    QCOMPARE(c->searchEdit()->text(), QStringLiteral("2-13"));
    c->view()->setCurrentIndex(c->model()->index(c->model()->rowOf(19), 0));
    // Accepting the chooser writes key 19 and its number 2-1310 back into the dialog.
    c->accept();
    QCOMPARE(d->linkedAccount(), AccountKey(19));
    QCOMPARE(d->accountEdit()->text(), QStringLiteral("2-1310"));

    d->rateBox()->setValue(12.5);
    QTest::mouseClick(button(d, "cmdOK"), Qt::LeftButton);
    QVERIFY(m_prompter.messages.isEmpty());
    const auto saved = LoadTaxCode(m_file->db(), 7);
    QCOMPARE(saved->linkedAccount, AccountKey(19));
    QCOMPARE(saved->rate, 12.5);
    // The list row shows the saved rate with two decimals and a percent sign: 12.5 becomes
    // "12.50%".
    QCOMPARE(w.model()->index(w.currentRow(), TaxListModel::Rate).data().toString(), QStringLiteral("12.50%"));
}

void tst_LedgerWindows::deleteLinkedTaxCodeRefused()
{
    TaxListWindow w(*m_file, m_prompter);
    w.show();
    w.selectRow(w.model()->rowOf(5)); // LCT, linked from LCG
    // Deleting a code that a consolidated code links to is refused, and the message names that
    // consolidated code.
    QTest::mouseClick(w.deleteButton(), Qt::LeftButton);
    QCOMPARE(m_prompter.messages,
             QStringList{"This Tax Code is linked to the consolidated Tax Code LCG and cannot be deleted. "
                         "Link LCG to another code first."});
    QVERIFY(LoadTaxCode(m_file->db(), 5));

    w.selectRow(w.model()->rowOf(2)); // FRE
    // Answering Yes to the confirmation lets FRE be deleted, leaving six of the seven rows.
    m_prompter.answers = {Answer::Yes};
    QTest::mouseClick(w.deleteButton(), Qt::LeftButton);
    QCOMPARE(m_prompter.questions, QStringList{"Do you want to delete Tax Code FRE?"});
    QVERIFY(!LoadTaxCode(m_file->db(), 2));
    QCOMPARE(w.model()->rowCount(), 6);
}

FX_WIDGET_TEST_MAIN(tst_LedgerWindows)
#include "tst_ledgerwindows.moc"
