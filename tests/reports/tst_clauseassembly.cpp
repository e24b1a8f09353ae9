// Clause assembly: the stored query cut into its clauses and extended with the conditions of
// the prompt answers; typed answers reach the statement only as bound values.
#include "reportfixture.h"
#include "testsupport.h"

#include "reports/clauseassembly.h"
#include "reports/reportcatalogue.h"
#include "reports/reportparameters.h"
#include "store/openfilestate.h"

using namespace fx;

namespace {

// A stored query with one WHERE line. The tests compare only the lines added after that line and
// check that the assembled SQL still starts with this text.
const QString kStored = QStringLiteral("SELECT tblAsset.Asset_ID\n"
                                       "FROM tblAsset\n"
                                       "WHERE (tblAsset.Asset_Asset_Type = 128)");

// A state for the financial year ending June 2016, with no file behind it, for tests whose
// conditions need no database lookups.
OpenFileState june2016()
{
    OpenFileState s;
    s.CurrentYear = 2016;
    s.LastMonth = 6;
    s.FinYearStart = Day::fromYmd(2015, 7, 1);
    s.FinYearEnd = Day::fromYmd(2016, 6, 30);
    return s;
}

// Builds an entry that asks for each space-separated flag name; every name must be one
// AskFlagFromName knows. The entry counts as a reconciliation exactly when it asks for the
// selected location.
ReportEntry asking(const QString &flags)
{
    ReportEntry e;
    for (const QString &name : flags.split(u' ', Qt::SkipEmptyParts))
        e.ask[std::size_t(*AskFlagFromName(name))] = true;
    e.reconciliation = e.asks(Ask::SelectedLocation);
    return e;
}

// Renders bound parameters as name=value pairs joined by spaces, in NamedParams order. Text is
// single-quoted and integers are bare, e.g. ":AskAssetIDFrom=5 :AskAssetIDTo=12". Any other
// alternative in the variant makes std::get throw.
QString paramsText(const NamedParams &params)
{
    QStringList out;
    for (const auto &[name, value] : params) {
        const QString v = std::holds_alternative<QString>(value.value) ? u'\'' + std::get<QString>(value.value) + u'\''
                                                                      : QString::number(std::get<std::int64_t>(value.value));
        out << name + u'=' + v;
    }
    return out.join(u' ');
}

} // namespace

class TestClauseAssembly : public QObject
{
    Q_OBJECT

private slots:
    void sections()
    {
        // A section starts at a line beginning with its keyword, and indented lines stay with the
        // section above. HAVING lines are kept in groupBy.
        const SqlSections s = SplitSqlSections(QStringLiteral("SELECT a,\n  b\nFROM t\n  JOIN u ON 1 = 1\nWHERE x = 1\n  AND y = 2\n"
                                                              "GROUP BY a\nHAVING COUNT(*) > 1\nORDER BY a"));
        QCOMPARE(s.select, (QStringList{"SELECT a,", "  b"}));
        QCOMPARE(s.from, (QStringList{"FROM t", "  JOIN u ON 1 = 1"}));
        QCOMPARE(s.where, (QStringList{"WHERE x = 1", "  AND y = 2"}));
        QCOMPARE(s.groupBy, (QStringList{"GROUP BY a", "HAVING COUNT(*) > 1"}));
        QCOMPARE(s.orderBy, (QStringList{"ORDER BY a"}));
        // Matching is case-sensitive: a lower-case "from" stays where it is.
        QCOMPARE(SplitSqlSections(QStringLiteral("SELECT 'from' AS x\nFROM t")).select, QStringList{"SELECT 'from' AS x"});
    }

    void conditions_data()
    {
        QTest::addColumn<QString>("flags");
        QTest::addColumn<QString>("answers"); // NAME=VALUE pairs set with the command line's names
        QTest::addColumn<QString>("appended"); // the lines after the stored WHERE line
        QTest::addColumn<QString>("bound");

        // An answer to a prompt the entry does not ask for adds no line and binds nothing.
        QTest::newRow("nothing asked") << "" << "AssetIDFrom=5" << "" << "";
        // When both IDs are numeric, the numeric ID column is compared and "0005" is bound as the
        // integer 5.
        QTest::newRow("numeric range") << "SelectedAsset" << "AssetIDFrom=0005;AssetIDTo=12"
                                       << "AND (tblAsset.Asset_ID_Numeric >= :AskAssetIDFrom)\n"
                                          "AND (tblAsset.Asset_ID_Numeric <= :AskAssetIDTo)"
                                       << ":AskAssetIDFrom=5 :AskAssetIDTo=12";
        // An unanswered To takes the From value, so the range covers one ID.
        QTest::newRow("empty To is the From") << "SelectedAsset" << "AssetIDFrom=7"
                                              << "AND (tblAsset.Asset_ID_Numeric >= :AskAssetIDFrom)\n"
                                                 "AND (tblAsset.Asset_ID_Numeric <= :AskAssetIDTo)"
                                              << ":AskAssetIDFrom=7 :AskAssetIDTo=7";
        // One non-numeric ID switches both bounds to the text column, so "9" is bound as the text
        // '9'.
        QTest::newRow("text range") << "SelectedAsset" << "AssetIDFrom=A-1;AssetIDTo=9"
                                    << "AND (tblAsset.Asset_ID >= :AskAssetIDFrom)\nAND (tblAsset.Asset_ID <= :AskAssetIDTo)"
                                    << ":AskAssetIDFrom='A-1' :AskAssetIDTo='9'";
        // The quoted text is bound whole, to both bounds, and never enters the SQL.
        QTest::newRow("quote in an ID is a value") << "SelectedAsset" << "AssetIDFrom=1') OR (1=1"
                                                   << "AND (tblAsset.Asset_ID >= :AskAssetIDFrom)\n"
                                                      "AND (tblAsset.Asset_ID <= :AskAssetIDTo)"
                                                   << ":AskAssetIDFrom='1') OR (1=1' :AskAssetIDTo='1') OR (1=1'";
        // Named answers such as a group, card or location are looked up in the fixture file. The
        // sequence number found is written into the line rather than bound.
        QTest::newRow("group") << "SelectedGroup" << "Group=Motor Vehicles"
                               << "AND (tblAssetList.AssetList_Group_Seq = 2)" << "";
        QTest::newRow("card") << "SelectedCard" << "CardType=3;Card=Office Supplies Co" << "AND (tblCard.Card_Seq = 4)" << "";
        QTest::newRow("assets sold") << "AssetListSelectAssets" << "AssetSelection=1" << "AND (tblAsset.Asset_Date_Sold <> 0)" << "";
        QTest::newRow("acquired this year") << "AssetListSelectAssets" << "AssetSelection=2"
                                            << "AND (tblAsset.Asset_Date_Acquired >= 42186)" << "";
        // Reconciled=1 gives 1 and Reconciled=2 gives 0. LocationBookedFound=1 switches the test
        // to the found-location column.
        QTest::newRow("location booked") << "SelectedLocation" << "Location=Warehouse;Reconciled=1"
                                         << "AND (tblAsset.Asset_Location_Seq = 2)\nAND (tblAsset.Asset_Reconciled = 1)" << "";
        QTest::newRow("location found") << "SelectedLocation" << "Location=Head Office;LocationBookedFound=1;Reconciled=2"
                                        << "AND (tblAsset.Asset_Location_Found_Seq = 1)\nAND (tblAsset.Asset_Reconciled = 0)" << "";
        QTest::newRow("acquisition journals") << "Journals" << "Journals=1" << "AND (tblTransaction.Transaction_Type = 1)" << "";
        QTest::newRow("transaction journals") << "Journals" << "Journals=2" << "AND (tblTransaction.Transaction_Type > 1)" << "";
        QTest::newRow("card type") << "CardIdentifiersCardType" << "CardTypeFilter=5" << "AND (tblCard.Card_Type = 5)" << "";
        // The post code is trimmed and bound once, then used for both post code columns.
        QTest::newRow("post code") << "CardIdentifiersCardPostCode" << "PostCode= 2000 "
                                   << "AND ((tblCard.Card_PostCode = :AskPostCode) OR (tblCard.Card_PostCode2 = :AskPostCode))"
                                   << ":AskPostCode='2000'";
        // Each character of the identifiers answer gets its own parameter, and the InStr tests are
        // ORed inside one AND group.
        QTest::newRow("identifiers AB") << "CardIdentifiersCardIdentifiers" << "Identifiers=AB"
                                        << "AND (\n( InStr(tblCard.Card_Identifiers, :AskIdentifier1) > 0)\nOR\n"
                                           "( InStr(tblCard.Card_Identifiers, :AskIdentifier2) > 0)\n)"
                                        << ":AskIdentifier1='A' :AskIdentifier2='B'";
        // The answer number is a choice in the prompt, not a transaction type: choice 3 yields
        // type 6, and choice 2 yields five disposal types.
        QTest::newRow("one transaction type") << "Transactions" << "Transactions=3"
                                              << "AND (tblTransaction.Transaction_Type = 6)" << "";
        QTest::newRow("disposals") << "Transactions" << "Transactions=2"
                                   << "AND ((tblTransaction.Transaction_Type = 3)\n  OR (tblTransaction.Transaction_Type = 5)\n"
                                      "  OR (tblTransaction.Transaction_Type = 17)\n  OR (tblTransaction.Transaction_Type = 18)\n"
                                      "  OR (tblTransaction.Transaction_Type = 4))"
                                   << "";
        // Pool adjustments (type 25) are listed as in the transaction list window.
        QTest::newRow("adjustments") << "Transactions" << "Transactions=9"
                                     << "AND ((tblTransaction.Transaction_Type = 24)\n  OR (tblTransaction.Transaction_Type = 25))"
                                     << "";
        // BookTax picks the book or tax method column, and some choices add a date condition.
        QTest::newRow("full depreciation, book") << "DepnMethod" << "DepnMethod=1;BookTax=0"
                                                 << "AND (tblAsset.Asset_Book_Depreciation_Method = 3) AND "
                                                    "(tblAsset.Asset_Date_Acquired >= 42186)"
                                                 << "";
        QTest::newRow("PC and DV, tax") << "DepnMethod" << "DepnMethod=2;BookTax=1"
                                        << "AND (tblAsset.Asset_Tax_Depreciation_Method <= 1)" << "";
    }

    // Each row builds its own fixture, because SetReportParameter resolves names against the
    // file's database. It returns an empty string on success.
    void conditions()
    {
        QFETCH(QString, flags);
        QFETCH(QString, answers);
        QFETCH(QString, appended);
        QFETCH(QString, bound);
        QTemporaryDir dir;
        auto file = test::MakeReportFixture(dir.path());
        QVERIFY(file);
        ReportParameters p;
        ResetReportParameters(p, file->state());
        for (const QString &pair : answers.split(u';', Qt::SkipEmptyParts)) {
            // Each pair splits at its first '=', so a value such as "1') OR (1=1" keeps its own
            // '='.
            const qsizetype eq = pair.indexOf(u'=');
            QCOMPARE(SetReportParameter(p, pair.left(eq), pair.mid(eq + 1), file->db(), file->state()), QString());
        }
        const AssembledQuery q = AssembleClauses(kStored, asking(flags), p, file->state());
        // mid(1) drops the stored WHERE line, leaving only the added conditions.
        QCOMPARE(q.sections.where.mid(1).join(u'\n'), appended);
        QCOMPARE(paramsText(q.params), bound);
        // The statement runs as assembled: the bound values cannot change it.
        QVERIFY(q.sql().startsWith(kStored));
    }

    // The same conditions run against the fixture. The hostile ID is compared as one text value
    // and matches no asset, while the range 300 to 301 returns two assets.
    void conditionsRunOnTheFile()
    {
        QTemporaryDir dir;
        auto file = test::MakeReportFixture(dir.path());
        QVERIFY(file);
        ReportParameters p;
        ResetReportParameters(p, file->state());
        p.assetIdFrom = QStringLiteral("1') OR ('1'='1");
        const AssembledQuery hostile = AssembleClauses(kStored, asking(QStringLiteral("SelectedAsset")), p, file->state());
        QCOMPARE(LoadDataTable(file->db(), hostile.sql(), hostile.params).rowCount(), 0);
        p.assetIdFrom = QStringLiteral("300");
        p.assetIdTo = QStringLiteral("301");
        const AssembledQuery range = AssembleClauses(kStored, asking(QStringLiteral("SelectedAsset")), p, file->state());
        QCOMPARE(LoadDataTable(file->db(), range.sql(), range.params).rowCount(), 2);
    }

    // The chosen asset order follows the order a grouped query already has.
    void assetOrder()
    {
        const OpenFileState s = june2016();
        ReportParameters p;
        p.assetOrder = 2;
        // Order 2 sorts by cost descending, then by numeric ID and text ID as tie-breakers.
        AssembledQuery q = AssembleClauses(kStored, asking(QStringLiteral("AssetListSelectedAssetsSort")), p, s);
        QCOMPARE(q.sections.orderBy,
                 QStringList{"ORDER BY tblAsset.Asset_Cost DESC, +tblAsset.Asset_ID_Numeric, tblAsset.Asset_ID"});
        p.assetOrder = 0;
        // With order 0 and a stored ORDER BY, the stored keys stay first and the ID keys follow.
        q = AssembleClauses(kStored + QStringLiteral("\nORDER BY tblGroup.Group_Name"),
                            asking(QStringLiteral("AssetListSelectedAssetsSort")), p, s);
        QCOMPARE(q.sections.orderBy,
                 QStringList{"ORDER BY tblGroup.Group_Name, +tblAsset.Asset_ID_Numeric, tblAsset.Asset_ID"});
        // A query without a WHERE clause gets one for its conditions.
        p.assetSelection = 1;
        // A query with no WHERE gets "WHERE (1 = 1)" so that each condition can be added as an AND
        // line.
        q = AssembleClauses(QStringLiteral("SELECT 1\nFROM tblAsset"), asking(QStringLiteral("AssetListSelectAssets")), p, s);
        QCOMPARE(q.sections.where, (QStringList{"WHERE (1 = 1)", "AND (tblAsset.Asset_Date_Sold <> 0)"}));
    }

    // Assets equal in the chosen order come in asset ID order, whatever order SQLite reads them in.
    void equalKeysInAssetIdOrder()
    {
        QTemporaryDir dir;
        auto file = test::MakeReportFixture(dir.path());
        QVERIFY(file);
        // Runs the sorted query for one order on the fixture and returns the first column, the
        // asset IDs, in result order.
        const auto ids = [&](int order) {
            ReportParameters p;
            ResetReportParameters(p, file->state());
            p.assetOrder = order;
            const AssembledQuery q =
                AssembleClauses(kStored, asking(QStringLiteral("AssetListSelectedAssetsSort")), p, file->state());
            const DataTable t = LoadDataTable(file->db(), q.sql(), q.params);
            QStringList out;
            for (int r = 0; r < t.rowCount(); ++r)
                out << t.value(r, 0).toString();
            return out;
        };
        const QStringList byId = ids(0);
        // "A-17" was entered after "500" but its ID comes first.
        QVERIFY(byId.indexOf(QStringLiteral("A-17")) < byId.indexOf(QStringLiteral("500")));
        // Makes every asset equal in description, cost and both written-down values, so orders 1
        // to 4 all tie and must fall back to the ID order of order 0.
        file->db().exec(QStringLiteral("UPDATE tblAsset SET Asset_Description = 'Same', Asset_Cost = 10000,"
                                       " Asset_Book_OWDV = 0, Asset_Tax_Notional_OWDV = 0"));
        for (int order = 1; order <= 4; ++order)
            QCOMPARE(ids(order), byId);
    }

    void depreciationSelection()
    {
        // A History_Temp line is dropped and the other WHERE lines are kept. The asset type test
        // goes in front, joined to them by AND, under a fixed SELECT of tblAsset.* with its joins;
        // the @Assetlist_Link@ marker stays as written.
        SqlSections s = SplitSqlSections(QStringLiteral("SELECT x\nFROM y\nWHERE (tblAssetList.AssetList_ListType = 128)\n"
                                                        "  AND (tblHistory.History_Temp = 0)\nAND (tblAsset.Asset_ID >= :AskAssetIDFrom)"));
        QCOMPARE(DepreciationSelectionSql(s),
                 QStringLiteral(" SELECT tblAsset.* FROM ((tblAssetList INNER JOIN tblGroup ON tblAssetList.AssetList_Group_Seq  = "
                                "tblGroup.Group_Seq) INNER JOIN tblAsset ON tblAssetList.AssetList_Asset_Seq  = tblAsset.Asset_Seq)"
                                " LEFT JOIN tblCard  ON tblAssetList.@Assetlist_Link@     = tblCard.Card_Seq"
                                " WHERE tblAsset.Asset_Asset_Type = 128 AND (tblAssetList.AssetList_ListType = 128)"
                                " AND (tblAsset.Asset_ID >= :AskAssetIDFrom)"));
        s.where.clear();
        // With no WHERE lines, only the asset type test remains.
        QVERIFY(DepreciationSelectionSql(s).endsWith(QLatin1String("WHERE tblAsset.Asset_Asset_Type = 128")));
    }
};

FX_TEST_MAIN(TestClauseAssembly)
#include "tst_clauseassembly.moc"
