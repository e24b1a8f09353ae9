/*
 * Loads policy records and the policy list, counts a policy's assets, and holds PolicyAssignment,
 * the in-memory ticks for one policy. load must run first. It reads every detail asset with its
 * current policy into sets, and canInsure, toggle and otherPolicyNumber then use those sets
 * without the database. insuredAssets returns the ticked keys when editing ends.
 */
#include "register/policies.h"

#include "store/codetables.h"
#include "store/database.h"

#include <algorithm>

namespace fx {

std::optional<PolicyRecord> LoadPolicy(Database &db, std::int64_t policyKey)
{
    Statement s = db.prepare(QStringLiteral(
        "SELECT Policy_Seq, Policy_Number, Policy_Name, Policy_Holder, Policy_Inception_Date, Policy_Expiry_Date,"
        " Policy_Sum_Insured, Policy_Annual_Premium, Policy_Excess_Value, Policy_Notes, Insurer_Seq"
        " FROM tblPolicy WHERE Policy_Seq = ?"));
    s.bind(1, policyKey);
    if (!s.next())
        return std::nullopt;
    PolicyRecord p;
    p.key = s.toInt(0);
    p.number = s.toText(1);
    p.name = s.toText(2);
    p.holder = s.toText(3);
    p.inception = s.toDay(4);
    p.expiry = s.toDay(5);
    p.sumInsured = s.toMoney(6);
    p.annualPremium = s.toMoney(7);
    p.excess = s.toMoney(8);
    p.notes = s.toText(9);
    p.insurerSeq = s.toInt(10);
    return p;
}

std::vector<PolicyListRow> LoadPolicyList(Database &db)
{
    std::vector<PolicyListRow> rows;
    // The LEFT JOIN keeps a policy whose insurer card is missing. The insurer's name is built from
    // the card's two name columns.
    Statement s = db.prepare(QStringLiteral(
        "SELECT p.Policy_Seq, p.Policy_Number, p.Policy_Name, c.Card_Name, c.Card_First_Name, p.Policy_Expiry_Date,"
        " p.Policy_Sum_Insured FROM tblPolicy p LEFT JOIN tblCard c ON p.Insurer_Seq = c.Card_Seq"
        " ORDER BY p.Policy_Number, p.Policy_Seq"));
    while (s.next())
        rows.push_back({s.toInt(0), s.toText(1), s.toText(2), CardDisplayName(s.toText(3), s.toText(4)), s.toDay(5),
                        s.toMoney(6)});
    return rows;
}

int AssetsOnPolicy(Database &db, std::int64_t policyKey)
{
    return int(db.ScalarInt(QStringLiteral("SELECT COUNT(*) FROM tblAsset WHERE Asset_Policy_Seq = ?"), {policyKey}));
}

void PolicyAssignment::load(Database &db, std::int64_t policyKey)
{
    *this = PolicyAssignment();
    m_policy = policyKey;
    Statement s = db.prepare(QStringLiteral(
        "SELECT a.Asset_Seq, a.Asset_Policy_Seq, p.Policy_Number FROM tblAsset a"
        " LEFT JOIN tblPolicy p ON a.Asset_Policy_Seq = p.Policy_Seq WHERE a.") + kIsDetailAsset);
    while (s.next()) {
        const std::int64_t asset = s.toInt(0);
        const std::int64_t policy = s.toInt(1);
        m_details.insert(asset);
        // With key 7, an asset on policy 7 starts ticked, and one on policy 9 goes to m_others
        // with policy 9's number. One with policy 0 is only free. Because of the policy != 0 test,
        // an unsaved policy's key 0 never ticks the free assets.
        if (policy != 0 && policy == m_policy)
            m_insured.insert(asset);
        else if (policy != 0)
            m_others.insert(asset, {policy, s.toText(2)});
    }
}

bool PolicyAssignment::canInsure(std::int64_t assetSeq) const
{
    return m_details.contains(assetSeq) && !m_others.contains(assetSeq);
}

QString PolicyAssignment::otherPolicyNumber(std::int64_t assetSeq) const
{
    return m_others.value(assetSeq).number;
}

bool PolicyAssignment::toggle(std::int64_t assetSeq)
{
    if (!canInsure(assetSeq))
        return false;
    // remove returns false when the asset was not ticked, so one call flips the tick either way.
    if (!m_insured.remove(assetSeq))
        m_insured.insert(assetSeq);
    m_changed = true;
    return true;
}

std::vector<std::int64_t> PolicyAssignment::insuredAssets() const
{
    std::vector<std::int64_t> assets(m_insured.cbegin(), m_insured.cend());
    // A QSet iterates in hash order, and sorting gives the ascending key order.
    std::sort(assets.begin(), assets.end());
    return assets;
}

} // namespace fx
