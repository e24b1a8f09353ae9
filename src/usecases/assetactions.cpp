/*
 * Implements the asset use cases by driving an AssetEntryForm through the same setters and
 * field-leave hooks the window runs, inside RunAction, so that each entry is one unit of work.
 * Each enter* helper shows a warning through refuse and returns false, and EnterAsset chains them
 * with || so that the first refusal skips the rest and the unit rolls back. Names in the input are
 * resolved to keys by lookups that return 0 when nothing matches. The window's buttons wrap a
 * member function of the form through runOnForm and report the key of the form's asset.
 */
#include "usecases/assetactions.h"

#include "ledger/grouplist.h"
#include "ledger/tax.h"
#include "register/choosers.h"
#include "store/assetfile.h"
#include "store/codetables.h"
#include "store/prompter.h"

#include <algorithm>

namespace fx::usecase {
namespace {

// The shared action name, so a failed save reads "Saving the asset failed: <reason>".
const QString kSavingAsset = QStringLiteral("Saving the asset");

// Returns false so a step can write `return refuse(...)`, and false from the work makes RunAction
// report Refused and roll the unit back.
bool refuse(Prompter &prompter, const QString &text)
{
    prompter.message(text, MessageKind::Warning);
    return false;
}

// Gives, for example, methods {2, 5} as "2 (A), 5 (B)", where A and B are MethodName of each
// number.
QString methodList(const std::vector<int> &methods)
{
    QStringList names;
    for (int m : methods)
        names << QStringLiteral("%1 (%2)").arg(m).arg(MethodName(m));
    return names.join(QStringLiteral(", "));
}

// A new asset's ID: given, and no other asset's.
bool enterId(AssetEntryForm &form, const QString &id)
{
    // The lookup returns 0 when no asset has the ID, so any nonzero key means it is taken.
    if (AssetWithId(form.file().db(), id) != 0)
        return refuse(form.prompter(), QStringLiteral("Asset ID %1 is already in use.").arg(id));
    form.SetAssetId(id);
    return true;
}

// "Asset Profile": the header and the group, whose settings the asset takes.
bool enterProfile(AssetEntryForm &form, const AssetInput &in)
{
    Database &db = form.file().db();
    // An empty header skips the lookup entirely, and an unmatched ID refuses before the group is
    // looked at.
    if (!in.header.isEmpty()) {
        const std::int64_t header = AssetWithId(db, in.header, true);
        if (header == 0)
            return refuse(form.prompter(), QStringLiteral("There is no header asset with the ID \"%1\".").arg(in.header));
        form.SetHeader(header);
    }
    // The group is required: an empty name goes through the lookup like any other and refuses when
    // it matches nothing.
    const std::int64_t group = GroupWithName(db, in.group);
    if (group == 0)
        return refuse(form.prompter(), QStringLiteral("There is no asset group named \"%1\".").arg(in.group));
    // The group is chosen and then applied before the acquisition and depreciation steps run, so
    // anything those inputs give overrides the group's settings.
    form.ChooseGroup(group);
    form.ApplyChosenGroup();
    return true;
}

// "Acquisition && Depreciation" above the panel: the date, the tax code, the cost and the
// private use, each followed by the recalculation the window runs when the field is left.
bool enterAcquisition(AssetEntryForm &form, const AssetInput &in)
{
    // The date goes first and can refuse on its own, and its recalculation has run before the tax
    // code and the cost are set.
    if (!form.LeaveAcquisitionDate(in.acquired))
        return false;
    // When no code is given SetTaxCode is not called, so the form keeps whatever code it holds
    // after the date was left.
    if (in.taxCode) {
        const std::int64_t taxKey = TaxKeyForCode(form.file().db(), *in.taxCode);
        if (taxKey == 0)
            return refuse(form.prompter(), QStringLiteral("There is no tax code \"%1\".").arg(*in.taxCode));
        form.SetTaxCode(taxKey);
    }
    form.SetTaxInclusive(in.taxInclusive);
    form.SetCost(in.cost);
    // An absent private-use value lets the step succeed, while a given one succeeds only if its
    // leave hook accepts it.
    return !in.privateUse || form.LeavePrivateUse(*in.privateUse);
}

// A rate or a life typed for one side, with the rate type that takes it.
bool enterRateOrLife(AssetEntryForm &form, int side, const AssetSideInput &in)
{
    // Giving both a rate and a life refuses, while giving neither returns true and leaves the
    // side's rate type unchanged.
    if (in.rate && in.life)
        return refuse(form.prompter(), QStringLiteral("Give either the depreciation rate or the effective life, not both."));
    if (in.rate) {
        // The rate type is set before the value is left, so that the leave hook treats the number
        // as a rate and not as a life.
        form.SetRateType(side, RateTypeRate);
        return form.LeaveRate(side, *in.rate);
    }
    if (in.life) {
        form.SetRateType(side, RateTypeLife);
        return form.LeaveLife(side, *in.life);
    }
    return true;
}

// The depreciation panel: methods, bases, rates or lives, and the opening values of an
// asset brought in from an earlier year.
bool enterDepreciation(AssetEntryForm &form, const AssetInput &in)
{
    if (in.book.method)
        form.SetMethod(SideBook, *in.book.method);
    if (in.tax.method) {
        // Only the tax method is checked, against the list the form holds at this point, after the
        // group and the date have been entered; the book method is set unchecked.
        const std::vector<int> &allowed = form.asset().allowedTaxMethods;
        if (std::find(allowed.begin(), allowed.end(), *in.tax.method) == allowed.end())
            return refuse(form.prompter(), QStringLiteral("Tax method %1 (%2) is not allowed for this asset. Allowed: %3.")
                                               .arg(*in.tax.method)
                                               .arg(MethodName(*in.tax.method), methodList(allowed)));
        form.SetMethod(SideTax, *in.tax.method);
    }
    if (in.book.basis)
        form.SetBasis(SideBook, *in.book.basis);
    if (in.tax.basis)
        form.SetBasis(SideTax, *in.tax.basis);
    // The book side goes first, so a refusal there skips the tax side.
    if (!enterRateOrLife(form, SideBook, in.book) || !enterRateOrLife(form, SideTax, in.tax))
        return false;
    // Checked after methods and rates, and an opening value on either side refuses an asset that
    // is not from a prior year.
    if ((in.book.openingValue || in.tax.openingValue) && !form.asset().IsPriorYearAsset())
        return refuse(form.prompter(), QStringLiteral("Opening values apply only to an asset acquired before the current"
                                                      " financial year."));
    if (in.book.openingValue)
        form.SetBookOpening(*in.book.openingValue);
    if (in.tax.openingValue)
        form.SetNotionalOpening(*in.tax.openingValue);
    return true;
}

// "Asset Details": the cards by name.
bool enterCards(AssetEntryForm &form, const AssetInput &in)
{
    // Pairs each card type with its input name, and empty names are skipped; the first unknown
    // name refuses and leaves any earlier cards already set on the form.
    const std::pair<int, const QString *> cards[] = {
        {CardLocation, &in.location}, {CardCostCentre, &in.costCentre}, {CardVendor, &in.vendor}, {CardCustodian, &in.custodian}};
    for (const auto &[type, name] : cards) {
        if (name->isEmpty())
            continue;
        const std::int64_t card = CardWithName(form.file().db(), type, *name);
        if (card == 0)
            return refuse(form.prompter(),
                          QStringLiteral("There is no %1 named \"%2\".").arg(CardTypeName(type).toLower(), *name));
        form.SetCard(type, card);
    }
    return true;
}

// Unlike EnterAsset, the key is taken from the form whatever the status, so a refused or failed
// button still reports the form's asset key.
ActionResult runOnForm(AssetEntryForm &form, const QString &what, bool (AssetEntryForm::*button)())
{
    ActionResult result;
    result.status = RunAction(form.file().db(), form.prompter(), what, [&] { return (form.*button)(); });
    result.key = form.asset().seq;
    return result;
}

} // namespace

ActionResult EnterAsset(AssetFile &file, Prompter &prompter, const AssetInput &input)
{
    // The form is created outside the work lambda, so its asset can still be read after RunAction
    // returns.
    AssetEntryForm form(file, prompter);
    ActionResult result;
    result.status = RunAction(file.db(), prompter, kSavingAsset, [&] {
        // A fresh asset is started before the ID check, so the ID and all later fields are entered
        // on it.
        form.NewAsset();
        if (!enterId(form, input.id))
            return false;
        form.SetDescription(input.description);
        if (!enterProfile(form, input) || !enterAcquisition(form, input) || !enterDepreciation(form, input)
            || !enterCards(form, input))
            return false;
        // A true Save commits the unit, and a declined question is the only case whose message is
        // shown here before the unit rolls back.
        if (form.Save())
            return true;
        // A question answered No stops the entry: say which.
        if (form.lastCheck.declinedQuestion())
            prompter.message(form.lastCheck.message, MessageKind::Warning);
        return false;
    });
    // The key is taken only when the action is done, so a refused or failed entry keeps 0.
    if (result.done())
        result.key = form.asset().seq;
    return result;
}

ActionResult EnterHeader(AssetFile &file, Prompter &prompter, const HeaderInput &input)
{
    AssetEntryForm form(file, prompter);
    ActionResult result;
    result.status = RunAction(file.db(), prompter, kSavingAsset, [&] {
        form.NewAsset();
        // A header gets only its kind, ID and description before Save; the profile, acquisition,
        // depreciation and card steps are not run.
        form.SetAssetKind(AssetKindHeader);
        if (!enterId(form, input.id))
            return false;
        form.SetDescription(input.description);
        return form.Save();
    });
    if (result.done())
        result.key = form.asset().seq;
    return result;
}

ActionResult SaveAssetEntry(AssetEntryForm &form)
{
    return runOnForm(form, kSavingAsset, &AssetEntryForm::Save);
}

ActionResult CopyAssetEntry(AssetEntryForm &form)
{
    return runOnForm(form, QStringLiteral("Copying the asset"), &AssetEntryForm::Copy);
}

ActionResult LinkAssetPicture(AssetEntryForm &form, const PictureChoice &choice)
{
    ActionResult result;
    // No unit of work is opened around the choice, but RunFileAction still turns a failure into a
    // message and a Failed status.
    result.status = RunFileAction(form.prompter(), QStringLiteral("Linking the picture"),
                                  [&] { return form.ChoosePicture(choice); });
    result.key = form.asset().seq;
    return result;
}

ActionResult DeleteAssetEntry(AssetEntryForm &form)
{
    return runOnForm(form, QStringLiteral("Deleting the asset"), &AssetEntryForm::Delete);
}

} // namespace fx::usecase
