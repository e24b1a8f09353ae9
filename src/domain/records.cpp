/*
 * Loads the small lookup records an asset refers to (group, card, custom-list entry, parent asset,
 * insurance policy), each with one prepared SELECT whose single placeholder is bound to the key.
 * Only the first returned row is read. Every loader resets its record before anything else, so a
 * failed load leaves defaults rather than the previous record's values. GroupHasDepreciation then
 * judges from a loaded group's fields whether its assets can be depreciated.
 */
#include "domain/records.h"

#include "store/codetables.h"
#include "store/database.h"

namespace fx {

bool TGroup::load(Database &db, std::int64_t groupKey)
{
    // Resetting before the key test means both the zero-key exit and the no-row exit leave a
    // default record, so a caller can rely on the return value alone.
    reset();
    if (groupKey == 0)
        return false;
    Statement q = db.prepare(QStringLiteral(
        "SELECT Group_Seq, Group_Name, Group_Book_Rate_Type, Group_Book_Method, Group_Book_Life, Group_Book_Rate,"
        " Group_Book_Calculated, Group_Tax_Rate_Type, Group_Tax_Method, Group_Tax_Life, Group_Tax_Rate,"
        " Group_Tax_Calculated, Group_Type FROM tblGroup WHERE Group_Seq = ?"));
    q.bind(1, groupKey);
    if (!q.next())
        return false;
    // Columns are read by position, so their order here must follow the SELECT list exactly;
    // adding a column means renumbering every later read.
    key = q.toInt(0);
    name = q.toText(1);
    bookRateType = int(q.toInt(2));
    bookMethod = int(q.toInt(3));
    bookLife = q.toMoney(4).toDouble(); // lives and rates are stored x 10000
    bookRate = q.toMoney(5).toDouble();
    bookCalculated = int(q.toInt(6));
    taxRateType = int(q.toInt(7));
    taxMethod = int(q.toInt(8));
    taxLife = q.toMoney(9).toDouble();
    taxRate = q.toMoney(10).toDouble();
    taxCalculated = int(q.toInt(11));
    groupType = int(q.toInt(12));
    return true;
}

bool GroupHasDepreciation(const TGroup &group)
{
    // A building group passes whatever its book method and figures are.
    if (group.groupType == GroupBuildings)
        return true;
    switch (group.bookMethod) {
    case MethodDiminishingValue:
    case MethodPrimeCost:
        // All three must hold: e.g. prime cost with basis 0, life 5 and rate 20 passes, while the
        // same group with life 0, or with basis -1 (none), fails.
        return group.bookCalculated >= 0 && group.bookLife > 0 && group.bookRate > 0;
    case MethodNonDepreciable:
    case MethodFullAtPurchase:
        return true;
    default:
        // This also catches -1, the no-method default, so a freshly reset group never counts as
        // depreciating.
        return false;
    }
}

bool TCard::load(Database &db, std::int64_t cardKey)
{
    reset();
    if (cardKey == 0)
        return false;
    Statement q = db.prepare(QStringLiteral(
        "SELECT Card_Seq, Card_Address_Type, Card_Name, Card_First_Name, Card_Type FROM tblCard WHERE Card_Seq = ?"));
    q.bind(1, cardKey);
    if (!q.next())
        return false;
    key = q.toInt(0);
    addressType = int(q.toInt(1));
    name = q.toText(2);
    firstName = q.toText(3);
    cardType = int(q.toInt(4));
    return true;
}

QString TCard::displayName() const
{
    // The same helper builds a policy's insurer name, so a card reads the same in both places.
    return CardDisplayName(name, firstName);
}

bool TCustomList::load(Database &db, std::int64_t entryKey)
{
    reset();
    if (entryKey == 0)
        return false;
    Statement q = db.prepare(QStringLiteral(
        "SELECT CustomList_Seq, CustomList_Number, CustomList_Description FROM tblCustomList WHERE CustomList_Seq = ?"));
    q.bind(1, entryKey);
    if (!q.next())
        return false;
    key = q.toInt(0);
    listNumber = int(q.toInt(1));
    description = q.toText(2);
    return true;
}

bool TParent::load(Database &db, std::int64_t assetKey)
{
    reset();
    if (assetKey == 0)
        return false;
    Statement q = db.prepare(
        QStringLiteral("SELECT Asset_Seq, Asset_ID, Asset_Description FROM tblAsset WHERE Asset_Seq = ?"));
    q.bind(1, assetKey);
    if (!q.next())
        return false;
    key = q.toInt(0);
    assetId = q.toText(1);
    description = q.toText(2);
    return true;
}

QString TParent::displayId() const
{
    return FormatAssetID(assetId);
}

bool TPolicy::load(Database &db, std::int64_t policyKey)
{
    reset();
    if (policyKey == 0)
        return false;
    // The LEFT JOIN keeps a policy whose insurer key matches no card, so such a policy still loads
    // instead of returning false.
    Statement q = db.prepare(QStringLiteral(
        "SELECT Policy_Seq, Policy_Number, Policy_Name, Card_Name, Card_First_Name, Policy_Holder, Policy_Inception_Date,"
        " Policy_Expiry_Date, Policy_Sum_Insured, Policy_Excess_Value, Policy_Annual_Premium FROM tblPolicy"
        " LEFT JOIN tblCard ON tblPolicy.Insurer_Seq = tblCard.Card_Seq WHERE Policy_Seq = ?"));
    q.bind(1, policyKey);
    if (!q.next())
        return false;
    // Unlike the other loaders, columns are read by name, so the SELECT list can be reordered
    // without touching these reads.
    key = q.toInt(QStringLiteral("Policy_Seq"));
    number = q.toText(QStringLiteral("Policy_Number"));
    name = q.toText(QStringLiteral("Policy_Name"));
    insurer = CardDisplayName(q.toText(QStringLiteral("Card_Name")), q.toText(QStringLiteral("Card_First_Name")));
    holder = q.toText(QStringLiteral("Policy_Holder"));
    inception = q.toDay(QStringLiteral("Policy_Inception_Date"));
    expiry = q.toDay(QStringLiteral("Policy_Expiry_Date"));
    sumInsured = q.toMoney(QStringLiteral("Policy_Sum_Insured"));
    excess = q.toMoney(QStringLiteral("Policy_Excess_Value"));
    annualPremium = q.toMoney(QStringLiteral("Policy_Annual_Premium"));
    return true;
}

} // namespace fx
