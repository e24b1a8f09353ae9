// The assistant's page order as a table: the page left, what the file and the answers say,
// and the page Next leads to (-1: Next stays).
#include "stsconvert/pagerouter.h"

#include "testsupport.h"

#include <QtTest>

using namespace fx;

namespace {

// Facts from words: sbe, sts, large, pooling, pending, rate, longlife, lives, under300, eq1000,
// fd1000, fd300, methods. "sts" is off unless named.
RouteFacts factsFrom(const QString &words)
{
    // Splitting on single spaces and dropping empty parts lets "" mean no facts at all. contains()
    // matches whole words, so "fd300" does not set the flag for "fd1000".
    const QStringList w = words.split(u' ', Qt::SkipEmptyParts);
    RouteFacts f;
    f.sbeYear = w.contains(QStringLiteral("sbe"));
    f.sts = w.contains(QStringLiteral("sts"));
    f.largeBusiness = w.contains(QStringLiteral("large"));
    f.pooling = w.contains(QStringLiteral("pooling"));
    f.pendingBalancing = w.contains(QStringLiteral("pending"));
    f.rateAssets = w.contains(QStringLiteral("rate"));
    f.longLifeCandidates = w.contains(QStringLiteral("longlife"));
    f.livesMissing = w.contains(QStringLiteral("lives"));
    f.under300 = w.contains(QStringLiteral("under300"));
    f.equals1000 = w.contains(QStringLiteral("eq1000"));
    f.fullDepreciationOver1000 = w.contains(QStringLiteral("fd1000"));
    f.fullDepreciationOver300 = w.contains(QStringLiteral("fd300"));
    f.methodsMissing = w.contains(QStringLiteral("methods"));
    return f;
}

} // namespace

// Each table row gives the page being left, the facts as words and the page Next should lead to.
class tst_PageRouter : public QObject
{
    Q_OBJECT

private slots:
    void next_data();
    void next();
};

// The page numbers here are the bare integers that NextConversionPage takes, and -1 stands for no
// next page.
void tst_PageRouter::next_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("facts");
    QTest::addColumn<int>("expected");

    QTest::newRow("welcome") << 0 << "" << 1;
    // Without the SBE year, page 1 leads straight to page 12 and skips every settings page.
    QTest::newRow("earlier year: straight to ready") << 1 << "" << 12;
    QTest::newRow("SBE year: the warning") << 1 << "sbe" << 14;
    QTest::newRow("warning to business type") << 14 << "sbe" << 6;
    QTest::newRow("STS") << 6 << "sbe sts" << 8;
    // Pending balancing charges keep Next on the business-type page only for STS; the Non-STS row
    // that follows ignores them.
    QTest::newRow("STS with pending balancing charges stays") << 6 << "sbe sts pending" << -1;
    QTest::newRow("Non-STS to low-cost pool") << 6 << "sbe" << 11;
    QTest::newRow("Non-STS ignores balancing charges") << 6 << "sbe pending" << 11;
    QTest::newRow("general to long-life pool") << 8 << "sbe sts" << 9;
    QTest::newRow("long-life to software pool") << 9 << "sbe sts" << 10;
    // After the software pool, STS and small Non-STS businesses go to page 3. A large Non-STS
    // business skips to page 2.
    QTest::newRow("software, STS") << 10 << "sbe sts large" << 3;
    QTest::newRow("software, Non-STS large") << 10 << "sbe large" << 2;
    QTest::newRow("software, Non-STS small") << 10 << "sbe" << 3;
    // From page 11, pooling with fd1000 goes to 21, and no pooling with fd300 goes to 22. The
    // other flag is ignored in each case, and with neither, Next goes to 10.
    QTest::newRow("low-cost pooling with full depreciation over 1000") << 11 << "sbe pooling fd1000 fd300" << 21;
    QTest::newRow("low-cost pooling without") << 11 << "sbe pooling fd300" << 10;
    QTest::newRow("no pooling with full depreciation over 300") << 11 << "sbe fd300 fd1000" << 22;
    QTest::newRow("no pooling without") << 11 << "sbe fd1000" << 10;
    // From page 3, rate assets lead to 4. If there are none, STS with long-life candidates leads
    // to 5. Everything else, including Non-STS with candidates, goes to 2.
    QTest::newRow("groups with rate assets") << 3 << "sbe sts rate longlife" << 4;
    QTest::newRow("groups, STS, long-life candidates") << 3 << "sbe sts longlife" << 5;
    QTest::newRow("groups, STS, no candidates") << 3 << "sbe sts" << 2;
    QTest::newRow("groups, Non-STS") << 3 << "sbe longlife" << 2;
    QTest::newRow("asset lives missing stays") << 4 << "sbe sts rate lives longlife" << -1;
    QTest::newRow("asset lives, STS, candidates") << 4 << "sbe sts rate longlife" << 5;
    QTest::newRow("asset lives, STS, none") << 4 << "sbe sts rate" << 2;
    QTest::newRow("asset lives, Non-STS") << 4 << "sbe rate longlife" << 2;
    QTest::newRow("long-life assets") << 5 << "sbe sts" << 2;
    // From page 2, STS goes to 12 even with an under-300 list. Non-STS with the list goes to 19.
    // Without it, only a large pooling business with an asset of exactly 1,000.00 goes to 20.
    QTest::newRow("full-depreciation value, STS") << 2 << "sbe sts under300" << 12;
    QTest::newRow("full-depreciation value, Non-STS, under-300 list") << 2 << "sbe under300" << 19;
    QTest::newRow("no under-300 list, large pooling exactly 1000") << 2 << "sbe large pooling eq1000" << 20;
    QTest::newRow("no under-300 list, small pooling exactly 1000") << 2 << "sbe pooling eq1000" << 12;
    QTest::newRow("under-300, large pooling exactly 1000") << 19 << "sbe large pooling eq1000" << 20;
    QTest::newRow("under-300, large without pooling") << 19 << "sbe large eq1000" << 12;
    // Pages 20 and 21 keep Next while methods are missing. When done, 20 leads to 12 and 21 back
    // to 10.
    QTest::newRow("exactly 1000 without methods stays") << 20 << "sbe large pooling methods" << -1;
    QTest::newRow("exactly 1000 done") << 20 << "sbe large pooling" << 12;
    QTest::newRow("over 1000 without methods stays") << 21 << "sbe pooling methods" << -1;
    QTest::newRow("over 1000 done") << 21 << "sbe pooling" << 10;
    QTest::newRow("over 300 done") << 22 << "sbe" << 10;
    QTest::newRow("all done has no next") << 7 << "sbe" << -1;
}

void tst_PageRouter::next()
{
    QFETCH(int, page);
    QFETCH(QString, facts);
    QFETCH(int, expected);
    // value_or(-1) turns "no next page" into the table's -1.
    const std::optional<int> to = NextConversionPage(page, factsFrom(facts));
    QCOMPARE(to.value_or(-1), expected);
}

FX_TEST_MAIN(tst_PageRouter)
#include "tst_pagerouter.moc"
