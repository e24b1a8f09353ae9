/*
 * Builds the asset lists and the group list the upgrade assistant shows from the new file, and
 * checks an effective life against a depreciation method. LoadConversionList picks, per list kind,
 * a WHERE condition, its parameters and a mark expression, then substitutes them into one shared
 * SELECT over detail assets, ordered by numeric then text ID. The mark expression becomes each
 * row's selected flag. LoadConversionGroups reads every group ordered by name.
 * EffectiveLifeAllowed is the life rule the session's edits apply.
 */
#include "stsconvert/conversionlists.h"

#include "store/codetables.h"
#include "store/database.h"
#include "stsconvert/conversionfile.h"

namespace fx {

std::vector<ConversionAsset> LoadConversionList(Database &db, ConversionList list, const ConversionFileValues &values,
                                                const ConversionListParameters &parameters)
{
    QString where;
    // Lists without a user selection use the constant 0 as their mark, so every row comes back
    // with selected false.
    QString mark = QStringLiteral("0");
    SqlParams params;
    switch (list) {
    case ConversionList::RateAssets:
        where = QStringLiteral("g.Group_Buildings = 0 AND a.Asset_Use_Rate = 1");
        break;
    case ConversionList::LongLifeCandidates:
        where = QStringLiteral("g.Group_Buildings = 0 AND a.Asset_Tax_Depreciation_Life > ? AND a.Asset_Date_Acquired < ?"
                               " AND a.Asset_Tax_Depreciation_Method NOT IN (2, 3) AND a.Asset_Pooled = 0");
        // The values follow the order of the ? marks: a tax life above the pool limit (25 by
        // default), then an acquisition date before the financial year starts.
        params = {parameters.generalPoolLimit, values.finYearStart};
        mark = QStringLiteral("a.Asset_Acquisition_Acc_Seq > 0");
        break;
    case ConversionList::Under300:
        where = QStringLiteral("a.Asset_Cost <= ? AND a.Asset_Date_Acquired >= ? AND a.Asset_Tax_Depreciation_Method <> 3");
        params = {parameters.nonStsLimit, values.finYearStart};
        mark = QStringLiteral("a.Asset_Reconciled");
        break;
    case ConversionList::Equals1000:
        where = QStringLiteral("a.Asset_Scanned = 1");
        break;
    case ConversionList::FullDepreciationOver1000:
        where = QStringLiteral("a.Asset_WDV_Book = ?");
        // The full-depreciation marks hold the money value 1, so the comparison binds
        // Money::fromUnits(1) rather than a plain integer.
        params = {Money::fromUnits(1)};
        break;
    case ConversionList::FullDepreciationOver300:
        where = QStringLiteral("a.Asset_WDV_Notional = ?");
        params = {Money::fromUnits(1)};
        break;
    }
    // %1 and %2 are text substituted into the SQL, not bound values; the mark always lands in
    // column 12.
    Statement q = db.prepareOnce(
        QStringLiteral("SELECT a.Asset_Seq, a.Asset_ID, a.Asset_Description, g.Group_Name, a.Asset_Date_Acquired,"
                       " a.Asset_Cost, a.Asset_Book_Depreciation_Method, a.Asset_Tax_Depreciation_Method,"
                       " a.Asset_Tax_Depreciation_Calculated, a.Asset_Book_Depreciation_Life,"
                       " a.Asset_Tax_Depreciation_Life, a.Asset_Private_Use, %1"
                       " FROM tblAsset a LEFT JOIN tblGroup g ON a.Asset_Group_Seq = g.Group_Seq"
                       " WHERE a.Asset_Asset_Type = ? AND %2 ORDER BY a.Asset_ID_Numeric, a.Asset_ID")
            .arg(mark, where));
    // Parameter 1 restricts rows to detail assets, so the list's own parameters are bound from
    // index 2: params[0] to 2, params[1] to 3.
    q.bind(1, int(AssetKindDetail));
    for (std::size_t i = 0; i < params.size(); ++i)
        q.bind(int(i) + 2, params[i]);
    std::vector<ConversionAsset> rows;
    while (q.next()) {
        ConversionAsset a;
        a.seq = q.toInt(0);
        a.id = q.toText(1);
        a.description = q.toText(2);
        a.group = q.toText(3);
        a.acquired = q.toDay(4);
        a.cost = q.toMoney(5);
        a.bookMethod = int(q.toInt(6));
        a.taxMethod = int(q.toInt(7));
        a.taxCalculated = int(q.toInt(8));
        a.bookLife = q.toReal(9);
        a.taxLife = q.toReal(10);
        a.privateUse = q.toReal(11);
        // Column 12 is the list's mark expression.
        a.selected = q.toBool(12);
        rows.push_back(a);
    }
    return rows;
}

std::vector<ConversionGroup> LoadConversionGroups(Database &db)
{
    Statement q = db.prepareOnce(QStringLiteral(
        "SELECT Group_Seq, Group_Name, Group_Buildings, Group_Motor_Vehicles, Group_Book_Method, Group_Book_Life,"
        " Group_Book_Rate, Group_Tax_Method, Group_Tax_Life, Group_Tax_Rate FROM tblGroup ORDER BY Group_Name"));
    std::vector<ConversionGroup> rows;
    while (q.next()) {
        ConversionGroup g;
        g.seq = q.toInt(0);
        g.name = q.toText(1);
        // A group flagged as both buildings and motor vehicles is typed as buildings; one flagged
        // as neither is general.
        g.type = q.toBool(2) ? GroupBuildings : q.toBool(3) ? GroupMotorVehicles : GroupGeneral;
        g.bookMethod = int(q.toInt(4));
        // Group lives and rates are stored as money-scaled decimals, so they are read as Money and
        // converted to double.
        g.bookLife = q.toMoney(5).toDouble();
        g.bookRate = q.toMoney(6).toDouble();
        g.taxMethod = int(q.toInt(7));
        g.taxLife = q.toMoney(8).toDouble();
        g.taxRate = q.toMoney(9).toDouble();
        rows.push_back(g);
    }
    return rows;
}

bool EffectiveLifeAllowed(double life, int method)
{
    // A life of 0 means not set and passes for any method.
    if (life == 0)
        return true;
    // For example, a life of 1.2 fails under diminishing value, which needs 1.5, and passes under
    // any other method, which needs 1.0.
    return life >= (method == MethodDiminishingValue ? 1.5 : 1.0);
}

} // namespace fx
