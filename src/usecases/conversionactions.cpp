/*
 * Imports a conversion file into the open asset file, all or nothing. The file is read, then every
 * group and asset value is checked against the ranges the asset and group windows accept. Any
 * problem refuses the whole file with a listed report and writes nothing. A file with no problems
 * is written inside one RunAction: groups first, so each asset can find its group by name, then
 * the assets with progress, then the asset list rebuild. When the action does not finish, the
 * reported counts go back to zero.
 */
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
#include "store/openfilestate.h"

namespace fx::usecase {
namespace {

// Lives are kept x 10000, as amounts are.
Money decimal(double value)
{
    return Money::fromLongDouble(value);
}

// The values of a conversion file held to the ranges the asset and group windows take: every
// problem, each naming its record and value.
class CnvChecks
{
public:
    // The file is held by reference, so it must outlive the checker; asset checks read its
    // financial year and build a probe asset on it.
    explicit CnvChecks(AssetFile &file) : m_file(file) {}

    // Filled in check order, one "<place>: <what>." entry per failed check, so one record can add
    // several entries.
    QStringList problems;

    // Sets the place first, so every problem found below names this group. Group sides pass a null
    // date and no life requirement, so a life is checked only when one is given.
    void group(const CnvGroup &g, const QString &place)
    {
        m_place = place;
        text(QStringLiteral("group name"), g.name, 50, false);
        inRange(QStringLiteral("group type"), g.groupType, GroupGeneral, GroupSoftware);
        // A group without a life is one whose life the group window asks for later.
        side(QStringLiteral("book"), g.bookMethod, MethodFullAtPurchase, g.bookLife, g.bookBasis, Day(), false);
        // The tax side accepts methods up to MethodPooledSoftware, while the book side stops at
        // MethodFullAtPurchase.
        side(QStringLiteral("tax"), g.taxMethod, MethodPooledSoftware, g.taxLife, g.taxBasis, Day(), false);
    }

    void asset(const CnvAsset &a, const QString &place)
    {
        // The ID is cut to 20 characters so an overlong one still names its record, e.g. "Asset 3
        // of 12 (ID A17)"; an empty ID shows only the position.
        m_place = place + (a.id.isEmpty() ? QString() : QStringLiteral(" (ID %1)").arg(a.id.left(20)));
        // The ID may be empty, since addAsset gives such an asset an automatic ID.
        text(QStringLiteral("asset ID"), a.id, 10, true);
        text(QStringLiteral("description"), a.description, 50, false);
        // Unlike the static private use and life checks, the acquisition date check runs on an
        // asset of this file.
        TAsset probe(m_file);
        if (const AssetValidation v = probe.CheckAcquisitionDate(a.acquired); !v.ok())
            add(QStringLiteral("the acquisition date %1: %2").arg(a.acquired.toString(), v.message));
        amount(QStringLiteral("displayed cost"), a.costDisplayed);
        amount(QStringLiteral("cost"), a.cost);
        amount(QStringLiteral("cost limit"), a.costLimit);
        amount(QStringLiteral("amount pooled"), a.amountPooled);
        amount(QStringLiteral("tax value"), a.taxValue);
        if (const AssetValidation v = TAsset::CheckPrivateUse(a.privateUse); !v.ok())
            add(QStringLiteral("the private use %1: %2").arg(a.privateUse).arg(v.message));
        // Asset sides require a life for the methods that depreciate by life, and check it against
        // the asset's own acquisition date.
        side(QStringLiteral("book"), a.bookMethod, MethodFullAtPurchase, a.bookLife, a.bookBasis, a.acquired, true);
        side(QStringLiteral("tax"), a.taxMethod, MethodPooledSoftware, a.taxLife, a.taxBasis, a.acquired, true);
        inRange(QStringLiteral("pool type"), a.poolType, PoolSoftware, PoolNone);
        // A null pooled date is not checked; only a date after the current financial year's end is
        // refused.
        if (!a.datePooled.isNull() && a.datePooled > m_file.state().FinYearEnd)
            add(QStringLiteral("the pooled date %1 is after the end of the current financial year").arg(a.datePooled.toString()));
    }

private:
    void add(const QString &what) { problems << QStringLiteral("%1: %2.").arg(m_place, what); }

    // Blank means whitespace only. The width is measured on the untrimmed value, e.g. a
    // 55-character description with width 50 gives "the description is 55 characters long, more
    // than 50".
    void text(const QString &what, const QString &value, int width, bool mayBeEmpty)
    {
        if (!mayBeEmpty && value.trimmed().isEmpty())
            add(QStringLiteral("the %1 is empty").arg(what));
        else if (value.size() > width)
            add(QStringLiteral("the %1 is %2 characters long, more than %3").arg(what).arg(value.size()).arg(width));
    }
    // Both ends are allowed: with 0 to 3, the value 3 passes and 4 is reported.
    void inRange(const QString &what, int value, int lowest, int highest)
    {
        if (value < lowest || value > highest)
            add(QStringLiteral("the %1 %2 is not one of %3 to %4").arg(what).arg(value).arg(lowest).arg(highest));
    }
    void amount(const QString &what, Money value)
    {
        // The negative check comes first, so AmountEntryProblem only sees zero or more. The value
        // is shown with two decimals.
        if (value < Money())
            add(QStringLiteral("the %1 %2 is negative").arg(what, value.toPlain(2)));
        else if (const QString problem = AmountEntryProblem(value); !problem.isEmpty())
            add(QStringLiteral("the %1 %2: %3").arg(what, value.toPlain(2), problem));
    }
    // A side's method, basis and effective life: the methods that depreciate by life need
    // one (when `lifeRequired`), and any life given must be one a life box takes.
    void side(const QString &name, int method, int lastMethod, double life, int basis, Day acquired, bool lifeRequired)
    {
        inRange(name + QStringLiteral(" method"), method, MethodDiminishingValue, lastMethod);
        inRange(name + QStringLiteral(" calculation basis"), basis, BasisDaily, BasisMonthly);
        // Only diminishing value and prime cost need a life, and only when the caller requires
        // one.
        const bool needsLife = lifeRequired && (method == MethodDiminishingValue || method == MethodPrimeCost);
        const AssetValidation v = TAsset::CheckLife(method, life, acquired);
        // A life problem counts only when a life is needed or is non-zero, and only when CheckLife
        // gives an error rather than a warning. A group life of 0 is never reported; a prime cost
        // asset with life 0 is reported whenever CheckLife refuses it.
        if ((needsLife || life != 0) && !v.ok() && !v.warningOnly())
            add(QStringLiteral("the %1 effective life %2: %3").arg(name).arg(life).arg(v.message));
    }

    AssetFile &m_file;
    QString m_place;
};

// Every problem of the file's values; empty when all are in range.
QStringList cnvProblems(AssetFile &file, const CnvFile &cnv)
{
    CnvChecks checks(file);
    const auto count = [](std::size_t n) { return QString::number(n); };
    // Groups are listed before assets, each numbered from 1 with its total, e.g. "Group 2 of 5".
    for (std::size_t i = 0; i < cnv.groups.size(); ++i)
        checks.group(cnv.groups[i], QStringLiteral("Group %1 of %2").arg(i + 1).arg(count(cnv.groups.size())));
    for (std::size_t i = 0; i < cnv.assets.size(); ++i)
        checks.asset(cnv.assets[i], QStringLiteral("Asset %1 of %2").arg(i + 1).arg(count(cnv.assets.size())));
    return checks.problems;
}

// The problems as the refusal lists them: the first ten, and how many more there are.
QString problemList(const QStringList &problems)
{
    // Fourteen problems give the first ten lines, then "... and 4 more.".
    constexpr int kShown = 10;
    QStringList shown = problems.mid(0, kShown);
    if (problems.size() > kShown)
        shown << QStringLiteral("... and %1 more.").arg(problems.size() - kShown);
    return shown.join(u'\n');
}

bool addGroup(Database &db, const CnvGroup &g)
{
    // A group whose name is already in the file is skipped and left as it is, so it is not counted
    // as added.
    if (GroupSeqByName(db, g.name) != 0)
        return false;
    db.exec(QStringLiteral("INSERT INTO tblGroup (Group_Name, Group_Type, Group_Book_Method, Group_Book_Life,"
                           " Group_Book_Calculated, Group_Tax_Method, Group_Tax_Life, Group_Tax_Calculated)"
                           " VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
            {g.name, g.groupType, g.bookMethod, decimal(g.bookLife), g.bookBasis, g.taxMethod, decimal(g.taxLife), g.taxBasis});
    // The new group's sequence number is found by its name, which the check above shows was
    // unique.
    const std::int64_t group = GroupSeqByName(db, g.name);
    // The file's default accounts of the three types are linked to the new group, in account type
    // order.
    Statement defaults = db.prepare(QStringLiteral("SELECT Account_Seq FROM tblAccount WHERE Account_Default <> 0 AND"
                                                   " Account_Type IN (?, ?, ?) ORDER BY Account_Type"));
    defaults.bindAll({int(AccountAssetsAtCost), int(AccountAccumulatedDepreciation), int(AccountDepreciationExpense)});
    // The defaults are read into a vector first, so the select has finished before the inserts run
    // on the same connection.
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
    // Leading zeros are stripped, so "00123" becomes "123". "000" becomes empty and gets an
    // automatic ID, as does an ID the file already has, so an import never overwrites an existing
    // asset.
    qsizetype zeros = 0;
    while (zeros < r.id.size() && r.id[zeros] == u'0')
        ++zeros;
    a.id = r.id.mid(zeros);
    if (a.id.isEmpty() || AssetSeqById(db, a.id) != 0)
        a.id = NextAutomaticAssetId(db);
    a.assetType = AssetKindDetail;
    a.description = r.description;
    // The group must already be in the file, which the group loop ensures for the file's own
    // groups. An empty tax code gives 0.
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
    // The derived values are calculated only after every field and both lives are set, and the
    // asset is saved last.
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
    // A read error becomes the only problem, so it is reported the same way as failed checks.
    const QStringList problems = read.file ? cnvProblems(file, *read.file) : QStringList{read.error};
    if (!problems.isEmpty()) {
        prompter.message(QStringLiteral("The conversion file %1 cannot be imported.\n%2\nNothing was imported.")
                             .arg(path, problemList(problems)),
                         MessageKind::Error);
        out.status = ActionStatus::Failed;
        return out;
    }
    out.status = RunAction(file.db(), prompter, QStringLiteral("Importing the conversion file"), [&] {
        // Progress counts assets only; groups are added before the first step.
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
    // Counts are cleared when the action did not finish, so the caller never reports additions
    // from an unfinished import.
    if (!out.done())
        out.groupsAdded = out.assetsAdded = 0;
    return out;
}

QString ConversionDoneMessage()
{
    return QStringLiteral("Program will now close for the changes to take effect. Please restart program.");
}

} // namespace fx::usecase
