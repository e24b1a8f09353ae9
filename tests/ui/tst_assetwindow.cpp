/*
 * Drives the asset entry window the way a user would and checks the results on screen, in the
 * in-memory asset and in the saved database row. It types into named fields, moves the focus to
 * trigger each field's leave check, switches pages and clicks buttons. Every slot gets a fresh
 * temporary directory and company file. A scripted prompter, file chooser and dialog runner record
 * each message, question and dialog title and hand back queued answers, so nothing modal waits for
 * a person. The fixture holds a single window, and open() replaces it, so a window reference from
 * an earlier open() is invalid afterwards. One slot also runs the command-line program on a second
 * company and compares its row with the window's row column by column.
 */
#include "uitest.h"

#include "domain/asset.h"
#include "ledger/tax.h"
#include "store/codetables.h"
#include "store/database.h"
#include "store/folders.h"
#include "ui/common/fields.h"
#include "ui/register/assetwindow.h"
#include "ui/register/chooserwidgets.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTableView>

using namespace fx;
using namespace fx::test;
using namespace fx::ui;

namespace {

// Looks up a group's key by its name through a bound parameter, so the tests can compare an
// asset's group key with the group name they typed.
std::int64_t groupKey(Database &db, const QString &name)
{
    return db.ScalarInt(QStringLiteral("SELECT Group_Seq FROM tblGroup WHERE Group_Name = ?"), {name});
}

} // namespace

// Each private slot is one test. Qt Test calls init before and cleanup after every slot, so no
// slot sees another slot's company file, window, recorded messages or queued dialog steps.
class tst_AssetWindow : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void newAssetTakesGroupDefaultsAndNumber();
    void profilePageNeedsIdNameAndGroup();
    void typedExistingIdOpensThatAsset();
    void acquisitionDateRules_data();
    void acquisitionDateRules();
    void rateAndLifeChecks_data();
    void rateAndLifeChecks();
    void motorVehicleAboveCarLimit();
    void buildingsAndEarlyDates();
    void priorYearOpeningBalances();
    void pooledLowValueAssets();
    void okWritesWhatTheCommandLineWrites();
    void headerAndCopy();
    void deleteRefusals_data();
    void deleteRefusals();
    void pictureIsCopiedAndLinked();

private:
    void makeFile(const NewCompanyOptions &options);
    AssetWindow &open(std::int64_t asset = 0, bool maintenance = false);
    // A new asset with its name and group, on "Acquisition && Depreciation".
    void startAsset(AssetWindow &w, const QString &name, const QString &group);
    // Saves an asset through the domain object with no window and no prompts, and returns its key.
    std::int64_t saveAsset(const QString &id, const QString &group, Day acquired, Money cost);

    // Owns the temporary directory that holds the company file; it is removed when this is reset.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<AssetFile> m_file;
    // Records every message and yes/no question the window raises and answers questions in order
    // from its answers list; tests read messages and questions after each step.
    ScriptedPrompter m_prompter;
    // Hands the paths queued in its answers list to the window when it asks for a file, as the
    // picture test does.
    ScriptedFileChooser m_files;
    // The one open window; replaced by open() and cleared before the file it was given.
    std::unique_ptr<AssetWindow> m_window;
    // Every modal dialog is answered (rejected unless a step is given), never run.
    std::unique_ptr<ScriptedDialogs> m_dialogs;
};

void tst_AssetWindow::init()
{
    // A fresh script per slot, so no leftover steps or recorded titles reach the next test.
    m_dialogs = std::make_unique<ScriptedDialogs>();
    m_dir = std::make_unique<QTemporaryDir>();
    // Every slot starts from a company made with these options; slots that need other options call
    // makeFile again.
    makeFile(CompanyOptions(2016, 6, false, true));
}

void tst_AssetWindow::cleanup()
{
    // Teardown goes from the window inward: the window, which was given the file, goes first, then
    // the file, then the temporary directory that holds it on disk.
    m_window.reset();
    m_file.reset();
    m_dir.reset();
    m_dialogs.reset();
}

void tst_AssetWindow::makeFile(const NewCompanyOptions &options)
{
    // Called from init and again mid-test, so the earlier company's window and file must be
    // released before its file on disk is removed and a new one is made in the same directory.
    m_window.reset();
    m_file.reset();
    QFile::remove(QDir(m_dir->path()).filePath(QStringLiteral("company.dat")));
    m_file = MakeCompanyFile(m_dir->path(), options);
    // A failed QVERIFY returns from makeFile only; the failure is still recorded against the
    // running slot.
    QVERIFY(m_file);
    // Clears the messages, questions and answers gathered while the earlier file was open.
    m_prompter = ScriptedPrompter();
}

AssetWindow &tst_AssetWindow::open(std::int64_t asset, bool maintenance)
{
    // Assigning destroys the previous window, so a reference returned by an earlier open() must
    // not be used after this. The maintenance flag is passed to the constructor as given.
    m_window = std::make_unique<AssetWindow>(*m_file, m_prompter, m_files, false, maintenance);
    // Activated before the asset is loaded, so QApplication::focusWidget() in the tests can report
    // a field of this window.
    activate(*m_window);
    // Asset 0 loads a blank new asset, which takes the next automatic number when numbering is on.
    m_window->openAsset(asset);
    return *m_window;
}

void tst_AssetWindow::startAsset(AssetWindow &w, const QString &name, const QString &group)
{
    // Moving the focus back to the name after typing the group makes the group field run its leave
    // check, which accepts the group and loads its defaults before the page change.
    typeInto(child(&w, "txtName"), name);
    typeInto(child(&w, "txtGroup"), group);
    moveTo(child(&w, "txtName"));
    // The page change is refused unless the profile page's checks pass, and the comparison below
    // proves it was allowed. A failed comparison returns from this helper only.
    w.pages()->setCurrentIndex(int(EntryPage::Acquisition));
    QCOMPARE(w.pages()->currentIndex(), int(EntryPage::Acquisition));
}

std::int64_t tst_AssetWindow::saveAsset(const QString &id, const QString &group, Day acquired, Money cost)
{
    // Built directly on the domain object, so the saved row depends only on these calls and their
    // order.
    TAsset a(*m_file);
    a.NewAsset();
    a.id = id;
    a.description = QStringLiteral("Asset ") + id;
    // The group is set before its defaults are applied, because ApplyGroupDefaults works from the
    // group just set.
    a.SetGroup(groupKey(m_file->db(), group));
    a.ApplyGroupDefaults();
    a.dateAcquired = acquired;
    // The date goes in before the default tax code is chosen; buildingsAndEarlyDates shows the
    // default code depends on the date.
    a.ApplyDefaultTaxCode();
    a.costDisplayed = cost;
    // Recalculate runs after the displayed cost is set. With an inclusive code, a displayed 2200
    // becomes a stored cost of 2000, as headerAndCopy later checks.
    a.Recalculate(true);
    a.SaveAsset();
    // seq is the key SaveAsset assigned; the first asset saved in a new file reads back as key 1.
    return a.seq;
}

void tst_AssetWindow::newAssetTakesGroupDefaultsAndNumber()
{
    AssetWindow &w = open();
    // Counts assetsChanged, which a successful OK emits once.
    QSignalSpy saved(&w, &AssetWindow::assetsChanged);
    // Automatic numbering: the first number, shown in its display form; the name has the focus.
    QCOMPARE(child(&w, "txtAssetID")->text(), QStringLiteral("0000000001"));
    QCOMPARE(QApplication::focusWidget(), child(&w, "txtName"));
    QVERIFY(child<QRadioButton>(&w, "optDetail")->isVisible());
    // With nothing acquired yet, the journals button only reports that there are none. The message
    // is cleared so the check after OK can expect no messages at all.
    child<QPushButton>(&w, "cmdJournals")->click();
    QCOMPARE(m_prompter.messages, QStringList{"There are no journals created by this acquisition"});
    m_prompter.messages.clear();

    // The group completes as it is typed.
    QLineEdit *group = child(&w, "txtGroup");
    typeInto(child(&w, "txtName"), QStringLiteral("Office desk"));
    group->setFocus();
    // keyClicks sends each key, so the completer runs as it would for a user. The typed "furn"
    // keeps its case, and the rest of the name is filled in and selected, ready to be typed over.
    QTest::keyClicks(group, QStringLiteral("furn"));
    QCOMPARE(group->text(), QStringLiteral("furniture and Fittings"));
    QCOMPARE(group->selectedText(), QStringLiteral("iture and Fittings"));
    w.pages()->setCurrentIndex(int(EntryPage::Acquisition));
    QCOMPARE(w.pages()->currentIndex(), int(EntryPage::Acquisition));
    const TAsset &a = w.form().asset();
    QCOMPARE(a.groupSeq, groupKey(m_file->db(), QStringLiteral("Furniture and Fittings")));
    // These values are the defaults of that group: prime cost over 10 years on the book side and
    // diminishing value at 20 % on the tax side.
    QCOMPARE(a.bookMethod, int(MethodPrimeCost));
    QCOMPARE(a.bookLife, 10.0);
    QCOMPARE(a.taxMethod, int(MethodDiminishingValue));
    QCOMPARE(a.taxRate, 20.0);

    // A two-digit year is read with the file's pivot; the default tax code follows the date.
    typeInto(child(&w, "txtDate"), QStringLiteral("1/9/15"));
    moveTo(child(&w, "txtCost"));
    QCOMPARE(child(&w, "txtDate")->text(), QStringLiteral("01/09/2015"));
    QCOMPARE(child(&w, "txtTaxCode")->text(), QStringLiteral("GST"));
    QVERIFY(child<QCheckBox>(&w, "chkTaxInclusive")->isChecked());
    // The depreciation panel stays hidden until a cost has been entered and left.
    QVERIFY(!child<QWidget>(&w, "grpDepreciation")->isVisible());
    QTest::keyClicks(child(&w, "txtCost"), QStringLiteral("1100"));
    moveTo(child(&w, "txtTaxCode"));
    // The inclusive GST code splits the typed 1100 into a cost of 1000 plus 100 tax, so one
    // eleventh is tax. The cost box keeps showing the inclusive $1,100.00.
    QCOMPARE(child(&w, "txtTax")->text(), QStringLiteral("$100.00"));
    QCOMPARE(child(&w, "txtCost")->text(), QStringLiteral("$1,100.00"));
    QVERIFY(child<QWidget>(&w, "grpDepreciation")->isVisible());
    QCOMPARE(child<QComboBox>(&w, "cboBookMethod")->currentText(), QStringLiteral("Prime Cost"));
    QCOMPARE(child(&w, "txtTaxLife")->text(), QStringLiteral("10.00"));
    QVERIFY(!child(&w, "txtTaxRate")->isEnabled()); // by effective life

    child<QPushButton>(&w, "cmdOK")->click();
    QCOMPARE(m_prompter.messages, QStringList());
    QCOMPARE(saved.count(), 1);
    // Key 1 is the first asset in this file. Its ID is stored without the display padding and its
    // cost without the tax.
    const auto row = LoadAssetRow(m_file->db(), 1);
    QVERIFY(row);
    QCOMPARE(row->id, QStringLiteral("1"));
    QCOMPARE(row->description, QStringLiteral("Office desk"));
    QCOMPARE(row->cost, Money::fromUnits(1000));
    QCOMPARE(row->taxValue, Money::fromUnits(100));
    QCOMPARE(row->dateAcquired, Day::fromYmd(2015, 9, 1));

    // The next new asset takes the next number.
    AssetWindow &next = open();
    QCOMPARE(child(&next, "txtAssetID")->text(), QStringLiteral("0000000002"));
}

void tst_AssetWindow::profilePageNeedsIdNameAndGroup()
{
    ScriptedDialogs &dialogs = *m_dialogs;
    AssetWindow &w = open();
    // No name.
    w.pages()->setCurrentIndex(int(EntryPage::Details));
    QCOMPARE(w.pages()->currentIndex(), int(EntryPage::Profile));
    QCOMPARE(m_prompter.messages.last(), QStringLiteral("Please enter the Asset Name."));
    // No group: the group chooser opens; cancelling it keeps the page.
    typeInto(child(&w, "txtName"), QStringLiteral("Lathe"));
    w.pages()->setCurrentIndex(int(EntryPage::Details));
    QCOMPARE(dialogs.titles, QStringList{QStringLiteral("Select Asset Group")});
    QCOMPARE(w.pages()->currentIndex(), int(EntryPage::Profile));
    // A group whose settings are incomplete refuses and asks for the group window.
    m_file->db().exec(QStringLiteral("UPDATE tblGroup SET Group_Book_Rate = 0 WHERE Group_Name = 'Plant and Equipment'"));
    // openGroupRequested is the window's request for the group window; this refusal emits it once.
    QSignalSpy groupWanted(&w, &AssetWindow::openGroupRequested);
    typeInto(child(&w, "txtGroup"), QStringLiteral("Plant and Equipment"));
    moveTo(child(&w, "txtName"));
    w.pages()->setCurrentIndex(int(EntryPage::Details));
    QCOMPARE(w.pages()->currentIndex(), int(EntryPage::Profile));
    QCOMPARE(m_prompter.messages.last(), QStringLiteral("Please enter the tax and book depreciation for this Asset Group ."));
    QCOMPARE(groupWanted.count(), 1);

    // A typed name that is no group opens the chooser with the text; choosing there sets it.
    dialogs.steps << [](QDialog &d) {
        auto &chooser = static_cast<ChooserDialog &>(d);
        return chooser.chosen() ? int(QDialog::Accepted) : int(QDialog::Rejected);
    };
    // Typing "Off" completes to a full group name with the tail selected. Delete removes that
    // selection, leaving text that matches no group exactly, so leaving the field opens the
    // chooser with it.
    typeInto(child(&w, "txtGroup"), QStringLiteral("Off"));
    QTest::keyClick(child(&w, "txtGroup"), Qt::Key_Delete); // drop the completed tail
    moveTo(child(&w, "txtName"));
    QCOMPARE(dialogs.titles.last(), QStringLiteral("Select Asset Group"));
    // The chooser, opened with "Off", had a group chosen, so the step accepted and the field now
    // holds that group.
    QCOMPARE(child(&w, "txtGroup")->text(), QStringLiteral("Office Equipment"));
    w.pages()->setCurrentIndex(int(EntryPage::Acquisition));
    QCOMPARE(w.pages()->currentIndex(), int(EntryPage::Acquisition));

    // Another group after the date was entered clears the date.
    typeInto(child(&w, "txtDate"), QStringLiteral("01/10/2015"));
    moveTo(child(&w, "txtCost"));
    QCOMPARE(w.form().asset().dateAcquired, Day::fromYmd(2015, 10, 1));
    // Switching back and choosing another group resets the accepted date to an empty Day, in both
    // the asset and the date box.
    w.pages()->setCurrentIndex(int(EntryPage::Profile));
    typeInto(child(&w, "txtGroup"), QStringLiteral("Computer Equipment"));
    moveTo(child(&w, "txtName"));
    w.pages()->setCurrentIndex(int(EntryPage::Acquisition));
    QCOMPARE(w.form().asset().group.name, QStringLiteral("Computer Equipment"));
    QCOMPARE(w.form().asset().dateAcquired, Day());
    QCOMPARE(child(&w, "txtDate")->text(), QString());
}

void tst_AssetWindow::typedExistingIdOpensThatAsset()
{
    // With automatic numbering off, a new asset opens with an empty ID box that holds the focus.
    SystemSettings settings = m_file->settings();
    settings.autoNumbering = 0;
    m_file->saveSettings(settings);
    // Saved directly with ID "25"; saveAsset gives it the description "Asset 25", which is checked
    // below.
    const std::int64_t existing = saveAsset(QStringLiteral("25"), QStringLiteral("Office Equipment"),
                                            Day::fromYmd(2015, 8, 1), Money::fromUnits(2000));
    AssetWindow &w = open();
    QLineEdit *id = child(&w, "txtAssetID");
    QCOMPARE(QApplication::focusWidget(), id);
    // No ID: refused, the focus stays.
    moveTo(child(&w, "txtName"));
    // Leaving the empty ID for the name is refused with one message, and the focus is put back on
    // the ID box.
    QCOMPARE(m_prompter.messages, QStringList{QStringLiteral("Please enter an Asset ID")});
    QCOMPARE(QApplication::focusWidget(), id);
    // Leaving towards Cancel checks nothing.
    moveTo(child<QPushButton>(&w, "cmdCancel"));
    // Moving towards Cancel skips the ID check, so there is still one message.
    QCOMPARE(m_prompter.messages.size(), 1);
    // An existing ID (in any form of its number) opens that asset.
    typeInto(id, QStringLiteral("0025"));
    // "0025" is matched to the stored ID "25" by its number. The asset is loaded, and its ID is
    // shown padded to ten digits.
    moveTo(child(&w, "txtName"));
    QCOMPARE(w.form().asset().seq, existing);
    QCOMPARE(child(&w, "txtName")->text(), QStringLiteral("Asset 25"));
    QCOMPARE(id->text(), QStringLiteral("0000000025"));
    QVERIFY(child<QLabel>(&w, "lblAssetType")->isVisible());
    // Another ID on a loaded asset starts a blank new asset with that ID.
    typeInto(id, QStringLiteral("NEW-1"));
    // Seq 0 marks an unsaved asset. The typed ID is kept and the other fields are cleared.
    moveTo(child(&w, "txtName"));
    QCOMPARE(w.form().asset().seq, 0);
    QCOMPARE(w.form().asset().id, QStringLiteral("NEW-1"));
    QCOMPARE(child(&w, "txtName")->text(), QString());
}

void tst_AssetWindow::acquisitionDateRules_data()
{
    QTest::addColumn<int>("kind"); // 0 the default file, 1 rolled over, 2 an SBE file of 2016
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("stored"); // yyyymmdd, 0 when refused
    QTest::newRow("none") << 0 << "" << "Enter Acquisition Date" << 0;
    // The default file's year ends 30/06/2016, so 01/07/2016 is refused and 30/06/2016 is stored.
    // A date in an earlier year such as "15/03/99" is accepted and read as 1999.
    QTest::newRow("after year end") << 0 << "01/07/2016"
                                    << "The date you have entered is after the financial year end date and may be in error."
                                    << 0;
    QTest::newRow("last day") << 0 << "30/06/2016" << "" << 20160630;
    QTest::newRow("earlier year") << 0 << "15/03/99" << "" << 19990315;
    // In the rolled-over file the current year starts 01/07/2015, so the day before is refused and
    // that day itself is stored.
    QTest::newRow("historical after rollover") << 1 << "30/06/2015"
                                               << "You cannot enter historical assets after starting a new financial year."
                                               << 0;
    QTest::newRow("rolled, this year") << 1 << "01/07/2015" << "" << 20150701;
    // The kind 2 file refuses any date before 01/07/2012 and stores that date itself.
    QTest::newRow("before 2012 rules") << 2 << "30/06/2012"
                                       << "You cannot enter assets prior to 01/07/2012 in data file created for financial"
                                          " year 2013 or later."
                                       << 0;
    QTest::newRow("SBE file, 2012 on") << 2 << "01/07/2012" << "" << 20120701;
    // Text that is no date is told what is wrong with it.
    QTest::newRow("no leap day") << 0 << "29/02/2015"
                                 << "\"29/02/2015\" is not a date. 2015 is not a leap year: February 2015 has 28 days." << 0;
    // 2016 is a leap year, so this message gives February 29 days and has no leap-year note.
    QTest::newRow("no 31st") << 0 << "31/02/2016" << "\"31/02/2016\" is not a date. February 2016 has 29 days." << 0;
    QTest::newRow("month in words") << 0 << "1 Oct 2015"
                                    << "\"1 Oct 2015\" is not a date. Type the month as a number: 1/10/2024 rather than "
                                       "1 Oct 2024."
                                    << 0;
    QTest::newRow("no year") << 0 << "8/10"
                             << "\"8/10\" is not a date. The year is missing: type the date as dd/mm/yyyy, with the "
                                "year after the month."
                             << 0;
}

void tst_AssetWindow::acquisitionDateRules()
{
    QFETCH(int, kind);
    QFETCH(QString, typed);
    QFETCH(QString, message);
    QFETCH(int, stored);
    // Kind 2 replaces the company made by init with one built from other options before any window
    // opens.
    if (kind == 2)
        makeFile(CompanyOptions(2016, 6, true, false));
    // Kind 1 marks the year as rolled directly in the database. ReloadSettings makes the open file
    // pick up that row before the window reads its settings.
    if (kind == 1) {
        m_file->db().exec(QStringLiteral("UPDATE tblSystem SET System_Rolled = 1"));
        m_file->ReloadSettings();
    }
    AssetWindow &w = open();
    startAsset(w, QStringLiteral("Press"), QStringLiteral("Plant and Equipment"));
    QLineEdit *date = child(&w, "txtDate");
    // Typing and then leaving the date runs its check; an empty typed string still runs it, which
    // the "none" row needs.
    typeInto(date, typed);
    moveTo(child(&w, "txtCost"));
    if (message.isEmpty()) {
        QCOMPARE(m_prompter.messages, QStringList());
        // stored is yyyymmdd, for example 20160630 / 10000 = 2016, 20160630 / 100 % 100 = 6 and
        // 20160630 % 100 = 30.
        QCOMPARE(w.form().asset().dateAcquired, Day::fromYmd(stored / 10000, stored / 100 % 100, stored % 100));
        QCOMPARE(QApplication::focusWidget(), child(&w, "txtCost"));
    } else {
        // A refused date leaves the asset's date empty and puts the focus back in the date box.
        QCOMPARE(m_prompter.messages, QStringList{message});
        QCOMPARE(w.form().asset().dateAcquired, Day());
        QCOMPARE(QApplication::focusWidget(), date);
    }
}

void tst_AssetWindow::rateAndLifeChecks_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("kept");     // the focus stays in the box
    QTest::addColumn<double>("life");   // the side's life and rate afterwards
    QTest::addColumn<double>("rate");
    // Tax side: diminishing value, acquired 1 September 2015; book side: prime cost.
    QTest::newRow("tax life 4") << "txtTaxLife" << "4" << "" << false << 4.0 << 50.0;
    // Diminishing value rates in these rows are 200 divided by the life: the default 10 years
    // gives 20 % and 4 years gives 50 %, and a typed rate of 25 gives a life of 8. Refused entries
    // leave the defaults, life 10 and rate 20.
    QTest::newRow("tax life 0") << "txtTaxLife" << "0" << "The Effective Life must be a positive number." << true << 10.0
                                << 20.0;
    // A tax life under 2 years is warned about but accepted, so the focus moves on; the rate is
    // left at 0.
    QTest::newRow("tax life 1.6")
        << "txtTaxLife" << "1.6" << "The Effective Life of this asset is less than 2 years and may be in error." << false
        << 1.6 << 0.0;
    // On the prime cost book side the rate is 100 divided by the life, so 8 years gives 12.5 %. A
    // life under 1 year is warned about and leaves the rate at 0.
    QTest::newRow("book life 0.5") << "txtBookLife" << "0.5"
                                   << "The Effective Life of this asset is less than 1 year and may be in error." << false
                                   << 0.5 << 0.0;
    QTest::newRow("book life 8") << "txtBookLife" << "8" << "" << false << 8.0 << 12.5;
    QTest::newRow("tax rate 25") << "txtTaxRate" << "25" << "" << false << 8.0 << 25.0;
    QTest::newRow("tax rate 150") << "txtTaxRate" << "150" << "Depreciation Rate cannot be more than 100%." << true << 10.0
                                  << 20.0;
    QTest::newRow("tax rate -5") << "txtTaxRate" << "-5" << "Depreciation Rate cannot be less than 0%." << true << 10.0
                                 << 20.0;
    QTest::newRow("tax rate 0") << "txtTaxRate" << "0" << "Please enter Depreciation Rate." << true << 10.0 << 20.0;
    // Private use is checked on the tax side, because the box name does not start with "txtBook".
    // The tax life and rate must be unchanged.
    QTest::newRow("private use 120") << "txtPrivateUse" << "120" << "Please enter percentage value between 0% and 100%"
                                     << true << 10.0 << 20.0;
}

void tst_AssetWindow::rateAndLifeChecks()
{
    QFETCH(QString, box);
    QFETCH(QString, typed);
    QFETCH(QString, message);
    QFETCH(bool, kept);
    QFETCH(double, life);
    QFETCH(double, rate);
    AssetWindow &w = open();
    startAsset(w, QStringLiteral("Router"), QStringLiteral("Furniture and Fittings"));
    typeInto(child(&w, "txtDate"), QStringLiteral("01/09/2015"));
    moveTo(child(&w, "txtCost"));
    // A cost is typed and left so that the depreciation panel holding these boxes is shown.
    QTest::keyClicks(child(&w, "txtCost"), QStringLiteral("5500"));
    moveTo(child(&w, "txtTaxCode"));
    // The side is chosen from the box name. Every box that does not start with "txtBook" is
    // compared with the tax life and rate.
    const bool book = box.startsWith(u"txtBook");
    // A rate is typed with the rate type "Rate (%)".
    if (box.endsWith(u"Rate"))
        choose(child<QComboBox>(&w, book ? "cboBookRateType" : "cboTaxRateType"), QStringLiteral("Rate (%)"));
    // The row's box name is passed as Latin-1 bytes, matching the names used elsewhere as
    // literals.
    QLineEdit *edit = child(&w, box.toLatin1().constData());
    QVERIFY(edit->isEnabled() && !edit->isReadOnly());
    typeInto(edit, typed);
    // Moving the focus to the tax basis combo triggers the edited box's leave check.
    moveTo(child<QComboBox>(&w, "cboTaxBasis"));
    QCOMPARE(m_prompter.messages, message.isEmpty() ? QStringList() : QStringList{message});
    // kept is compared both ways: a refused value must keep the focus, and an accepted or warned
    // one must release it.
    QCOMPARE(QApplication::focusWidget() == edit, kept);
    const TAsset &a = w.form().asset();
    QCOMPARE(book ? a.bookLife : a.taxLife, life);
    QCOMPARE(book ? a.bookRate : a.taxRate, rate);
}

void tst_AssetWindow::motorVehicleAboveCarLimit()
{
    AssetWindow &w = open();
    typeInto(child(&w, "txtName"), QStringLiteral("Sedan"));
    // Leaving the group field applies the Motor Vehicles group, which makes the fuel-efficient box
    // visible.
    typeInto(child(&w, "txtGroup"), QStringLiteral("Motor Vehicles"));
    moveTo(child(&w, "txtName"));
    // The fuel-efficient mark is offered for a motor vehicle group.
    QVERIFY(child<QCheckBox>(&w, "chkFuelEfficient")->isVisible());
    w.pages()->setCurrentIndex(int(EntryPage::Acquisition));
    typeInto(child(&w, "txtDate"), QStringLiteral("01/08/2015"));
    moveTo(child(&w, "txtCost"));
    // For this group and date, the default tax code is LCG, not GST.
    QCOMPARE(child(&w, "txtTaxCode")->text(), QStringLiteral("LCG"));
    // A cost of 99000 is above the limit, so the limit and threshold fields appear with the
    // amounts below.
    QTest::keyClicks(child(&w, "txtCost"), QStringLiteral("99000"));
    moveTo(child(&w, "txtTaxCode"));
    QVERIFY(child<QWidget>(&w, "txtCarLimit")->isVisible());
    QCOMPARE(child(&w, "txtCarLimit")->text(), QStringLiteral("$57,466.00"));
    QCOMPARE(child(&w, "txtLctThreshold")->text(), QStringLiteral("$63,184.00"));
    const TAsset &a = w.form().asset();
    // The asset holds the shown limit as costLimit, and its stored cost is above it.
    QCOMPARE(a.costLimit, Money::fromUnits(57466));
    QVERIFY(a.cost > a.costLimit);
    // The page says why less GST is claimed than the tax holds.
    auto *cap = child<QLabel>(&w, "lblGstCap");
    QVERIFY(cap->isVisible());
    // The label's text must be exactly what GstCreditCapText builds from this asset with the
    // file's money format, and it must name the limit.
    QCOMPARE(cap->text(), GstCreditCapText(a, m_file->state().MoneyFormat));
    QVERIFY(cap->text().contains(u"$57,466.00"));
    // Because the cost is over the limit, the claimable GST is less than the GST in the cost.
    QVERIFY(a.claimableGst < a.gstAmount);
    // Above the car limit the low-value pool boxes stay hidden.
    QVERIFY(!child<QCheckBox>(&w, "chkLowValuePool")->isVisible());
    QVERIFY(!child<QCheckBox>(&w, "chkPooledInFuture")->isVisible());
    // A fuel-efficient car has its own threshold.
    w.pages()->setCurrentIndex(int(EntryPage::Profile));
    // Ticking the box on the profile page and returning changes the threshold shown, without
    // retyping the cost.
    child<QCheckBox>(&w, "chkFuelEfficient")->click();
    w.pages()->setCurrentIndex(int(EntryPage::Acquisition));
    QCOMPARE(child(&w, "txtLctThreshold")->text(), QStringLiteral("$75,375.00"));
    // The saved row keeps the limit, the fuel-efficient flag and the key of the LCG code.
    child<QPushButton>(&w, "cmdOK")->click();
    const auto row = LoadAssetRow(m_file->db(), 1);
    QVERIFY(row);
    QCOMPARE(row->costLimit, Money::fromUnits(57466));
    QVERIFY(row->fuelEfficient);
    QCOMPARE(row->taxSeq, TaxKeyForCode(m_file->db(), QStringLiteral("LCG")));
}

void tst_AssetWindow::buildingsAndEarlyDates()
{
    AssetWindow &w = open();
    startAsset(w, QStringLiteral("Warehouse"), QStringLiteral("Buildings"));
    typeInto(child(&w, "txtDate"), QStringLiteral("01/08/2015"));
    moveTo(child(&w, "txtCost"));
    QTest::keyClicks(child(&w, "txtCost"), QStringLiteral("500000"));
    moveTo(child(&w, "txtTaxCode"));
    // A building: the tax code "N-T" and never a depreciation panel.
    QCOMPARE(child(&w, "txtTaxCode")->text(), QStringLiteral("N-T"));
    // A building has no depreciation panel even after a cost is entered.
    QVERIFY(!child<QWidget>(&w, "grpDepreciation")->isVisible());
    // Before 1 July 2000 there is no tax code and no tax block.
    typeInto(child(&w, "txtDate"), QStringLiteral("30/06/2000"));
    moveTo(child(&w, "txtCost"));
    // taxSeq 0 means the asset has no tax code; the code and tax boxes are hidden, not left empty.
    QCOMPARE(w.form().asset().taxSeq, 0);
    QVERIFY(!child(&w, "txtTaxCode")->isVisible());
    QVERIFY(!child(&w, "txtTax")->isVisible());
}

void tst_AssetWindow::priorYearOpeningBalances()
{
    AssetWindow &w = open();
    startAsset(w, QStringLiteral("Crane"), QStringLiteral("Plant and Equipment"));
    typeInto(child(&w, "txtDate"), QStringLiteral("01/07/2014"));
    moveTo(child(&w, "txtCost"));
    // N-T is typed over the default code, so no tax is split from the cost and the full 10000 is
    // depreciated.
    typeInto(child(&w, "txtTaxCode"), QStringLiteral("N-T"));
    moveTo(child(&w, "txtCost"));
    QTest::keyClicks(child(&w, "txtCost"), QStringLiteral("10000"));
    moveTo(child(&w, "txtTaxCode"));
    // A full year of prime cost at 10 % and of diminishing value at 20 %.
    auto *bookOpening = child<MoneyField>(&w, "txtBookOpening");
    auto *taxOpening = child<MoneyField>(&w, "txtTaxOpening");
    QVERIFY(bookOpening->isVisible() && !bookOpening->isReadOnly());
    // Acquired on the first day of the prior year. Book: 10000 × 10 % = 1000 prior, opening 9000.
    // Tax: 10000 × 20 % = 2000, opening 8000.
    QCOMPARE(child(&w, "txtBookPrior")->text(), QStringLiteral("$1,000.00"));
    QCOMPARE(bookOpening->text(), QStringLiteral("$9,000.00"));
    QCOMPARE(taxOpening->text(), QStringLiteral("$8,000.00"));
    QVERIFY(!child(&w, "txtReductions")->isVisible()); // no private use
    // Typed opening balances set the prior depreciation.
    typeInto(bookOpening, QStringLiteral("8500"));
    moveTo(taxOpening);
    // A typed opening balance sets the prior depreciation as cost minus opening: 10000 − 8500 =
    // 1500 for book, and 10000 − 7000 = 3000 for tax.
    QCOMPARE(child(&w, "txtBookPrior")->text(), QStringLiteral("$1,500.00"));
    typeInto(taxOpening, QStringLiteral("7000"));
    moveTo(bookOpening);
    QCOMPARE(child(&w, "txtTaxPrior")->text(), QStringLiteral("$3,000.00"));
    child<QPushButton>(&w, "cmdOK")->click();
    const auto row = LoadAssetRow(m_file->db(), 1);
    QVERIFY(row);
    // The saved row holds the typed openings as written-down values; the actual tax value equals
    // the notional one here.
    QCOMPARE(row->bookOwdv, Money::fromUnits(8500));
    QCOMPARE(row->bookPriorDepn, Money::fromUnits(1500));
    QCOMPARE(row->taxNotionalOwdv, Money::fromUnits(7000));
    QCOMPARE(row->taxPriorNotionalDepn, Money::fromUnits(3000));
    QCOMPARE(row->taxActualOwdv, Money::fromUnits(7000));

    // Once a transaction is posted the opening balances are read-only.
    m_file->db().exec(QStringLiteral("UPDATE tblAsset SET Asset_Can_Edit = 0"));
    // Asset_Can_Edit = 0 in the row locks the openings, the tax method and the date when the asset
    // is reopened. This open() destroys w.
    AssetWindow &again = open(1);
    again.pages()->setCurrentIndex(int(EntryPage::Acquisition));
    QVERIFY(child<MoneyField>(&again, "txtBookOpening")->isReadOnly());
    QVERIFY(child<MoneyField>(&again, "txtTaxOpening")->isReadOnly());
    QVERIFY(!child<QComboBox>(&again, "cboTaxMethod")->isEnabled());
    QVERIFY(child(&again, "txtDate")->isReadOnly());
}

void tst_AssetWindow::pooledLowValueAssets()
{
    // makeFile replaces init's company with one that differs only in having pooling turned on.
    NewCompanyOptions options = CompanyOptions(2016, 6, false, true);
    options.pooling = true;
    makeFile(options);
    // Acquired this year below the pooling limit: the low-value pool method.
    AssetWindow &w = open();
    startAsset(w, QStringLiteral("Chair"), QStringLiteral("Office Equipment"));
    typeInto(child(&w, "txtDate"), QStringLiteral("01/08/2015"));
    moveTo(child(&w, "txtCost"));
    // An inclusive 880 is 800 before tax, because one eleventh is tax. Since the asset was
    // acquired this year, the window chooses the low-value pool method itself and hides the rate.
    QTest::keyClicks(child(&w, "txtCost"), QStringLiteral("880"));
    moveTo(child(&w, "txtTaxCode"));
    auto *taxMethod = child<QComboBox>(&w, "cboTaxMethod");
    QCOMPARE(taxMethod->currentText(), QStringLiteral("Pooled (Low Value)"));
    QVERIFY(!child(&w, "txtTaxRate")->isVisible());
    QVERIFY(child(&w, "txtPrivateUse")->isVisible());
    child<QPushButton>(&w, "cmdOK")->click();
    auto row = LoadAssetRow(m_file->db(), 1);
    QVERIFY(row);
    QCOMPARE(row->poolType, int(PoolLowValue));
    QVERIFY(row->pooled);
    // The pooled amount is the cost without tax, and the pool date is the acquisition date.
    QCOMPARE(row->amountPooled, Money::fromUnits(800));
    QCOMPARE(row->datePooled, Day::fromYmd(2015, 8, 1));

    // Acquired in an earlier year: diminishing value with the box, pooled from this year.
    AssetWindow &prior = open();
    // This open() destroys w; the second asset saves as key 2.
    startAsset(prior, QStringLiteral("Shelf"), QStringLiteral("Office Equipment"));
    typeInto(child(&prior, "txtDate"), QStringLiteral("01/07/2014"));
    moveTo(child(&prior, "txtCost"));
    QTest::keyClicks(child(&prior, "txtCost"), QStringLiteral("1100"));
    moveTo(child(&prior, "txtTaxCode"));
    // For an asset acquired in an earlier year, the method stays diminishing value and pooling is
    // offered only through this box, which the test ticks.
    QCOMPARE(child<QComboBox>(&prior, "cboTaxMethod")->currentText(), QStringLiteral("Diminishing Value"));
    auto *box = child<QCheckBox>(&prior, "chkLowValuePool");
    QVERIFY(box->isVisible());
    QVERIFY(!child<QCheckBox>(&prior, "chkPooledInFuture")->isVisible());
    box->click();
    child<QPushButton>(&prior, "cmdOK")->click();
    row = LoadAssetRow(m_file->db(), 2);
    QVERIFY(row);
    QVERIFY(row->pooled);
    QCOMPARE(row->poolType, int(PoolLowValue));
    // It is pooled from 01/07/2015, the first day of the file's current year, at its notional
    // written-down value.
    QCOMPARE(row->datePooled, Day::fromYmd(2015, 7, 1));
    QCOMPARE(row->amountPooled, row->taxNotionalOwdv);
}

void tst_AssetWindow::okWritesWhatTheCommandLineWrites()
{
    // The same company twice: the window enters the asset in one, the command line in the other.
    SystemSettings settings = m_file->settings();
    // Numbering is off so the typed ID T-100 is kept. A card named Depot is added so the location
    // box can complete to it.
    settings.autoNumbering = 0;
    m_file->saveSettings(settings);
    m_file->db().exec(QStringLiteral("INSERT INTO tblCard (Card_Type, Card_Name) VALUES (1, 'Depot')"));
    // The second company gets the same card. Its file object lives only inside the block, so it is
    // closed before the command-line process opens the same path.
    QTemporaryDir other;
    QString otherPath;
    {
        auto file = MakeCompanyFile(other.path(), CompanyOptions(2016, 6, false, true));
        QVERIFY(file);
        file->db().exec(QStringLiteral("INSERT INTO tblCard (Card_Type, Card_Name) VALUES (1, 'Depot')"));
        otherPath = file->path();
    }

    AssetWindow &w = open();
    // The ID and name are typed before startAsset, which types the name again, sets the group and
    // moves to the acquisition page.
    typeInto(child(&w, "txtAssetID"), QStringLiteral("T-100"));
    typeInto(child(&w, "txtName"), QStringLiteral("Label printer"));
    startAsset(w, QStringLiteral("Label printer"), QStringLiteral("Computer Equipment"));
    typeInto(child(&w, "txtDate"), QStringLiteral("15/10/2015"));
    moveTo(child(&w, "txtCost"));
    QTest::keyClicks(child(&w, "txtCost"), QStringLiteral("3300"));
    moveTo(child(&w, "txtTaxCode"));
    // Private use and tax life are each left for the tax code box, so each box's leave check runs
    // before the next is typed.
    typeInto(child(&w, "txtPrivateUse"), QStringLiteral("25"));
    moveTo(child(&w, "txtTaxCode"));
    typeInto(child(&w, "txtTaxLife"), QStringLiteral("3"));
    moveTo(child(&w, "txtTaxCode"));
    w.pages()->setCurrentIndex(int(EntryPage::Details));
    // Once the focus moves on, "dep" completes to the Depot card added above.
    typeInto(child(&w, "txtLocation"), QStringLiteral("dep"));
    moveTo(child(&w, "txtCostCentre"));
    QCOMPARE(child(&w, "txtLocation")->text(), QStringLiteral("Depot"));
    child<QPushButton>(&w, "cmdOK")->click();
    QCOMPARE(m_prompter.messages, QStringList());

    // The command-line program is found in the directory an environment variable names, and it
    // gets the same values as options. The test waits up to 30 seconds and needs exit code 0.
    QProcess cli;
    cli.start(qEnvironmentVariable("FIXARIUM_HOME") + QStringLiteral("/fixarium-cli"),
              {QStringLiteral("asset"), QStringLiteral("add"), otherPath, QStringLiteral("--id"), QStringLiteral("T-100"),
               QStringLiteral("--description"), QStringLiteral("Label printer"), QStringLiteral("--group"),
               QStringLiteral("Computer Equipment"), QStringLiteral("--acquired"), QStringLiteral("2015-10-15"),
               QStringLiteral("--cost"), QStringLiteral("3300"), QStringLiteral("--tax-inclusive"),
               QStringLiteral("--private-use"), QStringLiteral("25"), QStringLiteral("--tax-life"), QStringLiteral("3"),
               QStringLiteral("--location"), QStringLiteral("Depot")});
    QVERIFY(cli.waitForFinished(30000));
    QCOMPARE(cli.exitCode(), 0);

    // A separate prompter keeps any prompts raised while loading the other file out of m_prompter.
    ScriptedPrompter quiet;
    auto otherFile = LoadAssetFile(otherPath, quiet);
    QVERIFY(otherFile);
    const auto mine = LoadAssetRow(m_file->db(), 1);
    const auto theirs = LoadAssetRow(otherFile->db(), 1);
    QVERIFY(mine && theirs);
    // Every column but the first is compared as "name=value" text, so a mismatch names its column.
    // Both rows are key 1 in their own files.
    const QStringList &columns = AssetColumnNames();
    for (int c = 1; c < columns.size(); ++c)
        QCOMPARE(columns[c] + u'=' + AssetColumnText(*mine, c), columns[c] + u'=' + AssetColumnText(*theirs, c));
    QCOMPARE(mine->privateUse, 25.0);
    QCOMPARE(mine->taxLife, 3.0);
}

void tst_AssetWindow::headerAndCopy()
{
    // A header: ID, name and picture only.
    AssetWindow &w = open();
    // A header hides the group, the acquisition page, the journals button and the asset-type
    // label.
    child<QRadioButton>(&w, "optHeader")->click();
    QVERIFY(!child(&w, "txtGroup")->isVisible());
    QVERIFY(!w.pages()->isTabVisible(int(EntryPage::Acquisition)));
    QVERIFY(!child<QPushButton>(&w, "cmdJournals")->isVisible());
    QCOMPARE(child<QLabel>(&w, "lblAssetType")->isVisible(), false);
    typeInto(child(&w, "txtName"), QStringLiteral("Head office"));
    // Leaving the name for OK runs the name check before the click saves.
    moveTo(child<QPushButton>(&w, "cmdOK"));
    child<QPushButton>(&w, "cmdOK")->click();
    // The header is saved as key 1, of the header kind and with no group. Automatic numbering
    // gives it ID 1, which is typed as the header ID below.
    auto header = LoadAssetRow(m_file->db(), 1);
    QVERIFY(header);
    QCOMPARE(header->assetType, int(AssetKindHeader));
    QCOMPARE(header->groupSeq, 0);

    // A detail under that header, found by its ID.
    const std::int64_t detail = saveAsset(QStringLiteral("7"), QStringLiteral("Office Equipment"), Day::fromYmd(2015, 8, 1),
                                          Money::fromUnits(2200));
    // The detail was saved directly with ID 7 and an inclusive cost of 2200. This open() destroys
    // w.
    AssetWindow &d = open(detail);
    // An ID that is no header's opens the header chooser; cancelled, the focus stays.
    typeInto(child(&d, "txtHeaderID"), QStringLiteral("7"));
    // ID 7 belongs to a detail, not a header, so the asset chooser opens. No step is queued, so it
    // is rejected and the focus goes back to the header ID.
    moveTo(child(&d, "txtName"));
    QCOMPARE(m_dialogs->titles, QStringList{QStringLiteral("Select Asset")});
    QCOMPARE(QApplication::focusWidget(), child(&d, "txtHeaderID"));
    typeInto(child(&d, "txtHeaderID"), QStringLiteral("1"));
    moveTo(child(&d, "txtName"));
    QCOMPARE(child<QLabel>(&d, "lblHeaderName")->text(), QStringLiteral("Head office"));
    // Copy saves the asset, then shows a new copy with the next number; its group is fixed.
    child<QPushButton>(&d, "cmdCopy")->click();
    // Copy first saves the shown asset, so its link to header 1 is already in the database when
    // the copy appears.
    QCOMPARE(LoadAssetRow(m_file->db(), detail)->parentSeq, 1);
    const TAsset &copy = d.form().asset();
    QVERIFY(copy.copy);
    QCOMPARE(copy.seq, 0);
    // The copy takes the next number after 7.
    QCOMPARE(copy.id, QStringLiteral("8"));
    QVERIFY(child(&d, "txtGroup")->isReadOnly());
    QCOMPARE(QApplication::focusWidget(), child(&d, "txtName"));
    child<QPushButton>(&d, "cmdOK")->click();
    // The copy saves under the next key, with the header link and the cost without tax: 2200
    // inclusive gives 2000.
    const auto copied = LoadAssetRow(m_file->db(), detail + 1);
    QVERIFY(copied);
    QCOMPARE(copied->parentSeq, 1);
    QCOMPARE(copied->cost, Money::fromUnits(2000));

    // Nothing to copy on a new asset; a rolled asset is not copied.
    AssetWindow &fresh = open();
    // A new asset has nothing to copy.
    child<QPushButton>(&fresh, "cmdCopy")->click();
    QCOMPARE(m_prompter.messages.last(), QStringLiteral("Please select an Asset for Copying."));
    // Marking the detail rolled in the database makes Copy refuse it on reopening.
    m_file->db().exec(QStringLiteral("UPDATE tblAsset SET Asset_Rolled = 1 WHERE Asset_Seq = ?"), {detail});
    AssetWindow &rolled = open(detail);
    child<QPushButton>(&rolled, "cmdCopy")->click();
    QCOMPARE(m_prompter.messages.last(), QStringLiteral("Historical assets cannot be copied after processing End of Year."));
}

void tst_AssetWindow::deleteRefusals_data()
{
    // messages and questions are compared as whole lists. deleted means assetsChanged fired once
    // and the row is gone.
    QTest::addColumn<QString>("situation");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<QStringList>("questions");
    QTest::addColumn<bool>("deleted");
    const QString sure = QStringLiteral("Are you sure you want to delete this asset?");
    // A new asset is refused before any question is asked.
    QTest::newRow("new asset") << "new" << QStringList{"Please select an Asset from the Asset List"} << QStringList() << false;
    QTest::newRow("rolled") << "rolled"
                            << QStringList{"This Asset was entered prior to current financial year and cannot be deleted."}
                            << QStringList() << false;
    QTest::newRow("balancing charge") << "balance"
                                      << QStringList{"This Asset received balancing charge and cannot be deleted."}
                                      << QStringList() << false;
    // In maintenance mode a rolled asset can be deleted after one confirmation.
    QTest::newRow("maintenance") << "maintenance" << QStringList() << QStringList{sure} << true;
    QTest::newRow("declined") << "declined" << QStringList() << QStringList{sure} << false;
    // Deleting a header that an asset still uses asks twice, and both questions are answered Yes.
    QTest::newRow("header in use")
        << "header" << QStringList()
        << QStringList{"This Header is in use. Are you sure you want to delete this header and remove all links from assets"
                       " using this header?",
                       "Are you sure you want to delete this header?"}
        << true;
}

void tst_AssetWindow::deleteRefusals()
{
    QFETCH(QString, situation);
    QFETCH(QStringList, messages);
    QFETCH(QStringList, questions);
    QFETCH(bool, deleted);
    Database &db = m_file->db();
    // Every row starts from one saved detail asset.
    std::int64_t asset = saveAsset(QStringLiteral("3"), QStringLiteral("Office Equipment"), Day::fromYmd(2015, 8, 1),
                                   Money::fromUnits(1100));
    // Both cases mark the asset rolled; only the maintenance row also opens the window in
    // maintenance mode.
    if (situation == u"rolled" || situation == u"maintenance")
        db.exec(QStringLiteral("UPDATE tblAsset SET Asset_Rolled = 1"));
    // Adds a balancing row that names the asset.
    if (situation == u"balance")
        db.exec(QStringLiteral("INSERT INTO tblBalance (Balance_Sold_Seq, Balance_Asset_Seq, Balance_Amount) VALUES (99, ?, 0)"),
                {asset});
    // A header is saved, the detail is linked under it, and the header becomes the asset to
    // delete.
    if (situation == u"header") {
        TAsset h(*m_file);
        h.NewAsset();
        h.assetType = AssetKindHeader;
        h.description = QStringLiteral("Site");
        h.SaveAsset();
        db.exec(QStringLiteral("UPDATE tblAsset SET Asset_Parent_Seq = ? WHERE Asset_Seq = ?"), {h.seq, asset});
        asset = h.seq;
    }
    // The first answer goes to the first question, and it is No only for "declined". The second
    // Yes covers the header's second question; rows with no question leave the answers unused.
    m_prompter.answers = {situation == u"declined" ? Answer::No : Answer::Yes, Answer::Yes};
    // The new-asset row opens a blank asset (0), so there is no row to check afterwards.
    AssetWindow &w = open(situation == u"new" ? 0 : asset, situation == u"maintenance");
    QSignalSpy changed(&w, &AssetWindow::assetsChanged);
    child<QPushButton>(&w, "cmdDelete")->click();
    QCOMPARE(m_prompter.messages, messages);
    QCOMPARE(m_prompter.questions, questions);
    QCOMPARE(changed.count(), deleted ? 1 : 0);
    // The row must be gone exactly when the data row expects a deletion.
    if (situation != u"new")
        QCOMPARE(LoadAssetRow(db, asset).has_value(), !deleted);
    // Only the detail row is left, and its link to the deleted header has been set back to 0.
    if (situation == u"header")
        QCOMPARE(db.ScalarInt(QStringLiteral("SELECT Asset_Parent_Seq FROM tblAsset")), 0);
}

// A double-click on the picture area opens "Picture Information"; what it returns is copied
// into the pictures folder and linked, and the asset's OK writes the name and the style.
void tst_AssetWindow::pictureIsCopiedAndLinked()
{
    // Only this one asset exists, so the picture steps below all work on it.
    const std::int64_t asset = saveAsset(QStringLiteral("4"), QStringLiteral("Office Equipment"), Day::fromYmd(2015, 8, 1),
                                         Money::fromUnits(1100));
    QTemporaryDir source;
    const QString photo = QDir(source.path()).filePath(QStringLiteral("desk.png"));
    // The image is 40 × 20 so that its width identifies it after a replace is refused below.
    QImage image(40, 20, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    QVERIFY(image.save(photo));
    // The pictures folder is emptied so that the first link finds no file of the same name.
    QDir(PicturesFolder()).removeRecursively();
    // The dialog links `file` (none: unlinks), takes `style` and is accepted.
    auto pictureStep = [this](const QString &file, int style) {
        // Queues one dialog step that rejects any dialog that is not the picture dialog. To link,
        // it first queues the path for the file chooser the link button opens, then picks the
        // style row.
        m_dialogs->steps << [this, file, style](QDialog &dialog) {
            auto *d = qobject_cast<PictureDialog *>(&dialog);
            if (!d)
                return int(QDialog::Rejected);
            if (file.isEmpty()) {
                d->unlinkClicked();
                return int(QDialog::Accepted);
            }
            m_files.answers << file;
            d->linkClicked();
            d->findChild<QListWidget *>(QStringLiteral("lstStyle"))->setCurrentRow(style);
            return int(QDialog::Accepted);
        };
    };

    AssetWindow &w = open(asset);
    auto *area = w.findChild<PictureArea *>();
    QVERIFY(area);
    // The area shows this text while no picture is linked.
    QCOMPARE(area->text(), QStringLiteral("Double click on this area to link to picture file."));
    // The double-click opens the picture dialog, and the step just queued answers it.
    pictureStep(photo, 4);
    QTest::mouseDClick(area, Qt::LeftButton);
    QCOMPARE(m_dialogs->titles.last(), QStringLiteral("Picture Information"));
    QVERIFY(area->hasPicture());
    // The file is copied into the pictures folder under its own name, and the asset stores only
    // that name and the chosen style 4.
    QVERIFY(QFileInfo::exists(PicturesFolder() + QStringLiteral("desk.png")));
    QCOMPARE(w.form().asset().picture, QStringLiteral("desk.png"));
    QCOMPARE(w.form().asset().pictureStyle, 4);
    QCOMPARE(area->style(), 4);
    // Display sizes for a 40 × 20 picture: style 4 in a 200 × 200 area gives 20 × 10, and style 1
    // in a 200 × 100 area gives 195 × 98.
    QCOMPARE(PictureDisplaySize(4, {200, 200}, {40, 20}), QSize(20, 10));
    QCOMPARE(PictureDisplaySize(1, {200, 100}, {40, 20}), QSize(195, 98));

    // Another file of that name asks before it is replaced; No abandons the whole choice.
    QTemporaryDir elsewhere;
    // A different image, 10 × 10, with the same file name.
    const QString other = QDir(elsewhere.path()).filePath(QStringLiteral("desk.png"));
    QImage red(10, 10, QImage::Format_RGB32);
    red.fill(Qt::red);
    QVERIFY(red.save(other));
    pictureStep(other, 2);
    // No to the replace question. Emitting the area's signal opens the dialog without a mouse
    // event.
    m_prompter.answers = {Answer::No};
    emit area->linkRequested();
    QCOMPARE(m_prompter.questions.last(),
             PicturesFolder() + QStringLiteral("desk.png already exists.\nDo you want to replace it?"));
    // The folder still holds the 40-pixel-wide original, and the style stays 4 although the step
    // picked 2.
    QCOMPARE(QImage(PicturesFolder() + QStringLiteral("desk.png")).width(), 40);
    QCOMPARE(w.form().asset().pictureStyle, 4);
    // OK writes the linked name and style into the asset's row.
    child<QPushButton>(&w, "cmdOK")->click();
    QCOMPARE(LoadAssetRow(m_file->db(), asset)->picture, QStringLiteral("desk.png"));
    QCOMPARE(LoadAssetRow(m_file->db(), asset)->pictureStyle, 4);

    // Cancelling the dialog changes nothing; unlinking through it clears the picture.
    AssetWindow &again = open(asset);
    // No step is queued, so the dialog is rejected and the link is unchanged.
    area = again.findChild<PictureArea *>();
    emit area->linkRequested();
    QCOMPARE(again.form().asset().picture, QStringLiteral("desk.png"));
    // Unlinking through the dialog clears the name and puts the area's prompt text back.
    pictureStep(QString(), 0);
    emit area->linkRequested();
    QCOMPARE(again.form().asset().picture, QString());
    QCOMPARE(area->text(), QStringLiteral("Double click on this area to link to picture file."));

    // A missing file is reported, not shown.
    QFile::remove(PicturesFolder() + QStringLiteral("desk.png"));
    // With the copied file deleted, asking for the full picture gives a message instead of showing
    // it.
    AssetWindow &third = open(asset);
    emit third.findChild<PictureArea *>()->fullPictureRequested();
    QCOMPARE(m_prompter.messages.last(), QStringLiteral("Picture file is missing"));
}

FX_WIDGET_TEST_MAIN(tst_AssetWindow)
#include "tst_assetwindow.moc"
