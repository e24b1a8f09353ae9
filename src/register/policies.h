#pragma once

// Insurance policies: the policy records with their insurer card, the policy list, and the
// assignment of assets to one policy as the policy window edits it (an asset belongs to at
// most one policy).

#include "store/day.h"
#include "store/money.h"

#include <QHash>
#include <QSet>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace fx {

class Database;

// One tblPolicy row.
struct PolicyRecord
{
    std::int64_t key = 0;
    QString number;
    QString name;
    QString holder;
    Day inception;
    Day expiry;
    Money sumInsured;
    Money annualPremium;
    Money excess;
    QString notes;
    std::int64_t insurerSeq = 0; // a service provider card
};

std::optional<PolicyRecord> LoadPolicy(Database &db, std::int64_t policyKey);

// A row of the policy list.
struct PolicyListRow
{
    std::int64_t key = 0;
    QString number;
    QString name;
    QString insurer;
    Day expiry;
    Money sumInsured;
};
// Every policy, by number.
std::vector<PolicyListRow> LoadPolicyList(Database &db);

// How many assets the policy covers.
int AssetsOnPolicy(Database &db, std::int64_t policyKey);

// The assets of one policy while its window is open. Only detail assets without a policy or
// with this one can be ticked; an asset of another policy shows that policy's number.
class PolicyAssignment
{
public:
    // Reads every asset's policy; `policyKey` 0 for a policy not yet saved.
    void load(Database &db, std::int64_t policyKey);

    bool isInsured(std::int64_t assetSeq) const { return m_insured.contains(assetSeq); }
    // A detail asset that is free or already on this policy.
    bool canInsure(std::int64_t assetSeq) const;
    // The number of the other policy that holds the asset; empty when none does.
    QString otherPolicyNumber(std::int64_t assetSeq) const;
    // Ticks or unticks an asset; false when the asset cannot be ticked.
    bool toggle(std::int64_t assetSeq);
    bool changed() const { return m_changed; }
    // The ticked assets, by key.
    std::vector<std::int64_t> insuredAssets() const;

private:
    struct Holder
    {
        std::int64_t policy = 0;
        QString number;
    };
    std::int64_t m_policy = 0;
    QSet<std::int64_t> m_details;          // every detail asset
    QHash<std::int64_t, Holder> m_others;  // detail assets of other policies
    QSet<std::int64_t> m_insured;
    bool m_changed = false;
};

} // namespace fx
