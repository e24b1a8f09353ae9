#pragma once

// The actions of the ledger windows: accounts of the chart and tax codes.

#include "audit/ledgercheck.h"
#include "ledger/accounts.h"
#include "ledger/tax.h"
#include "usecases/actionguard.h"

namespace fx {
class AssetFile;
class Prompter;
} // namespace fx

namespace fx::usecase {

// "Account Details" OK, the account list's Delete and its default mark.
ActionOutcome<AccountSaveResult> SaveAccount(AssetFile &file, Prompter &prompter, const Account &account, EditMode mode);
ActionResult DeleteAccount(AssetFile &file, Prompter &prompter, AccountKey key);
ActionResult MakeDefaultAccount(AssetFile &file, Prompter &prompter, AccountKey key);

// "Tax Code Details" OK and the tax code list's Delete.
ActionOutcome<TaxSaveResult> SaveTaxCode(AssetFile &file, Prompter &prompter, const TaxCode &code, EditMode mode);
ActionResult DeleteTaxCode(AssetFile &file, Prompter &prompter, std::int64_t taxKey);

// "Register and Ledger Reconciliation": whether the books agree with the register as at a date
// of the current year (its end when the date is not set). Writes nothing; done unless the
// check could not be run.
ActionOutcome<LedgerCheckResult> CheckBooks(AssetFile &file, Prompter &prompter, Day asAt = Day());

} // namespace fx::usecase
