/*
 * Wraps each ledger save, delete or default change in a guarded action on the file's database and
 * passes the prompter down so the rules can warn and ask. Saves return the rule's own result
 * through RunSaveAction; deletes and the default mark return the action status together with the
 * key they worked on. CheckBooks runs under RunFileAction instead and keeps the check result in
 * the outcome.
 */
#include "usecases/ledgeractions.h"

#include "store/assetfile.h"

namespace fx::usecase {

ActionOutcome<AccountSaveResult> SaveAccount(AssetFile &file, Prompter &prompter, const Account &account, EditMode mode)
{
    return RunSaveAction<AccountSaveResult>(file.db(), prompter, QStringLiteral("Saving the account"),
                                            [&] { return fx::SaveAccount(file.db(), prompter, account, mode); });
}

ActionResult DeleteAccount(AssetFile &file, Prompter &prompter, AccountKey key)
{
    // The key goes back with the status whatever the outcome.
    return {RunAction(file.db(), prompter, QStringLiteral("Deleting the account"),
                      [&] { return fx::DeleteAccount(file.db(), prompter, key); }),
            key};
}

ActionResult MakeDefaultAccount(AssetFile &file, Prompter &prompter, AccountKey key)
{
    return {RunAction(file.db(), prompter, QStringLiteral("Making the account the default"),
                      [&] { return SetDefaultAccount(file.db(), key); }),
            key};
}

ActionOutcome<TaxSaveResult> SaveTaxCode(AssetFile &file, Prompter &prompter, const TaxCode &code, EditMode mode)
{
    return RunSaveAction<TaxSaveResult>(file.db(), prompter, QStringLiteral("Saving the tax code"),
                                        [&] { return fx::SaveTaxCode(file.db(), prompter, code, mode); });
}

ActionResult DeleteTaxCode(AssetFile &file, Prompter &prompter, std::int64_t taxKey)
{
    return {RunAction(file.db(), prompter, QStringLiteral("Deleting the tax code"),
                      [&] { return fx::DeleteTaxCode(file.db(), prompter, taxKey); }),
            taxKey};
}

ActionOutcome<LedgerCheckResult> CheckBooks(AssetFile &file, Prompter &prompter, Day asAt)
{
    ActionOutcome<LedgerCheckResult> out;
    // A null date stands for the file's FinYearEnd.
    const Day date = asAt.isNull() ? file.state().FinYearEnd : asAt;
    out.status = RunFileAction(prompter, QStringLiteral("Checking the books against the register"), [&] {
        // The lambda reports success once the check has run; whether the books agree is in detail,
        // not in the status.
        out.detail = CheckBooksAgainstRegister(file, date, prompter);
        return true;
    });
    return out;
}

} // namespace fx::usecase
