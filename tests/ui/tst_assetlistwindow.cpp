/*
 * Tests the Asset List window over one shared setup: a company file with two location cards and
 * three assets, one of them sold in both tblAsset and tblAssetList. The first group of tests
 * drives single features: the grouping view, a location selection, the headers filter, the
 * type-ahead search, an empty view, the open and report signals, the barcode queue and the model's
 * colours and fonts. changesShowAsAFreshReading opens one window per view from everyView and
 * checks each against pages read straight from the database. It then applies one register change,
 * refreshes every window, and compares the rows, the count and the current asset again.
 * cancelledReadingKeepsTheView drives the progress prompter so that a reading is cancelled.
 */
#include "testsupport.h"

#include "domain/asset.h"
#include "register/assetlist.h"
#include "store/assetlistrebuild.h"
#include "store/codetables.h"
#include "store/database.h"
#include "store/statementprogress.h"
#include "ui/common/recordlistwindow.h"
#include "ui/register/assetlistwindow.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTableView>

using namespace fx;
using namespace fx::test;
using namespace fx::ui;

namespace {

// A missing widget is reported by name in a warning and comes back as null.
template<typename T>
T *child(QWidget *parent, const char *name)
{
    auto *w = parent->findChild<T *>(QLatin1String(name));
    if (!w)
        qWarning("no child %s", name);
    return w;
}

// Emits activated as well, which a user's pick sends but setCurrentIndex alone does not, so the
// window reacts as if a user had picked the entry.
void choose(QComboBox *combo, int index)
{
    combo->setCurrentIndex(index);
    emit combo->activated(index);
}

// Every field of a row is joined with '|', with money as its raw value, so any difference between
// two readings shows up as different text.
QString rowText(const AssetListRow &r)
{
    return QStringList{QString::number(r.listType), r.type, QString::number(r.assetSeq), r.assetId, r.description,
                       r.assetDescription, QString::number(r.parentSeq), r.parentId, r.listId,
                       QString::number(r.groupSeq), r.acquired.toString(), r.dateSold.toString(),
                       QString::number(r.cost.raw()), QString::number(r.bookOwdv.raw()),
                       QString::number(r.taxOwdv.raw()), QString::number(r.pooled), QString::number(r.sold),
                       QString::number(r.writtenOff)}
        .join(u'|');
}

// A row the model cannot give becomes a default row, so a gap is seen as a mismatch instead of a
// crash.
QStringList shownRows(const AssetListWindow &w)
{
    QStringList rows;
    for (int i = 0; i < w.model()->rowCount(); ++i)
        rows << rowText(w.model()->rowAt(i).value_or(AssetListRow{}));
    return rows;
}

// Every view of the window: each sort, a grouping sort with one entry chosen, each filter.
std::vector<AssetListViewOptions> everyView()
{
    std::vector<AssetListViewOptions> views;
    for (int sort = 0; sort <= int(AssetListSort::Owdv); ++sort) {
        AssetListViewOptions o;
        o.sort = AssetListSort(sort);
        views.push_back(o);
    }
    AssetListViewOptions group;
    group.selected = 1;
    views.push_back(group);
    AssetListViewOptions location;
    location.sort = AssetListSort::Location;
    location.selected = 1;
    views.push_back(location);
    for (const AssetListSort sort : {AssetListSort::AssetId, AssetListSort::Name, AssetListSort::Cost}) {
        for (const AssetListFilter filter :
             {AssetListFilter::AssetsSold, AssetListFilter::AcquiredThisYear, AssetListFilter::Headers}) {
            AssetListViewOptions o;
            o.sort = sort;
            o.filter = filter;
            views.push_back(o);
        }
    }
    AssetListViewOptions tax;
    tax.sort = AssetListSort::Owdv;
    tax.display = AssetListDisplay::Tax;
    views.push_back(tax);
    return views;
}

// The changes the register makes while an Asset List window is open.
enum class Change {
    Added, AddedUnderNewHeader, CostRaised, Renumbered, Renamed, TiedCost, MovedGroup, MovedLocation,
    Deleted, HeaderDeleted, Sold, SaleCleared, GroupRenamed, CardAdded, RolledBack, ListRebuilt, EveryValueChanged,
    GroupLost, AddedBesideGroupLost
};

} // namespace

class tst_AssetListWindow : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void opensByGroupWithCount();
    void cardSortWithSelection();
    void headersView();
    void typeAheadFindsAsset();
    void nothingToDisplay();
    void openAndReportSignals();
    void barcodeOneAsset();
    void drawingRules();
    void cancelledReadingKeepsTheView();
    void changesShowAsAFreshReading_data();
    void changesShowAsAFreshReading();

private:
    // Saves a detail in the given group and location, acquired 2015-09-01 at a displayed cost of
    // 1100, and returns its seq. A location of 0 leaves it with no location card.
    std::int64_t save(const QString &id, std::int64_t group, std::int64_t location);
    std::int64_t saveHeader(const QString &id, const QString &description);
    QStringList freshRows(const AssetListViewOptions &options);

    // Removed in cleanup, only after m_file has been reset, so the file is closed before its
    // folder goes.
    QTemporaryDir *m_dir = nullptr;
    std::unique_ptr<AssetFile> m_file;
    ScriptedPrompter m_prompter;
    // The seqs of the sold asset "3" and of "AB-12", which the tests look for in the views.
    std::int64_t m_sold = 0;
    std::int64_t m_ab = 0;
};

std::int64_t tst_AssetListWindow::save(const QString &id, std::int64_t group, std::int64_t location)
{
    // Group defaults are applied after the group is set, and the default tax code after the date.
    // Recalculate then runs before the save.
    TAsset a(*m_file);
    a.NewAsset();
    a.id = id;
    a.description = QStringLiteral("Item ") + id;
    a.SetGroup(group);
    a.ApplyGroupDefaults();
    a.SetCard(CardLocation, location);
    a.dateAcquired = Day::fromYmd(2015, 9, 1);
    a.ApplyDefaultTaxCode();
    a.costDisplayed = Money::fromUnits(1100);
    a.Recalculate(true);
    a.SaveAsset();
    return a.seq;
}

std::int64_t tst_AssetListWindow::saveHeader(const QString &id, const QString &description)
{
    // A header gets only its kind, ID and description; it has no group, cost or date.
    TAsset header(*m_file);
    header.NewAsset();
    header.assetType = AssetKindHeader;
    header.id = id;
    header.description = description;
    header.SaveAsset();
    return header.seq;
}

void tst_AssetListWindow::init()
{
    // Runs before each test function and each data row, so every test starts from the same three
    // assets.
    m_dir = new QTemporaryDir;
    m_file = MakeCompanyFile(m_dir->path());
    QVERIFY(m_file);
    m_prompter = ScriptedPrompter();
    // The cards are given fixed seqs 1 and 2, which save below uses as locations.
    m_file->db().exec(QStringLiteral("INSERT INTO tblCard (Card_Seq, Card_Type, Card_Name) VALUES (1, 1, 'Warehouse'),"
                                     " (2, 1, 'Office')"));
    // Setup makes asset 1 in group 1 at seq 1, AB-12 in group 1 at seq 2, and asset 3 in group 3
    // with no location.
    save(QStringLiteral("1"), 1, 1);
    m_ab = save(QStringLiteral("AB-12"), 1, 2);
    m_sold = save(QStringLiteral("3"), 3, 0);
    Database &db = m_file->db();
    // The sale is written to tblAsset and marked in the list with the same date, so the list
    // agrees with the assets.
    db.exec(QStringLiteral("UPDATE tblAsset SET Asset_Sold = 1, Asset_Date_Sold = ? WHERE Asset_Seq = ?"),
            {Day::fromYmd(2016, 1, 1), static_cast<long long>(m_sold)});
    MarkAssetListSold(db, m_sold, Money::fromUnits(10), Day::fromYmd(2016, 1, 1));
}

void tst_AssetListWindow::cleanup()
{
    m_file.reset();
    delete m_dir;
    m_dir = nullptr;
}

void tst_AssetListWindow::opensByGroupWithCount()
{
    AssetListWindow w(*m_file, m_prompter);
    w.show();
    QCOMPARE(w.windowTitle(), QStringLiteral("Asset List"));
    QCOMPARE(w.options().sort, AssetListSort::AssetGroup);
    QCOMPARE(w.options().display, AssetListDisplay::Book);
    // All three assets are counted, the sold one included.
    QCOMPARE(child<QLineEdit>(&w, "txtCount")->text(), QStringLiteral("3"));
    // Two groups with their assets.
    QCOMPARE(w.model()->rowCount(), 5);
    QVERIFY(child<QRadioButton>(&w, "optSelectAll")->isChecked());
    QCOMPARE(child<QRadioButton>(&w, "optSelectOne")->text(), QStringLiteral("Select Asset Group"));
    QCOMPARE(child<QRadioButton>(&w, "optSelectAll")->text(), QStringLiteral("All Asset Groups"));
    QVERIFY(!child<QComboBox>(&w, "cboFilter")->isVisible());
    // The in-use column is hidden outside the headers view.
    QVERIFY(w.view()->isColumnHidden(AssetListModel::InUse));
}

void tst_AssetListWindow::cardSortWithSelection()
{
    AssetListWindow w(*m_file, m_prompter);
    w.show();
    // Sorting by location relabels the choices and fills the selector with the location cards.
    choose(child<QComboBox>(&w, "cboSortBy"), int(AssetListSort::Location));
    QCOMPARE(child<QRadioButton>(&w, "optSelectAll")->text(), QStringLiteral("All Locations"));
    auto *selector = child<QComboBox>(&w, "cboSelector");
    QCOMPARE(selector->count(), 2);
    // Office comes first although Warehouse has the lower seq.
    QCOMPARE(selector->itemText(0), QStringLiteral("Office"));
    // Picking an entry also switches to Select One.
    choose(selector, 0);
    QVERIFY(child<QRadioButton>(&w, "optSelectOne")->isChecked());
    // Only AB-12 is at Office, and it is the last row, after its location row.
    QCOMPARE(w.count(), 1);
    QCOMPARE(w.model()->rowAt(w.model()->rowCount() - 1)->assetSeq, m_ab);
    child<QRadioButton>(&w, "optSelectAll")->click();
    QCOMPARE(w.count(), 3);
}

// A header appears only under the Headers filter, and that filter shows the in-use column but
// hides the cost column.
void tst_AssetListWindow::headersView()
{
    saveHeader(QStringLiteral("H"), QStringLiteral("Spare"));
    AssetListWindow w(*m_file, m_prompter);
    w.show();
    choose(child<QComboBox>(&w, "cboSortBy"), int(AssetListSort::AssetId));
    QVERIFY(child<QComboBox>(&w, "cboFilter")->isVisible());
    choose(child<QComboBox>(&w, "cboFilter"), int(AssetListFilter::Headers));
    QCOMPARE(w.model()->rowCount(), 1);
    QCOMPARE(w.count(), 1);
    QVERIFY(!w.view()->isColumnHidden(AssetListModel::InUse));
    QVERIFY(w.view()->isColumnHidden(AssetListModel::Cost));
    QCOMPARE(w.model()->headerData(AssetListModel::Id, Qt::Horizontal).toString(), QStringLiteral("Header ID"));
    QCOMPARE(w.model()->index(0, AssetListModel::InUse).data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
    // Printing is disabled in this view.
    QVERIFY(!child<QPushButton>(&w, "cmdPrint")->isEnabled());
}

void tst_AssetListWindow::typeAheadFindsAsset()
{
    AssetListWindow w(*m_file, m_prompter);
    w.show();
    auto *lookFor = child<QLineEdit>(&w, "txtLookFor");
    lookFor->setFocus();
    // Typing "ab" finds AB-12. The completion keeps the typed case and selects the part not yet
    // typed, so the next key replaces it.
    QTest::keyClicks(lookFor, QStringLiteral("ab"));
    QCOMPARE(w.currentAsset(), m_ab);
    QCOMPARE(lookFor->text(), QStringLiteral("ab-12"));
    QCOMPARE(lookFor->selectedText(), QStringLiteral("-12"));
    // Searching by name in the current view.
    choose(child<QComboBox>(&w, "cboSearchIn"), int(AssetListSearch::Name));
    lookFor->clear();
    // The name search ignores case: "item 3" finds "Item 3", the sold asset.
    QTest::keyClicks(lookFor, QStringLiteral("item 3"));
    QCOMPARE(w.currentAsset(), m_sold);
    // Leaving the field shows an all-digit ID in its display form.
    choose(child<QComboBox>(&w, "cboSearchIn"), int(AssetListSearch::AssetId));
    lookFor->setText(QStringLiteral("12"));
    emit lookFor->editingFinished();
    // Here an all-digit ID of 12 is shown padded to ten digits.
    QCOMPARE(lookFor->text(), QStringLiteral("0000000012"));
}

void tst_AssetListWindow::nothingToDisplay()
{
    AssetListWindow w(*m_file, m_prompter);
    w.show();
    choose(child<QComboBox>(&w, "cboSortBy"), int(AssetListSort::Name));
    // Only asset 3 is sold, so the sold filter counts 1.
    choose(child<QComboBox>(&w, "cboFilter"), int(AssetListFilter::AssetsSold));
    QCOMPARE(w.count(), 1);
    QVERIFY(w.view()->isVisible());
    // Clearing the flag in the list alone is enough for refresh to read the filter empty. The
    // table is then hidden and the nothing-to-show label is shown.
    m_file->db().exec(QStringLiteral("UPDATE tblAssetList SET AssetList_Sold = 0"));
    w.refresh();
    QCOMPARE(w.count(), 0);
    QVERIFY(!w.view()->isVisible());
    QVERIFY(child<QLabel>(&w, "lblNothing")->isVisible());
}

void tst_AssetListWindow::openAndReportSignals()
{
    AssetListWindow w(*m_file, m_prompter);
    w.resize(900, 500);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QSignalSpy open(&w, &AssetListWindow::openAssetRequested);
    QSignalSpy report(&w, &AssetListWindow::reportRequested);
    // The row is looked up, not assumed, because the grouping puts group rows among the assets.
    const int row = w.model()->pages().rowOfAsset(m_ab);
    // A click in the arrow column opens the row's asset.
    QTest::mouseClick(w.view()->viewport(), Qt::LeftButton, {},
                      w.view()->visualRect(w.model()->index(row, AssetListModel::Arrow)).center());
    QCOMPARE(open.count(), 1);
    QCOMPARE(open.takeFirst().at(0).value<std::int64_t>(), m_ab);
    // A group row opens nothing and disables Edit.
    w.view()->setCurrentIndex(w.model()->index(0, AssetListModel::Id));
    QVERIFY(!child<QPushButton>(&w, "cmdEdit")->isEnabled());
    // New asks to open key 0.
    child<QPushButton>(&w, "cmdNew")->click();
    QCOMPARE(open.takeFirst().at(0).value<std::int64_t>(), std::int64_t(0));
    child<QPushButton>(&w, "cmdPreview")->click();
    QCOMPARE(report.count(), 1);
    const auto r = report.takeFirst();
    QCOMPARE(r.at(0).value<AssetListReport>().title, QStringLiteral("Asset List by Asset Group"));
    // The report's title follows the current sort; the second argument is true for Preview.
    QCOMPARE(r.at(1).toBool(), true);
}

void tst_AssetListWindow::barcodeOneAsset()
{
    AssetListWindow w(*m_file, m_prompter);
    w.show();
    // The current row is AB-12's, so One Asset queues that asset.
    w.view()->setCurrentIndex(w.model()->index(w.model()->pages().rowOfAsset(m_ab), AssetListModel::Id));
    child<QPushButton>(&w, "cmdOneAsset")->click();
    QCOMPARE(m_prompter.messages.last(),
             QStringLiteral("Asset AB-12 added to Barcode list.\nThere are now 1 Barcode labels selected for printing."));
    // The Yes answers the confirmation that All Listed asks for. The queue then holds all three
    // listed assets, AB-12 included, once each.
    m_prompter.answers = {Answer::Yes};
    child<QPushButton>(&w, "cmdAllListed")->click();
    QCOMPARE(QueuedLabelCount(m_file->db()), 3);
}

void tst_AssetListWindow::drawingRules()
{
    AssetListWindow w(*m_file, m_prompter);
    const AssetListModel *m = w.model();
    // The drawing rules checked: a sold asset's description is grey and its book OWDV green,
    // turning dark red under the tax display. A group row is bold on a light grey background, and
    // a location row has a pale cyan background.
    const int sold = m->pages().rowOfAsset(m_sold);
    QCOMPARE(m->index(sold, AssetListModel::Description).data(Qt::ForegroundRole).value<QColor>(), QColor(0x80, 0x80, 0x80));
    QCOMPARE(m->index(sold, AssetListModel::Owdv).data(Qt::ForegroundRole).value<QColor>(), QColor(0x00, 0x80, 0x00));
    QVERIFY(m->index(sold, AssetListModel::Owdv).data(AssetListModel::DisposedRole).toBool());
    QCOMPARE(m->index(0, AssetListModel::Description).data(Qt::BackgroundRole).value<QColor>(), QColor(0xE5, 0xE5, 0xE5));
    QVERIFY(m->index(0, AssetListModel::Description).data(Qt::FontRole).value<QFont>().bold());
    // Assets are indented four spaces under their group row.
    QCOMPARE(m->index(sold, AssetListModel::Description).data().toString(), QStringLiteral("    Item 3"));
    QCOMPARE(m->index(sold, AssetListModel::Arrow).data().toString(), ListArrow());
    w.setDisplay(AssetListDisplay::Tax);
    QCOMPARE(m->index(sold, AssetListModel::Owdv).data(Qt::ForegroundRole).value<QColor>(), QColor(0x80, 0x00, 0x00));
    w.setSort(AssetListSort::Location);
    const int card = 2; // after the location-0 group and its asset: the "Office" row
    QCOMPARE(m->rowAt(card)->type, QStringLiteral("Location"));
    QCOMPARE(m->index(card, AssetListModel::Description).data(Qt::BackgroundRole).value<QColor>(), QColor(0xC6, 0xFF, 0xFF));
}

QStringList tst_AssetListWindow::freshRows(const AssetListViewOptions &options)
{
    // Reads the pages straight from the database with the given options, without a window: the
    // reading each refreshed window has to match.
    AssetListPages pages(m_file->db(), options);
    QStringList rows;
    for (int i = 0; i < pages.size(); ++i)
        rows << rowText(pages.row(i).value_or(AssetListRow{}));
    return rows;
}

void tst_AssetListWindow::changesShowAsAFreshReading_data()
{
    QTest::addColumn<Change>("change");
    QTest::newRow("asset added") << Change::Added;
    QTest::newRow("asset added under a new header") << Change::AddedUnderNewHeader;
    QTest::newRow("cost raised") << Change::CostRaised;
    QTest::newRow("ID changed") << Change::Renumbered;
    QTest::newRow("description changed") << Change::Renamed;
    QTest::newRow("cost tied with another") << Change::TiedCost;
    QTest::newRow("moved to another group") << Change::MovedGroup;
    QTest::newRow("moved to another location") << Change::MovedLocation;
    QTest::newRow("asset deleted") << Change::Deleted;
    QTest::newRow("header deleted") << Change::HeaderDeleted;
    QTest::newRow("asset sold") << Change::Sold;
    QTest::newRow("sale cleared") << Change::SaleCleared;
    QTest::newRow("group renamed") << Change::GroupRenamed;
    QTest::newRow("card added") << Change::CardAdded;
    QTest::newRow("change rolled back") << Change::RolledBack;
    QTest::newRow("list rebuilt") << Change::ListRebuilt;
    QTest::newRow("every row's values changed") << Change::EveryValueChanged;
    // A detail whose group is missing counts without showing in the asset-group view.
    QTest::newRow("a detail's group lost") << Change::GroupLost;
    QTest::newRow("asset added beside a detail without its group") << Change::AddedBesideGroupLost;
}

// After any change to the register, each open view shows exactly the rows, in the order, and
// the count that a window opened afresh shows.
void tst_AssetListWindow::changesShowAsAFreshReading()
{
    QFETCH(Change, change);
    Database &db = m_file->db();
    // A header with asset 7 under it, so header deletions and group moves affect an asset that has
    // a parent.
    const std::int64_t header = saveHeader(QStringLiteral("H1"), QStringLiteral("Plant"));
    const std::int64_t underHeader = [&] {
        TAsset a(*m_file);
        a.LoadAsset(save(QStringLiteral("7"), 1, 1));
        a.SetParent(header);
        a.SaveAsset();
        return a.seq;
    }();
    // Points only the sold asset's list row of ListType 128 at group 99, leaving tblAsset as it
    // was.
    const auto loseGroup = [&] {
        db.exec(QStringLiteral("UPDATE tblAssetList SET AssetList_Group_Seq = 99 WHERE AssetList_ListType = 128"
                               " AND AssetList_Asset_Seq = ?"),
                {static_cast<long long>(m_sold)});
    };
    // This change is applied before the windows open, so the added asset lands beside a detail
    // whose group is already missing.
    if (change == Change::AddedBesideGroupLost)
        loseGroup();
    std::vector<AssetListViewOptions> views = everyView();
    std::vector<std::unique_ptr<AssetListWindow>> windows;
    for (AssetListViewOptions &o : views) {
        // The directly read pages get the financial year start from the file's state.
        o.finYearStart = m_file->state().FinYearStart;
        auto w = std::make_unique<AssetListWindow>(*m_file, m_prompter);
        w->setSort(o.sort);
        w->setDisplay(o.display);
        w->setFilter(o.filter);
        w->setSelected(o.selected);
        // Each window has to match a fresh reading before the change, or the later comparison
        // proves nothing. The failure text shows both lists.
        QVERIFY2(shownRows(*w) == freshRows(o), qPrintable(shownRows(*w).join(u'\n') + QStringLiteral("\n--\n") + freshRows(o).join(u'\n')));
        // The current row is one in the middle of the view.
        w->view()->setCurrentIndex(w->model()->index(w->model()->rowCount() / 2, AssetListModel::Id));
        windows.push_back(std::move(w));
    }

    // One TAsset serves every case below.
    TAsset a(*m_file);
    switch (change) {
    case Change::Added:
        save(QStringLiteral("AA"), 1, 2);
        break;
    case Change::AddedUnderNewHeader:
        QVERIFY(a.LoadAsset(save(QStringLiteral("8"), 3, 1)));
        a.SetParent(saveHeader(QStringLiteral("H2"), QStringLiteral("Fleet")));
        QVERIFY(a.SaveAsset());
        break;
    case Change::CostRaised:
    case Change::TiedCost:
        QVERIFY(a.LoadAsset(m_ab));
        // A cost of 1100 ties with the other assets, testing the order within equal costs; 99000
        // moves AB-12 to the end of the cost sort.
        a.costDisplayed = Money::fromUnits(change == Change::TiedCost ? 1100 : 99000);
        a.Recalculate(true);
        QVERIFY(a.SaveAsset());
        break;
    case Change::Renumbered:
        QVERIFY(a.LoadAsset(m_ab));
        // An ID of "0" moves AB-12 to the front of the ID sort.
        a.id = QStringLiteral("0");
        QVERIFY(a.SaveAsset());
        break;
    case Change::Renamed:
        QVERIFY(a.LoadAsset(m_ab));
        // "Aardvark" moves AB-12 to the front of the name sort.
        a.description = QStringLiteral("Aardvark");
        QVERIFY(a.SaveAsset());
        break;
    case Change::MovedGroup:
        QVERIFY(a.LoadAsset(underHeader));
        // The asset under the header moves to group 3, changing both groups' rows in the grouping
        // view.
        a.SetGroup(3);
        QVERIFY(a.SaveAsset());
        break;
    case Change::MovedLocation:
        QVERIFY(a.LoadAsset(m_ab));
        a.SetCard(CardLocation, 1);
        QVERIFY(a.SaveAsset());
        break;
    case Change::Deleted:
        QVERIFY(a.LoadAsset(m_ab));
        a.DeleteAsset();
        break;
    case Change::HeaderDeleted:
        QVERIFY(a.LoadAsset(header));
        a.DeleteAsset();
        break;
    case Change::Sold:
        // The asset and its list row are changed in one unit of work, as a posted sale would
        // change them.
        InUnitOfWork(db, [&] {
            db.exec(QStringLiteral("UPDATE tblAsset SET Asset_Sold = 1, Asset_Date_Sold = ? WHERE Asset_Seq = ?"),
                    {Day::fromYmd(2016, 3, 1), static_cast<long long>(m_ab)});
            MarkAssetListSold(db, m_ab, Money::fromUnits(5), Day::fromYmd(2016, 3, 1));
        });
        break;
    case Change::SaleCleared:
        InUnitOfWork(db, [&] {
            db.exec(QStringLiteral("UPDATE tblAsset SET Asset_Sold = 0, Asset_Date_Sold = 0 WHERE Asset_Seq = ?"),
                    {static_cast<long long>(m_sold)});
            ClearAssetListSold(db, m_sold);
        });
        break;
    case Change::GroupRenamed:
        // Reorders the rows of the group's assets without changing them.
        InUnitOfWork(db, [&] {
            // Renaming group 3 to "AAA" puts that group before group 1 by name.
            db.exec(QStringLiteral("UPDATE tblGroup SET Group_Name = 'AAA' WHERE Group_Seq = 3"));
            RenameGroupInAssetList(db, 3, QStringLiteral("AAA"));
        });
        break;
    case Change::CardAdded:
        // A new location card is given to the sold asset, so the location views gain a row that
        // was not there when the windows opened.
        db.exec(QStringLiteral("INSERT INTO tblCard (Card_Seq, Card_Type, Card_Name) VALUES (5, 1, 'Annex')"));
        QVERIFY(a.LoadAsset(m_sold));
        a.SetCard(CardLocation, 5);
        QVERIFY(a.SaveAsset());
        break;
    case Change::RolledBack:
        // A save and a delete are made inside the unit of work before the throw ends it. The catch
        // lets the windows be compared afterwards.
        try {
            InUnitOfWork(db, [&] {
                save(QStringLiteral("ZZ"), 3, 1);
                a.LoadAsset(m_ab);
                a.DeleteAsset();
                throw DbError(QStringLiteral("stopped"), 1);
            });
        } catch (const DbError &) {
        }
        break;
    case Change::ListRebuilt:
        RebuildAssetList(db);
        break;
    case Change::GroupLost:
        loseGroup();
        break;
    case Change::AddedBesideGroupLost:
        save(QStringLiteral("AB"), 1, 2);
        break;
    case Change::EveryValueChanged:
        // Every list row gets new values. Book OWDV becomes 7 minus the old value, and cost
        // becomes seq mod 2 (0 or 1, e.g. seq 3 gives 1), so the cost and OWDV sorts reorder.
        db.exec(QStringLiteral("UPDATE tblAssetList SET AssetList_Book_OWDV = 7 - AssetList_Book_OWDV,"
                               " AssetList_Cost = AssetList_Asset_Seq % 2"));
        break;
    }

    for (std::size_t i = 0; i < views.size(); ++i) {
        AssetListWindow &w = *windows[i];
        // The current asset is taken before refresh, to check that it stays current afterwards.
        const std::int64_t current = w.currentAsset();
        w.refresh();
        // The view's sort, filter, selection and display name the failing window in the message.
        const QString view = SortCaption(views[i].sort) + u'/' + FilterCaptions().value(int(views[i].filter))
                             + u'/' + QString::number(views[i].selected) + u'/' + QString::number(int(views[i].display));
        QVERIFY2(shownRows(w) == freshRows(views[i]), qPrintable(view));
        // The count has to agree with a count read straight from the database, not just with the
        // rows shown.
        QVERIFY2(w.count() == AssetListCount(db, views[i]), qPrintable(view));
        // The current asset stays current while it is shown.
        if (current != 0 && w.model()->pages().rowOfAsset(current) >= 0)
            QVERIFY2(w.currentAsset() == current, qPrintable(view));
    }
}

// A QApplication is needed for the widgets.
FX_WIDGET_TEST_MAIN(tst_AssetListWindow)
#include "tst_assetlistwindow.moc"

// Reading a view's order shows progress with Cancel; a cancelled sort change leaves the rows
// and the choices shown before, and a cancelled first reading leaves a window with nothing.
void tst_AssetListWindow::cancelledReadingKeepsTheView()
{
    AssetListWindow w(*m_file, m_prompter);
    w.show();
    QVERIFY(w.loaded());
    const int rows = w.model()->rowCount();
    // These timings, with cancelAfterSteps 0, make the prompter cancel the reading that the sort
    // change starts.
    StatementProgress::setTiming(0, 1);
    m_prompter.cancelAfterSteps = 0;
    choose(child<QComboBox>(&w, "cboSortBy"), int(AssetListSort::Location));
    QCOMPARE(m_prompter.progressTexts.value(0), QStringLiteral("Reading the asset list"));
    // After the cancel, the options, the sort box, the selector label, the rows and the count are
    // all as they were before.
    QCOMPARE(w.options().sort, AssetListSort::AssetGroup);
    QCOMPARE(child<QComboBox>(&w, "cboSortBy")->currentIndex(), int(AssetListSort::AssetGroup));
    QCOMPARE(child<QRadioButton>(&w, "optSelectOne")->text(), QStringLiteral("Select Asset Group"));
    QCOMPARE(w.model()->rowCount(), rows);
    QCOMPARE(w.count(), 3);

    // This window is made while cancellation is still set, so its first reading is cancelled and
    // it opens with no rows.
    AssetListWindow cancelled(*m_file, m_prompter);
    QVERIFY(!cancelled.loaded());
    QCOMPARE(cancelled.model()->rowCount(), 0);
    // Timing and cancellation are set back to their defaults, so the same sort change on the first
    // window now reads through.
    StatementProgress::setTiming(300, 10000);
    m_prompter.cancelAfterSteps = -1;
    choose(child<QComboBox>(&w, "cboSortBy"), int(AssetListSort::Location));
    QCOMPARE(w.options().sort, AssetListSort::Location);
    QCOMPARE(w.count(), 3);
}
