// The report catalogue: building it from its sources, load order and the insurance filter.
#include "reportfixture.h"
#include "testsupport.h"

#include "reports/reportcatalogue.h"
#include "reports/reportsource.h"
#include "store/database.h"
#include "store/folders.h"

#include <QDir>
#include <QFile>

using namespace fx;

namespace {

// Writes a minimal source with the given title, type Asset and one SELECT; extra goes in as a line
// of the [Report] section. A failed open makes QVERIFY return from the helper and fail the test.
void writeSource(const QString &folder, const QString &file, const QString &title, const QString &extra = {})
{
    QFile f(QDir(folder).filePath(file));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(QStringLiteral("[Report]\nTitle: %1\nType: Asset\nDescription: d\n%2\n[SQL]\nSELECT 1 AS One\n")
                .arg(title, extra)
                .toUtf8());
}

} // namespace

class TestReportCatalogue : public QObject
{
    Q_OBJECT

private slots:
    // Entries come in table order, insurance reports (special case 7) only with the switch, then
    // sorted by title with a case-sensitive comparison; a row without a special case is ordinary.
    void loadOrderAndInsuranceFilter()
    {
        QTemporaryDir dir;
        const QString sources = dir.filePath(QStringLiteral("src"));
        QDir().mkpath(sources);
        writeSource(sources, QStringLiteral("1.report"), QStringLiteral("beta"));
        writeSource(sources, QStringLiteral("2.report"), QStringLiteral("Alpha"));
        writeSource(sources, QStringLiteral("3.report"), QStringLiteral("Insured"), QStringLiteral("SpecialCase: 7"));
        writeSource(sources, QStringLiteral("4.report"), QStringLiteral("alpha"), QStringLiteral("SpecialCase: 2"));
        writeSource(sources, QStringLiteral("5.report"), QStringLiteral("Zeta"));
        const QString path = dir.filePath(QStringLiteral("Reports.000"));
        // An empty message means the build succeeded; 4.0 is written as the catalogue version and
        // checked below.
        QCOMPARE(BuildReportCatalogue(sources, path, QStringLiteral("4.0")), QString());

        // Opens the built file afresh, with or without insurance reports, and lists the titles in
        // the order entries() gives.
        auto titles = [&](bool insurance) {
            ReportCatalogue c;
            c.open(path, insurance);
            QStringList t;
            for (const ReportEntry &e : c.entries())
                t << e.title;
            return t;
        };
        // Upper case sorts before lower case, so Alpha and Zeta come before alpha and beta;
        // Insured, special case 7, appears only with the switch.
        QCOMPARE(titles(false), (QStringList{"Alpha", "Zeta", "alpha", "beta"}));
        QCOMPARE(titles(true), (QStringList{"Alpha", "Insured", "Zeta", "alpha", "beta"}));

        // The special case column holds NULL for an ordinary report.
        auto db = Database::open(path, OpenMode::ReadOnly);
        // Sources 1, 2 and 5 set no special case, so three rows hold NULL; source 4 with case 2
        // still appears without the switch.
        QCOMPARE(db->ScalarInt(QStringLiteral("SELECT COUNT(*) FROM tblReport WHERE Report_DATASpecialCase IS NULL")), 3);
        QCOMPARE(db->ScalarText(QStringLiteral("SELECT Version_Number FROM tblVersion")), QStringLiteral("4.0"));
    }

    // Each row pairs a faulty source with a piece of the error message it must produce.
    void sourceMistakesFailTheBuild_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("error");
        QTest::newRow("unknown flag") << "[Report]\nTitle: T\nType: Asset\nAsk: BookTax Nonsense\n[SQL]\nSELECT 1\n"
                                      << "unknown prompt flag \"Nonsense\"";
        QTest::newRow("unknown type") << "[Report]\nTitle: T\nType: Assets\n[SQL]\nSELECT 1\n" << "unknown type";
        QTest::newRow("no sql") << "[Report]\nTitle: T\nType: Asset\n" << "no [SQL] section";
        // Asking for ReportLevel without a ReportLevels line is an error.
        QTest::newRow("levels") << "[Report]\nTitle: T\nType: Asset\nAsk: ReportLevel\n[SQL]\nSELECT 1\n" << "needs ReportLevels";
        QTest::newRow("layout key") << "[Report]\nTitle: T\nType: Asset\n[SQL]\nSELECT 1\n[Layout]\n{\"colums\": []}\n"
                                    << "unknown key \"colums\"";
        QTest::newRow("layout json") << "[Report]\nTitle: T\nType: Asset\n[SQL]\nSELECT 1\n[Layout]\n{\"columns\": [}\n"
                                     << "[Layout]";
    }

    void sourceMistakesFailTheBuild()
    {
        QFETCH(QString, text);
        QFETCH(QString, error);
        QString message;
        // A failed parse gives no source and fills the message, which is matched by substring.
        QVERIFY(!ParseReportSource(text, &message));
        QVERIFY2(message.contains(error), qPrintable(message));
    }

    void sourceFieldsReachTheRow()
    {
        QString error;
        // A source with a # comment line, a Tax type, a Header line and an [Excel] section after
        // the SQL.
        const auto s = ParseReportSource(QStringLiteral("[Report]\n# a comment\nTitle: Tax Thing\nType: Tax\nHeader: Printed\n"
                                                        "LargeBusiness: Yes\nAsk: BookTax SelectedLocation\nReportLevels: 3\n"
                                                        "[SQL]\nSELECT 1\nFROM x\n\n[Excel]\nSELECT 2\n"),
                                         &error);
        QVERIFY2(s, qPrintable(error));
        QCOMPARE(s->entry.title, QStringLiteral("Tax Thing"));
        QVERIFY(s->entry.largeBusiness);
        QVERIFY(s->entry.asks(Ask::BookTax));
        QVERIFY(s->entry.reconciliation);
        // The [Excel] section sets hasExtract.
        QVERIFY(s->entry.hasExtract);
        QCOMPARE(s->entry.reportLevels, 3);
        // The SQL body keeps its inner line break but loses the blank line before [Excel].
        QCOMPARE(s->row.sqlReport, QStringLiteral("SELECT 1\nFROM x"));
        QCOMPARE(s->row.header, QStringLiteral("Printed"));
    }

    // The shipped catalogue holds every title other windows run by name, grouped by type.
    void shippedCatalogueHasTheNamedReports()
    {
        // Opens the built catalogue with insurance reports on, so every named title, the insurance
        // one included, must be found.
        ReportCatalogue c;
        c.open(test::BuiltCataloguePath(), true);
        const QStringList named = {
            "Asset List", "Asset List by Asset Group", "Asset List by Card", "Asset Reconciliation", "Service Due",
            "Warranty Due", "Insurance Renewal Valuation", "Policy List", "Card File Listing", "Asset Service Log",
            "Asset Group", "Low-Value Pool Statement", "Low-Value Pool Summary", "Transaction List", "Asset History",
            "Account List", "Asset Transaction Journals", "Tax Codes List", "Session Report",
            "Asset List for General SBE Pool", "Asset List for Long Life SBE Pool", "Asset List for Low Value Pool",
            "Asset List for Software Pool", "General SBE Pool Summary", "Long Life SBE Pool Summary", "Software Pool Summary"};
        for (const QString &title : named)
            QVERIFY2(c.find(title), qPrintable(title));
        QList<int> cases;
        for (const ReportEntry &e : c.entries()) {
            // Every entry's type must be one that ReportTypes lists.
            QVERIFY2(ReportTypes().contains(e.type), qPrintable(e.title));
            if (e.specialCase > 0)
                cases << e.specialCase;
        }
        std::sort(cases.begin(), cases.end());
        // Special cases 1 to 8 each appear exactly once among the shipped reports.
        QCOMPARE(cases, (QList<int>{1, 2, 3, 4, 5, 6, 7, 8}));
        ReportCatalogue plain;
        plain.open(test::BuiltCataloguePath(), false);
        QVERIFY(!plain.find(QStringLiteral("Insurance Renewal Valuation")));
        // Without the switch only the insurance report drops out, one entry fewer.
        QCOMPARE(plain.entries().size(), c.entries().size() - 1);
    }

    void loadingCopiesTheMasterOrStops()
    {
        ScriptedPrompter prompter;
        ReportCatalogue catalogue;
        // With the install in place, loading leaves a file at the working path, opens that file
        // and shows no message.
        QVERIFY(LoadReportCatalogue(catalogue, prompter, false));
        QVERIFY(QFile::exists(WorkingCataloguePath()));
        QCOMPARE(catalogue.path(), WorkingCataloguePath());
        QVERIFY(prompter.messages.isEmpty());

        const QByteArray home = qgetenv("FIXARIUM_HOME");
        QTemporaryDir empty;
        // Pointing FIXARIUM_HOME at an empty folder makes loading fail with a single message.
        qputenv("FIXARIUM_HOME", empty.path().toUtf8());
        ReportCatalogue missing;
        QVERIFY(!LoadReportCatalogue(missing, prompter, false));
        // The variable is restored before the checks, so a failed comparison does not leave later
        // tests pointed at the empty folder.
        qputenv("FIXARIUM_HOME", home);
        QCOMPARE(prompter.messages, QStringList{QStringLiteral("Installation damaged. Contact Support.")});
    }

    void rowsAreReadByExactTitle()
    {
        ReportCatalogue c;
        c.open(test::BuiltCataloguePath(), true);
        // Lookup by title is exact and case-sensitive: the lower-case title finds no rows and no
        // entry.
        QCOMPARE(c.rowsFor(QStringLiteral("Asset List")).size(), 1);
        QCOMPARE(c.rowsFor(QStringLiteral("asset list")).size(), 0);
        QVERIFY(!c.find(QStringLiteral("asset list")));
    }
};

FX_TEST_MAIN(TestReportCatalogue)
#include "tst_reportcatalogue.moc"
