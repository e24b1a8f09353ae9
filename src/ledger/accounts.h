#pragma once

#include "store/codetables.h"
#include "store/money.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <vector>

namespace fx {

class Database;
class Prompter;

// An account key (Account_Seq); 0 means none.
using AccountKey = std::int64_t;

enum AccountClass : int {
    ClassAsset = 1,
    ClassLiability = 2,
    ClassEquity = 3,
    ClassIncome = 4,
    ClassCostOfSales = 5,
    ClassExpense = 6,
    ClassOtherIncome = 7,
    ClassOtherExpense = 8,
};

// The account types (Account_Type), named as AccountTypeName names them.
enum AccountTypeCode : int {
    AccountGeneralLedger = 0,
    AccountAssetsAtCost = 1,
    AccountBank = 2,
    AccountAccumulatedDepreciation = 3,
    AccountLowValuePool = 4,
    AccountPrivateUse = 5,
    AccountLoan = 6,
    AccountDepreciationExpense = 7,
    AccountProfitOnSale = 8,
    AccountLossOnSale = 9,
    AccountRevaluationReserve = 10,
    AccountRevaluationExpense = 11,
    AccountRevaluationGain = 12,
    AccountIndexationOnSale = 13,
    AccountUnclaimableDepreciation = 14,
    AccountUnapportionedBalancingCharge = 15,
    AccountGeneralSbePool = 16,
    AccountLongLifeSbePool = 17,
    AccountSoftwarePool = 18,
    AccountTaxesCollected = 19,
    AccountTaxesPaid = 20,
    AccountUnclaimableTaxesPaid = 21,
    AccountNonDepreciableAssets = 22,
    AccountCapitalGain = 23,
    AccountCapitalLoss = 24,
    AccountDepreciationAdjustmentGain = 25,
    AccountDepreciationAdjustmentLoss = 26,
    AccountGeneralSbePoolAdjustments = 27,
    AccountLongLifeSbePoolAdjustments = 28,
};
static_assert(AccountLongLifeSbePoolAdjustments + 1 == kAccountTypeCount, "every account type has its name");

// The tax rate an account carries in the user's ledger unless another is entered.
inline constexpr char16_t kDefaultLedgerTaxRate[] = u"BAS Excluded";
// The longest ledger code and tax-rate name an account keeps.
inline constexpr int kLedgerCodeWidth = 20;
inline constexpr int kLedgerTaxRateWidth = 50;

// One row of tblAccount.
struct Account
{
    AccountKey seq = 0;
    int type = 0;
    int accountClass = ClassAsset;
    QString number;
    QString name;
    bool isDefault = false;
    int poolOrder = 0;
    Money balanceBook; // retained balance: debit positive, credit negative
    Money balanceTax;
    Money drBook, crBook, drTax, crTax;
    QString ledgerCode; // the account's code in the user's own ledger; empty when not entered
    QString taxRate = QString::fromUtf16(kDefaultLedgerTaxRate); // the name of its tax rate there
};

// Sort key of the pool-account lists: 1 for the low-value pool, 2 for depreciation expense,
// 3 for accumulated depreciation, 0 for every other type.
int PoolOrderForType(int type);
// The class an account of this type normally has; nothing for the types that keep whatever
// class was chosen (17 and 18).
std::optional<int> DefaultClassForType(int type);
// Only balance-sheet accounts carry a retained (brought-forward) balance.
bool ClassHasRetainedBalance(int accountClass);
// A retained balance is entered as a debit for asset and equity accounts, as a credit for
// liabilities.
bool ClassBalanceIsDebit(int accountClass);
// The tax-rate names the account window offers (any other name may be typed): the rates an
// Australian ledger names for journals, "BAS Excluded" first.
QStringList LedgerTaxRateChoices();
// The tax-rate name as kept: trimmed, the default when empty.
QString LedgerTaxRateOr(const QString &taxRate);

// A retained balance as the account window enters it: its size and DR (debit) or CR.
struct BalanceEntry
{
    Money amount;
    bool debit = true;
};
// Debit when the balance is 0 or more.
BalanceEntry BalanceEntryFor(Money signedBalance);
// +amount for a debit, -amount for a credit.
Money SignedBalance(Money amount, bool debit);

std::optional<Account> LoadAccount(Database &db, AccountKey key);
// Every account in the order of the account list: number, type, default flag.
std::vector<Account> LoadAccountList(Database &db);

enum class EditMode { Edit = 2, New = 3 };

// The field a refused save points at, so the window can put the focus there.
enum class AccountField { None, Number, Name, LedgerCode, TaxRate };

struct AccountSaveResult
{
    bool saved = false;
    AccountKey key = 0;
    AccountField field = AccountField::None;
};

// The number that any number of accounts may carry (imported and converted charts use it).
inline constexpr char16_t kPlaceholderAccountNumber[] = u"xxxx";

// Validates and writes an account in one unit of work: number and name must not be blank
// after trimming, and the number must be unused by any other account unless it is the
// placeholder "xxxx"; the ledger code and the tax-rate name must fit their columns (an empty
// tax rate is the default one). The pool order follows the type. Refusals are shown through the
// prompter and write nothing. In new mode account.seq is ignored and the new key returned.
AccountSaveResult SaveAccount(Database &db, Prompter &prompter, const Account &account, EditMode mode);

// Makes an account the default of its type, clearing the flag on every other account of the
// type. False (and nothing written) for a type-0 account, an account that is already the
// default, or an unknown key.
bool SetDefaultAccount(Database &db, AccountKey key);

// Why an account cannot be deleted, in the order the checks run; empty when it can.
QString AccountDeleteRefusal(Database &db, AccountKey key);
// Runs the delete checks, asks "Delete this account?" and deletes on Yes. True when deleted.
bool DeleteAccount(Database &db, Prompter &prompter, AccountKey key);

// The accounts the account picker offers for a requested type code: -4 the tax accounts
// (19, 20), -3 depreciation expense or loss on sale (7, 9), -2 bank or loan (2, 6), any other
// value that type alone; ordered by number.
std::vector<Account> LoadPickerAccounts(Database &db, int typeCode);
// Whether an account of `type` is offered for the picker code.
bool PickerAccepts(int typeCode, int type);
// The first account whose number begins with the typed text (letter case ignored); -1 when
// none does or the text is empty.
int AccountIndexForNumber(const std::vector<Account> &accounts, const QString &typed);

} // namespace fx
