/*
 * Reads and writes chart-of-accounts rows in tblAccount, and every query selects the same
 * kAccountColumns list that readAccount decodes by index. SaveAccount checks the number, the name,
 * the field widths and that the number is unique, using Prompter warnings, before writing in a
 * unit of work. SetDefaultAccount and DeleteAccount likewise check first and then write in
 * InUnitOfWork. The picker helpers share a code scheme in which -4, -3 and -2 each stand for a
 * pair of account types and any other value for one type, so PickerAccepts and LoadPickerAccounts
 * must agree. Small helpers map types to classes and balances to debit or credit entries.
 */
#include "ledger/accounts.h"

#include "store/database.h"
#include "store/prompter.h"

namespace fx {
namespace {

// The position of each column here is the index readAccount uses. A new column must be appended
// and read at the next index.
const QString kAccountColumns = QStringLiteral(
    "Account_Seq, Account_Type, Account_Name, Account_Number, Account_Class, Account_Default, Account_Pool_Order,"
    " Account_Balance_Book, Account_Balance_Tax, Account_DR_Book, Account_CR_Book, Account_DR_Tax, Account_CR_Tax,"
    " Account_Ledger_Code, Account_Tax_Rate");

Account readAccount(const Statement &q)
{
    Account a;
    a.seq = q.toInt(0);
    a.type = int(q.toInt(1));
    a.name = q.toText(2);
    a.number = q.toText(3);
    a.accountClass = int(q.toInt(4));
    a.isDefault = q.toBool(5);
    a.poolOrder = int(q.toInt(6));
    a.balanceBook = q.toMoney(7);
    a.balanceTax = q.toMoney(8);
    a.drBook = q.toMoney(9);
    a.crBook = q.toMoney(10);
    a.drTax = q.toMoney(11);
    a.crTax = q.toMoney(12);
    a.ledgerCode = q.toText(13);
    // A blank or empty stored rate reads as the default rate.
    a.taxRate = LedgerTaxRateOr(q.toText(14));
    return a;
}

std::vector<Account> readAccounts(Statement &q)
{
    std::vector<Account> list;
    while (q.next())
        list.push_back(readAccount(q));
    return list;
}

} // namespace

// Only the three pool-related types get a non-zero order (1 to 3). SaveAccount recomputes it from
// the type on every save.
int PoolOrderForType(int type)
{
    switch (type) {
    case AccountLowValuePool:
        return 1;
    case AccountDepreciationExpense:
        return 2;
    case AccountAccumulatedDepreciation:
        return 3;
    default:
        return 0;
    }
}

// Types 17 and 18 get no preset class. Every type not listed gets ClassAsset.
std::optional<int> DefaultClassForType(int type)
{
    switch (type) {
    case 5:
        return ClassEquity;
    case 6:
    case 15:
        return ClassLiability;
    case 7:
        return ClassExpense;
    case 8:
    case 12:
    case 23:
    case 25:
        return ClassOtherIncome;
    case 9:
    case 10:
    case 11:
    case 14:
    case 24:
    case 26:
        return ClassOtherExpense;
    case 17:
    case 18:
        return std::nullopt;
    default:
        return ClassAsset;
    }
}

// True only for asset, liability and equity classes; every other class gives false.
bool ClassHasRetainedBalance(int accountClass)
{
    return accountClass == ClassAsset || accountClass == ClassLiability || accountClass == ClassEquity;
}

// Only the liability class takes its balance on the credit side.
bool ClassBalanceIsDebit(int accountClass)
{
    return accountClass != ClassLiability;
}

QStringList LedgerTaxRateChoices()
{
    // The first choice is the same default that LedgerTaxRateOr falls back to.
    return {QString::fromUtf16(kDefaultLedgerTaxRate), QStringLiteral("GST on Capital"), QStringLiteral("GST Free Capital"),
            QStringLiteral("GST on Expenses"), QStringLiteral("GST Free Expenses"), QStringLiteral("GST on Income"),
            QStringLiteral("GST Free Income"), QStringLiteral("Input Taxed")};
}

QString LedgerTaxRateOr(const QString &taxRate)
{
    const QString trimmed = taxRate.trimmed();
    return trimmed.isEmpty() ? QString::fromUtf16(kDefaultLedgerTaxRate) : trimmed;
}

// Zero counts as a debit entry. Example: -150 gives amount 150 with debit false.
BalanceEntry BalanceEntryFor(Money signedBalance)
{
    return {Abs(signedBalance), signedBalance >= Money()};
}

// The sign of `amount` is ignored and `debit` alone decides the sign. Example: (-20, true) gives
// 20.
Money SignedBalance(Money amount, bool debit)
{
    return debit ? Abs(amount) : -Abs(amount);
}

std::optional<Account> LoadAccount(Database &db, AccountKey key)
{
    // No matching row gives nullopt.
    Statement q = db.prepare(QStringLiteral("SELECT ") + kAccountColumns
                             + QStringLiteral(" FROM tblAccount WHERE Account_Seq = ?"));
    q.bind(1, key);
    if (!q.next())
        return std::nullopt;
    return readAccount(q);
}

std::vector<Account> LoadAccountList(Database &db)
{
    Statement q = db.prepare(QStringLiteral("SELECT ") + kAccountColumns
                             + QStringLiteral(" FROM tblAccount ORDER BY Account_Number, Account_Type, Account_Default"));
    return readAccounts(q);
}

// Checks run in this order: number, name, ledger-code width, tax-rate width, then a duplicate
// number. The first failure shows a warning, sets `field` for focus and returns with saved false.
// Because the tax rate falls back to the default first, a blank rate never fails its check.
AccountSaveResult SaveAccount(Database &db, Prompter &prompter, const Account &account, EditMode mode)
{
    AccountSaveResult result;
    const QString number = account.number.trimmed();
    const QString name = account.name.trimmed();
    if (number.isEmpty()) {
        prompter.message(QStringLiteral("Please enter Account Number"), MessageKind::Warning);
        result.field = AccountField::Number;
        return result;
    }
    if (name.isEmpty()) {
        prompter.message(QStringLiteral("Please enter Account Name"), MessageKind::Warning);
        result.field = AccountField::Name;
        return result;
    }
    const QString ledgerCode = account.ledgerCode.trimmed();
    // An account without a code keeps the column empty (NULL), as a file upgraded to it has it.
    const SqlParam storedCode = ledgerCode.isEmpty() ? SqlParam(nullptr) : SqlParam(ledgerCode);
    const QString taxRate = LedgerTaxRateOr(account.taxRate);
    if (ledgerCode.size() > kLedgerCodeWidth) {
        prompter.message(QStringLiteral("The ledger code may have at most %1 characters.").arg(kLedgerCodeWidth),
                         MessageKind::Warning);
        result.field = AccountField::LedgerCode;
        return result;
    }
    if (taxRate.size() > kLedgerTaxRateWidth) {
        prompter.message(QStringLiteral("The tax rate may have at most %1 characters.").arg(kLedgerTaxRateWidth),
                         MessageKind::Warning);
        result.field = AccountField::TaxRate;
        return result;
    }
    // An account whose number is kPlaceholderAccountNumber skips the duplicate check, so several
    // accounts may share that number.
    if (number != QStringView(kPlaceholderAccountNumber)) {
        // The number column compares without regard to letter case.
        Statement q = db.prepare(QStringLiteral("SELECT Account_Seq FROM tblAccount WHERE Account_Number = ?"));
        q.bind(1, number);
        bool taken = false;
        // In edit mode, a match on the account's own key is not a clash. In new mode, any match
        // is.
        while (q.next()) {
            if (mode == EditMode::New || q.toInt(0) != account.seq) {
                taken = true;
                break;
            }
        }
        // The lookup is reset before the unit of work below writes to the table.
        q.reset();
        if (taken) {
            prompter.message(QStringLiteral("This Account Number already exists."), MessageKind::Warning);
            result.field = AccountField::Number;
            return result;
        }
    }

    InUnitOfWork(db, [&] {
        if (mode == EditMode::New) {
            db.exec(QStringLiteral("INSERT INTO tblAccount (Account_Type, Account_Name, Account_Number, Account_Class,"
                                   " Account_Default, Account_Pool_Order, Account_Balance_Book, Account_Balance_Tax,"
                                   " Account_Ledger_Code, Account_Tax_Rate)"
                                   " VALUES (?, ?, ?, ?, 0, ?, ?, ?, ?, ?)"),
                    {account.type, name, number, account.accountClass, PoolOrderForType(account.type),
                     account.balanceBook, account.balanceTax, storedCode, taxRate});
            // The new row's key goes back to the caller, which needs it to refer to the account.
            result.key = db.lastInsertId();
        } else {
            // A default account that changes its type stops being the default (the SET
            // expressions see the row as it was).
            db.exec(QStringLiteral("UPDATE tblAccount SET Account_Type = ?, Account_Class = ?, Account_Pool_Order = ?,"
                                   " Account_Name = ?, Account_Number = ?, Account_Balance_Book = ?,"
                                   " Account_Balance_Tax = ?, Account_Ledger_Code = ?, Account_Tax_Rate = ?,"
                                   " Account_Default = CASE WHEN Account_Type = ? THEN Account_Default ELSE 0 END"
                                   " WHERE Account_Seq = ?"),
                    {account.type, account.accountClass, PoolOrderForType(account.type), name, number,
                     account.balanceBook, account.balanceTax, storedCode, taxRate, account.type, account.seq});
            result.key = account.seq;
        }
    });
    result.saved = true;
    return result;
}

// Returns false without writing for a missing account, a general-ledger account, or one that is
// already the default. Clearing every default of the type first leaves exactly one default for
// that type.
bool SetDefaultAccount(Database &db, AccountKey key)
{
    const std::optional<Account> account = LoadAccount(db, key);
    if (!account || account->type == AccountGeneralLedger || account->isDefault)
        return false;
    InUnitOfWork(db, [&] {
        db.exec(QStringLiteral("UPDATE tblAccount SET Account_Default = 0 WHERE Account_Type = ?"), {account->type});
        db.exec(QStringLiteral("UPDATE tblAccount SET Account_Default = 1 WHERE Account_Seq = ?"), {key});
    });
    return true;
}

// Checked in order: default flag, journals, asset groups. The first hit's text is returned, and
// empty means the account may be deleted.
QString AccountDeleteRefusal(Database &db, AccountKey key)
{
    if (db.ScalarInt(QStringLiteral("SELECT Account_Default FROM tblAccount WHERE Account_Seq = ?"), {key}) != 0)
        return QStringLiteral("Cannot delete default account");
    if (db.ScalarInt(QStringLiteral("SELECT COUNT(*) FROM tblJournal WHERE Journal_Account_Seq = ?"), {key}) > 0)
        return QStringLiteral("This Account has Transaction Journals and cannot be deleted.");
    if (db.ScalarInt(QStringLiteral("SELECT COUNT(*) FROM tblGroupAcc WHERE GroupAcc_Account_Seq = ?"), {key}) > 0)
        return QStringLiteral("There are some Asset Groups using this account. Account cannot be deleted.");
    return QString();
}

bool DeleteAccount(Database &db, Prompter &prompter, AccountKey key)
{
    // The refusal is shown instead of the question, so the user is asked only when the delete can
    // go ahead. Only Yes deletes.
    const QString refusal = AccountDeleteRefusal(db, key);
    if (!refusal.isEmpty()) {
        prompter.message(refusal, MessageKind::Warning);
        return false;
    }
    if (prompter.question(QStringLiteral("Delete this account?"), Buttons::YesNo) != Answer::Yes)
        return false;
    InUnitOfWork(db, [&] { db.exec(QStringLiteral("DELETE FROM tblAccount WHERE Account_Seq = ?"), {key}); });
    return true;
}

// -4, -3 and -2 each accept a pair of types, and any other code must equal the type exactly.
// LoadPickerAccounts filters with the same pairs.
bool PickerAccepts(int typeCode, int type)
{
    switch (typeCode) {
    case -4:
        return type == AccountTaxesCollected || type == AccountTaxesPaid;
    case -3:
        return type == AccountDepreciationExpense || type == AccountLossOnSale;
    case -2:
        return type == AccountBank || type == AccountLoan;
    default:
        return type == typeCode;
    }
}

// Matches a case-insensitive prefix of the trimmed text and returns the first hit in vector order.
// Example: "12" against numbers 1100, 1200, 1210 gives index 1. Blank text gives -1.
int AccountIndexForNumber(const std::vector<Account> &accounts, const QString &typed)
{
    const QString text = typed.trimmed();
    if (text.isEmpty())
        return -1;
    for (size_t i = 0; i < accounts.size(); ++i) {
        if (accounts[i].number.startsWith(text, Qt::CaseInsensitive))
            return int(i);
    }
    return -1;
}

// Sorting by number makes AccountIndexForNumber pick the lowest matching number.
std::vector<Account> LoadPickerAccounts(Database &db, int typeCode)
{
    QString filter;
    SqlParams params;
    switch (typeCode) {
    case -4:
    case -3:
    case -2:
        filter = QStringLiteral("Account_Type = ? OR Account_Type = ?");
        params = typeCode == -4   ? SqlParams{AccountTaxesCollected, AccountTaxesPaid}
                 : typeCode == -3 ? SqlParams{AccountDepreciationExpense, AccountLossOnSale}
                                  : SqlParams{AccountBank, AccountLoan};
        break;
    default:
        filter = QStringLiteral("Account_Type = ?");
        params = {typeCode};
        break;
    }
    Statement q = db.prepare(QStringLiteral("SELECT ") + kAccountColumns + QStringLiteral(" FROM tblAccount WHERE ")
                             + filter + QStringLiteral(" ORDER BY Account_Number"));
    q.bindAll(params);
    return readAccounts(q);
}

} // namespace fx
