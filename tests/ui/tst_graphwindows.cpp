/*
 * Tests the Graphs and Asset Inquiry windows against a fixture that init builds in a fresh folder
 * and file for every test. The fixture has four detail assets costing 1000 to 4000, with book OWDV
 * at 900 per thousand, acquired on the tenth of July to October 2013; the first two are at Office,
 * the third at Store and the fourth has no location. The pie and time-line tests read the series
 * the window builds straight from its accessors; the picture test writes PNG and SVG files and
 * checks the refusals; the inquiry test adds header assets and balance rows first. The chooser
 * test closes the fixture's file and reopens it in a shell, so the command centre's stored choices
 * can be checked across a release and reopen.
 */
#include "assetfixture.h"
#include "uitest.h"

#include "shell/commandcentre.h"
#include "store/codetables.h"
#include "store/database.h"
#include "ui/register/chooserwidgets.h"
#include "ui/reports/graphswindow.h"
#include "ui/reports/inquirywindow.h"
#include "ui/shell/commandcentre.h"

#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QLabel>
#include <QLineSeries>
#include <QMdiSubWindow>
#include <QPieSeries>
#include <QPieSlice>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>

using namespace fx;
using namespace fx::test;
using namespace fx::ui;

// "Graphs" and "Asset Inquiry": the series drawn for a fixture, the saved pictures, the
// inquiry's kinds and columns, and both opened from the command centre's choosers.
class tst_GraphWindows : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void pieByLocation();
    void timeLineOfTwoYears();
    void savedPictures();
    void inquiryKinds();
    void choosersOpenTheirViews();

private:
    // Only valid while m_file holds the file. choosersOpenTheirViews resets it, so db() must not
    // be called after that point.
    Database &db() { return m_file->db(); }

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<AssetFile> m_file;
    ScriptedPrompter m_prompter;
    ScriptedFileChooser m_files;
    // Card id of the Office location, which init sets.
    std::int64_t m_office = 0;
    // Asset_Seq values of assets 1 to 4, indexed by n-1.
    std::int64_t m_assets[4] = {};
};

void tst_GraphWindows::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_file = MakeCompanyFile(m_dir->path());
    QVERIFY(m_file);
    m_prompter = ScriptedPrompter();
    m_office = AddCard(db(), CardLocation, QStringLiteral("Office"));
    const std::int64_t store = AddCard(db(), CardLocation, QStringLiteral("Store"));
    // Asset n: cost n thousand, acquired in month n of the financial year two years back; the
    // last one has no location.
    const std::int64_t locations[] = {m_office, m_office, store, 0};
    for (int n = 1; n <= 4; ++n) {
        // The asset is first added with placeholder cost and date. The UPDATE then overwrites
        // cost, book OWDV and acquisition date; for n=3 that gives cost 3000, OWDV 2700, acquired
        // 10 Sep 2013.
        m_assets[n - 1] = AddDetailAsset(*m_file, QString::number(n), Day::fromYmd(2015, 8, 1), Money::fromUnits(1100), 1,
                                         locations[n - 1]);
        db().exec(QStringLiteral("UPDATE tblAsset SET Asset_Cost = ?, Asset_Book_OWDV = ?, Asset_Date_Acquired = ?"
                                 " WHERE Asset_Seq = ?"),
                  {Money::fromUnits(1000 * n), Money::fromUnits(900 * n), Day::fromYmd(2013, 6 + n, 10),
                   static_cast<long long>(m_assets[n - 1])});
    }
}

// The file is released before the folder that holds it is deleted.
void tst_GraphWindows::cleanup()
{
    m_file.reset();
    m_dir.reset();
}

void tst_GraphWindows::pieByLocation()
{
    GraphsWindow w(*m_file, m_prompter, m_files);
    activate(w);
    w.setChartType(ChartType::Pie);
    // The pie starts on Asset Groups, and the time span box is hidden because a pie has no time
    // axis.
    QCOMPARE(w.displayBox()->currentText(), QStringLiteral("Asset Groups"));
    QCOMPARE(w.showValuesBox()->itemText(3), QStringLiteral("Accumulated Depreciation at 01 Jul 2015 (Book)"));
    QVERIFY(!w.timeSpanBox()->isVisible());
    w.setDisplay(int(PieDisplay::Location));
    // One slice per location; the asset without a location is in none.
    QPieSeries *pie = w.pieSeries();
    QVERIFY(pie);
    // Office gets assets 1 and 2, so 1000+2000=3000; Store gets asset 3, so 3000. Asset 4's 4000
    // is left out, which makes the sum 6000 rather than 10000.
    QCOMPARE(pie->count(), 2);
    QCOMPARE(pie->slices()[0]->value(), 3000.0);
    QCOMPARE(pie->slices()[0]->label(), QStringLiteral("Office $3,000"));
    QCOMPARE(pie->slices()[1]->value(), 3000.0);
    QCOMPARE(pie->sum(), 6000.0);
    w.setShowValues(int(PieValue::BookOwdv));
    // On book OWDV the Office slice becomes 900+1800=2700.
    QCOMPARE(w.pieSeries()->slices()[0]->value(), 2700.0);
    QCOMPARE(w.chart()->title(), QStringLiteral("Location: Open Written Down Value (Book)"));
    QVERIFY(!w.barSet());
}

void tst_GraphWindows::timeLineOfTwoYears()
{
    GraphsWindow w(*m_file, m_prompter, m_files);
    activate(w);
    // A fixed today of 15 Mar 2016 keeps the year-to-date and two-year spans from depending on the
    // day the test runs.
    w.setToday(Day::fromYmd(2016, 3, 15));
    w.setChartType(ChartType::TimeLine);
    QCOMPARE(w.showValuesBox()->currentText(), QStringLiteral("Assets Acquired"));
    QCOMPARE(w.timeSpanBox()->currentText(), QStringLiteral("Year To Date"));
    QVERIFY(!w.pieSeries());
    QCOMPARE(w.barSet()->count(), 9); // July to March
    w.setTimeSpan(TimeSpan::Last2Years);
    QBarSet *bars = w.barSet();
    // July 2013 to June 2015 by two months: asset 1 in July, 2 in August, 3 in September, 4 in October.
    QCOMPARE(bars->count(), 12);
    // Bar 0 covers July and August 2013: 1000+2000=3000. Bar 1 covers September and October:
    // 3000+4000=7000. From bar 2 onward nothing was acquired, so the running total stays at 10000
    // through bar 11.
    QCOMPARE(bars->at(0), 3000.0);
    QCOMPARE(bars->at(1), 7000.0);
    QCOMPARE(bars->at(2), 0.0);
    QCOMPARE(w.totalSeries()->count(), 12);
    QCOMPARE(w.totalSeries()->at(11).y(), 10000.0);
    auto *axis = qobject_cast<QBarCategoryAxis *>(w.chart()->axes(Qt::Horizontal).value(0));
    QVERIFY(axis);
    QCOMPARE(axis->categories().value(1), QStringLiteral("09/13"));

    // A selection by location: the selector appears; until something is chosen every asset counts.
    QVERIFY(!w.selector()->isVisible());
    w.setDisplay(int(TimeLineDisplay::Location));
    QVERIFY(w.selector()->isVisible());
    QCOMPARE(w.selectorLabel()->text(), QStringLiteral("Select Location:"));
    QCOMPARE(w.totalSeries()->at(11).y(), 10000.0);
    // Typing "off" and moving focus away completes the text to Office. The series then count only
    // assets 1 and 2, so bar 0 stays at 3000 and the total drops to 3000.
    typeInto(w.selector()->lineEdit(), QStringLiteral("off"));
    moveTo(w.timeSpanBox());
    QCOMPARE(w.selector()->text(), QStringLiteral("Office"));
    QCOMPARE(w.barSet()->at(0), 3000.0);
    QCOMPARE(w.totalSeries()->at(11).y(), 3000.0);
    // Another display clears the selection.
    w.setDisplay(int(TimeLineDisplay::AssetGroups));
    QVERIFY(w.selector()->text().isEmpty());
    QCOMPARE(w.totalSeries()->at(11).y(), 10000.0);
}

void tst_GraphWindows::savedPictures()
{
    GraphsWindow w(*m_file, m_prompter, m_files);
    // The fixed size keeps the saved picture at least 640 pixels wide.
    w.resize(1000, 640);
    activate(w);
    w.setChartType(ChartType::Pie);
    w.setDisplay(int(PieDisplay::Location));
    // Pending events run so the chart has been laid out and drawn before it is saved.
    QCoreApplication::processEvents();

    const QString png = m_dir->filePath(QStringLiteral("graph.png"));
    // The file chooser answers with the PNG path when Save is pressed.
    m_files.answers = {png};
    child<QPushButton>(&w, "cmdSave")->click();
    QImage image(png);
    QVERIFY(!image.isNull());
    QVERIFY(image.width() >= 640);
    // Not blank: the slices are drawn in colour.
    int coloured = 0;
    // Only every fourth pixel in each direction is sampled. More than 500 samples with saturation
    // above 60 show that coloured slices were drawn, not just a white or grey background.
    for (int y = 0; y < image.height(); y += 4) {
        for (int x = 0; x < image.width(); x += 4) {
            const QColor c = image.pixelColor(x, y);
            if (c.saturation() > 60)
                ++coloured;
        }
    }
    QVERIFY(coloured > 500);
    // When FX_KEEP_GRAPH is set, the picture is also saved to the path it names.
    if (!qEnvironmentVariableIsEmpty("FX_KEEP_GRAPH"))
        image.save(qEnvironmentVariable("FX_KEEP_GRAPH"));

    const QString svg = m_dir->filePath(QStringLiteral("graph.svg"));
    // saveChart returns an empty string on success and the reason text on failure. The SVG must
    // contain the Office label.
    QVERIFY(w.saveChart(svg).isEmpty());
    QFile file(svg);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    QVERIFY(text.contains("<svg"));
    QVERIFY(text.contains("Office"));

    // A folder is no file to write: the reason is shown and nothing is written.
    QVERIFY(!w.saveChart(m_dir->path()).isEmpty());
    QVERIFY(m_prompter.messages.last().startsWith(QStringLiteral("The graph could not be saved to ")));

    // An existing file is replaced only when the user says so.
    m_files.answers = {png};
    m_prompter.answers = {Answer::No};
    const QDateTime written = QFileInfo(png).lastModified();
    child<QPushButton>(&w, "cmdSave")->click();
    QCOMPARE(m_prompter.questions.last(),
             QStringLiteral("The file you have selected already exists.\nSelect YES if you want to overwrite existing file,"
                            " otherwise press NO."));
    QCOMPARE(QFileInfo(png).lastModified(), written);
}

void tst_GraphWindows::inquiryKinds()
{
    // H1 becomes the parent of assets 1 and 2, while H2 has no children.
    const std::int64_t header = AddHeaderAsset(*m_file, QStringLiteral("H1"));
    AddHeaderAsset(*m_file, QStringLiteral("H2"));
    db().exec(QStringLiteral("UPDATE tblAsset SET Asset_Parent_Seq = ? WHERE Asset_Seq IN (?, ?)"),
              {static_cast<long long>(header), static_cast<long long>(m_assets[0]), static_cast<long long>(m_assets[1])});
    // Two negative balances on asset 3 make two balancing charge rows.
    for (const Money amount : {Money::fromUnits(-250), Money::fromUnits(-50)})
        db().exec(QStringLiteral("INSERT INTO tblBalance (Balance_Asset_Seq, Balance_Amount, Balance_Due_Date) VALUES (?, ?, ?)"),
                  {static_cast<long long>(m_assets[2]), amount, Day::fromYmd(2017, 6, 30)});

    AssetInquiryWindow w(*m_file, m_prompter);
    activate(w);
    QCOMPARE(w.kind(), InquiryKind::DetailAssets);
    // The detail view counts only the four detail assets, not the headers. Column 4 of row 0 shows
    // asset 1's cost as $1,000.00.
    QCOMPARE(w.model()->rowCount(), 4);
    QCOMPARE(w.model()->headerData(3, Qt::Horizontal).toString(), QStringLiteral("Date Acqd."));
    QCOMPARE(w.model()->index(0, 4).data().toString(), QStringLiteral("$1,000.00"));

    w.setKind(InquiryKind::HeaderAssets);
    QCOMPARE(w.model()->columnCount(), 4);
    QCOMPARE(w.model()->headerData(3, Qt::Horizontal).toString(), QStringLiteral("In Use"));
    QCOMPARE(w.model()->index(0, 1).data().toString(), QStringLiteral("H1"));
    // H1 has children and shows a check mark under In Use; H2 has none and shows nothing.
    QCOMPARE(w.model()->index(0, 3).data().toString(), QStringLiteral("\u2714"));
    QVERIFY(w.model()->index(1, 3).data().toString().isEmpty());

    w.setKind(InquiryKind::BalancingCharge);
    QCOMPARE(w.model()->rowCount(), 2);
    QCOMPARE(w.model()->headerData(6, Qt::Horizontal).toString(), QStringLiteral("Balance Amt."));
    QStringList amounts{w.model()->index(0, 6).data().toString(), w.model()->index(1, 6).data().toString()};
    amounts.sort();
    // Sorting removes any dependence on row order. The amounts are shown without their minus
    // signs.
    QCOMPARE(amounts, (QStringList{"$250.00", "$50.00"}));

    // By name, with look-for; Edit opens the asset.
    w.setKind(InquiryKind::DetailAssets);
    w.sortBy()->setCurrentIndex(1);
    w.searchIn()->setCurrentIndex(0);
    // Typing "3" picks asset 3, so Edit emits openAssetRequested once with that asset's Asset_Seq.
    typeInto(w.lookFor(), QStringLiteral("3"));
    QSignalSpy open(&w, &AssetInquiryWindow::openAssetRequested);
    child<QPushButton>(&w, "cmdEdit")->click();
    QCOMPARE(open.size(), 1);
    QCOMPARE(open[0][0].toLongLong(), m_assets[2]);
    moveTo(w.view());
    // After focus leaves the look-for box, its text is padded with zeros to ten characters.
    QCOMPARE(w.lookFor()->text(), QStringLiteral("0000000003"));
}

void tst_GraphWindows::choosersOpenTheirViews()
{
    const QString path = m_file->path();
    // The fixture's file object is released so the shell can open the same path on its own. From
    // here on db() is invalid.
    m_file.reset();
    ShellFixture f;
    MainWindow &w = f.make();
    QVERIFY(w.openAssetFile(path));
    CommandCentre *centre = w.commandCentre();
    QVERIFY(centre->chooserButton(Chooser::Graphs));
    QVERIFY(centre->chooserButton(Chooser::AssetInquiry));
    QVERIFY(centre->chooserButton(Chooser::ToDoList));

    // Choice 1 of the Graphs chooser opens the time line and stores 1 in the file's settings.
    centre->pickChoice(Chooser::Graphs, 1);
    auto *graphs = qobject_cast<GraphsWindow *>(w.findView(QStringLiteral("Graphs"))->widget());
    QCOMPARE(graphs->chartType(), ChartType::TimeLine);
    QCOMPARE(w.assetFile()->settings().graphsChoice, 1);

    // Choice 1 of Asset Inquiry opens it on header assets and stores 1 as well.
    centre->pickChoice(Chooser::AssetInquiry, 1);
    auto *inquiry = qobject_cast<AssetInquiryWindow *>(w.findView(QStringLiteral("Asset Inquiry"))->widget());
    QCOMPARE(inquiry->kind(), InquiryKind::HeaderAssets);
    QCOMPARE(w.assetFile()->settings().assetInquiryChoice, 1);
    inquiry->setKind(InquiryKind::DetailAssets);
    // Selecting the second detail row and pressing Edit opens the Asset Information view.
    inquiry->view()->setCurrentIndex(inquiry->model()->index(1, 1));
    child<QPushButton>(inquiry, "cmdEdit")->click();
    QVERIFY(w.findView(QStringLiteral("Asset Information")));

    // The remembered choices stay with the file.
    w.releaseFile();
    QVERIFY(w.openAssetFile(path));
    QCOMPARE(w.assetFile()->settings().graphsChoice, 1);
    QCOMPARE(w.commandCentre()->chooserChoiceText(Chooser::AssetInquiry), QStringLiteral("Header Assets"));
    // Running the chooser without a pick uses the stored choice, so Graphs opens on the time line
    // again.
    w.commandCentre()->runChooser(Chooser::Graphs);
    graphs = qobject_cast<GraphsWindow *>(w.findView(QStringLiteral("Graphs"))->widget());
    QCOMPARE(graphs->chartType(), ChartType::TimeLine);
}

FX_WIDGET_TEST_MAIN(tst_GraphWindows)
#include "tst_graphwindows.moc"
