/*
 * Qt Test cases for the ledger posting code: how a line's debit and credit are normalised, which
 * table a journal line lands in, how the per-side slot table of posting accounts is filled, and
 * how account totals are rebuilt from journal lines. Each test function works on its own company
 * file, which init() creates and cleanup() releases, so tables changed in one test never reach
 * another. Data-driven tests pair a _data function, which declares columns and rows, with a test
 * that fetches each row. The slot and account numbers the tests expect come from the file's
 * template accounts.
 */
#include "testsupport.h"

#include "ledger/balances.h"
#include "ledger/posting.h"
#include "store/database.h"

using namespace fx;
using namespace fx::test;

namespace {
// Dereferences the parsed value without a check, so it is only given literals that parse; it keeps
// the many amount arguments below short.
Money M(const char *text)
{
    return *Money::parse(QString::fromLatin1(text));
}
} // namespace

class tst_Posting : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void signNormalisation_data();
    void signNormalisation();
    void lineRules_data();
    void lineRules();
    void initPostingAccounts();
    void refillKeepsUntouchedSlots();
    void groupAccounts();
    void slotBounds();
    void accountTotals();

private:
    // Holds every test's file for the life of the test object, while m_file is replaced in each
    // init().
    QTemporaryDir m_dir;
    std::unique_ptr<AssetFile> m_file;
};

void tst_Posting::init()
{
    // The file is named after the running test function, e.g. "lineRules.dat", so each test starts
    // from a fresh copy of the template.
    m_file = MakeCompanyFile(m_dir.path(), CompanyOptions(), QStringLiteral("%1.dat").arg(QTest::currentTestFunction()));
    QVERIFY(m_file);
}

void tst_Posting::cleanup()
{
    // Closes the file before the next init() opens a new one in the same directory.
    m_file.reset();
}

void tst_Posting::signNormalisation_data()
{
    QTest::addColumn<QString>("debit");
    QTest::addColumn<QString>("credit");
    QTest::addColumn<QString>("expectedDebit");
    QTest::addColumn<QString>("expectedCredit");
    QTest::newRow("plain debit") << "50" << "0" << "50" << "0";
    QTest::newRow("plain credit") << "0" << "50" << "0" << "50";
    // A negative amount moves to the other side with its sign dropped: a debit of -50 becomes a
    // credit of 50.
    QTest::newRow("negative debit") << "-50" << "0" << "0" << "50";
    QTest::newRow("negative credit") << "0" << "-50.25" << "50.25" << "0";
    QTest::newRow("both sides kept") << "10" << "5" << "10" << "5";
    // Mixed signs keep the line's net effect (debit - credit).
    QTest::newRow("debit and negative credit") << "30" << "-20" << "50" << "0";
    // The net is -30 - 20 = -50, so the whole line becomes a credit of 50.
    QTest::newRow("negative debit and credit") << "-30" << "20" << "0" << "50";
    // With both sides negative, the sides swap: the -80 credit becomes an 80 debit and the -50
    // debit a 50 credit, so the net is still 30 on the debit side.
    QTest::newRow("both negative") << "-50" << "-80" << "80" << "50";
}

void tst_Posting::signNormalisation()
{
    QFETCH(QString, debit);
    QFETCH(QString, credit);
    QFETCH(QString, expectedDebit);
    QFETCH(QString, expectedCredit);
    Money d = *Money::parse(debit), c = *Money::parse(credit);
    // Adjusts both values in place, and each is then compared with its expected side.
    NormaliseJournalSides(d, c);
    QCOMPARE(d, *Money::parse(expectedDebit));
    QCOMPARE(c, *Money::parse(expectedCredit));
}

// Which table a line lands in, and what it holds.
void tst_Posting::lineRules_data()
{
    // A positive transaction key writes to tblJournal, while 0 and -1 write a preview line to
    // tblTranJournal. An all-zero line is skipped, except slot 0 of a posted transaction, which is
    // kept on account 0.
    QTest::addColumn<qint64>("transaction");
    QTest::addColumn<int>("slot");
    QTest::addColumn<QString>("debit");
    QTest::addColumn<QString>("credit");
    QTest::addColumn<QString>("table"); // empty: nothing written
    QTest::addColumn<qint64>("account");
    QTest::addColumn<QString>("storedDebit");
    QTest::addColumn<QString>("storedCredit");
    QTest::newRow("posted header line") << qint64(5) << 0 << "0" << "0" << "tblJournal" << qint64(0) << "0" << "0";
    QTest::newRow("posted zero line skipped") << qint64(5) << 2 << "0" << "0" << QString() << qint64(0) << "" << "";
    QTest::newRow("posted negative debit") << qint64(5) << 2 << "-50" << "0" << "tblJournal" << qint64(2) << "0" << "50";
    // Slot 20 is a tax pool slot, posted on the tax side to account 16, the fifth entry of the
    // pools list in initPostingAccounts.
    QTest::newRow("posted tax pool slot") << qint64(5) << 20 << "120.5" << "0" << "tblJournal" << qint64(16) << "120.5"
                                          << "0";
    QTest::newRow("preview zero header skipped") << qint64(0) << 0 << "0" << "0" << QString() << qint64(0) << "" << "";
    // Slot 27 maps to account 19 (27 - 8), and the negative credit of -10 is stored as a debit of
    // 10.
    QTest::newRow("preview line") << qint64(0) << 27 << "0" << "-10" << "tblTranJournal" << qint64(19) << "10" << "0";
    QTest::newRow("negative key previews") << qint64(-1) << 2 << "7" << "0" << "tblTranJournal" << qint64(2) << "7"
                                           << "0";
}

void tst_Posting::lineRules()
{
    QFETCH(qint64, transaction);
    QFETCH(int, slot);
    QFETCH(QString, debit);
    QFETCH(QString, credit);
    QFETCH(QString, table);
    QFETCH(qint64, account);
    QFETCH(QString, storedDebit);
    QFETCH(QString, storedCredit);

    Database &db = m_file->db();
    PostingAccounts accounts;
    InitPostingAccounts(db, accounts);
    // Slots 16 to 26 post on the tax side and all others on the book side, so slot 20 gives
    // SideTax. This must match the Book_Tax column read back below.
    const int side = slot >= 16 && slot <= 26 ? SideTax : SideBook;
    const Day date = Day::fromYmd(2016, 3, 1);
    // Returns true only when a row was written, and the two counts then check that exactly one
    // table received it.
    const bool written = PostJournalLine(
        db, accounts,
        {.isDepreciation = true, .bookTax = side, .slot = slot, .divider = true, .date = date,
         .credit = *Money::parse(credit), .debit = *Money::parse(debit), .transactionKey = transaction});
    QCOMPARE(written, !table.isEmpty());
    const auto journals = db.ScalarInt(QStringLiteral("SELECT COUNT(*) FROM tblJournal"));
    const auto previews = db.ScalarInt(QStringLiteral("SELECT COUNT(*) FROM tblTranJournal"));
    QCOMPARE(journals, table == QLatin1String("tblJournal") ? 1 : 0);
    QCOMPARE(previews, table == QLatin1String("tblTranJournal") ? 1 : 0);
    if (table == QLatin1String("tblJournal")) {
        Statement q = db.prepareOnce(QStringLiteral(
            "SELECT Journal_Transaction_Seq, Journal_Account_Seq, Journal_DR, Journal_CR, Journal_Date, Journal_Divider,"
            " Journal_Depreciation, Journal_Book_Tax FROM tblJournal"));
        QVERIFY(q.next());
        // Only the posted table keeps the transaction key, while the preview row records the slot
        // instead, read at index 0 of the second query.
        QCOMPARE(q.toInt(0), transaction);
        QCOMPARE(q.toInt(1), account);
        QCOMPARE(q.toMoney(2), *Money::parse(storedDebit));
        QCOMPARE(q.toMoney(3), *Money::parse(storedCredit));
        QCOMPARE(q.toDay(4), date);
        // The divider and depreciation flags were passed as true, so both must read back set.
        QVERIFY(q.toBool(5));
        QVERIFY(q.toBool(6));
        QCOMPARE(q.toInt(7), side);
    } else if (table == QLatin1String("tblTranJournal")) {
        Statement q = db.prepareOnce(QStringLiteral(
            "SELECT TranJournal_Account_Type, TranJournal_Account_Seq, TranJournal_DR, TranJournal_CR,"
            " TranJournal_Book_Tax, TranJournal_Date, TranJournal_Divider FROM tblTranJournal"));
        QVERIFY(q.next());
        QCOMPARE(q.toInt(0), slot);
        QCOMPARE(q.toInt(1), account);
        QCOMPARE(q.toMoney(2), *Money::parse(storedDebit));
        QCOMPARE(q.toMoney(3), *Money::parse(storedCredit));
        QCOMPARE(q.toInt(4), side);
        QCOMPARE(q.toDay(5), date);
        QVERIFY(q.toBool(6));
    }
}

void tst_Posting::initPostingAccounts()
{
    Database &db = m_file->db();
    PostingAccounts a;
    InitPostingAccounts(db, a);
    // The template's accounts 1..28 are the defaults of the types of the same number.
    for (int slot : {2, 4, 5, 6, 8, 9, 10, 11, 12, 13, 14, 15}) {
        QCOMPARE(a.at(SideBook, slot), slot);
        QCOMPARE(a.at(SideTax, slot), slot);
    }
    // Slots 27 to 36 hold accounts 19 to 28, e.g. slot 27 gets account 19 and slot 36 gets account
    // 28.
    for (int slot = 27; slot <= 36; ++slot) {
        QCOMPARE(a.at(SideBook, slot), slot - 8);
        QCOMPARE(a.at(SideTax, slot), slot - 8);
    }
    // The group slots are left to LoadGroupAccounts; book pool slots stay empty.
    for (int slot : {0, 1, 3, 7, 16, 20, 26, 37, 50})
        QCOMPARE(a.at(SideBook, slot), 0);
    // These are the tax pool slots 16 to 26 in order: slot 16 gets 5, slot 20 gets 16, slot 23
    // gets 17 and slot 26 gets 7, while the book side of the same slots stays 0.
    const QList<qint64> pools = {5, 4, 7, 5, 16, 7, 5, 17, 7, 18, 7};
    for (int slot = 16; slot <= 26; ++slot)
        QCOMPARE(a.at(SideTax, slot), pools.at(slot - 16));

    // A missing default leaves its slot on account 0.
    db.exec(QStringLiteral("UPDATE tblAccount SET Account_Default = 0 WHERE Account_Type = 9"));
    // Run again on the same object, slot 9 is rewritten to 0, so the value 9 from the first call
    // does not survive a refill.
    InitPostingAccounts(db, a);
    QCOMPARE(a.at(SideBook, 9), 0);
}

void tst_Posting::refillKeepsUntouchedSlots()
{
    Database &db = m_file->db();
    PostingAccounts a;
    // InitPostingAccounts overwrites only the slots it owns: book slot 40, tax slot 45 and book
    // slot 1, a group slot, keep what is set here.
    a.set(SideBook, 40, 1234);
    a.set(SideTax, 45, 99999999999LL); // keys wider than 16 bits survive
    a.set(SideBook, 1, 29);
    InitPostingAccounts(db, a);
    QCOMPARE(a.at(SideBook, 40), 1234);
    QCOMPARE(a.at(SideTax, 45), 99999999999LL);
    QCOMPARE(a.at(SideBook, 1), 29);
    QCOMPARE(a.at(SideTax, 1), 29); // the tax row copies the book row slot by slot
}

void tst_Posting::groupAccounts()
{
    Database &db = m_file->db();
    // Account 3 is the default of type 3, and group 2 maps slot 1 to account 29.
    QCOMPARE(DefaultAccountOf(db, 3), 3);
    QCOMPARE(GroupAccountOf(db, 2, 1), 29);
    // For the negative group key -2, slot 16 still gives account 16, where group 2 itself gives 0
    // on the next line.
    QCOMPARE(GroupAccountOf(db, -2, 16), 16);
    QCOMPARE(GroupAccountOf(db, 2, 16), 0);
    PostingAccounts a;
    // Fills both sides with group 2's accounts: slot 1 gets 29, slot 3 gets 30 and slot 7 gets
    // account 7.
    LoadGroupAccounts(db, a, 2); // Motor Vehicles
    for (int side : {0, 1}) {
        QCOMPARE(a.at(side, 1), 29);
        QCOMPARE(a.at(side, 3), 30);
        QCOMPARE(a.at(side, 7), 7);
    }
}

void tst_Posting::slotBounds()
{
    PostingAccounts a;
    // Valid slots run from 0 to 50 and sides from 0 to 1, and at() and set() throw
    // std::out_of_range past either bound instead of clamping.
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, a.at(0, 51));
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, a.at(2, 0));
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, a.set(-1, 0, 1));
}

void tst_Posting::accountTotals()
{
    Database &db = m_file->db();
    // The financial year runs from fyStart to toDate. The 2014 lines lie before it and one line
    // lies after it, and the checks below tell these apart.
    const Day fyStart = Day::fromYmd(2015, 7, 1);
    const Day toDate = Day::fromYmd(2016, 3, 31);
    const QString line = QStringLiteral(
        "INSERT INTO tblJournal (Journal_Transaction_Seq, Journal_Account_Seq, Journal_DR, Journal_CR, Journal_Date,"
        " Journal_Depreciation, Journal_Book_Tax) VALUES (1, ?, ?, ?, ?, ?, ?)");
    db.exec(line, {1, M("1000.10"), Money(), Day::fromYmd(2014, 5, 1), false, 0}); // earlier years count too
    // An earlier year's depreciation: no depreciation journal supplies it, so the posted line
    // counts; on the expense account it is no part of this year's totals but of the profit
    // and loss of earlier years, with what the rollovers carried (9's 7.00).
    db.exec(line, {3, Money(), M("50"), Day::fromYmd(2014, 5, 1), true, 0});
    db.exec(line, {7, M("50"), Money(), Day::fromYmd(2014, 5, 1), true, 0});
    db.exec(QStringLiteral("UPDATE tblAccount SET Account_Balance_Book = 70000 WHERE Account_Seq IN (1, 9)"));
    db.exec(line, {1, M("200"), Money(), toDate, false, 0});
    db.exec(line, {2, Money(), M("1200.10"), toDate, false, 0});
    db.exec(line, {1, M("999"), Money(), toDate + 1, false, 0});        // after the date
    db.exec(line, {3, Money(), M("77"), toDate, true, 0});              // depreciation comes from the run
    db.exec(line, {1, M("40"), M("1"), toDate, false, 1});              // tax side
    db.exec(line, {0, M("5"), Money(), toDate, false, 0});              // header account 0 ignored
    db.exec(QStringLiteral("UPDATE tblAccount SET Account_DR_Book = 123456 WHERE Account_Seq = 9"));

    QList<int> runs;
    // Passed to RecomputeAccountTotals as the depreciation run. It checks that it receives the
    // year's start and end, records the side it ran for, and replaces tblDepnJournal with one line
    // on account 3 and one on account 7, which the totals read as a credit to 3 and a debit to 7.
    auto fakeRun = [&](Database &d, int side, Day from, Day to) {
        QCOMPARE(from, fyStart);
        QCOMPARE(to, toDate);
        runs << side;
        d.exec(QStringLiteral("DELETE FROM tblDepnJournal"));
        // Side 0 writes 300 and side 1 writes 330, so the tax columns show which run supplied
        // them.
        d.exec(QStringLiteral("INSERT INTO tblDepnJournal VALUES (0, 1, 3, 0, ?)"), {side == 0 ? M("300") : M("330")});
        d.exec(QStringLiteral("INSERT INTO tblDepnJournal VALUES (0, 2, 7, ?, 0)"), {side == 0 ? M("300") : M("330")});
    };

    // With Book only, the run is called for side 0 alone. Account 1's tax columns still get the
    // posted tax line (40 and 1); only the run's tax depreciation waits for Both.
    RecomputeAccountTotals(db, toDate, fyStart, LedgerSides::Book, fakeRun);
    QCOMPARE(runs, QList<int>{0});
    // Returns an account's book and tax debit and credit totals as two-decimal strings, so that a
    // whole account can be compared at once.
    auto totals = [&](AccountKey key) {
        const auto a = LoadAccount(db, key);
        return QStringList{a->drBook.toPlain(2), a->crBook.toPlain(2), a->drTax.toPlain(2), a->crTax.toPlain(2)};
    };
    // Account 1 gets 1000.10 from 2014 plus 200 at toDate. The 999 dated toDate + 1 and the 5 on
    // header account 0 are left out, and the 40/1 line appears only in the tax columns.
    QCOMPARE(totals(1), (QStringList{"1200.10", "0.00", "40.00", "1.00"}));
    QCOMPARE(totals(2), (QStringList{"0.00", "1200.10", "0.00", "0.00"}));
    // Account 3 gets 50 posted in 2014 plus the run's 300. The 77 of depreciation posted at toDate
    // is dropped because this year's depreciation comes from the run.
    QCOMPARE(totals(3), (QStringList{"0.00", "350.00", "0.00", "0.00"}));
    // Account 7 gets only the run's 300. The 50 depreciation debited in 2014 is left to the
    // earlier years' profit and loss.
    QCOMPARE(totals(7), (QStringList{"300.00", "0.00", "0.00", "0.00"}));
    QCOMPARE(totals(9), (QStringList{"0.00", "0.00", "0.00", "0.00"})); // stale totals cleared
    QCOMPARE(LoadAccount(db, 7)->balanceBook, Money()); // brought-forward balances are the rollover's alone
    // The 70000 written into Account_Balance_Book reads back as 7 and is kept as it was, not
    // rebuilt from the 2014 lines.
    QCOMPARE(LoadAccount(db, 9)->balanceBook, M("7"));
    QCOMPARE(LoadAccount(db, 1)->balanceBook, M("7"));
    // The 57 is the 50 debited to 7 in 2014 plus 9's 7. Account 1's equal balance is not counted,
    // or the total would be 64.
    QCOMPARE(EarlierYearsProfitAndLoss(db, fyStart, SideBook), M("57"));

    runs.clear();
    // Both calls the run for side 0 and then side 1. Accounts 3 and 7 gain the 330 in their tax
    // columns, and account 1 is unchanged.
    RecomputeAccountTotals(db, toDate, fyStart, LedgerSides::Both, fakeRun);
    QCOMPARE(runs, (QList<int>{0, 1}));
    QCOMPARE(totals(3), (QStringList{"0.00", "350.00", "0.00", "330.00"}));
    QCOMPARE(totals(7), (QStringList{"300.00", "0.00", "330.00", "0.00"}));
    QCOMPARE(totals(1), (QStringList{"1200.10", "0.00", "40.00", "1.00"}));
}

FX_TEST_MAIN(tst_Posting)
#include "tst_posting.moc"
