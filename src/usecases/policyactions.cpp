/*
 * Saves and deletes insurance policy rows, each inside RunAction so that the checks and every
 * write form one unit of work under a named label. SavePolicy refuses through a small lambda that
 * warns, records the field to focus and returns false. It then updates or inserts the tblPolicy
 * row and, only when an asset list is passed, hands assets to the policy. DeletePolicy reads the
 * policy and asks its question before the action starts, and it checks for covered assets inside
 * it.
 */
#include "usecases/policyactions.h"

#include "store/codetables.h"
#include "store/database.h"
#include "store/prompter.h"

namespace fx {

PolicySaveResult SavePolicy(Database &db, Prompter &prompter, const PolicyRecord &policy,
                            const std::optional<std::vector<std::int64_t>> &insuredAssets)
{
    PolicySaveResult result;
    // Each check returns this lambda's false as the action's result, so that the rest of the
    // writes never run and the caller learns which field to focus.
    const auto refuse = [&](const QString &text, PolicyField field) {
        prompter.message(text, MessageKind::Warning);
        result.field = field;
        return false;
    };
    result.status = RunAction(db, prompter, QStringLiteral("Saving the insurance policy"), [&] {
        if (policy.number.trimmed().isEmpty())
            return refuse(QStringLiteral("Policy Number cannot be left blank."), PolicyField::Number);
        if (policy.insurerSeq == 0)
            return refuse(QStringLiteral("Select Insurer."), PolicyField::Insurer);

        // The order of the values matches the column list below, so the same vector serves the
        // INSERT and, with the key appended last for the WHERE, the UPDATE.
        const SqlParams values{policy.number,       policy.name,   static_cast<long long>(policy.insurerSeq),
                               policy.holder,       policy.inception, policy.expiry,
                               policy.sumInsured,   policy.excess, policy.annualPremium,
                               policy.notes};
        const QString columns = QStringLiteral(
            "Policy_Number, Policy_Name, Insurer_Seq, Policy_Holder, Policy_Inception_Date, Policy_Expiry_Date,"
            " Policy_Sum_Insured, Policy_Excess_Value, Policy_Annual_Premium, Policy_Notes");
        std::int64_t key = policy.key;
        // A nonzero key whose row no longer loads falls through to the INSERT and gets a fresh
        // key.
        if (key != 0 && LoadPolicy(db, key)) {
            SqlParams params = values;
            params.push_back(static_cast<long long>(key));
            db.exec(QStringLiteral("UPDATE tblPolicy SET (") + columns
                        + QStringLiteral(") = (?, ?, ?, ?, ?, ?, ?, ?, ?, ?) WHERE Policy_Seq = ?"),
                    params);
        } else {
            db.exec(QStringLiteral("INSERT INTO tblPolicy (") + columns
                        + QStringLiteral(") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                    values);
            key = db.lastInsertId();
        }
        // With no list given, the asset links are left exactly as they were.
        if (insuredAssets) {
            // First every asset of this policy is released, and then each listed asset is claimed.
            // For example, policy 7 held assets 3 and 4 and the list is {4, 5}: 3 and 4 drop to 0,
            // 4 is claimed again, and 5 is claimed only if it is still 0. An asset that policy 9
            // already holds keeps policy 9.
            db.exec(QStringLiteral("UPDATE tblAsset SET Asset_Policy_Seq = 0 WHERE Asset_Policy_Seq = ?"),
                    {static_cast<long long>(key)});
            Statement assign =
                db.prepare(QStringLiteral("UPDATE tblAsset SET Asset_Policy_Seq = ? WHERE Asset_Seq = ? AND ")
                           + kIsDetailAsset + QStringLiteral(" AND Asset_Policy_Seq = 0"));
            // A key listed twice matches nothing on its second run, because the asset is no longer
            // 0.
            for (const std::int64_t asset : *insuredAssets) {
                assign.bindAll({static_cast<long long>(key), static_cast<long long>(asset)});
                assign.run();
            }
        }
        result.key = key;
        return true;
    });
    return result;
}

ActionStatus DeletePolicy(Database &db, Prompter &prompter, std::int64_t policyKey)
{
    // The policy is loaded first so that the question can show its number, and a key that does not
    // load is refused without asking.
    const std::optional<PolicyRecord> policy = LoadPolicy(db, policyKey);
    if (!policy)
        return ActionStatus::Refused;
    if (prompter.question(QStringLiteral("Do you want to delete Policy ") + policy->number + QStringLiteral("?"),
                          Buttons::YesNo)
        != Answer::Yes)
        return ActionStatus::Refused;
    return RunAction(db, prompter, QStringLiteral("Deleting the insurance policy"), [&] {
        // The asset count is read inside the action, in the same unit of work as the delete.
        if (AssetsOnPolicy(db, policyKey) > 0) {
            prompter.message(QStringLiteral("This Asset Policy has Assets and cannot be deleted."), MessageKind::Warning);
            return false;
        }
        db.exec(QStringLiteral("DELETE FROM tblPolicy WHERE Policy_Seq = ?"), {static_cast<long long>(policyKey)});
        return true;
    });
}

} // namespace fx
