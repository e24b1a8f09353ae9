/*
 * Formats one disagreement as a line of text, and runs the whole check over one shared context.
 * The check opens a unit of work, works the account totals and the depreciation journal out to the
 * date, and builds the context. It then calls each family of rules in turn, and each appends what
 * disagrees to the result's differences. The unit of work is never committed here.
 */
#include "audit/ledgercheck.h"

#include "audit/ledgercheckrules.h"
#include "depreciation/runs.h"
#include "ledger/posting.h"
#include "store/assetfile.h"
#include "store/codetables.h"
#include "store/database.h"

namespace fx {

QString LedgerDifference::text() const
{
    // The section after the semicolon is for negative amounts, which are shown in parentheses.
    const QString format = QStringLiteral("#,0.00;(#,0.00)");
    QString line;
    // A side of -1 (neither, as for the whole-cents rows) gets no prefix.
    if (side == SideBook)
        line = QStringLiteral("Book: ");
    else if (side == SideTax)
        line = QStringLiteral("Tax: ");
    line += subject + QStringLiteral(": ") + rule + QStringLiteral(": ") + ledgerLabel + u' ' + FormatMoney(ledger, format)
            + QStringLiteral(", ") + expectedLabel + u' ' + FormatMoney(expected, format) + QStringLiteral(", difference ")
            + FormatMoney(ledger - expected, format);
    if (!assets.isEmpty())
        line += QStringLiteral(" (assets: ") + assets.join(QStringLiteral(", ")) + u')';
    return line;
}

LedgerCheckResult CheckBooksAgainstRegister(AssetFile &file, Day asAt, Prompter &prompter)
{
    LedgerCheckResult result;
    result.asAt = asAt;
    Database &db = file.db();
    const FinYearContext fy = MakeFinYearContext(file.state());
    // The account totals and the depreciation journal are worked out as the reports work them
    // out, then rolled back with everything else the check wrote.
    UnitOfWork scratch(db);
    // The account totals must be worked out before LoadAccountList reads them into the context,
    // since every rule compares against those totals.
    RecomputeAccountTotals(db, asAt, fy.start, LedgerSides::Both, DepreciationJournalRunFor(fy, prompter));
    LedgerCheckContext c{db, file.state(), fy, asAt, LoadAccountList(db), result.differences};
    result.accounts = int(c.accounts.size());
    CheckDebitsEqualCredits(c);
    result.assets = CheckAssetAccountsAndHistory(c, prompter);
    CheckPoolLedgers(c, file.settings());
    CheckWholeCents(c);
    return result;
}

} // namespace fx
