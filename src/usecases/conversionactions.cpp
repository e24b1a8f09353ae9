#include "usecases/conversionactions.h"

#include "domain/asset.h"
#include "domain/assetrow.h"
#include "interchange/cnvfile.h"
#include "interchange/importlookups.h"
#include "ledger/accounts.h"
#include "store/assetfile.h"
#include "store/assetlistrebuild.h"
#include "store/codetables.h"
#include "store/database.h"
#include "store/prompter.h"

namespace fx::usecase {
namespace {

// Lives are kept x 10000, as amounts are.
Money decimal(double value)
{
    return Money::fromLongDouble(value);
}

bool addGroup(Database &db, const CnvGroup &g)
{
    if (GroupSeqByName(db, g.name) != 0)
        return false;
    db.exec(QStringLiteral("INSERT INTO tblGroup (Group_Name, Group_Type, Group_Book_Method, Group_Book_Life,"
                           " Group_Book_Calculated, Group_Tax_Method, Group_Tax_Life, Group_Tax_Calculated)"
                           " VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
            {g.name, g.groupType, g.bookMethod, decimal(g.bookLife), g.bookBasis, g.taxMethod, decimal(g.taxLife), g.taxBasis});
    const std::int64_t group = GroupSeqByName(db, g.name);
    Statement defaults = db.prepare(QStringLiteral("SELECT Account_Seq FROM tblAccount WHERE Account_Default <> 0 AND"
                                                   " Account_Type IN (?, ?, ?) ORDER BY Account_Type"));
    defaults.bindAll({int(AccountAssetsAtCost), int(AccountAccumulatedDepreciation), int(AccountDepreciationExpense)});
    std::vector<std::int64_t> accounts;
    while (defaults.next())
        accounts.push_back(defaults.toInt(0));
    for (std::int64_t account : accounts)
        db.exec(QStringLiteral("INSERT INTO tblGroupAcc (GroupAcc_Group_Seq, GroupAcc_Account_Seq) VALUES (?, ?)"),
                {group, account});
    return true;
}

void addAsset(AssetFile &file, const CnvAsset &r)
{
    Database &db = file.db();
    TAsset a(file);
    a.ResetAsset();
    qsizetype zeros = 0;
    while (zeros < r.id.size() && r.id[zeros] == u'0')
        ++zeros;
    a.id = r.id.mid(zeros);
    if (a.id.isEmpty() || AssetSeqById(db, a.id) != 0)
        a.id = NextAutomaticAssetId(db);
    a.assetType = AssetKindDetail;
    a.description = r.description;
    a.SetGroup(GroupSeqByName(db, r.group.name));
    a.SetTaxCode(r.taxCode.isEmpty() ? 0 : TaxSeqByCode(db, r.taxCode));
    a.taxInclusive = r.taxInclusive;
    a.dateAcquired = r.acquired;
    a.costDisplayed = r.costDisplayed;
    a.cost = r.cost;
    a.costLimit = r.costLimit;
    a.privateUse = r.privateUse;
    a.bookMethod = r.bookMethod;
    a.bookCalculated = r.bookBasis;
    a.taxMethod = r.taxMethod;
    a.taxCalculated = r.taxBasis;
    a.pooled = r.pooled;
    a.datePooled = r.datePooled;
    a.poolType = r.poolType;
    a.amountPooled = r.amountPooled;
    a.taxValue = r.taxValue;
    // Both sides depreciate by effective life.
    a.useRate = false;
    a.bookRateType = a.taxRateType = RateTypeLife;
    a.SetLife(SideBook, r.bookLife);
    a.SetLife(SideTax, r.taxLife);
    a.RecalculateCost();
    a.AllowedTaxMethods();
    a.BookPriorDepreciation();
    a.TaxPriorDepreciation();
    a.ApplyPoolType();
    a.CalculatePoolAmount();
    a.SaveAsset();
}

} // namespace

ConversionOutcome ImportConversionFile(AssetFile &file, Prompter &prompter, const QString &path)
{
    ConversionOutcome out;
    const CnvRead read = ReadCnvFile(path);
    if (!read.file) {
        prompter.message(QStringLiteral("The conversion file %1 cannot be imported.\n%2\nNothing was imported.")
                             .arg(path, read.error),
                         MessageKind::Error);
        out.status = ActionStatus::Failed;
        return out;
    }
    out.status = RunAction(file.db(), prompter, QStringLiteral("Importing the conversion file"), [&] {
        ProgressScope progress(prompter, QStringLiteral("Conversion File"), int(read.file->assets.size()));
        for (const CnvGroup &g : read.file->groups)
            out.groupsAdded += addGroup(file.db(), g) ? 1 : 0;
        int done = 0;
        for (const CnvAsset &a : read.file->assets) {
            addAsset(file, a);
            ++out.assetsAdded;
            progress.step(++done);
        }
        RebuildAssetList(file.db());
        return true;
    });
    if (!out.done())
        out.groupsAdded = out.assetsAdded = 0;
    return out;
}

QString ConversionDoneMessage()
{
    return QStringLiteral("Program will now close for the changes to take effect. Please restart program.");
}

} // namespace fx::usecase
