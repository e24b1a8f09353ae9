#pragma once

// Helpers of the posting tests: assets entered as the entry window enters them and saved with
// their real postings, transactions entered as the transaction window enters them, and
// read-outs of what was posted.

#include "testsupport.h"

#include "domain/asset.h"
#include "domain/transaction.h"
#include "ledger/balancing.h"
#include "store/database.h"

#include <optional>

namespace fx::test {

inline Day ymd(int y, int m, int d)
{
    return Day::fromYmd(y, m, d);
}

inline Money amount(const char *text)
{
    return *Money::parse(QString::fromLatin1(text));
}

inline std::int64_t GroupKey(Database &db, const QString &name)
{
    return db.ScalarInt(QStringLiteral("SELECT Group_Seq FROM tblGroup WHERE Group_Name = ?"), {name});
}

// What an asset is entered with.
struct AssetEntry
{
    QString id;
    QString group = QStringLiteral("Plant and Equipment");
    Day acquired;
    const char *cost = "0";
    double privateUse = 0;
    bool inclusive = true;
    int taxMethod = -1; // -1: the method the window would choose
    double taxLife = 0; // 0: the group's
    int basis = -1;     // both sides; -1: the group's
    const char *taxCode = nullptr;  // nullptr: the default code
    const char *bookOwdv = nullptr; // typed opening values of an asset of an earlier year
    const char *taxOwdv = nullptr;
};

// Enters an asset as the entry window does, without saving it; false when the tax method
// asked for is not offered.
inline bool FillAsset(TAsset &a, const AssetEntry &e)
{
    AssetFile &file = a.file();
    a.NewAsset();
    a.id = e.id;
    a.description = QStringLiteral("Asset ") + e.id;
    a.SetGroup(GroupKey(file.db(), e.group));
    a.ApplyGroupDefaults();
    if (e.taxLife > 0)
        a.taxLife = e.taxLife;
    if (e.basis >= 0)
        a.bookCalculated = a.taxCalculated = e.basis;
    a.dateAcquired = e.acquired;
    a.ApplyDefaultTaxCode();
    if (e.taxCode)
        a.SetTaxCode(TaxKeyForCode(file.db(), QString::fromLatin1(e.taxCode)));
    a.taxInclusive = e.inclusive;
    a.costDisplayed = amount(e.cost);
    a.privateUse = e.privateUse;
    if (e.taxMethod >= 0) {
        a.taxMethod = e.taxMethod;
        a.taxMethodChosen = true;
    }
    a.Recalculate(true);
    if (e.taxMethod >= 0 && a.taxMethod != e.taxMethod)
        return false;
    a.ApplyPoolType();
    a.CalculatePoolAmount();
    a.BookPriorDepreciation();
    a.TaxPriorDepreciation();
    if (e.bookOwdv)
        a.SetBookOpeningValue(amount(e.bookOwdv));
    if (e.taxOwdv)
        a.SetNotionalOpeningValue(amount(e.taxOwdv));
    return true;
}

// Enters and saves an asset; its key (0 when the method asked for is not offered).
inline std::int64_t EnterAsset(AssetFile &file, const AssetEntry &e)
{
    TAsset a(file);
    if (!FillAsset(a, e))
        return 0;
    a.SaveAsset();
    return a.seq;
}

// What a transaction is entered with.
struct TransactionEntry
{
    int type = 0;
    Day date;            // ignored for the types that fix it
    const char *amount = nullptr;
    bool inclusive = true;
    double newPrivateUse = -1;
    bool offset = false;
};

// Enters a transaction as the window does; the caller may adjust it before posting.
inline void Enter(TTransaction &t, std::int64_t assetKey, const TransactionEntry &e)
{
    QVERIFY(t.LoadTransactionAsset(assetKey));
    QVERIFY(t.CanTransactMessage().isEmpty());
    const std::vector<int> types = t.AvailableTransactionTypes();
    QVERIFY2(std::find(types.begin(), types.end(), e.type) != types.end(), qPrintable(QString::number(e.type)));
    t.SetType(e.type);
    if (!t.dateFixed) {
        QCOMPARE(t.CheckTransactionDate(e.date), QString());
        t.SetDate(e.date);
    }
    t.SetTaxInclusive(e.inclusive);
    if (e.amount)
        t.SetAmount(amount(e.amount));
    if (e.newPrivateUse >= 0)
        t.SetNewPrivateUse(e.newPrivateUse);
    if (e.offset)
        t.SetBalancingOffset(true);
}

// Enters and posts; the transaction's key.
inline std::int64_t Post(AssetFile &file, std::int64_t assetKey, const TransactionEntry &e)
{
    TTransaction t(file);
    Enter(t, assetKey, e);
    if (QTest::currentTestFailed())
        return 0;
    return t.PostTransaction();
}

// The posted lines of one side of a transaction, the header left out.
struct PostedLine
{
    int accountType = 0;
    Money debit;
    Money credit;
};
inline std::vector<PostedLine> PostedLines(Database &db, std::int64_t transactionKey, int side)
{
    std::vector<PostedLine> lines;
    Statement s = db.prepare(QStringLiteral(
        "SELECT a.Account_Type, j.Journal_DR, j.Journal_CR FROM tblJournal j JOIN tblAccount a"
        " ON a.Account_Seq = j.Journal_Account_Seq WHERE j.Journal_Transaction_Seq = ? AND j.Journal_Book_Tax = ?"
        " ORDER BY j.Journal_Seq"));
    s.bindAll({static_cast<long long>(transactionKey), side});
    while (s.next())
        lines.push_back({int(s.toInt(0)), s.toMoney(1), s.toMoney(2)});
    return lines;
}

// The lines of one side of a transaction as "DR<type> CR<type> ...": the account type each
// line hits, in posting order.
inline QString LineSignature(Database &db, std::int64_t transactionKey, int side)
{
    QStringList parts;
    for (const PostedLine &l : PostedLines(db, transactionKey, side))
        parts << (l.debit.isZero() ? QStringLiteral("CR") : QStringLiteral("DR")) + QString::number(l.accountType);
    return parts.join(u' ');
}

// The same with the amounts: "DR<type> amount, CR<type> amount, ...".
inline QString JournalAmounts(Database &db, std::int64_t transactionKey, int side = SideTax)
{
    QStringList parts;
    for (const PostedLine &l : PostedLines(db, transactionKey, side)) {
        const bool debit = !l.debit.isZero();
        parts << QStringLiteral("%1%2 %3")
                     .arg(debit ? QStringLiteral("DR") : QStringLiteral("CR"))
                     .arg(l.accountType)
                     .arg((debit ? l.debit : l.credit).toPlain(2));
    }
    return parts.join(QStringLiteral(", "));
}

// A disposal's balancing charge offset as the "Balancing Charge" window enters it: the amount
// to offset (the gain less `notOffset`) with `allocated` of it against a replacement asset now.
inline void OffsetDisposal(TTransaction &t, AssetFile &file, Money notOffset, std::int64_t replacement, Money allocated)
{
    const OpenFileState &s = file.state();
    BalancingChargeSession session = BalancingChargeSession::ForDisposal(
        file.db(), t.Disposal(), t.assessableGain, t.thisYearRelief, t.nextYearRelief, s.LargeBusiness, s.FinYearStart);
    ScriptedPrompter prompter;
    QVERIFY(session.SetAmountToOffset(prompter, t.assessableGain - notOffset));
    QVERIFY(session.ChooseAsset(prompter, 0, replacement));
    session.SetAllocation(0, allocated);
    QVERIFY(session.Accept(prompter));
    t.ApplyBalancingRelief(session.OffsetThisYear(), session.OffsetNextYear());
    t.RecalculateTransaction();
}

// Transactions and sides whose debits and credits differ, as "key/side dr cr".
inline QStringList UnbalancedJournals(Database &db)
{
    QStringList out;
    Statement s = db.prepare(QStringLiteral("SELECT Journal_Transaction_Seq, Journal_Book_Tax, SUM(Journal_DR), SUM(Journal_CR)"
                                            " FROM tblJournal GROUP BY 1, 2 HAVING SUM(Journal_DR) <> SUM(Journal_CR)"));
    while (s.next())
        out << QStringLiteral("%1/%2 %3 %4").arg(s.toInt(0)).arg(s.toInt(1)).arg(s.toMoney(2).toPlain(), s.toMoney(3).toPlain());
    return out;
}

// The dump a delete must give back: every table without the scratch tables of the windows
// (journal preview, balancing allocation being entered), the temporary "Depreciation to"
// lines each depreciation run rewrites, and SQLite's key counters.
inline QString ComparableDump(Database &db)
{
    UnitOfWork uow(db); // rolled back: the file keeps its scratch rows
    db.exec(QStringLiteral("DELETE FROM tblTranJournal"));
    db.exec(QStringLiteral("DELETE FROM tblBalanceEntry"));
    db.exec(QStringLiteral("DELETE FROM tblHistory WHERE History_Temp = 1"));
    QString dump = DumpFile(db);
    const qsizetype counters = dump.indexOf(QStringLiteral("== sqlite_sequence\n"));
    if (counters >= 0) {
        const qsizetype next = dump.indexOf(QStringLiteral("\n== "), counters + 1);
        dump.remove(counters, next < 0 ? dump.size() - counters : next + 1 - counters);
    }
    return dump;
}

inline Money ColumnOf(Database &db, const QString &column, std::int64_t transactionKey)
{
    // Column names come from the tests only.
    return db.ScalarAmount(QStringLiteral("SELECT ") + column + QStringLiteral(" FROM tblTransaction WHERE Transaction_Seq = ?"),
                           {static_cast<long long>(transactionKey)});
}

} // namespace fx::test
