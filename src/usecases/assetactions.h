#pragma once

// The asset actions: entering a detail asset or a header from plain inputs, and the buttons
// of the asset window (OK, Copy, Delete) on the asset it edits. Every entry goes through
// AssetEntryForm, field by field in the window's order, so an asset entered from the command
// line or an import is written exactly as the window writes it.

#include "domain/assetentry.h"
#include "usecases/actionguard.h"

#include <QString>

#include <optional>

namespace fx {
class AssetFile;
class Prompter;
} // namespace fx

namespace fx::usecase {

// One side of the depreciation panel; what is not given keeps the group's setting.
struct AssetSideInput
{
    std::optional<int> method;       // DepreciationMethod
    std::optional<int> basis;        // CalculationBasis
    std::optional<double> rate;      // percent: rate type "Rate (%)"
    std::optional<double> life;      // years: rate type "Effective Life"
    std::optional<Money> openingValue; // book: opening written-down value; tax: notional opening value
};

// A detail asset as a user enters it, records named as the user names them.
struct AssetInput
{
    QString id;
    QString description;
    QString group;                   // the group's name
    Day acquired;
    Money cost;                      // as entered: with the tax when taxInclusive
    std::optional<QString> taxCode;  // the default code for the date when not given
    bool taxInclusive = false;
    std::optional<double> privateUse; // percent
    AssetSideInput book;
    AssetSideInput tax;
    QString header;                  // a header asset's ID; empty: none
    QString location, costCentre, vendor, custodian; // card names; empty: none
};

// Enters a detail asset: the checks and messages of the asset window, then the save with
// the acquisition posting in one unit of work. The key is the new asset's.
ActionResult EnterAsset(AssetFile &file, Prompter &prompter, const AssetInput &input);

struct HeaderInput
{
    QString id;
    QString description;
};
// Enters a header asset (an ID and a name that detail assets are listed under).
ActionResult EnterHeader(AssetFile &file, Prompter &prompter, const HeaderInput &input);

// The asset window's buttons on the asset its form edits. A refusal leaves `form.lastCheck`
// saying where; a failing write is shown as "<action> failed: ..." with nothing written.
ActionResult SaveAssetEntry(AssetEntryForm &form);
ActionResult CopyAssetEntry(AssetEntryForm &form);
ActionResult DeleteAssetEntry(AssetEntryForm &form);
// The choice of "Picture Information" for the asset the form edits: a newly chosen file is
// copied into the pictures folder (asking before it replaces another file of that name), and
// the form takes its name and style, which the asset's own save writes.
ActionResult LinkAssetPicture(AssetEntryForm &form, const PictureChoice &choice);

} // namespace fx::usecase
