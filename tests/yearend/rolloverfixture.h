#pragma once

// Helpers of the year-end tests: the wizard run to its ready page and finished as the user
// would, the file reopened as the main window reopens it, and read-outs of pool rows,
// transactions and journal lines.

#include "../domain/postingfixture.h"

#include "ledger/tax.h"
#include "pools/pools.h"
#include "store/codetables.h"
#include "usecases/startnewyear.h"
#include "yearend/eoywizard.h"

#include <functional>

namespace fx::test {

// Walks the wizard to its ready page, letting `onPage` answer each page, then Finish.
inline StartNewYearOutcome Roll(AssetFile &file, Prompter &prompter,
                                const std::function<void(EndOfYearWizard &)> &onPage = {})
{
    EndOfYearWizard wizard(file, prompter);
    while (wizard.page() != EoyPageReady) {
        if (onPage)
            onPage(wizard);
        wizard.next();
    }
    return StartNewYear(wizard, prompter);
}

// The file opened again (the rollover leaves the open file's settings behind).
inline void Reopen(std::unique_ptr<AssetFile> &file)
{
    const QString path = file->path();
    file.reset();
    ScriptedPrompter prompter;
    file = LoadAssetFile(path, prompter);
    QVERIFY(file);
}

// One year of a pool ledger as "open .. pooled .. adj .. dep .. sales ..".
inline QString PoolRow(AssetFile &file, int poolType, int year)
{
    const std::vector<PoolLedgerRow> rows = LoadPoolLedger(file.db(), file.settings(), poolType, year);
    if (rows.empty())
        return QStringLiteral("none");
    const PoolLedgerRow &r = rows.front();
    if (poolType == PoolSoftware)
        return QStringLiteral("yip %1 pooled %2 dep %3/%4/%5/%6")
            .arg(r.yearInPool)
            .arg(r.pooled.toPlain(2), r.depreciationByYear[0].toPlain(2), r.depreciationByYear[1].toPlain(2),
                 r.depreciationByYear[2].toPlain(2), r.depreciationByYear[3].toPlain(2));
    return QStringLiteral("open %1 pooled %2 adj %3 dep %4 sales %5")
        .arg(r.openBalance.toPlain(2), r.pooled.toPlain(2), r.adjustments.toPlain(2), r.depreciation.toPlain(2),
             r.sales.toPlain(2));
}

// Every transaction as "type description dd/mm/yyyy", in entry order.
inline QStringList Transactions(Database &db)
{
    QStringList out;
    Statement s = db.prepare(QStringLiteral("SELECT Transaction_Type, Transaction_Description, Transaction_Date"
                                            " FROM tblTransaction ORDER BY Transaction_Seq"));
    while (s.next())
        out << QStringLiteral("%1 %2 %3").arg(s.toInt(0)).arg(s.toText(1), s.toDay(2).toString());
    return out;
}

inline std::int64_t TransactionKey(Database &db, std::int64_t assetKey, int type)
{
    return db.ScalarInt(QStringLiteral("SELECT MAX(Transaction_Seq) FROM tblTransaction WHERE Transaction_Asset_Seq = ?"
                                       " AND Transaction_Type = ?"),
                        {static_cast<long long>(assetKey), type});
}

// Columns of an asset as "name=value" texts (amounts as plain decimals, dates dd/mm/yyyy).
inline QString AssetColumns(Database &db, std::int64_t assetKey, const QStringList &columns)
{
    QStringList out;
    for (const QString &c : columns) {
        // Column names come from the tests only.
        Statement s = db.prepare(QStringLiteral("SELECT ") + c + QStringLiteral(" FROM tblAsset WHERE Asset_Seq = ?"));
        s.bind(1, static_cast<long long>(assetKey));
        if (!s.next())
            return QStringLiteral("gone");
        QString value;
        if (c.contains(QLatin1String("Life")))
            value = QString::number(s.toReal(0));
        else if (c.contains(QLatin1String("Date")))
            value = s.toDay(0).toString();
        else if (c.contains(QLatin1String("Depn")) || c.contains(QLatin1String("OWDV")) || c.contains(QLatin1String("Amount"))
                 || c.contains(QLatin1String("Adjustment")))
            value = s.toMoney(0).toPlain(2);
        else
            value = s.toText(0);
        out << c.mid(6) + u'=' + value;
    }
    return out.join(u' ');
}

inline std::int64_t TaxCodeKey(AssetFile &file, const char *code)
{
    return TaxKeyForCode(file.db(), QString::fromLatin1(code));
}

} // namespace fx::test
