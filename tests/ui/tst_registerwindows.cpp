/*
 * Exercises the register's group, card and identifier windows against a new company file, plus the
 * main window commands that open them. saveAsset puts assets in through TAsset, and addCard writes
 * cards straight into tblCard, so each test can set up usage before opening a window. The windows
 * reach the user only through the ScriptedPrompter, whose queued answers and recorded messages and
 * questions the tests assert. Nested dialogs such as the account chooser are answered by steps in
 * ScriptedDialogs. Saves are observed through QSignalSpy and by reading the database back.
 */
#include "uitest.h"

#include "domain/asset.h"
#include "ledger/groupaccounts.h"
#include "ledger/posting.h"
#include "register/assetlist.h"
#include "store/codetables.h"
#include "store/database.h"
#include "ui/ledger/accountchooser.h"
#include "ui/ledger/accountmodels.h"
#include "ui/ledger/groupaccountsgrid.h"
#include "ui/register/assetwindow.h"
#include "ui/register/cardwindows.h"
#include "ui/register/groupwindows.h"
#include "ui/register/registerviews.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>

using namespace fx;
using namespace fx::test;
using namespace fx::ui;


// Each test activates one window on its own over the file; mainWindowCommands instead goes through
// the main window's commands.
class tst_RegisterWindows : public QObject
{
    Q_OBJECT

private slots:
    // Each test starts from a new company file, an empty prompter and an empty dialog script.
    void init();
    void cleanup();
    void groupEntryDerivesRateAndLife();
    void groupSaveChecks_data();
    void groupSaveChecks();
    void newGroupTakesItsAccounts();
    void groupInUseAndRename();
    void groupListLookForAndDelete();
    void cardKindsAndNames();
    void cardDuplicatesAndRename();
    void cardDeleteRefusals_data();
    void cardDeleteRefusals();
    void cardListTabsAndSearch();
    void identifiersAreSaved();
    void mainWindowCommands();

private:
    std::int64_t saveAsset(const QString &id, std::int64_t group, std::int64_t vendor = 0);
    std::int64_t addCard(int type, const QString &name, const QString &firstName = {});

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<AssetFile> m_file;
    ScriptedPrompter m_prompter;
    std::unique_ptr<ScriptedDialogs> m_dialogs;
};

void tst_RegisterWindows::init()
{
    m_dialogs = std::make_unique<ScriptedDialogs>();
    m_dir = std::make_unique<QTemporaryDir>();
    m_file = MakeCompanyFile(m_dir->path(), CompanyOptions(2016, 6, false, true));
    QVERIFY(m_file);
    m_prompter = ScriptedPrompter();
}

// The file is closed before its folder is deleted.
void tst_RegisterWindows::cleanup()
{
    m_file.reset();
    m_dir.reset();
    m_dialogs.reset();
}

// Saves an asset in the given group with that group's defaults, acquired on 1 August 2015 at a
// displayed cost of 1100, and returns its seq. SetGroup comes before ApplyGroupDefaults so that
// the defaults applied are this group's.
std::int64_t tst_RegisterWindows::saveAsset(const QString &id, std::int64_t group, std::int64_t vendor)
{
    TAsset a(*m_file);
    a.NewAsset();
    a.id = id;
    a.description = QStringLiteral("Asset ") + id;
    a.SetGroup(group);
    a.ApplyGroupDefaults();
    a.SetCard(CardVendor, vendor);
    a.dateAcquired = Day::fromYmd(2015, 8, 1);
    a.ApplyDefaultTaxCode();
    a.costDisplayed = Money::fromUnits(1100);
    a.Recalculate(true);
    a.SaveAsset();
    return a.seq;
}

// Inserts a card straight into tblCard and returns its new key. A first name sets
// Card_Address_Type to 1; no first name sets it to 0.
std::int64_t tst_RegisterWindows::addCard(int type, const QString &name, const QString &firstName)
{
    m_file->db().exec(QStringLiteral("INSERT INTO tblCard (Card_Type, Card_Name, Card_First_Name, Card_Address_Type)"
                                     " VALUES (?, ?, ?, ?)"),
                      {type, name, firstName, firstName.isEmpty() ? 0 : 1});
    return m_file->db().lastInsertId();
}

void tst_RegisterWindows::groupEntryDerivesRateAndLife()
{
    GroupEntryWindow w(*m_file, m_prompter);
    activate(w);
    // A new group: general, diminishing value by effective life, daily, the default accounts.
    QCOMPARE(child<QComboBox>(&w, "cboType")->currentText(), QStringLiteral("General Asset Group"));
    QCOMPARE(child<QComboBox>(&w, "cboType")->count(), 4); // software while its era holds
    QCOMPARE(child<QComboBox>(&w, "cboBookMethod")->currentText(), QStringLiteral("Diminishing Value"));
    // A new group comes with three account links, and row 0 is the assets-at-cost account.
    QCOMPARE(w.accounts()->rowCount(), 3);
    QCOMPARE(w.accounts()->item(0, 2)->text(), AccountTypeName(AccountAssetsAtCost));
    QVERIFY(!child(&w, "txtBookRate")->isEnabled());

    // Diminishing value: life 4 gives 50.00; a life of 1.5 leaves the rate and warns.
    typeInto(child(&w, "txtBookLife"), QStringLiteral("4"));
    QCOMPARE(child(&w, "txtBookRate")->text(), QStringLiteral("50.00"));
    typeInto(child(&w, "txtBookLife"), QStringLiteral("1.5"));
    QCOMPARE(child(&w, "txtBookRate")->text(), QStringLiteral("50.00"));
    moveTo(child(&w, "txtName"));
    // The short-life warning appears only when focus leaves the life box.
    QCOMPARE(m_prompter.messages, QStringList{"The Effective Life of this group is less than 2 years and may be in error."});

    // Prime cost by rate: 12.5 gives a life of 8.00; a rate above 100 keeps the focus.
    choose(child<QComboBox>(&w, "cboTaxMethod"), QStringLiteral("Prime Cost"));
    choose(child<QComboBox>(&w, "cboTaxRateType"), QStringLiteral("Rate (%)"));
    QVERIFY(child(&w, "txtTaxRate")->isEnabled());
    QVERIFY(!child(&w, "txtTaxLife")->isEnabled());
    typeInto(child(&w, "txtTaxRate"), QStringLiteral("12.5"));
    QCOMPARE(child(&w, "txtTaxLife")->text(), QStringLiteral("8.00"));
    typeInto(child(&w, "txtTaxRate"), QStringLiteral("150"));
    moveTo(child(&w, "txtName"));
    QCOMPARE(m_prompter.messages.last(), QStringLiteral("Please enter percentage value between 0% and 100%"));
    // The out-of-range rate pulls focus back to its box.
    QCOMPARE(QApplication::focusWidget(), child(&w, "txtTaxRate"));
    // Leaving towards Cancel checks nothing.
    moveTo(child<QPushButton>(&w, "cmdCancel"));
    // Still two messages: the short-life warning and the out-of-range rate.
    QCOMPARE(m_prompter.messages.size(), 2);

    // Non-depreciable shows no rate or life; buildings hide the whole panel.
    choose(child<QComboBox>(&w, "cboBookMethod"), QStringLiteral("Non Depreciable"));
    QVERIFY(!child(&w, "txtBookLife")->isVisible());
    choose(child<QComboBox>(&w, "cboType"), QStringLiteral("Building Assets"));
    QVERIFY(!child(&w, "txtTaxLife")->isVisible());
    QVERIFY(!child<QComboBox>(&w, "cboTaxMethod")->isVisible());
    choose(child<QComboBox>(&w, "cboType"), QStringLiteral("Software Development Expenditure"));
    // Choosing software moves the tax side to tab 1 and resets the book method to Diminishing
    // Value.
    QCOMPARE(child<QTabWidget>(&w, "tabTax")->currentIndex(), 1);
    QCOMPARE(child<QComboBox>(&w, "cboBookMethod")->currentText(), QStringLiteral("Diminishing Value"));
}

// Each row sets a type, a name, and the book and tax rate types, with each value typed into the
// box its rate type enables. message and focus give the expected refusal and the box that gets
// focus; an empty message means the group saves. A rate of 0 is asked for, 120 is invalid, and a
// tax life of 1 is refused. A software group with tax life 0 and a building group with zeros both
// save.
void tst_RegisterWindows::groupSaveChecks_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("bookRateType");
    QTest::addColumn<QString>("bookValue"); // the enabled box of the book side
    QTest::addColumn<QString>("taxRateType");
    QTest::addColumn<QString>("taxValue");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");
    const QString life = QStringLiteral("Effective Life (Years)");
    const QString rate = QStringLiteral("Rate (%)");
    const QString general = QStringLiteral("General Asset Group");
    QTest::newRow("no name") << general << " " << life << "5" << life << "5" << "Asset Group Name cannot be left blank."
                             << "txtName";
    QTest::newRow("book rate 0") << general << "Tools" << rate << "0" << life << "5" << "Enter Rate (%) for Book."
                                 << "txtBookRate";
    QTest::newRow("book rate 120") << general << "Tools" << rate << "120" << life << "5" << "Invalid Rate (%) for Book."
                                   << "txtBookRate";
    QTest::newRow("book life 0") << general << "Tools" << life << "0" << life << "5"
                                 << "Enter Effective Life (Years) for Book." << "txtBookLife";
    QTest::newRow("tax rate 0") << general << "Tools" << life << "5" << rate << "0" << "Enter Rate (%) for Tax."
                                << "txtTaxRate";
    QTest::newRow("tax life 1") << general << "Tools" << life << "5" << life << "1"
                                << "Enter Effective Life (Years) for Tax." << "txtTaxLife";
    QTest::newRow("software, no tax life") << "Software Development Expenditure" << "Apps" << life << "4" << life << "0"
                                           << "" << "";
    QTest::newRow("buildings") << "Building Assets" << "Sheds" << life << "0" << life << "0" << "" << "";
}

void tst_RegisterWindows::groupSaveChecks()
{
    QFETCH(QString, type);
    QFETCH(QString, name);
    QFETCH(QString, bookRateType);
    QFETCH(QString, bookValue);
    QFETCH(QString, taxRateType);
    QFETCH(QString, taxValue);
    QFETCH(QString, message);
    QFETCH(QString, focus);
    GroupEntryWindow w(*m_file, m_prompter);
    activate(w);
    QSignalSpy saved(&w, &GroupEntryWindow::saved);
    choose(child<QComboBox>(&w, "cboType"), type);
    typeInto(child(&w, "txtName"), name);
    choose(child<QComboBox>(&w, "cboBookRateType"), bookRateType);
    choose(child<QComboBox>(&w, "cboTaxRateType"), taxRateType);
    // A rate-type name starting with Rate means the rate box is the enabled one.
    const bool bookByRate = bookRateType.startsWith(u"Rate");
    const bool taxByRate = taxRateType.startsWith(u"Rate");
    child(&w, bookByRate ? "txtBookRate" : "txtBookLife")->setText(bookValue);
    // The other box is cleared so only the typed value counts.
    child(&w, bookByRate ? "txtBookLife" : "txtBookRate")->clear();
    child(&w, taxByRate ? "txtTaxRate" : "txtTaxLife")->setText(taxValue);
    child(&w, taxByRate ? "txtTaxLife" : "txtTaxRate")->clear();
    // A life alone has no rate until the box derives it as it is typed.
    if (!bookByRate)
        typeInto(child(&w, "txtBookLife"), bookValue);
    if (!taxByRate)
        typeInto(child(&w, "txtTaxLife"), taxValue);
    // Leaving for the name box runs the per-box checks first. Their messages are cleared so that
    // only those raised by OK are compared.
    moveTo(child(&w, "txtName"));
    m_prompter.messages.clear();
    child<QPushButton>(&w, "cmdOK")->click();
    if (!message.isEmpty()) {
        QCOMPARE(m_prompter.messages, QStringList{message});
        QCOMPARE(QApplication::focusWidget()->objectName(), focus);
        QCOMPARE(saved.count(), 0);
        return;
    }
    QCOMPARE(m_prompter.messages, QStringList());
    QCOMPARE(saved.count(), 1);
    // The first argument of saved is the group's key.
    const auto g = LoadGroupEntry(m_file->db(), saved.first().first().toLongLong());
    QVERIFY(g);
    // Buildings save as non-depreciable on both sides with no life, and set Group_Buildings.
    if (type == u"Building Assets") {
        QCOMPARE(g->book.method, int(MethodNonDepreciable));
        QCOMPARE(g->tax.method, int(MethodNonDepreciable));
        QCOMPARE(g->book.life, 0.0);
        QVERIFY(m_file->db().ScalarInt(QStringLiteral("SELECT Group_Buildings FROM tblGroup WHERE Group_Seq = ?"), {g->key}));
    } else {
        // The only other row that saves is software: pooled software tax, a life rate type, and a
        // book rate of 50 from a life of 4.
        QCOMPARE(g->tax.method, int(MethodPooledSoftware));
        QCOMPARE(g->tax.rateType, int(RateTypeLife));
        QCOMPARE(g->book.life, 4.0);
        QCOMPARE(g->book.rate, 50.0);
    }
}

// A new-group window prepares its three account links under group key 0 as soon as it is built,
// and a cancelled window leaves them there. The next new group deletes every key-0 link before
// preparing its own. Saving moves the links to the new key and keeps the account chosen for row 0.
void tst_RegisterWindows::newGroupTakesItsAccounts()
{
    Database &db = m_file->db();
    {
        // A cancelled new group leaves its prepared accounts under key 0 ...
        GroupEntryWindow cancelled(*m_file, m_prompter);
        // Counted before any activation, so the links exist from construction.
        QCOMPARE(db.ScalarInt(QStringLiteral("SELECT COUNT(*) FROM tblGroupAcc WHERE GroupAcc_Group_Seq = 0")), 3);
        // An extra key-0 link to account 31, which the next window must also remove.
        db.exec(QStringLiteral("INSERT INTO tblGroupAcc VALUES (0, 31)"));
    }
    // ... which the next new group removes first.
    GroupEntryWindow w(*m_file, m_prompter);
    activate(w);
    QCOMPARE(w.accounts()->rowCount(), 3);
    // Another account of the row's type replaces the link.
    m_dialogs->steps << [](QDialog &d) {
        // The step assumes the dialog is the account chooser and picks account 31 in it.
        auto &chooser = static_cast<AccountChooser &>(d);
        chooser.view()->selectRow(chooser.model()->rowOf(31));
        chooser.accept();
        return int(QDialog::Accepted);
    };
    QVERIFY(w.accounts()->changeAccount(0));
    QCOMPARE(m_dialogs->titles, QStringList{QStringLiteral("Select Account")});
    QCOMPARE(w.accounts()->item(0, 1)->text(), QStringLiteral("Office Equipment at Cost"));
    typeInto(child(&w, "txtName"), QStringLiteral("Tools"));
    typeInto(child(&w, "txtBookLife"), QStringLiteral("5"));
    typeInto(child(&w, "txtTaxLife"), QStringLiteral("5"));
    QSignalSpy saved(&w, &GroupEntryWindow::saved);
    child<QPushButton>(&w, "cmdOK")->click();
    QCOMPARE(saved.count(), 1);
    const std::int64_t key = saved.first().first().toLongLong();
    QCOMPARE(db.ScalarInt(QStringLiteral("SELECT COUNT(*) FROM tblGroupAcc WHERE GroupAcc_Group_Seq = 0")), 0);
    // Row 0 kept the chosen account after the links moved to the new key.
    QCOMPARE(GroupAccountOf(db, key, AccountAssetsAtCost), 31);
    QCOMPARE(db.ScalarInt(QStringLiteral("SELECT COUNT(*) FROM tblGroupAcc WHERE GroupAcc_Group_Seq = ?"), {key}), 3);
    const auto g = LoadGroupEntry(db, key);
    // A life of 5 gives 40 on both sides under the default methods.
    QCOMPARE(g->book.rate, 40.0);
    QCOMPARE(g->tax.rate, 40.0);
}

// A group in use shows its type as a label. Renaming it sets saved's second argument and rewrites
// the group rows of tblAssetList, which must equal a full rebuild.
void tst_RegisterWindows::groupInUseAndRename()
{
    Database &db = m_file->db();
    saveAsset(QStringLiteral("1"), 3);
    GroupEntryWindow w(*m_file, m_prompter);
    activate(w);
    w.openGroup(3, false);
    // A group with assets keeps its type.
    QVERIFY(!child<QComboBox>(&w, "cboType")->isVisible());
    QCOMPARE(child<QLabel>(&w, "lblType")->text(), QStringLiteral("General Asset Group"));
    QCOMPARE(child(&w, "txtName")->text(), QStringLiteral("Office Equipment"));
    typeInto(child(&w, "txtName"), QStringLiteral("Office Machines"));
    QSignalSpy saved(&w, &GroupEntryWindow::saved);
    child<QPushButton>(&w, "cmdOK")->click();
    QCOMPARE(saved.count(), 1);
    QCOMPARE(saved.first().at(1).toBool(), true);
    QCOMPARE(db.ScalarInt(QStringLiteral("SELECT COUNT(*) FROM tblAssetList WHERE AssetList_Type = 'Group'"
                                         " AND AssetList_Description = 'Office Machines'")),
             5);
    QCOMPARE(AssetListRows(db), RebuiltAssetListRows(db));
}

// The list holds eight groups, Buildings first. Look For keeps the typed letters as typed,
// completes the rest from the matching group name, and selects that group. Backspace removes the
// completion.
void tst_RegisterWindows::groupListLookForAndDelete()
{
    Database &db = m_file->db();
    saveAsset(QStringLiteral("1"), 2);
    GroupListWindow w(*m_file, m_prompter);
    activate(w);
    QCOMPARE(w.model()->rowCount(), 8);
    QCOMPARE(w.model()->index(0, 1).data().toString(), QStringLiteral("Buildings"));
    QCOMPARE(w.model()->index(0, 2).data().toString(), QStringLiteral("Buildings"));
    typeInto(w.lookFor(), QStringLiteral("mot"));
    QCOMPARE(w.lookFor()->text(), QStringLiteral("motor Vehicles"));
    QCOMPARE(w.currentGroup(), 2);
    // Backspace takes the completed part away and completes nothing again.
    QTest::keyClick(w.lookFor(), Qt::Key_Backspace);
    QCOMPARE(w.lookFor()->text(), QStringLiteral("mot"));
    QVERIFY(w.canDeleteEntry());

    // A group with assets is refused after the question.
    m_prompter.answers = {Answer::Yes};
    // Deleting asks first. A group that owns an asset is refused after Yes and stays listed.
    w.deleteEntry();
    QCOMPARE(m_prompter.questions, QStringList{"Do you want to delete Asset Group Motor Vehicles?"});
    QCOMPARE(m_prompter.messages, QStringList{"This Asset Group has Assets and cannot be deleted."});
    QCOMPARE(w.model()->rowCount(), 8);
    // A free group goes with its account links.
    typeInto(w.lookFor(), QStringLiteral("Leasehold"));
    // No keeps the group. Yes removes it along with its tblGroupAcc links, so the count of links
    // for its key drops to zero.
    m_prompter.answers = {Answer::No};
    w.deleteEntry();
    QCOMPARE(w.model()->rowCount(), 8);
    m_prompter.answers = {Answer::Yes};
    w.deleteEntry();
    QCOMPARE(w.model()->rowCount(), 7);
    QCOMPARE(db.ScalarInt(QStringLiteral("SELECT COUNT(*) FROM tblGroupAcc WHERE GroupAcc_Group_Seq = 7")), 0);
    // New and Edit ask for the entry window.
    QSignalSpy edit(&w, &GroupListWindow::editRequested);
    child<QPushButton>(&w, "cmdNew")->click();
    child<QPushButton>(&w, "cmdEdit")->click();
    QCOMPARE(edit.count(), 2);
    // New emits with the second argument true; Edit emits the selected group's key.
    QCOMPARE(edit.at(0).at(1).toBool(), true);
    QCOMPARE(edit.at(1).at(0).toLongLong(), w.currentGroup());
}

// A new card opens with the type list focused. A location or cost centre has only the company box,
// labelled after its type. A vendor also offers the address type, and switching to individual
// carries the typed name into the last-name box. The saved card displays the last name then the
// first name, and stores the address with CR LF line ends.
void tst_RegisterWindows::cardKindsAndNames()
{
    CardEntryWindow w(*m_file, m_prompter);
    activate(w);
    // A new card: the type list has the focus; a location is always a company.
    QVERIFY(child<QComboBox>(&w, "cboType")->isVisible());
    QCOMPARE(QApplication::focusWidget(), child<QComboBox>(&w, "cboType"));
    QVERIFY(!child<QWidget>(&w, "grpAddressType")->isVisible());
    // Finds the prompt as the text of the label whose buddy is the given box.
    auto promptOf = [&w](QWidget *box) {
        for (QLabel *l : w.findChildren<QLabel *>())
            if (l->buddy() == box)
                return l->text();
        return QString();
    };
    QCOMPARE(promptOf(child(&w, "txtCompanyName")), QStringLiteral("Location:"));
    choose(child<QComboBox>(&w, "cboType"), QStringLiteral("Cost Centre"));
    QCOMPARE(promptOf(child(&w, "txtCompanyName")), QStringLiteral("Cost Centre:"));
    // A vendor may be an individual; the name moves between the boxes.
    choose(child<QComboBox>(&w, "cboType"), QStringLiteral("Vendor"));
    QVERIFY(child<QWidget>(&w, "grpAddressType")->isVisible());
    QCOMPARE(promptOf(child(&w, "txtCompanyName")), QStringLiteral("Company Name:"));
    typeInto(child(&w, "txtCompanyName"), QStringLiteral("Smith"));
    child<QRadioButton>(&w, "optIndividual")->click();
    QVERIFY(child(&w, "txtLastName")->isVisible());
    QVERIFY(!child(&w, "txtCompanyName")->isVisible());
    QCOMPARE(child(&w, "txtLastName")->text(), QStringLiteral("Smith"));
    typeInto(child(&w, "txtFirstName"), QStringLiteral("John"));
    child<QPlainTextEdit>(&w, "txtAddress")->setPlainText(QStringLiteral("1 High St\nLevel 2"));
    child<QPushButton>(&w, "cmdOK")->click();
    QCOMPARE(m_prompter.messages, QStringList());
    // Key 1 is this card, the first one written to the new file.
    const auto card = LoadCardEntry(m_file->db(), 1);
    QVERIFY(card);
    QCOMPARE(card->cardType, int(CardVendor));
    QCOMPARE(card->addressType, int(CardIndividual));
    QCOMPARE(card->displayName(), QStringLiteral("Smith John"));
    QCOMPARE(card->address, QStringLiteral("1 High St\r\nLevel 2"));

    // Opened again: the type is text, both name boxes hold the name.
    CardEntryWindow again(*m_file, m_prompter);
    activate(again);
    again.openCard(1, false, 0);
    QVERIFY(!child<QComboBox>(&again, "cboType")->isVisible());
    QCOMPARE(child<QLabel>(&again, "lblType")->text(), QStringLiteral("Vendor"));
    QCOMPARE(child(&again, "txtCompanyName")->text(), QStringLiteral("Smith"));
    // New after a change asks first; No leaves the card as it was.
    typeInto(child(&again, "txtPhone"), QStringLiteral("555"));
    m_prompter.answers = {Answer::No};
    child<QPushButton>(&again, "cmdNew")->click();
    QCOMPARE(m_prompter.questions, QStringList{"Save this record?"});
    QVERIFY(again.isNew());
    QCOMPARE(LoadCardEntry(m_file->db(), 1)->phone, QString());
}

// An empty name is refused with focus on the company box. A company card named like the individual
// vendor saves as a separate card. The same individual names typed in lower case are refused, so
// the duplicate check ignores case.
void tst_RegisterWindows::cardDuplicatesAndRename()
{
    Database &db = m_file->db();
    const std::int64_t vendor = addCard(CardVendor, QStringLiteral("Smith"), QStringLiteral("John"));
    const std::int64_t provider = addCard(CardServiceProvider, QStringLiteral("Fixit"));
    {
        TAsset a(*m_file);
        a.LoadAsset(saveAsset(QStringLiteral("1"), 3, vendor));
        a.SetCard(CardServiceProvider, provider);
        // The asset links both cards, giving the vendor one asset-list row to rename.
        a.SaveAsset();
    }

    CardEntryWindow w(*m_file, m_prompter);
    activate(w);
    // No name.
    choose(child<QComboBox>(&w, "cboType"), QStringLiteral("Vendor"));
    child<QPushButton>(&w, "cmdOK")->click();
    QCOMPARE(m_prompter.messages, QStringList{"Please enter card name."});
    QCOMPARE(QApplication::focusWidget(), child(&w, "txtCompanyName"));
    // A company named like the individual is another card; the individual again is refused.
    typeInto(child(&w, "txtCompanyName"), QStringLiteral("Smith John"));
    QVERIFY(w.save());
    w.openCard(0, true, CardVendor);
    child<QRadioButton>(&w, "optIndividual")->click();
    typeInto(child(&w, "txtLastName"), QStringLiteral("smith"));
    typeInto(child(&w, "txtFirstName"), QStringLiteral("john"));
    QVERIFY(!w.save());
    QCOMPARE(m_prompter.messages.last(), QStringLiteral("This Card already exists."));

    // Renaming the vendor renames its rows in the asset list; a service provider has none.
    QSignalSpy saved(&w, &CardEntryWindow::saved);
    w.openCard(vendor, false, 0);
    typeInto(child(&w, "txtLastName"), QStringLiteral("Smythe"));
    QVERIFY(w.save());
    QCOMPARE(saved.last().at(1).toBool(), true);
    QCOMPARE(db.ScalarInt(QStringLiteral("SELECT COUNT(*) FROM tblAssetList WHERE AssetList_Type = 'Vendor'"
                                         " AND AssetList_Description = 'Smythe John'")),
             1);
    w.openCard(provider, false, 0);
    typeInto(child(&w, "txtCompanyName"), QStringLiteral("Fixers"));
    QVERIFY(w.save());
    QCOMPARE(saved.last().at(1).toBool(), false);
    QCOMPARE(AssetListRows(db), RebuiltAssetListRows(db));
}

// Each row sets up one use of the card and the refusal it expects; the free row expects none.
void tst_RegisterWindows::cardDeleteRefusals_data()
{
    QTest::addColumn<QString>("use");
    QTest::addColumn<QString>("message");
    QTest::newRow("free") << "" << "";
    QTest::newRow("cost centre of a sold asset") << "asset" << "This Card has Assets and cannot be deleted.";
    QTest::newRow("insurer") << "policy" << "This Card is the insurer of an insurance policy and cannot be deleted.";
    QTest::newRow("service provider") << "service" << "This Card is the provider of service log entries and cannot be deleted.";
}

void tst_RegisterWindows::cardDeleteRefusals()
{
    QFETCH(QString, use);
    QFETCH(QString, message);
    Database &db = m_file->db();
    // The card is a service provider for the service row and a cost centre for every other row.
    const std::int64_t card = addCard(use == u"service" ? CardServiceProvider : CardCostCentre, QStringLiteral("Admin"));
    if (use == u"asset") {
        saveAsset(QStringLiteral("1"), 3);
        // With no WHERE clause this marks the only asset, so even a sold asset keeps its cost
        // centre card from deletion.
        db.exec(QStringLiteral("UPDATE tblAsset SET Asset_CostCentre_Seq = ?, Asset_Sold = 1"), {card});
    } else if (use == u"policy") {
        db.exec(QStringLiteral("INSERT INTO tblPolicy (Policy_Number, Insurer_Seq) VALUES ('P-1', ?)"), {card});
    } else if (use == u"service") {
        db.exec(QStringLiteral("INSERT INTO tblService (Service_Asset_Seq, Service_Date, Service_Provider_Seq)"
                               " VALUES (5, 1, ?)"),
                {card});
    }
    CardListWindow w(*m_file, m_prompter);
    activate(w);
    w.selectRow(w.model()->rowOf(card));
    m_prompter.answers = {Answer::Yes};
    child<QPushButton>(&w, "cmdDelete")->click();
    QCOMPARE(m_prompter.questions, QStringList{"Do you want to delete Card Admin?"});
    QCOMPARE(m_prompter.messages, message.isEmpty() ? QStringList() : QStringList{message});
    // The card remains exactly when deletion is refused, and the list then still counts it.
    QCOMPARE(LoadCardEntry(db, card).has_value(), !message.isEmpty());
    QCOMPARE(w.found(), message.isEmpty() ? 0 : 1);
}

// The first tab lists every card type. The tab index equals the card type, so the vendor tab shows
// two cards. Search completes like Look For and selects the card it finds, and New takes the card
// type of the current tab.
void tst_RegisterWindows::cardListTabsAndSearch()
{
    addCard(CardLocation, QStringLiteral("Warehouse"));
    addCard(CardVendor, QStringLiteral("Acme"));
    addCard(CardVendor, QStringLiteral("Bolts"), QStringLiteral("Ann"));
    CardListWindow w(*m_file, m_prompter);
    activate(w);
    QCOMPARE(w.found(), 3);
    QCOMPARE(child<QLabel>(&w, "lblFound")->text(), QStringLiteral("3"));
    // An individual's name shows as last name then first name, and column 3 gives the card's type.
    QCOMPARE(w.model()->index(1, 1).data().toString(), QStringLiteral("Bolts Ann"));
    QCOMPARE(w.model()->index(1, 3).data().toString(), QStringLiteral("Vendor"));
    w.tabs()->setCurrentIndex(CardVendor);
    QCOMPARE(w.found(), 2);
    typeInto(w.search(), QStringLiteral("bo"));
    QCOMPARE(w.search()->text(), QStringLiteral("bolts Ann"));
    QCOMPARE(w.model()->rowAt(w.currentRow())->name, QStringLiteral("Bolts Ann"));
    // New takes the type of the tab.
    QSignalSpy edit(&w, &CardListWindow::editRequested);
    child<QPushButton>(&w, "cmdNew")->click();
    QCOMPARE(edit.first().at(2).toInt(), int(CardVendor));
    w.tabs()->setCurrentIndex(0);
    child<QPushButton>(&w, "cmdNew")->click();
    QCOMPARE(edit.last().at(2).toInt(), int(CardLocation));
}

// The letter boxes run from 0 to 25. Saving updates both the open file's settings and the stored
// ones.
void tst_RegisterWindows::identifiersAreSaved()
{
    IdentifiersWindow w(*m_file, m_prompter);
    activate(w);
    w.letterBox(0)->setText(QStringLiteral("Insurers"));
    w.letterBox(25)->setText(QStringLiteral("Zone"));
    QVERIFY(w.save());
    QCOMPARE(m_file->settings().identifiers[0], QStringLiteral("Insurers"));
    QCOMPARE(LoadSystemSettings(m_file->db()).identifiers[25], QStringLiteral("Zone"));
}

// The asset is saved and the file closed before the main window opens the same path.
void tst_RegisterWindows::mainWindowCommands()
{
    const QString path = m_file->path();
    const std::int64_t asset = saveAsset(QStringLiteral("1"), 3);
    m_file.reset();
    ShellFixture f;
    MainWindow &w = f.make();
    QVERIFY(w.openAssetFile(path));
    // The command centre's register commands open their windows.
    w.runCommand(cmd::CcGroups);
    QMdiSubWindow *list = w.findView(QStringLiteral("Asset Group List"));
    QVERIFY(list);
    w.documentArea()->setActiveSubWindow(list);
    // With the group list active, the delete command's caption names the asset group.
    QCOMPARE(DeleteCommandCaption(w.shellContext().activeCaption, true), QStringLiteral("Delete Asset Group"));
    QVERIFY(w.shellContext().deleteViews.contains(QStringLiteral("Asset Group List")));
    w.runCommand(cmd::CcCards);
    QVERIFY(w.findView(QStringLiteral("View Card File")));
    w.runCommand(cmd::CcIdentifiers);
    QVERIFY(w.findView(QStringLiteral("Identifiers")));

    // An asset open in its window takes its group's new settings when the group is saved.
    QMdiSubWindow *assetView = OpenAssetForm(w, asset, 2);
    auto *assetWindow = qobject_cast<AssetWindow *>(assetView->widget());
    QVERIFY(assetWindow);
    // The form opens on page 2 with the group's tax life of 5.
    QCOMPARE(assetWindow->pages()->currentIndex(), 2);
    QCOMPARE(assetWindow->form().asset().taxLife, 5.0);
    QMdiSubWindow *entry = w.OpenView(QStringLiteral("Asset Group Entry"),
                                      QVariantMap{{QStringLiteral("group"), 3}, {QStringLiteral("new"), false}});
    auto *group = qobject_cast<GroupEntryWindow *>(entry->widget());
    QVERIFY(group);
    // setText does not emit textEdited, so the signal is raised by hand to let the rate be derived
    // as it would be while typing.
    child(group, "txtTaxLife")->setText(QStringLiteral("8"));
    emit child(group, "txtTaxLife")->textEdited(QStringLiteral("8"));
    child<QPushButton>(group, "cmdOK")->click();
    // The open asset takes the new life of 8 and the rate derived from it, 25.
    QCOMPARE(assetWindow->form().asset().taxLife, 8.0);
    QCOMPARE(assetWindow->form().asset().taxRate, 25.0);

    // Saving the asset refreshes the asset list.
    w.OpenView(QStringLiteral("Asset List"));
    w.OpenView(QStringLiteral("Asset Information"), qint64(asset));
    child<QPushButton>(assetWindow, "cmdOK")->click();
    // QTRY_VERIFY waits, because the window may close only after pending events run.
    QTRY_VERIFY(!w.findView(QStringLiteral("Asset Information")));
    // The stored asset row carries the new life.
    QCOMPARE(LoadAssetRow(w.assetFile()->db(), asset)->taxLife, 8.0);
}

FX_WIDGET_TEST_MAIN(tst_RegisterWindows)
#include "tst_registerwindows.moc"
