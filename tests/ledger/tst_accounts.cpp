/*
 * Qt Test cases for the account ledger: the default class and pool order per account type, the
 * save rules with their prompts and stored fields, the default-account switch, delete refusals and
 * confirmation, the group-account sets and the account picker filters. init builds a company file
 * for the running test function inside one shared temporary directory, and every case works on the
 * accounts and group links that file starts with, such as account 1 ("1-2110", the type-1 default)
 * and account 29. Prompts go through a ScriptedPrompter that records messages and questions and
 * hands back queued answers, so each case checks both the outcome and exactly what the user was
 * shown.
 */
#include "testsupport.h"

#include "ledger/accounts.h"
#include "ledger/groupaccounts.h"
#include "store/database.h"

using namespace fx;
using namespace fx::test;

// Each slot with a _data twin runs once per row of that table, with init and cleanup around every
// row.
class tst_Accounts : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void defaultClassAndPoolOrder_data();
    void defaultClassAndPoolOrder();
    void saveRules_data();
    void saveRules();
    void savedFieldsAndBalances();
    void setDefault();
    void deleteChecks_data();
    void deleteChecks();
    void deleteConfirmation();
    void scratchAndGroupSets();
    void poolSetOrder();
    void replaceGroupAccount();
    void pickerFilters_data();
    void pickerFilters();

private:
    Account newAccount(int type, const QString &number, const QString &name = QStringLiteral("Test account"));
    // m_dir lives as long as the test object, so every file is made in the same directory; m_file
    // is replaced in init and released in cleanup.
    QTemporaryDir m_dir;
    std::unique_ptr<AssetFile> m_file;
};

void tst_Accounts::init()
{
    // The file name follows the running test function, so each function gets its own file in the
    // shared directory.
    m_file = MakeCompanyFile(m_dir.path(), CompanyOptions(), QStringLiteral("%1.dat").arg(QTest::currentTestFunction()));
    QVERIFY(m_file);
}

void tst_Accounts::cleanup()
{
    // Releasing the file here closes it before the next init opens another.
    m_file.reset();
}

Account tst_Accounts::newAccount(int type, const QString &number, const QString &name)
{
    Account a;
    a.type = type;
    // The class is the one the type defaults to, or ClassAsset when the type has none (types 17
    // and 18 in the table below).
    a.accountClass = DefaultClassForType(type).value_or(ClassAsset);
    a.number = number;
    a.name = name;
    return a;
}

void tst_Accounts::defaultClassAndPoolOrder_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("expectedClass"); // 0: left as it was
    QTest::addColumn<int>("poolOrder");
    // Pool order is 0 outside a pool; accumulated (3), low-value pool (1) and expense (2) give the
    // order poolSetOrder sorts the pool set by.
    QTest::newRow("general ledger") << 0 << int(ClassAsset) << 0;
    QTest::newRow("assets at cost") << 1 << int(ClassAsset) << 0;
    QTest::newRow("accumulated") << 3 << int(ClassAsset) << 3;
    QTest::newRow("low-value pool") << 4 << int(ClassAsset) << 1;
    QTest::newRow("private use") << 5 << int(ClassEquity) << 0;
    QTest::newRow("loan") << 6 << int(ClassLiability) << 0;
    QTest::newRow("expense") << 7 << int(ClassExpense) << 2;
    QTest::newRow("profit on sale") << 8 << int(ClassOtherIncome) << 0;
    QTest::newRow("unapportioned") << 15 << int(ClassLiability) << 0;
    QTest::newRow("long life pool") << 17 << 0 << 0;
    QTest::newRow("software pool") << 18 << 0 << 0;
    QTest::newRow("capital loss") << 24 << int(ClassOtherExpense) << 0;
    QTest::newRow("adjustment gain") << 25 << int(ClassOtherIncome) << 0;
    QTest::newRow("long life adjustments") << 28 << int(ClassAsset) << 0;
}

void tst_Accounts::defaultClassAndPoolOrder()
{
    QFETCH(int, type);
    QFETCH(int, expectedClass);
    QFETCH(int, poolOrder);
    // value_or(0) turns "no default class" into the 0 the table uses, so the rows for 17 and 18
    // check that those types have none.
    QCOMPARE(DefaultClassForType(type).value_or(0), expectedClass);
    QCOMPARE(PoolOrderForType(type), poolOrder);
}

// Template accounts: 1 is "1-2110" (type 1), 29 "1-2210" (type 1, not default).
void tst_Accounts::saveRules_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<qint64>("key");
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("ledgerCode");
    QTest::addColumn<QString>("taxRate");

    const int edit = int(EditMode::Edit), fresh = int(EditMode::New);
    const int none = int(AccountField::None), num = int(AccountField::Number), nam = int(AccountField::Name);
    const QString dup = QStringLiteral("This Account Number already exists.");
    // Blank checks run on trimmed text, so three spaces count as no number, and field names the
    // input that failed.
    QTest::newRow("blank number") << fresh << qint64(0) << "   " << "Name" << "Please enter Account Number" << num
        << QString() << QString();
    QTest::newRow("blank name") << fresh << qint64(0) << "9-9999" << " " << "Please enter Account Name" << nam
        << QString() << QString();
    QTest::newRow("new duplicate") << fresh << qint64(0) << "1-2110" << "Copy" << dup << num << QString() << QString();
    // A padded copy of an existing number is still a duplicate, so numbers are compared after
    // trimming.
    QTest::newRow("duplicate ignores case and blanks") << fresh << qint64(0) << " 1-2110 " << "Copy" << dup << num
        << QString() << QString();
    QTest::newRow("new unique") << fresh << qint64(0) << "9-9999" << "New" << QString() << none
        << QString() << QString();
    // Editing account 29 with its own number is not a duplicate of itself, while moving it onto
    // account 1's number is.
    QTest::newRow("edit keeps own number") << edit << qint64(29) << "1-2210" << "Renamed" << QString() << none
        << QString() << QString();
    QTest::newRow("edit onto another number") << edit << qint64(29) << "1-2110" << "Renamed" << dup << num
        << QString() << QString();
    // Quotes and semicolons in typed text are stored exactly as typed after trimming, with one new
    // row added.
    QTest::newRow("quote in typed text") << fresh << qint64(0) << "1'1; DROP TABLE tblAccount; --" << "O'Brien's"
                                         << QString() << none << QString() << QString();
    // The code and tax rate in the user's own ledger: trimmed, an empty rate is the default one.
    const int code = int(AccountField::LedgerCode), rate = int(AccountField::TaxRate);
    QTest::newRow("ledger code and rate") << fresh << qint64(0) << "9-9999" << "New" << QString() << none
                                          << " 4-1000 " << " GST on Capital ";
    // 21 characters is one over the 20 allowed, and the refusal names the ledger code field.
    QTest::newRow("ledger code too long") << fresh << qint64(0) << "9-9999" << "New"
                                          << "The ledger code may have at most 20 characters." << code
                                          << QString(21, u'9') << QString();
    // The rate limit applies to edits too; 51 characters is one over 50.
    QTest::newRow("tax rate too long") << edit << qint64(29) << "1-2210" << "Renamed"
                                       << "The tax rate may have at most 50 characters." << rate << QString()
                                       << QString(51, u'x');
}

void tst_Accounts::saveRules()
{
    QFETCH(int, mode);
    QFETCH(qint64, key);
    QFETCH(QString, number);
    QFETCH(QString, name);
    QFETCH(QString, message);
    QFETCH(int, field);
    QFETCH(QString, ledgerCode);
    QFETCH(QString, taxRate);

    Database &db = m_file->db();
    // Counting rows before and after shows that a refused save writes nothing and that an edit
    // updates in place instead of inserting.
    const auto before = db.ScalarInt(QStringLiteral("SELECT COUNT(*) FROM tblAccount"));
    Account a = newAccount(1, number, name);
    a.seq = key;
    a.ledgerCode = ledgerCode;
    a.taxRate = taxRate;
    ScriptedPrompter prompter;
    const AccountSaveResult result = SaveAccount(db, prompter, a, EditMode(mode));
    // A save succeeds exactly when no message is expected, and a refusal shows that one message
    // and nothing more.
    QCOMPARE(result.saved, message.isEmpty());
    QCOMPARE(int(result.field), field);
    QCOMPARE(prompter.messages, message.isEmpty() ? QStringList() : QStringList{message});
    const auto after = db.ScalarInt(QStringLiteral("SELECT COUNT(*) FROM tblAccount"));
    // Only a successful New save adds a row; a successful edit of account 29 leaves the count
    // unchanged.
    QCOMPARE(after, before + (result.saved && mode == int(EditMode::New) ? 1 : 0));
    if (result.saved) {
        const auto stored = LoadAccount(db, result.key);
        QVERIFY(stored);
        QCOMPARE(stored->number, number.trimmed());
        QCOMPARE(stored->name, name.trimmed());
        QCOMPARE(stored->ledgerCode, ledgerCode.trimmed());
        // A blank rate comes back as "BAS Excluded"; any other rate comes back trimmed.
        QCOMPARE(stored->taxRate, taxRate.trimmed().isEmpty() ? QStringLiteral("BAS Excluded") : taxRate.trimmed());
    }
}

void tst_Accounts::savedFieldsAndBalances()
{
    Database &db = m_file->db();
    ScriptedPrompter prompter;
    // Any number of accounts may carry the placeholder number.
    for (int i = 0; i < 2; ++i) {
        Account a = newAccount(7, QStringLiteral("xxxx"), QStringLiteral("Imported %1").arg(i));
        a.balanceBook = -Money::fromUnits(100); // 100 CR
        a.balanceTax = Money::fromUnits(25);    // 25 DR
        const AccountSaveResult r = SaveAccount(db, prompter, a, EditMode::New);
        QVERIFY(r.saved);
        const auto stored = LoadAccount(db, r.key);
        // The save fills in class and pool order from the type: type 7 gives ClassExpense and pool
        // order 2, as in the expense row of the defaults table, and neither new account is saved
        // as default.
        QCOMPARE(stored->type, 7);
        QCOMPARE(stored->accountClass, int(ClassExpense));
        QCOMPARE(stored->poolOrder, 2);
        QCOMPARE(stored->isDefault, false);
        QCOMPARE(stored->balanceBook, -Money::fromUnits(100));
        QCOMPARE(stored->balanceTax, Money::fromUnits(25));
    }
    // Neither save of the shared "xxxx" number produced a duplicate message.
    QVERIFY(prompter.messages.isEmpty());

    // A default account whose type changes is no longer the default.
    Account seven = *LoadAccount(db, 7);
    seven.type = 3;
    QVERIFY(SaveAccount(db, prompter, seven, EditMode::Edit).saved);
    QCOMPARE(LoadAccount(db, 7)->isDefault, false);
    // Pool order follows the new type, so type 3 gives 3.
    QCOMPARE(LoadAccount(db, 7)->poolOrder, 3);
    QVERIFY(LoadAccount(db, 3)->isDefault); // the type-3 default is untouched
}

void tst_Accounts::setDefault()
{
    Database &db = m_file->db();
    ScriptedPrompter prompter;
    Account gl = newAccount(0, QStringLiteral("4-0000"));
    // glKey is a saved type-0 account, the general ledger type in the defaults table.
    const AccountKey glKey = SaveAccount(db, prompter, gl, EditMode::New).key;

    QVERIFY(!SetDefaultAccount(db, glKey)); // type 0 never becomes default
    QVERIFY(!SetDefaultAccount(db, 1));     // already the default
    // A key with no account is refused as well.
    QVERIFY(!SetDefaultAccount(db, 999));
    // Account 29 shares type 1 with account 1, so making it default moves the flag from 1 to 29.
    QVERIFY(SetDefaultAccount(db, 29));
    // Exactly one type-1 account carries the default flag afterwards.
    QCOMPARE(db.ScalarInt(QStringLiteral("SELECT COUNT(*) FROM tblAccount WHERE Account_Type = 1 AND Account_Default = 1")),
             1);
    QVERIFY(LoadAccount(db, 29)->isDefault);
    QVERIFY(!LoadAccount(db, 1)->isDefault);
    QVERIFY(LoadAccount(db, 3)->isDefault); // other types untouched
}

void tst_Accounts::deleteChecks_data()
{
    QTest::addColumn<QString>("setup");
    QTest::addColumn<qint64>("key");
    QTest::addColumn<QString>("message");
    QTest::newRow("default account") << QString() << qint64(1) << "Cannot delete default account";
    // Account 1 also gets a journal here and still draws the default message, so the default check
    // comes before the journal check.
    QTest::newRow("default before journals")
        << "INSERT INTO tblJournal (Journal_Transaction_Seq, Journal_Account_Seq) VALUES (1, 1)" << qint64(1)
        << "Cannot delete default account";
    // Account 29 still has its group links in this row yet draws the journal message, so journals
    // are checked before groups.
    QTest::newRow("journals") << "INSERT INTO tblJournal (Journal_Transaction_Seq, Journal_Account_Seq) VALUES (1, 29)"
                              << qint64(29) << "This Account has Transaction Journals and cannot be deleted.";
    QTest::newRow("group account") << QString() << qint64(29)
                                   << "There are some Asset Groups using this account. Account cannot be deleted.";
    // With every link removed except one in group 0, the account is still refused, so the group
    // check counts group 0 as well.
    QTest::newRow("scratch set only") << "DELETE FROM tblGroupAcc; INSERT INTO tblGroupAcc VALUES (0, 29)" << qint64(29)
                                      << "There are some Asset Groups using this account. Account cannot be deleted.";
    // With no group links and no journals, account 29 can be deleted.
    QTest::newRow("free") << "DELETE FROM tblGroupAcc" << qint64(29) << QString();
}

void tst_Accounts::deleteChecks()
{
    QFETCH(QString, setup);
    QFETCH(qint64, key);
    QFETCH(QString, message);
    Database &db = m_file->db();
    // The setup may hold more than one statement, as in the scratch-set row.
    if (!setup.isEmpty())
        db.execScript(setup);
    // AccountDeleteRefusal reports the refusal without prompting; DeleteAccount must then show
    // that same text as a message and ask nothing, or ask the confirmation question when there is
    // no refusal.
    QCOMPARE(AccountDeleteRefusal(db, key), message);
    ScriptedPrompter prompter;
    prompter.answers = {Answer::Yes};
    const bool deleted = DeleteAccount(db, prompter, key);
    QCOMPARE(deleted, message.isEmpty());
    QCOMPARE(prompter.messages, message.isEmpty() ? QStringList() : QStringList{message});
    QCOMPARE(prompter.questions, message.isEmpty() ? QStringList{"Delete this account?"} : QStringList());
    // The account is gone exactly when DeleteAccount returned true.
    QCOMPARE(LoadAccount(db, key).has_value(), !deleted);
}

void tst_Accounts::deleteConfirmation()
{
    Database &db = m_file->db();
    ScriptedPrompter prompter;
    const AccountKey key = SaveAccount(db, prompter, newAccount(0, QStringLiteral("4-1000")), EditMode::New).key;
    // Answering No keeps the account; the same key is then deleted on Yes, so the answer alone
    // decides.
    prompter.answers = {Answer::No};
    QVERIFY(!DeleteAccount(db, prompter, key));
    QVERIFY(LoadAccount(db, key));
    prompter.answers = {Answer::Yes};
    QVERIFY(DeleteAccount(db, prompter, key));
    QVERIFY(!LoadAccount(db, key));
}

void tst_Accounts::scratchAndGroupSets()
{
    Database &db = m_file->db();
    db.exec(QStringLiteral("INSERT INTO tblGroupAcc VALUES (0, 42)")); // left over from an abandoned entry
    // The new scratch set holds accounts 1, 3 and 7 in that order, and the stray link to 42 is not
    // among them.
    StartScratchGroupAccounts(db);
    QList<qint64> scratch;
    for (const GroupAccountRow &r : LoadGroupAccountSet(db, kScratchGroupSet))
        scratch << r.account.seq;
    QCOMPARE(scratch, (QList<qint64>{1, 3, 7}));

    // Adopting leaves the scratch set empty and group 77 with the same accounts; the types 1, 3
    // and 7 show each account keeps its own type.
    AdoptScratchGroupAccounts(db, 77);
    QVERIFY(LoadGroupAccountSet(db, kScratchGroupSet).empty());
    QList<int> types;
    for (const GroupAccountRow &r : LoadGroupAccountSet(db, 77))
        types << r.account.type;
    QCOMPARE(types, (QList<int>{1, 3, 7}));
}

void tst_Accounts::poolSetOrder()
{
    QList<qint64> accounts;
    // Set -1 is returned sorted by pool order, not by key.
    for (const GroupAccountRow &r : LoadGroupAccountSet(m_file->db(), -1))
        accounts << r.account.seq;
    // Low-value pool account (order 1), expense (2), private use (0) sorts first.
    QCOMPARE(accounts, (QList<qint64>{5, 4, 7}));
}

void tst_Accounts::replaceGroupAccount()
{
    Database &db = m_file->db();
    db.exec(QStringLiteral("INSERT INTO tblGroupAcc VALUES (2, 7)")); // a second link to the same account
    QVERIFY(!ReplaceGroupAccount(db, 2, 29, 30));  // accumulated depreciation is another type
    QVERIFY(!ReplaceGroupAccount(db, 2, 31, 33));  // group 2 has no link to 31
    // Replacing 29 with 31 succeeds and leaves exactly one link from group 2 to 31.
    QVERIFY(ReplaceGroupAccount(db, 2, 29, 31));
    QCOMPARE(db.ScalarInt(QStringLiteral("SELECT COUNT(*) FROM tblGroupAcc WHERE GroupAcc_Group_Seq = 2"
                                         " AND GroupAcc_Account_Seq = 31")),
             1);
    // Replacing account 7 by itself is accepted even with two links to 7 in the group, and group 2
    // then holds four links.
    QVERIFY(ReplaceGroupAccount(db, 2, 7, 7));
    QCOMPARE(db.ScalarInt(QStringLiteral("SELECT COUNT(*) FROM tblGroupAcc WHERE GroupAcc_Group_Seq = 2")), 4);
}

void tst_Accounts::pickerFilters_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QList<int>>("types");
    // A negative code stands for a group of types and a non-negative code for a single type.
    QTest::newRow("tax accounts") << -4 << QList<int>{19, 20};
    QTest::newRow("expense or loss") << -3 << QList<int>{7, 9};
    QTest::newRow("bank or loan") << -2 << QList<int>{2, 6};
    QTest::newRow("one type") << 3 << QList<int>{3};
}

void tst_Accounts::pickerFilters()
{
    QFETCH(int, code);
    QFETCH(QList<int>, types);
    const auto list = LoadPickerAccounts(m_file->db(), code);
    // Each list must be non-empty, hold only the code's types, agree with PickerAccepts and be
    // sorted by account number.
    QVERIFY(!list.empty());
    QString previous;
    QSet<int> seen;
    for (const Account &a : list) {
        QVERIFY2(types.contains(a.type), qPrintable(a.name));
        QVERIFY(PickerAccepts(code, a.type));
        QVERIFY(previous <= a.number);
        previous = a.number;
        seen.insert(a.type);
    }
    // Since every type seen is in the expected list, equal sizes mean each expected type appears
    // at least once.
    QCOMPARE(seen.size(), types.size());
}

FX_TEST_MAIN(tst_Accounts)
#include "tst_accounts.moc"
