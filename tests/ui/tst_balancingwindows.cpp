/*
 * Drives the balancing-charge windows against a real company file built fresh for each test. The
 * file holds two assets: one with depreciation already entered, which is later disposed of
 * involuntarily, and one that serves as the replacement. Some tests post the disposal and then
 * settle its offset through the pending list and its dialog. Others open the dialog directly,
 * either for a disposal being entered or from a built session. All of them check labels, grid
 * cells, prompter messages and the rows stored in the database.
 */
#include "../domain/postingfixture.h"

#include "ledger/balancing.h"
#include "ui/common/fields.h"
#include "ui/ledger/balancingdialog.h"
#include "ui/ledger/pendingbalancingview.h"
#include "ui/shell/shellregistry.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

using namespace fx;
using namespace fx::test;
using namespace fx::ui;

namespace {

// Types an amount into a box and leaves it.
void leave(MoneyField *field, const char *typed)
{
    field->setValue(amount(typed));
    // Setting the value alone does not count as leaving the box, so the signal is raised by hand.
    // The label checks that follow each call expect the dialog to have recalculated.
    emit field->editingFinished();
}

} // namespace

// "Pending Balancing Charges" and "Balancing Charge" as a user works them.
class tst_BalancingWindows : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void registered();
    void settleFromThePendingList();
    void disposalAllocationGrid();
    void largeBusinessChargesAreComputed();

private:
    std::int64_t disposeWithOffset();

    QTemporaryDir m_dir;
    std::unique_ptr<AssetFile> m_file;
    ScriptedPrompter m_prompter;
    std::int64_t m_sold = 0;
    std::int64_t m_replacement = 0;
};

void tst_BalancingWindows::init()
{
    // m_dir lives for the whole run while init runs before each test, so the counter gives every
    // test its own file name in the same directory.
    static int made = 0;
    m_prompter = ScriptedPrompter();
    // Releases the previous test's file before the next one is made.
    m_file.reset();
    m_file = MakeCompanyFile(m_dir.path(), CompanyOptions(2016, 6, false, false), QStringLiteral("%1.dat").arg(++made));
    QVERIFY(m_file);
    m_sold = EnterAsset(*m_file, {"1", "Plant and Equipment", ymd(2013, 7, 1), "20000", 0, false, -1, 0, BasisMonthly,
                                  "FRE", "10000", "10000"});
    m_replacement = EnterAsset(*m_file, {"2", "Plant and Equipment", ymd(2015, 8, 3), "8000", 0, false, -1, 0,
                                         BasisMonthly, "FRE"});
    // Each EnterAsset call must return a positive id, or the tests below would post against
    // nothing.
    QVERIFY(m_sold > 0 && m_replacement > 0);
}

// The involuntary disposal of asset 1 for 15,000.00: 6,000.00 assessable, all of it offset
// to next year.
std::int64_t tst_BalancingWindows::disposeWithOffset()
{
    return Post(*m_file, m_sold, {TranInvoluntaryDisposal, ymd(2015, 12, 31), "16500", true, -1, true});
}

void tst_BalancingWindows::registered()
{
    ShellRegistry registry;
    RegisterAllWindows(registry);
    QVERIFY(registry.hasView(QStringLiteral("Pending Balancing Charges")));
}

void tst_BalancingWindows::settleFromThePendingList()
{
    QVERIFY(disposeWithOffset() > 0);
    PendingBalancingChargesView view(*m_file, m_prompter);
    view.show();
    QCOMPARE(view.windowTitle(), QStringLiteral("Pending Balancing Charges"));
    QTableWidget *grid = view.grid();
    // The disposal posted above is the only balancing charge waiting, so the list holds exactly
    // one row.
    QCOMPARE(grid->rowCount(), 1);
    QStringList cells;
    for (int c = 0; c < grid->columnCount(); ++c)
        cells << grid->horizontalHeaderItem(c)->text() + u'=' + grid->item(0, c)->text();
    QCOMPARE(cells, (QStringList{"Asset ID=0000000001", "Name=Asset 1", "Date Sold=31/12/2015", "Due Date=30/06/2017",
                                 "Balancing Charge=$6,000.00"}));
    QSignalSpy settled(&view, &PendingBalancingChargesView::settled);

    // With one row, the edit button opens the dialog for that disposal and keeps it reachable
    // through view.dialog().
    QTest::mouseClick(view.editButton(), Qt::LeftButton);
    BalancingChargeDialog *dialog = view.dialog();
    QVERIFY(dialog);
    QVERIFY(dialog->isVisible());
    QCOMPARE(dialog->windowTitle(), QStringLiteral("Balancing Charge"));
    QCOMPARE(dialog->label(QStringLiteral("lblAssessableGain"))->text(), QStringLiteral("$6,000.00"));
    QCOMPARE(dialog->offsetField()->value(), amount("6000"));
    // Keep 5,500.00 offset: 500.00 is taxed now.
    leave(dialog->offsetField(), "5500");
    // The gain after offset is the gain less what stays offset: 6,000.00 − 5,500.00 = 500.00.
    QCOMPARE(dialog->label(QStringLiteral("lblGainAfterOffset"))->text(), QStringLiteral("$500.00"));
    // The replacement asset typed by its number, 1,000.00 allocated to it.
    dialog->grid()->item(0, BalancingChargeDialog::ColId)->setText(QStringLiteral("2"));
    // Typing "2" in the id cell looks the asset up, so its name and cost fill in without a find
    // button.
    QCOMPARE(dialog->grid()->item(0, BalancingChargeDialog::ColName)->text(), QStringLiteral("Asset 2"));
    QCOMPARE(dialog->grid()->item(0, BalancingChargeDialog::ColCost)->text(), QStringLiteral("$8,000.00"));
    dialog->grid()->item(0, BalancingChargeDialog::ColCharge)->setText(QStringLiteral("1000"));
    QCOMPARE(dialog->label(QStringLiteral("lblThisYear"))->text(), QStringLiteral("$1,000.00"));
    // The 5,500.00 kept offset is split between the replacement and next year: 1,000.00 is
    // allocated now, leaving 5,500.00 − 1,000.00 = 4,500.00 for next year.
    QCOMPARE(dialog->label(QStringLiteral("lblNextYear"))->text(), QStringLiteral("$4,500.00"));
    QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("cmdOK")), Qt::LeftButton);
    QCOMPARE(m_prompter.messages, QStringList());
    // OK with nothing shown by the prompter emits settled exactly once.
    QCOMPARE(settled.count(), 1);
    QCOMPARE(grid->rowCount(), 1);
    // The row stays in the list because an amount is still carried to next year. Its last column
    // drops to that 4,500.00.
    QCOMPARE(grid->item(0, 4)->text(), QStringLiteral("$4,500.00"));
    Database &db = m_file->db();
    QCOMPARE(db.ScalarInt(QStringLiteral("SELECT COUNT(*) FROM tblTransaction WHERE Transaction_Type = 9")), 2);
    // The settlement must leave every journal balanced.
    QCOMPARE(UnbalancedJournals(db), QStringList());
}

void tst_BalancingWindows::disposalAllocationGrid()
{
    TTransaction t(*m_file);
    // The disposal is entered into a transaction that is never posted, so the dialog works on
    // unsaved figures and reports them through the callback.
    Enter(t, m_sold, {TranInvoluntaryDisposal, ymd(2015, 12, 31), "16500", true, -1, true});
    Money thisYear, nextYear;
    bool accepted = false;
    BalancingChargeDialog *dialog = OpenBalancingForDisposal(
        nullptr, *m_file, m_prompter, t.Disposal(), TransactionTypeName(t.type), t.assessableGain, t.thisYearRelief,
        t.nextYearRelief, [&](Money ty, Money ny) {
            accepted = true;
            thisYear = ty;
            nextYear = ny;
        });
    QVERIFY(dialog->isVisible());
    // Opened for a disposal being entered, the dialog has no settlement-due label, unlike the one
    // opened from the pending list.
    QVERIFY(!dialog->findChild<QLabel *>(QStringLiteral("lblSettlementDue")));
    // Its own ID is refused and the row stays empty.
    QTableWidget *grid = dialog->grid();
    grid->item(0, BalancingChargeDialog::ColId)->setText(QStringLiteral("0000000001"));
    QCOMPARE(m_prompter.messages, QStringList{QStringLiteral("Cannot allocate asset balancing charge to itself.")});
    // Typing the disposed asset's own id is refused with a message and the cell is cleared.
    QCOMPARE(grid->item(0, BalancingChargeDialog::ColId)->text(), QString());
    // More than the gain cannot be offset.
    m_prompter.messages.clear();
    leave(dialog->offsetField(), "6000.01");
    QCOMPARE(m_prompter.messages, QStringList{QStringLiteral("Value of the offset cannot be greater than Assessible Gain")});
    // An offset above the 6,000.00 gain is refused, and the box goes back to its last accepted
    // value.
    QCOMPARE(dialog->offsetField()->value(), amount("6000"));
    m_prompter.messages.clear();
    // The find button picks the replacement; Tab past the charge column of the last row adds a row.
    QVERIFY(dialog->chooseAsset(0, m_replacement));
    QCOMPARE(grid->rowCount(), 1);
    grid->item(0, BalancingChargeDialog::ColCharge)->setText(QStringLiteral("2500"));
    grid->setFocus();
    grid->setCurrentCell(0, BalancingChargeDialog::ColCharge);
    QTest::keyClick(grid, Qt::Key_Tab);
    QCOMPARE(grid->rowCount(), 2);
    // Tab from the charge cell of the last row appends a row and moves the cursor into it.
    QCOMPARE(grid->currentRow(), 1);
    // Delete takes the empty row away again.
    QTest::keyClick(grid, Qt::Key_Delete);
    QCOMPARE(grid->rowCount(), 1);
    // A file that refuses the allocation: the failure is shown and the dialog stays for another OK.
    Database &db = m_file->db();
    // The trigger makes every insert into the allocation table fail, so the save path meets an
    // error partway through.
    db.exec(QStringLiteral("CREATE TRIGGER refuse_entry BEFORE INSERT ON tblBalanceEntry"
                           " BEGIN SELECT RAISE(ABORT, 'disk I/O error'); END"));
    QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("cmdOK")), Qt::LeftButton);
    QCOMPARE(m_prompter.messages,
             QStringList{QStringLiteral("Keeping the allocation failed: disk I/O error\nNothing was changed.")});
    QVERIFY(!accepted);
    QVERIFY(dialog->isVisible());
    // After the failure no database transaction is left open. The dialog stays up, nothing is
    // accepted, and OK can be pressed again.
    QVERIFY(!db.inTransaction());
    db.exec(QStringLiteral("DROP TRIGGER refuse_entry"));
    m_prompter.messages.clear();
    QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("cmdOK")), Qt::LeftButton);
    QVERIFY(accepted);
    QCOMPARE(thisYear, amount("2500"));
    // With the full 6,000.00 offset kept, 2,500.00 goes to this year and 6,000.00 − 2,500.00 =
    // 3,500.00 to next year.
    QCOMPARE(nextYear, amount("3500"));
    // Only the second OK stored an entry, so exactly one exists.
    QCOMPARE(LoadBalanceEntries(m_file->db()).size(), std::size_t(1));
}

void tst_BalancingWindows::largeBusinessChargesAreComputed()
{
    const OpenFileState &s = m_file->state();
    // The session is built directly rather than through a posted transaction. It carries 2,000.00
    // as the gain and as the this-year amount, with no next-year amount.
    BalancingChargeDialog dialog(*m_file, m_prompter,
                                 BalancingChargeSession::ForDisposal(m_file->db(),
                                                                     BalancingDisposalFor(m_file->db(), m_sold, ymd(2015, 12, 31),
                                                                                          4, ymd(2016, 6, 30)),
                                                                     amount("2000"), Money(), amount("2000"), true,
                                                                     s.FinYearStart),
                                 QStringLiteral("Involuntary Disposal of Asset"));
    QVERIFY(dialog.chooseAsset(0, m_replacement));
    QTableWidgetItem *charge = dialog.grid()->item(0, BalancingChargeDialog::ColCharge);
    // Picking the replacement fills its charge cell with the whole 2,000.00 and locks it against
    // editing, so the user cannot change the computed charge.
    QCOMPARE(charge->text(), QStringLiteral("2000.00"));
    QVERIFY(!(charge->flags() & Qt::ItemIsEditable));
}

FX_WIDGET_TEST_MAIN(tst_BalancingWindows)
#include "tst_balancingwindows.moc"
