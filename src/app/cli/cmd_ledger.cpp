// The ledger listings (accounts, taxcodes, pools) and the check of the books against the register.
#include "cliargs.h"
#include "clifile.h"
#include "commands.h"
#include "consoleprompter.h"

#include "ledger/accounts.h"
#include "ledger/tax.h"
#include "pools/pools.h"
#include "store/codetables.h"
#include "usecases/ledgeractions.h"

#include <cstdio>

namespace fx::cli {
namespace {

// Booleans are written as True or False, as in the Default column of the account list.
QString trueFalse(bool value)
{
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

int runAccounts(const Args &args)
{
    ConsolePrompter prompter;
    auto file = OpenFileForCommand(args, prompter);
    if (!file)
        return 1;
    // The header and each row list the same seventeen columns in the same order; a column added to
    // one must be added to the other at the same place.
    PrintTabbedRow({"Seq", "Number", "Name", "Type", "TypeName", "Class", "ClassName", "Default", "PoolOrder",
                    "BalanceBook", "BalanceTax", "DRBook", "CRBook", "DRTax", "CRTax", "LedgerCode", "TaxRate"});
    for (const Account &a : LoadAccountList(file->db())) {
        PrintTabbedRow({QString::number(a.seq), a.number, a.name, QString::number(a.type), AccountTypeName(a.type),
                        QString::number(a.accountClass), AccountClassName(a.accountClass), trueFalse(a.isDefault),
                        QString::number(a.poolOrder), PlainAmount(a.balanceBook), PlainAmount(a.balanceTax),
                        PlainAmount(a.drBook), PlainAmount(a.crBook), PlainAmount(a.drTax), PlainAmount(a.crTax),
                        a.ledgerCode, a.taxRate});
    }
    return 0;
}

int runTaxCodes(const Args &args)
{
    ConsolePrompter prompter;
    auto file = OpenFileForCommand(args, prompter);
    if (!file)
        return 1;
    Database &db = file->db();
    // A key of 0 or below means no link and is never looked up; a positive key with no stored tax
    // code also gives an empty cell.
    auto codeOf = [&](std::int64_t key) {
        const auto code = key > 0 ? LoadTaxCode(db, key) : std::nullopt;
        return code ? code->code : QString();
    };
    // Thirteen header columns match the thirteen cells built per row below, in order.
    PrintTabbedRow({"Seq", "Code", "Description", "Type", "TypeName", "Rate", "LinkedAccount", "LinkedAccountName",
                    "LinkedGST", "LinkedLCT", "LCTThreshold", "LCTThresholdE", "CarLimit"});
    for (const TaxListRow &r : LoadTaxList(db)) {
        const TaxCode &t = r.code;
        const auto account = t.linkedAccount > 0 ? LoadAccount(db, t.linkedAccount) : std::nullopt;
        // The Seq column holds the tax code's key; the rate goes through Money so it prints with
        // exactly two decimals; the linked account is shown by number, while its name comes from
        // the list row rather than from the loaded account.
        PrintTabbedRow({QString::number(t.key), t.code, t.description, QString::number(t.type), TaxTypeName(t.type),
                        Money::fromLongDouble(t.rate).toPlain(2), account ? account->number : QString(),
                        r.accountName, codeOf(t.linkedGst), codeOf(t.linkedLct), PlainAmount(t.lctThreshold),
                        PlainAmount(t.lctThresholdFuelEfficient), PlainAmount(t.carLimit)});
    }
    return 0;
}

int runPools(const Args &args)
{
    // When --year is absent the year is 0 and is passed to LoadPoolLedger as is, which the pools
    // command text describes as every year; the range check applies only when --year is given, so
    // "--year 0" is refused.
    const int year = args.intValue(QStringLiteral("year"), 0);
    if (args.has(QStringLiteral("year")) && (year < 1900 || year > 9999))
        throw UsageError(QStringLiteral("--year must be a financial year such as 2016."));
    ConsolePrompter prompter;
    auto file = OpenFileForCommand(args, prompter);
    if (!file)
        return 1;
    const CompanySettingsTexts texts = file->companyTexts();
    PrintTabbedRow({"Pool", "PoolType", "Status", "Year", "YearRange", "OpenBalance", "Adjustments", "AssetsPooled",
                    "Depreciation", "Sales", "Closing", "ShownDepreciation", "ShownClosing", "YearInPool",
                    "Depreciation1", "Depreciation2", "Depreciation3", "Depreciation4"});
    // Pools are printed in this fixed order: low value, general, long life, then software, each
    // with its own ledger rows.
    for (int pool : {int(PoolLowValue), int(PoolGeneral), int(PoolLongLife), int(PoolSoftware)}) {
        const bool software = pool == PoolSoftware;
        for (const PoolLedgerRow &r : LoadPoolLedger(file->db(), file->settings(), pool, year)) {
            QStringList fields{PoolName(pool), QString::number(pool), PoolStatusText(texts, pool),
                               QString::number(r.year), r.yearRange};
            // Cells that do not apply to a pool are left empty rather than zero: software has no
            // opening balance, adjustments or sales, low value has no adjustments, and only
            // software fills the year-in-pool cell.
            fields << (software ? QString() : PlainAmount(r.openBalance))
                   << (software || pool == PoolLowValue ? QString() : PlainAmount(r.adjustments))
                   << PlainAmount(r.pooled) << PlainAmount(r.depreciation)
                   << (software ? QString() : PlainAmount(r.sales)) << PlainAmount(r.closing)
                   << PlainAmount(r.shownDepreciation) << PlainAmount(r.shownClosing)
                   << (software ? QString::number(r.yearInPool) : QString());
            // Only software fills the per-year depreciation cells; for other pools each entry of
            // depreciationByYear still adds an empty cell, so the row length follows that vector's
            // size while the header names four such columns.
            for (const Money &d : r.depreciationByYear)
                fields << (software ? PlainAmount(d) : QString());
            PrintTabbedRow(fields);
        }
    }
    return 0;
}

int runCheck(const Args &args)
{
    // --to and --year cannot be combined; a valid --year must be the current year, so it leaves
    // asAt null just as giving neither option does, and CheckBooks then receives a null date,
    // described in the option text as the year's last day.
    const Day asAt = OptionalDateOption(args, QStringLiteral("to"));
    const bool yearGiven = args.has(QStringLiteral("year"));
    const int year = args.intValue(QStringLiteral("year"), 0);
    if (yearGiven && !asAt.isNull())
        throw UsageError(QStringLiteral("Give --to or --year, not both."));
    ConsolePrompter prompter;
    auto file = OpenFileForCommand(args, prompter);
    if (!file)
        return 1;
    const Day yearStart = file->state().FinYearStart;
    const Day yearEnd = file->state().FinYearEnd;
    // Only the current year's journals are kept; earlier years live on as balances brought forward.
    if (yearGiven && year != file->state().CurrentYear)
        throw UsageError(QStringLiteral("--year must be the file's current financial year (%1): earlier years are closed "
                                        "into the balances brought forward.")
                             .arg(file->state().CurrentYear));
    // The --to date must fall inside the current financial year, both ends included.
    if (!asAt.isNull() && (asAt < yearStart || asAt > yearEnd))
        throw UsageError(QStringLiteral("--to must be a date of the current financial year (%1 to %2).")
                             .arg(yearStart.toString(), yearEnd.toString()));
    const auto check = usecase::CheckBooks(*file, prompter, asAt);
    if (!check.done())
        return 1;
    const LedgerCheckResult &r = check.detail;
    // Every difference is printed before the summary line, and the exit code is 0 only when the
    // books agree.
    for (const LedgerDifference &d : r.differences)
        std::printf("%s\n", qPrintable(d.text()));
    if (r.agrees())
        std::printf("The books agree with the register as at %s (%d assets, %d accounts, book and tax).\n",
                    qPrintable(r.asAt.toString()), r.assets, r.accounts);
    else
        std::printf("%d difference%s between the books and the register as at %s.\n", int(r.differences.size()),
                    r.differences.size() == 1 ? "" : "s", qPrintable(r.asAt.toString()));
    return r.agrees() ? 0 : 1;
}

} // namespace

const CommandSpec kCheckCommand{
    "check",
    "Check that the books agree with the register",
    {{"FILE", "the asset file"}},
    {
        {"to", "DATE", "the date of the current financial year to check as at", "the year's last day"},
        {"year", "Y", "the current financial year, such as 2025, checked as at its last day", "the current year"},
        kPasswordOption,
    },
    runCheck,
    "Works the accounts and the depreciation out to the date on the book and the tax side, and checks that debits "
    "equal credits, that every transaction balances, that the cost, accumulated depreciation, revaluation and pool "
    "accounts hold what the register's assets and pool ledgers say, that each asset's history leads to its values, "
    "and that no amount holds a fraction of a cent. Prints one line per difference and a closing line; exits 1 when "
    "anything disagrees. The file is left as it was.",
};

const CommandSpec kAccountsCommand{
    "accounts",
    "List the chart of accounts",
    {{"FILE", "the asset file"}},
    {kPasswordOption},
    runAccounts,
    "One tab-separated line per account with its balances, amounts as plain decimals, then its code and tax rate in "
    "the user's own ledger (the ledger code is empty until entered).",
};

const CommandSpec kTaxCodesCommand{
    "taxcodes",
    "List the tax codes",
    {{"FILE", "the asset file"}},
    {kPasswordOption},
    runTaxCodes,
    "One tab-separated line per tax code with its rate, linked accounts and thresholds.",
};

const CommandSpec kPoolsCommand{
    "pools",
    "List the pool ledgers",
    {{"FILE", "the asset file"}},
    {
        {"year", "Y", "only the ledger lines of this financial year, such as 2016", "every year"},
        kPasswordOption,
    },
    runPools,
    "One tab-separated line per pool and year, amounts as plain decimals.",
};

} // namespace fx::cli
