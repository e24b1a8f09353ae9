/*
 * Exercises the service log, to-do list, insurance policy and custom list windows against a
 * freshly made company file. Before every test, init creates a temporary directory, the file,
 * three detail assets and one service-provider card; cleanup releases the file before its
 * directory. Windows are either built directly on the file with the shared ScriptedPrompter, or
 * opened inside a MainWindow from ShellFixture. For the MainWindow route, the test's own file is
 * closed and reopened by path, so later database checks in those tests go through the main
 * window's file. Answers queued in a prompter reply to the questions the windows ask.
 */
#include "assetfixture.h"
#include "uitest.h"

#include "domain/asset.h"
#include "shell/commandcentre.h"
#include "store/codetables.h"
#include "store/database.h"
#include "ui/common/fields.h"
#include "ui/register/assetwindow.h"
#include "ui/register/chooserwidgets.h"
#include "ui/register/customlistwindows.h"
#include "ui/register/policywindows.h"
#include "ui/register/registerviews.h"
#include "ui/register/servicewindows.h"
#include "ui/register/todowindow.h"
#include "ui/shell/commandcentre.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>

using namespace fx;
using namespace fx::test;
using namespace fx::ui;

// The windows of the service log, the to-do list, insurance policies and custom lists: their
// checks, refusals and exact texts, and how they reach the asset window.
class tst_MaintenanceWindows : public QObject
{
    Q_OBJECT

private slots:
    // Runs before each test, so every test starts with a new file, a fresh prompter and assets
    // numbered 1 to 3, acquired 01/08/2015 at 1100 units.
    void init();
    void cleanup();
    void serviceEntryChecks();
    void serviceDateGoesToTheAssetWindow();
    void serviceLogFiltersAndDeletes();
    void toDoListTabsAndRange();
    void policyEntryChecksAndAssets();
    void policyCancelAndListDelete();
    void policySaveReachesTheAssetWindow();
    void customListsChooserAndEntries();
    void customListEntryWindow();

private:
    // Usable only while m_file is held; after openInMainWindow resets it, tests use the main
    // window's assetFile() instead.
    Database &db() { return m_file->db(); }
    // Opens the test file in a main window (in insurance mode when asked).
    MainWindow &openInMainWindow(ShellFixture &f, bool insurance = false);
    // Inserts a 'Contents' policy with the given number and expiry, insured by m_provider, and
    // returns its new key.
    std::int64_t addPolicy(const QString &number, Day expiry);

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<AssetFile> m_file;
    ScriptedPrompter m_prompter;
    // Recreated for each test; serviceEntryChecks counts the titles it records to see whether a
    // chooser dialog opened.
    std::unique_ptr<ScriptedDialogs> m_dialogs;
    // Keys of the three assets added in init; index i holds the asset numbered i + 1.
    std::int64_t m_assets[3] = {};
    std::int64_t m_provider = 0;
};

void tst_MaintenanceWindows::init()
{
    m_dialogs = std::make_unique<ScriptedDialogs>();
    m_dir = std::make_unique<QTemporaryDir>();
    m_file = MakeCompanyFile(m_dir->path());
    QVERIFY(m_file);
    // Replacing the prompter drops the messages, questions and answers left by the previous test.
    m_prompter = ScriptedPrompter();
    for (int i = 0; i < 3; ++i)
        m_assets[i] = AddDetailAsset(*m_file, QString::number(i + 1), Day::fromYmd(2015, 8, 1), Money::fromUnits(1100));
    m_provider = AddCard(db(), CardServiceProvider, QStringLiteral("Fixit Services"));
}

void tst_MaintenanceWindows::cleanup()
{
    // The file is reset before its directory, so the database is closed before the temporary
    // directory is removed.
    m_file.reset();
    m_dir.reset();
    m_dialogs.reset();
}

MainWindow &tst_MaintenanceWindows::openInMainWindow(ShellFixture &f, bool insurance)
{
    const QString path = m_file->path();
    m_file.reset();
    StartupSwitches switches;
    switches.insurance = insurance;
    MainWindow &w = f.make(switches);
    // A failed open only warns; the test then fails on its own later checks.
    if (!w.openAssetFile(path))
        qWarning("file not opened");
    return w;
}

std::int64_t tst_MaintenanceWindows::addPolicy(const QString &number, Day expiry)
{
    db().exec(QStringLiteral("INSERT INTO tblPolicy (Policy_Number, Policy_Name, Policy_Expiry_Date, Insurer_Seq)"
                             " VALUES (?, 'Contents', ?, ?)"),
              {number, expiry, static_cast<long long>(m_provider)});
    return db().lastInsertId();
}

void tst_MaintenanceWindows::serviceEntryChecks()
{
    ServiceEntryWindow w(*m_file, m_prompter);
    activate(w);
    // A new entry lets the asset be typed; reopening a saved entry makes the field read-only, as
    // checked at the end.
    QVERIFY(!w.assetField()->lineEdit()->isReadOnly());
    // Each check in its order keeps the focus in its field.
    w.okButton()->click();
    QCOMPARE(m_prompter.messages.takeFirst(), QStringLiteral("Please select Asset."));
    QVERIFY(w.assetField()->lineEdit()->hasFocus());
    // Typing 2 and leaving the field finds the asset and shows its ID padded to ten digits, with
    // its name in the label.
    typeInto(w.assetField()->lineEdit(), QStringLiteral("2"));
    moveTo(w.dateField());
    QCOMPARE(w.assetSeq(), m_assets[1]);
    QCOMPARE(w.assetField()->text(), QStringLiteral("0000000002"));
    QCOMPARE(child<QLabel>(&w, "lblAssetName")->text(), QStringLiteral("Item 2"));
    w.okButton()->click();
    QCOMPARE(m_prompter.messages.takeFirst(), QStringLiteral("Please enter Service Date."));
    QVERIFY(w.dateField()->hasFocus());
    typeInto(w.dateField(), QStringLiteral("1/3/2016"));
    w.okButton()->click();
    QCOMPARE(m_prompter.messages.takeFirst(), QStringLiteral("Please enter Service Details."));
    QVERIFY(w.detailsField()->hasFocus());

    // A provider typed that names no card opens the chooser with the text; cancelling keeps the focus.
    typeInto(w.providerField()->lineEdit(), QStringLiteral("Nobody"));
    moveTo(w.detailsField());
    QCOMPARE(m_dialogs->titles.size(), 1);
    QVERIFY(w.providerField()->lineEdit()->hasFocus());
    // 'fix', differing in case and only a prefix, completes to the one matching card.
    typeInto(w.providerField()->lineEdit(), QStringLiteral("fix"));
    moveTo(w.detailsField());
    QCOMPARE(w.providerField()->text(), QStringLiteral("Fixit Services"));
    // The CRLF in the details comes back as a plain line feed when the entry is reopened.
    w.detailsField()->setPlainText(QStringLiteral("Serviced\r\nfilters replaced"));
    typeInto(w.nextServiceField(), QStringLiteral("1/9/2016"));
    QSignalSpy saved(&w, &ServiceEntryWindow::saved);
    w.okButton()->click();
    QCOMPARE(saved.size(), 1);
    QVERIFY(m_prompter.messages.isEmpty());
    // With no asset window open, the save writes the provider into the service row and the
    // next-service date straight onto the asset.
    QCOMPARE(db().ScalarInt(QStringLiteral("SELECT Service_Provider_Seq FROM tblService")), m_provider);
    QCOMPARE(db().ScalarDate(QStringLiteral("SELECT Asset_Next_Service_Due FROM tblAsset WHERE Asset_Seq = ?"),
                             {static_cast<long long>(m_assets[1])}),
             Day::fromYmd(2016, 9, 1));

    // An existing entry keeps its asset.
    const std::int64_t key = db().ScalarInt(QStringLiteral("SELECT Service_Seq FROM tblService"));
    // open(0, key) loads the saved entry by its key.
    w.open(0, key);
    QVERIFY(w.assetField()->lineEdit()->isReadOnly());
    QCOMPARE(w.providerField()->text(), QStringLiteral("Fixit Services"));
    QCOMPARE(w.detailsField()->toPlainText(), QStringLiteral("Serviced\nfilters replaced"));
    QCOMPARE(w.nextServiceField()->value(), Day::fromYmd(2016, 9, 1));
}

void tst_MaintenanceWindows::serviceDateGoesToTheAssetWindow()
{
    ShellFixture f;
    MainWindow &w = openInMainWindow(f);
    Database &d = w.assetFile()->db();
    auto *assetWindow = qobject_cast<AssetWindow *>(OpenAssetForm(w, m_assets[0], 3)->widget());
    QVERIFY(assetWindow);
    // The window of the service log exists, so the asset window shows its "Service" button.
    QVERIFY(child<QPushButton>(assetWindow, "cmdService")->isVisibleTo(assetWindow));
    // The button opens the service entry already tied to this asset, with the asset field locked.
    child<QPushButton>(assetWindow, "cmdService")->click();
    QMdiSubWindow *sub = w.findView(QStringLiteral("Service Log Entry"));
    QVERIFY(sub);
    auto *entry = qobject_cast<ServiceEntryWindow *>(sub->widget());
    QCOMPARE(entry->assetSeq(), m_assets[0]);
    QVERIFY(entry->assetField()->lineEdit()->isReadOnly());
    entry->dateField()->setValue(Day::fromYmd(2016, 3, 1));
    entry->detailsField()->setPlainText(QStringLiteral("Annual service"));
    entry->nextServiceField()->setValue(Day::fromYmd(2017, 3, 1));
    entry->okButton()->click();
    // QTRY_VERIFY polls until the entry window has left the MDI area.
    QTRY_VERIFY(!w.findView(QStringLiteral("Service Log Entry")));

    // The date went into the asset window's asset, not into the table; the log shows the entry.
    const auto nextInFile = [&d, this] {
        return d.ScalarDate(QStringLiteral("SELECT Asset_Next_Service_Due FROM tblAsset WHERE Asset_Seq = ?"),
                            {static_cast<long long>(m_assets[0])});
    };
    // Still empty in the table: the date went into the open asset window's unsaved asset, together
    // with the service entry in its services list.
    QVERIFY(nextInFile().isNull());
    QCOMPARE(assetWindow->form().asset().nextServiceDue, Day::fromYmd(2017, 3, 1));
    QCOMPARE(child<DayField>(assetWindow, "txtNextService")->value(), Day::fromYmd(2017, 3, 1));
    QCOMPARE(assetWindow->form().asset().services.size(), std::size_t(1));
    // Its save keeps it.
    child<QPushButton>(assetWindow, "cmdOK")->click();
    QTRY_VERIFY(!w.findView(QStringLiteral("Asset Information")));
    QCOMPARE(nextInFile(), Day::fromYmd(2017, 3, 1));

    // With the asset window closed, the date goes straight to the asset.
    w.OpenView(QStringLiteral("Service Log Entry"), qint64(m_assets[0]));
    entry = qobject_cast<ServiceEntryWindow *>(w.findView(QStringLiteral("Service Log Entry"))->widget());
    QCOMPARE(entry->nextServiceField()->value(), Day::fromYmd(2017, 3, 1));
    entry->dateField()->setValue(Day::fromYmd(2016, 4, 1));
    entry->detailsField()->setPlainText(QStringLiteral("Repair"));
    entry->nextServiceField()->setValue(Day::fromYmd(2017, 6, 1));
    entry->okButton()->click();
    QCOMPARE(nextInFile(), Day::fromYmd(2017, 6, 1));
}

void tst_MaintenanceWindows::serviceLogFiltersAndDeletes()
{
    // Inserts service rows directly; the first description spans two lines.
    const auto add = [this](std::int64_t asset, Day date, const char *text) {
        db().exec(QStringLiteral("INSERT INTO tblService (Service_Asset_Seq, Service_Date, Service_Description)"
                                 " VALUES (?, ?, ?)"),
                  {static_cast<long long>(asset), date, QString::fromLatin1(text)});
    };
    add(m_assets[0], Day::fromYmd(2016, 1, 5), "Oil\r\nand more");
    add(m_assets[1], Day::fromYmd(2016, 2, 5), "Tyres");
    add(m_assets[1], Day::fromYmd(2016, 3, 5), "Belt");
    ServiceLogWindow w(*m_file, m_prompter);
    activate(w);
    QCOMPARE(w.model()->rowCount(), 3);
    // Rows run newest first, so index 2 is the January entry, and column 3 shows only the first
    // line of its description.
    QCOMPARE(w.model()->index(2, 3).data().toString(), QStringLiteral("Oil"));
    // Typing in the asset box filters at once.
    typeInto(w.assetFilter()->lineEdit(), QStringLiteral("2"));
    QCOMPARE(w.model()->rowCount(), 2);
    QCOMPARE(child<QLabel>(&w, "lblAssetName")->text(), QStringLiteral("Item 2"));
    typeInto(w.assetFilter()->lineEdit(), QStringLiteral("9"));
    QCOMPARE(w.model()->rowCount(), 0);
    typeInto(w.assetFilter()->lineEdit(), QString());
    QCOMPARE(w.model()->rowCount(), 3);
    // The dates take effect when the focus leaves them; 1/2 to 28/2 keeps only the 05/02 'Tyres'
    // row.
    typeInto(w.fromFilter(), QStringLiteral("1/2/2016"));
    typeInto(w.toFilter(), QStringLiteral("28/2/2016"));
    moveTo(w.view());
    QCOMPARE(w.model()->rowCount(), 1);
    QCOMPARE(w.model()->index(0, 3).data().toString(), QStringLiteral("Tyres"));

    // Delete asks first; the Edit menu's delete does the same.
    QVERIFY(w.canDeleteEntry());
    // The same row is deleted twice: the button's question is answered No and the row stays, then
    // deleteEntry() asks again, Yes removes it, and its question is the second one recorded.
    m_prompter.answers = {Answer::No, Answer::Yes};
    w.deleteButton()->click();
    QCOMPARE(w.model()->rowCount(), 1);
    w.deleteEntry();
    QCOMPARE(w.model()->rowCount(), 0);
    QCOMPARE(m_prompter.questions.value(1), QStringLiteral("Do you want to delete this Servce Log entry?"));
    // Only one of the three rows is gone from the table.
    QCOMPARE(db().ScalarInt(QStringLiteral("SELECT COUNT(*) FROM tblService")), 2);

    QSignalSpy edit(&w, &ServiceLogWindow::editRequested);
    typeInto(w.fromFilter(), QString());
    typeInto(w.toFilter(), QString());
    moveTo(w.view());
    QCOMPARE(w.model()->rowCount(), 2);
    // With both dates cleared, row 0 is asset 2's March 'Belt' entry, so the edit signal carries
    // that asset's key.
    w.selectRow(0);
    w.editButton()->click();
    QCOMPARE(edit.size(), 1);
    QCOMPARE(edit[0][0].toLongLong(), m_assets[1]);
}

void tst_MaintenanceWindows::toDoListTabsAndRange()
{
    // A service, a warranty and a policy due inside March 2016, and each also just outside.
    db().exec(QStringLiteral("UPDATE tblAsset SET Asset_Next_Service_Due = ?, Asset_ServiceProvider_Seq = ? WHERE Asset_Seq = ?"),
              {Day::fromYmd(2016, 3, 31), static_cast<long long>(m_provider), static_cast<long long>(m_assets[0])});
    db().exec(QStringLiteral("UPDATE tblAsset SET Asset_Next_Service_Due = ?, Asset_Warranty_Date = ? WHERE Asset_Seq = ?"),
              {Day::fromYmd(2016, 4, 1), Day::fromYmd(2016, 3, 1), static_cast<long long>(m_assets[1])});
    db().exec(QStringLiteral("UPDATE tblAsset SET Asset_Warranty_Date = ? WHERE Asset_Seq = ?"),
              {Day::fromYmd(2016, 2, 29), static_cast<long long>(m_assets[2])});
    const std::int64_t inside = addPolicy(QStringLiteral("IN-1"), Day::fromYmd(2016, 3, 15));
    addPolicy(QStringLiteral("OUT-2"), Day::fromYmd(2016, 4, 1));

    // With the third argument false, the insurance tab is left out.
    ToDoListWindow plain(*m_file, m_prompter, false);
    QCOMPARE(plain.tabs()->count(), 2);

    ToDoListWindow w(*m_file, m_prompter, true);
    activate(w);
    QCOMPARE(w.tabs()->count(), 3);
    QCOMPARE(w.tabs()->tabText(2), QStringLiteral("Insurance Expiry"));
    QCOMPARE(w.note(), QStringLiteral("Lists assets that are due for service during the selected period"));
    // Assets 1 and 2, the two with a next-service date, are listed before any range is typed.
    QCOMPARE(w.model()->rowCount(), 2); // no dates: every service due
    typeInto(w.fromField(), QStringLiteral("1/3/2016"));
    typeInto(w.toField(), QStringLiteral("31/3/2016"));
    moveTo(w.view());
    // IDs from column 1 of every visible row.
    const auto ids = [&w] {
        QStringList out;
        for (int r = 0; r < w.model()->rowCount(); ++r)
            out << w.model()->index(r, 1).data().toString();
        return out;
    };
    // Asset 1's 31/03 is kept and asset 2's 01/04 is not, so the range includes its end date.
    QCOMPARE(ids(), QStringList{"0000000001"});
    QCOMPARE(w.model()->headerData(4, Qt::Horizontal).toString(), QStringLiteral("Service Provider"));
    QCOMPARE(w.model()->index(0, 4).data().toString(), QStringLiteral("Fixit Services"));
    QSignalSpy openAsset(&w, &ToDoListWindow::openAssetRequested);
    child<QPushButton>(&w, "cmdEdit")->click();
    QCOMPARE(openAsset.size(), 1);
    // The second signal argument selects the page of the asset window.
    QCOMPARE(openAsset[0][1].toInt(), 3); // "Service Details"

    // The same range now applies to warranties: asset 2's 01/03 is inside, while asset 3's 29/02
    // is not.
    w.setKind(ToDoKind::WarrantyDue);
    QCOMPARE(w.note(), QStringLiteral("Lists the warranty due date of assets for the selected period."));
    QCOMPARE(ids(), QStringList{"0000000002"});
    child<QPushButton>(&w, "cmdEdit")->click();
    QCOMPARE(openAsset[1][1].toInt(), 2); // "Asset Details"

    w.setKind(ToDoKind::InsuranceExpiry);
    // OUT-2, expiring 01/04, falls outside the range.
    QCOMPARE(ids(), QStringList{"IN-1"});
    QSignalSpy openPolicy(&w, &ToDoListWindow::openPolicyRequested);
    child<QPushButton>(&w, "cmdEdit")->click();
    QCOMPARE(openPolicy.size(), 1);
    QCOMPARE(openPolicy[0][0].toLongLong(), inside);
    QSignalSpy report(&w, &ToDoListWindow::reportRequested);
    // Preview asks for the named report with the range start as its third argument.
    child<QPushButton>(&w, "cmdPreview")->click();
    QCOMPARE(report[0][0].toString(), QStringLiteral("Insurance Renewal Valuation"));
    QCOMPARE(report[0][2].value<Day>(), Day::fromYmd(2016, 3, 1));

    // The command centre's chooser opens the list on the tab chosen; the file may ask for it at start.
    m_file->db().exec(QStringLiteral("UPDATE tblSystem SET System_TODO_At_Start = 1"));
    ShellFixture f;
    MainWindow &mw = openInMainWindow(f, true);
    QMdiSubWindow *sub = mw.findView(QStringLiteral("To Do List"));
    QVERIFY(sub);
    auto *todo = qobject_cast<ToDoListWindow *>(sub->widget());
    QCOMPARE(todo->kind(), ToDoKind::ServiceDue);
    // Choice 2 switches the open list to insurance and is stored in the file's settings.
    mw.commandCentre()->pickChoice(Chooser::ToDoList, 2);
    QCOMPARE(todo->kind(), ToDoKind::InsuranceExpiry);
    QCOMPARE(mw.assetFile()->settings().todoListChoice, 2);
}

void tst_MaintenanceWindows::policyEntryChecksAndAssets()
{
    // Asset 1 is put on another policy first, so it appears as insured elsewhere.
    const std::int64_t other = addPolicy(QStringLiteral("OTHER-9"), Day::fromYmd(2016, 5, 1));
    db().exec(QStringLiteral("UPDATE tblAsset SET Asset_Policy_Seq = ? WHERE Asset_Seq = ?"),
              {static_cast<long long>(other), static_cast<long long>(m_assets[0])});
    PolicyEntryWindow w(*m_file, m_prompter);
    activate(w);
    // Both refusals switch back to "Policy Details".
    w.pages()->setCurrentIndex(1);
    w.okButton()->click();
    QCOMPARE(m_prompter.messages.takeFirst(), QStringLiteral("Policy Number cannot be left blank."));
    QCOMPARE(w.pages()->currentIndex(), 0);
    QVERIFY(w.numberField()->hasFocus());
    typeInto(w.numberField(), QStringLiteral("NEW-1"));
    w.pages()->setCurrentIndex(1);
    w.okButton()->click();
    QCOMPARE(m_prompter.messages.takeFirst(), QStringLiteral("Select Insurer."));
    QCOMPARE(w.pages()->currentIndex(), 0);
    QVERIFY(w.insurerField()->lineEdit()->hasFocus());
    // 'Fix' selects the provider card once the focus moves on.
    typeInto(w.insurerField()->lineEdit(), QStringLiteral("Fix"));
    moveTo(w.numberField());

    // "Insured Assets", sorted by asset ID: asset 1 belongs to the other policy.
    w.pages()->setCurrentIndex(1);
    w.setSort(AssetListSort::AssetId);
    InsuredAssetsModel *m = w.assetModel();
    QCOMPARE(m->rowCount(), 3);
    // Asset 1, on OTHER-9, has no check state, so clicking it changes nothing; asset 2 starts
    // unchecked, and a click ticks it and shows the number typed in this window.
    QCOMPARE(m->index(0, InsuredAssetsModel::PolicyNumber).data().toString(), QStringLiteral("OTHER-9"));
    QVERIFY(!m->index(0, InsuredAssetsModel::Insured).data(Qt::CheckStateRole).isValid());
    QCOMPARE(m->index(1, InsuredAssetsModel::Insured).data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
    QTest::mouseClick(w.assetView()->viewport(), Qt::LeftButton, {},
                      w.assetView()->visualRect(m->index(0, InsuredAssetsModel::Insured)).center());
    QTest::mouseClick(w.assetView()->viewport(), Qt::LeftButton, {},
                      w.assetView()->visualRect(m->index(1, InsuredAssetsModel::Insured)).center());
    QCOMPARE(m->index(1, InsuredAssetsModel::Insured).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
    QCOMPARE(m->index(1, InsuredAssetsModel::PolicyNumber).data().toString(), QStringLiteral("NEW-1"));
    // Restricting to this policy leaves only asset 2.
    w.setThisPolicyOnly(true);
    QCOMPARE(m->rowCount(), 1);
    QCOMPARE(m->index(0, InsuredAssetsModel::Id).data().toString(), QStringLiteral("0000000002"));

    QSignalSpy saved(&w, &PolicyEntryWindow::saved);
    w.okButton()->click();
    QCOMPARE(saved.size(), 1);
    const std::int64_t key = saved[0][0].toLongLong();
    const auto policyOf = [this](std::int64_t asset) {
        return db().ScalarInt(QStringLiteral("SELECT Asset_Policy_Seq FROM tblAsset WHERE Asset_Seq = ?"),
                              {static_cast<long long>(asset)});
    };
    // Only asset 2 moved to the new policy; asset 1 keeps OTHER-9 and asset 3 has none (0).
    QCOMPARE(policyOf(m_assets[0]), other);
    QCOMPARE(policyOf(m_assets[1]), key);
    QCOMPARE(policyOf(m_assets[2]), 0);
    // The insurer picked through the text 'Fix' is saved as the card's key.
    QCOMPARE(LoadPolicy(db(), key)->insurerSeq, m_provider);
}

void tst_MaintenanceWindows::policyCancelAndListDelete()
{
    const std::int64_t policy = addPolicy(QStringLiteral("P-1"), Day::fromYmd(2016, 5, 1));
    addPolicy(QStringLiteral("P-2"), Day::fromYmd(2016, 6, 1));
    db().exec(QStringLiteral("UPDATE tblAsset SET Asset_Policy_Seq = ? WHERE Asset_Seq = ?"),
              {static_cast<long long>(policy), static_cast<long long>(m_assets[2])});
    {
        // Ticks made in the window are its own until OK.
        PolicyEntryWindow w(*m_file, m_prompter);
        // Opened as an existing policy; under ID sort, rows 0 and 2 are assets 1 and 3, and both
        // toggles report success before Cancel.
        w.openPolicy(policy, false);
        QCOMPARE(w.numberField()->text(), QStringLiteral("P-1"));
        QCOMPARE(w.insurerField()->text(), QStringLiteral("Fixit Services"));
        w.setSort(AssetListSort::AssetId);
        QVERIFY(w.assetModel()->toggle(0));
        QVERIFY(w.assetModel()->toggle(2));
        child<QPushButton>(&w, "cmdCancel")->click();
    }
    // After Cancel the file still has only asset 3 on P-1.
    QCOMPARE(AssetsOnPolicy(db(), policy), 1);
    QCOMPARE(db().ScalarInt(QStringLiteral("SELECT Asset_Policy_Seq FROM tblAsset WHERE Asset_Seq = ?"),
                            {static_cast<long long>(m_assets[2])}),
             policy);

    PolicyListWindow list(*m_file, m_prompter);
    activate(list);
    QCOMPARE(list.model()->rowCount(), 2);
    QCOMPARE(list.model()->index(0, 3).data().toString(), QStringLiteral("Fixit Services"));
    list.selectRow(0);
    // From here every question is answered Yes.
    m_prompter.defaultAnswer = Answer::Yes;
    // Row 0 is P-1: the question is asked first, then the delete is refused because asset 3 is on
    // it.
    list.deleteButton()->click();
    QCOMPARE(m_prompter.questions.value(0), QStringLiteral("Do you want to delete Policy P-1?"));
    QCOMPARE(m_prompter.messages.value(0), QStringLiteral("This Asset Policy has Assets and cannot be deleted."));
    QCOMPARE(list.model()->rowCount(), 2);
    list.selectRow(1);
    // P-2 has no assets, so it is deleted.
    list.deleteButton()->click();
    QCOMPARE(list.model()->rowCount(), 1);
}

void tst_MaintenanceWindows::policySaveReachesTheAssetWindow()
{
    const std::int64_t policy = addPolicy(QStringLiteral("P-1"), Day::fromYmd(2016, 5, 1));
    ShellFixture f;
    MainWindow &w = openInMainWindow(f, true);
    // Asset 2's window stays open in insurance mode while the policy is edited.
    auto *assetWindow = qobject_cast<AssetWindow *>(OpenAssetForm(w, m_assets[1], 2)->widget());
    QVERIFY(assetWindow);
    // The asset is put on the policy while its window is open, and then the asset is saved.
    w.OpenView(QStringLiteral("Insurance Policy Entry"),
               QVariantMap{{QStringLiteral("policy"), qint64(policy)}, {QStringLiteral("new"), false}});
    auto *entry = qobject_cast<PolicyEntryWindow *>(w.findView(QStringLiteral("Insurance Policy Entry"))->widget());
    entry->setSort(AssetListSort::AssetId);
    // Row 1 is asset 2 under ID sort.
    QVERIFY(entry->assetModel()->toggle(1));
    entry->okButton()->click();
    // The save reaches the open asset window's form, and the table receives it only when that
    // window is saved.
    QCOMPARE(assetWindow->form().asset().policySeq, policy);
    child<QPushButton>(assetWindow, "cmdOK")->click();
    QTRY_VERIFY(!w.findView(QStringLiteral("Asset Information")));
    QCOMPARE(w.assetFile()->db().ScalarInt(QStringLiteral("SELECT Asset_Policy_Seq FROM tblAsset WHERE Asset_Seq = ?"),
                                           {static_cast<long long>(m_assets[1])}),
             policy);
}

void tst_MaintenanceWindows::customListsChooserAndEntries()
{
    // List 3 gets two entries and list 1 gets one.
    db().exec(QStringLiteral("INSERT INTO tblCustomList (CustomList_Number, CustomList_Description) VALUES (3, 'Red'),"
                             " (3, 'Blue'), (1, 'Level 1')"));
    {
        // No list has a name: the window does not open.
        SystemSettings names = m_file->settings();
        // Empty and blank names both count as none, so the single space given for list 2 names
        // nothing.
        names.customLists = {QString(), QStringLiteral(" "), QString()};
        m_file->saveSettings(names);
        ShellFixture f;
        MainWindow &w = openInMainWindow(f);
        QVERIFY(!w.OpenView(QStringLiteral("Custom Lists")));
        QCOMPARE(f.prompter.messages.value(0),
                 QStringLiteral("Please define custom list names in Custom Field and List Names in the Setup menu."));
        // Saved through the main window's file, the settings now name only list 3.
        SystemSettings s = w.assetFile()->settings();
        s.customLists = {QString(), QString(), QStringLiteral("Colour")};
        w.assetFile()->saveSettings(s);

        // Only list 3 has a name: the chooser offers it alone, with its own entries.
        QMdiSubWindow *sub = w.OpenView(QStringLiteral("Custom Lists"));
        QVERIFY(sub);
        auto *lists = qobject_cast<CustomListsWindow *>(sub->widget());
        QCOMPARE(lists->listChooser()->count(), 1);
        QCOMPARE(lists->listChooser()->currentText(), QStringLiteral("Colour"));
        QCOMPARE(lists->listNumber(), 3);
        QCOMPARE(lists->model()->rowCount(), 2);
        // Blue comes first even though it was inserted after Red.
        QCOMPARE(lists->model()->index(0, 1).data().toString(), QStringLiteral("Blue"));
        w.documentArea()->setActiveSubWindow(sub);
        // With the lists window active, the Edit menu's delete caption names a custom list entry.
        QCOMPARE(DeleteCommandCaption(w.shellContext().activeCaption, true), QStringLiteral("Delete Custom List Entry"));

        // New opens "Edit Custom List" for list 3; its save shows in the list.
        lists->newButton()->click();
        auto *entry = qobject_cast<CustomListEntryWindow *>(w.findView(QStringLiteral("Edit Custom List"))->widget());
        QVERIFY(entry);
        QCOMPARE(entry->heading()->text(), QStringLiteral("Colour"));
        typeInto(entry->descriptionField(), QStringLiteral("Green"));
        entry->okButton()->click();
        // Green joins list 3, and row 1 of Blue, Green, Red is its row.
        QCOMPARE(lists->model()->rowCount(), 3);
        // An entry an asset uses stays.
        const std::int64_t green = lists->model()->rows()[1].key;
        w.assetFile()->db().exec(QStringLiteral("UPDATE tblAsset SET Asset_CustomList_3_Seq = ? WHERE Asset_Seq = ?"),
                                 {static_cast<long long>(green), static_cast<long long>(m_assets[0])});
        lists->selectRow(1);
        // The question is answered Yes, yet the entry is refused because asset 1 uses it.
        f.prompter.defaultAnswer = Answer::Yes;
        lists->deleteEntry();
        QCOMPARE(f.prompter.messages.last(), QStringLiteral("This item is assigned to an asset and cannot be deleted."));
        QCOMPARE(lists->model()->rowCount(), 3);
    }
}

void tst_MaintenanceWindows::customListEntryWindow()
{
    SystemSettings s = m_file->settings();
    s.customLists = {QStringLiteral("Floor"), QString(), QString()};
    m_file->saveSettings(s);
    db().exec(QStringLiteral("INSERT INTO tblCustomList (CustomList_Number, CustomList_Description) VALUES (1, 'Ground')"));
    const std::int64_t ground = db().lastInsertId();
    CustomListEntryWindow w(*m_file, m_prompter);
    activate(w);
    // openEntry(1, 0) starts a new entry in list 1; OK with an empty description is refused.
    w.openEntry(1, 0);
    w.okButton()->click();
    QCOMPARE(m_prompter.messages.takeFirst(), QStringLiteral("Please enter description for this custom list entry."));

    // "New" after typing asks; No leaves nothing saved, Yes saves first.
    typeInto(w.descriptionField(), QStringLiteral("Basement"));
    // No discards 'Basement' and clears the field; Yes saves 'Mezzanine' before clearing, leaving
    // Ground and Mezzanine as the two rows.
    m_prompter.answers = {Answer::No};
    w.newButton()->click();
    QCOMPARE(m_prompter.questions.takeFirst(), QStringLiteral("Save this record?"));
    QVERIFY(w.descriptionField()->text().isEmpty());
    typeInto(w.descriptionField(), QStringLiteral("Mezzanine"));
    m_prompter.answers = {Answer::Yes};
    w.newButton()->click();
    QCOMPARE(db().ScalarInt(QStringLiteral("SELECT COUNT(*) FROM tblCustomList")), 2);

    // The entry itself with only its letter case changed is saved.
    w.openEntry(1, ground);
    typeInto(w.descriptionField(), QStringLiteral("GROUND"));
    w.okButton()->click();
    QVERIFY(m_prompter.messages.isEmpty());
    QCOMPARE(LoadCustomListEntry(db(), ground)->description, QStringLiteral("GROUND"));

    // Another entry's text: the message, and the window closes without saving.
    CustomListEntryWindow again(*m_file, m_prompter);
    activate(again);
    again.openEntry(1, 0);
    typeInto(again.descriptionField(), QStringLiteral("mezzanine"));
    again.okButton()->click();
    QCOMPARE(m_prompter.messages.takeFirst(), QStringLiteral("This entry is already in your list."));
    QVERIFY(!again.isVisible());
    QCOMPARE(db().ScalarInt(QStringLiteral("SELECT COUNT(*) FROM tblCustomList")), 2);
}

FX_WIDGET_TEST_MAIN(tst_MaintenanceWindows)
#include "tst_maintenancewindows.moc"
