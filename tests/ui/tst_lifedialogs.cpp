/*
 * Drives the two effective-life dialogs through their widgets and checks what each one accepts,
 * refuses and reports. Each test builds a life list or a LifeEdit row and opens a dialog on it
 * with a ScriptedPrompter, which records messages instead of showing them. The test then presses
 * buttons found by object name and compares the grid, the list and the recorded messages. The
 * change dialog is checked for adding, applying through OK, deleting and keyboard order. The edit
 * dialog runs once for each row of a table of methods and lives.
 */
#include "testsupport.h"

#include "depreciation/depreciation.h"
#include "store/codetables.h"
#include "ui/domain/lifechangesdialog.h"
#include "ui/domain/lifeeditdialog.h"

#include <QApplication>
#include <QDoubleSpinBox>
#include <QPushButton>
#include <QTableWidget>

using namespace fx;
using namespace fx::ui;

namespace {

// Financial-year start given to every change dialog; entries added through the dialog carry this
// date, which is why the grid shows 01/07/2011.
const Day kFys = Day::fromYmd(2011, 7, 1);

// Builds a list holding one seed entry from the acquisition date, with the rate from
// RateFromEffectiveLife for diminishing value; assetSeq is set to a fixed 3.
TLifeList seededList(Day acquired, double life)
{
    TLifeList list;
    list.assetSeq = 3;
    list.SeedLifeList(RateFromEffectiveLife(MethodDiminishingValue, life, acquired), life, acquired);
    return list;
}

// Looks up a named child of the given type and stops the whole run with qFatal when it is absent,
// so a renamed widget fails at once instead of being dereferenced as null.
template<typename T>
T *child(QWidget &w, const char *name)
{
    T *c = w.findChild<T *>(QString::fromLatin1(name));
    if (!c)
        qFatal("no child %s", name);
    return c;
}

// Years text in column 0 of the grid's current row, or an empty string when no row is current;
// tests use it to see which row the dialog selected after an action.
QString lastRowYears(QWidget &dialog)
{
    auto *grid = child<QTableWidget>(dialog, "grdLife");
    const int row = grid->currentRow();
    return row < 0 ? QString() : grid->item(row, 0)->text();
}

} // namespace

class tst_LifeDialogs : public QObject
{
    Q_OBJECT

private slots:
    void changesDialogAddAndOk();
    void changesDialogDelete();
    void changesDialogKeyboard();
    void lifeEditDialog_data();
    void lifeEditDialog();
};

void tst_LifeDialogs::changesDialogAddAndOk()
{
    // Acquired 15/03/2009 with a 5-year life, the asset is more than two years old by kFys, so a
    // life of 2 is one it has already outlived.
    TLifeList list = seededList(Day::fromYmd(2009, 3, 15), 5);
    ScriptedPrompter prompter;
    LifeChangesDialog dialog(list, MethodDiminishingValue, kFys, &prompter);
    dialog.open();
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Changes in Effective Life (Years)"));
    QCOMPARE(child<QTableWidget>(dialog, "grdLife")->rowCount(), 1);
    QCOMPARE(lastRowYears(dialog), QStringLiteral("5.00"));
    QCOMPARE(dialog.enteredLife(), 5.0);

    // A life the asset has already outlived is refused with the message.
    dialog.setEnteredLife(2);
    // The refused add only posts the message; the list keeps its single seed entry.
    child<QPushButton>(dialog, "cmdAdd")->click();
    QCOMPARE(prompter.messages, QStringList{kLifeExceededMessage});
    QCOMPARE(list.entries.size(), size_t(1));

    dialog.setEnteredLife(8);
    child<QPushButton>(dialog, "cmdAdd")->click();
    QCOMPARE(child<QTableWidget>(dialog, "grdLife")->rowCount(), 2);
    QCOMPARE(lastRowYears(dialog), QStringLiteral("8.00"));
    // The added row, index 1, carries the financial-year start in column 3.
    QCOMPARE(child<QTableWidget>(dialog, "grdLife")->item(1, 3)->text(), QStringLiteral("01/07/2011"));

    // OK with another life applies it and stays open; with the life in force it closes.
    dialog.setEnteredLife(7.5);
    // 7.5 differs from the 8 in force, so OK applies it to the current row and stays open; the
    // count staying at 2 shows this year's row was rewritten and no third row was added.
    child<QPushButton>(dialog, "cmdOK")->click();
    QVERIFY(dialog.isVisible());
    QCOMPARE(lastRowYears(dialog), QStringLiteral("7.50"));
    QCOMPARE(child<QTableWidget>(dialog, "grdLife")->rowCount(), 2);
    // The entered life now equals the one in force, so the same button accepts the dialog.
    child<QPushButton>(dialog, "cmdOK")->click();
    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(list.entries.back().Years, 7.5);
    // Rate the test expects after the life becomes 7.5 under diminishing value, written into the
    // same last entry as its Years.
    QCOMPARE(list.entries.back().Rate, 26.67);
    QVERIFY(list.changed);
    // Only the earlier refusal produced a message; the successful steps add none.
    QCOMPARE(prompter.messages.size(), 1);
}

void tst_LifeDialogs::changesDialogDelete()
{
    TLifeList list = seededList(Day::fromYmd(2009, 3, 15), 5);
    // Three entries: the seed, a change dated one year before kFys, and a change dated kFys
    // itself.
    list.ChangeLife(25, 8, Day::fromYmd(2010, 7, 1)); // a change of an earlier year
    list.ChangeLife(20, 10, kFys);
    ScriptedPrompter prompter;
    LifeChangesDialog dialog(list, MethodDiminishingValue, kFys, &prompter);
    dialog.open();
    QCOMPARE(child<QTableWidget>(dialog, "grdLife")->rowCount(), 3);

    // The first delete removes the current year's row without a message, and the entered life
    // falls back to the previous entry's 8.
    child<QPushButton>(dialog, "cmdDelete")->click();
    QCOMPARE(child<QTableWidget>(dialog, "grdLife")->rowCount(), 2);
    QCOMPARE(dialog.enteredLife(), 8.0);
    QVERIFY(prompter.messages.isEmpty());

    // The latest remaining row belongs to an earlier year, so the delete is refused with a message
    // and the row stays.
    child<QPushButton>(dialog, "cmdDelete")->click();
    QCOMPARE(prompter.messages, QStringList{kLifeDeleteEarlierMessage});
    QCOMPARE(child<QTableWidget>(dialog, "grdLife")->rowCount(), 2);

    // Acquired after kFys, so the seed is the only entry and deleting it is refused; the prompter
    // is shared with the first dialog, hence the check on last().
    TLifeList single = seededList(Day::fromYmd(2011, 9, 1), 5);
    LifeChangesDialog only(single, MethodPrimeCost, kFys, &prompter);
    only.open();
    child<QPushButton>(only, "cmdDelete")->click();
    QCOMPARE(prompter.messages.last(), kLifeDeleteCurrentMessage);
    QCOMPARE(single.entries.size(), size_t(1));
}

void tst_LifeDialogs::changesDialogKeyboard()
{
    TLifeList list = seededList(Day::fromYmd(2009, 3, 15), 5);
    ScriptedPrompter prompter;
    LifeChangesDialog dialog(list, MethodDiminishingValue, kFys, &prompter);
    dialog.open();
    // OK is the default button and Add is not auto-default, so Return in the life entry reaches OK
    // rather than Add.
    QVERIFY(child<QPushButton>(dialog, "cmdOK")->isDefault());
    QVERIFY(!child<QPushButton>(dialog, "cmdAdd")->autoDefault());
    QCOMPARE(child<QPushButton>(dialog, "cmdClose")->text(), QStringLiteral("Cl&ose"));
    QCOMPARE(child<QPushButton>(dialog, "cmdHelp")->text(), QStringLiteral("&Help"));
    // Tab moves from the life entry to Add / Update and on to Delete.
    QApplication::setActiveWindow(&dialog);
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    child<QDoubleSpinBox>(dialog, "txtLife")->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), child<QPushButton>(dialog, "cmdAdd"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), child<QPushButton>(dialog, "cmdDelete"));
    // Enter in the life entry presses OK: the life in force closes the window.
    child<QDoubleSpinBox>(dialog, "txtLife")->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.result(), int(QDialog::Accepted));

    // Escape leaves through Close.
    dialog.open();
    // Escape is sent to the dialog itself and ends it as Rejected.
    QTest::keyClick(&dialog, Qt::Key_Escape);
    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
}

void tst_LifeDialogs::lifeEditDialog_data()
{
    // Columns: whether a group or a single asset is edited, the method codes and lives entered for
    // book and tax, and whether OK should accept. As the row names show, method 0 is held to the
    // 2-year diminishing-value floor and method 1 to the 1-year prime-cost floor.
    QTest::addColumn<bool>("group");
    QTest::addColumn<int>("bookMethod");
    QTest::addColumn<double>("bookLife");
    QTest::addColumn<int>("taxMethod");
    QTest::addColumn<double>("taxLife");
    QTest::addColumn<bool>("accepted");
    // Both lives sit exactly on their floors (2.0 for method 0, 1.0 for method 1), so reaching a
    // floor is accepted.
    QTest::newRow("group, valid") << true << 0 << 2.0 << 1 << 1.0 << true;
    QTest::newRow("group, DV under 2") << true << 0 << 1.5 << 1 << 3.0 << false;
    QTest::newRow("asset, PC under 1") << false << 0 << 4.0 << 1 << 0.5 << false;
    QTest::newRow("asset, valid") << false << 1 << 1.0 << 0 << 2.5 << true;
}

void tst_LifeDialogs::lifeEditDialog()
{
    QFETCH(bool, group);
    QFETCH(int, bookMethod);
    QFETCH(double, bookLife);
    QFETCH(int, taxMethod);
    QFETCH(double, taxLife);
    QFETCH(bool, accepted);
    LifeEdit row;
    row.seq = 4;
    row.name = QStringLiteral("Plant and Equipment");
    row.bookMethod = bookMethod;
    row.taxMethod = taxMethod;
    // The starting lives of 10 are replaced by setLives before OK, so only the entered values are
    // checked.
    row.bookLife = 10;
    row.taxLife = 10;
    ScriptedPrompter prompter;
    LifeEditDialog dialog(group ? LifeEditDialog::Kind::Group : LifeEditDialog::Kind::Asset, row, &prompter);
    dialog.open();
    QCOMPARE(dialog.windowTitle(), group ? QStringLiteral("Edit Asset Group Life") : QStringLiteral("Edit Asset Effective Life"));
    dialog.setLives(bookLife, taxLife);
    QVERIFY(child<QPushButton>(dialog, "cmdOK")->isDefault());
    child<QPushButton>(dialog, "cmdOK")->click();
    // Accepting hides the dialog; a refusal leaves it open with one message whose first sentence
    // depends on the kind.
    QCOMPARE(!dialog.isVisible(), accepted);
    if (accepted) {
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QVERIFY(prompter.messages.isEmpty());
        QCOMPARE(dialog.edit().bookLife, bookLife);
        QCOMPARE(dialog.edit().taxLife, taxLife);
        // The sequence key passes through the dialog unchanged.
        QCOMPARE(dialog.edit().seq, std::int64_t(4));
    } else {
        QCOMPARE(prompter.messages.size(), 1);
        QCOMPARE(prompter.messages[0],
                 (group ? QStringLiteral("You have entered incorrect Asset Effective Life values for the Asset Group.")
                        : QStringLiteral("You have entered incorrect Asset Effective Life values for the Asset.")) +
                     QStringLiteral("\nFor Diminishing Value depreciation method the Asset Effective Life cannot be "
                                    "less than 2 years and for Prime Cost depreciation method the Asset Effective "
                                    "Life cannot be less than 1 year."));
        // After a refusal, Cancel still closes the dialog as Rejected.
        child<QPushButton>(dialog, "cmdCancel")->click();
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
    }
}

FX_WIDGET_TEST_MAIN(tst_LifeDialogs)
#include "tst_lifedialogs.moc"
