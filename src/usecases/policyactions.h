#pragma once

// The user actions of insurance policies: saving a policy with the assets it covers, and
// deleting one that covers none.

#include "register/policies.h"
#include "usecases/actionguard.h"

#include <optional>
#include <vector>

namespace fx {

class Database;
class Prompter;

// The field a refusal is about; both are on the "Policy Details" page.
enum class PolicyField { None, Number, Insurer };

struct PolicySaveResult
{
    ActionStatus status = ActionStatus::Refused;
    PolicyField field = PolicyField::None;
    std::int64_t key = 0;
};

// Checks ("Policy Number cannot be left blank.", "Select Insurer."), writes the policy and,
// when `insuredAssets` is given, makes exactly those assets the policy's: the policy's other
// assets lose it, and an asset another policy took meanwhile keeps that policy. One unit of
// work.
PolicySaveResult SavePolicy(Database &db, Prompter &prompter, const PolicyRecord &policy,
                            const std::optional<std::vector<std::int64_t>> &insuredAssets);

// Asks "Do you want to delete Policy <number>?"; a policy that still covers assets is refused
// ("This Asset Policy has Assets and cannot be deleted.").
ActionStatus DeletePolicy(Database &db, Prompter &prompter, std::int64_t policyKey);

} // namespace fx
