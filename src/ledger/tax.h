#pragma once

#include "ledger/accounts.h"
#include "store/day.h"
#include "store/money.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace fx {

class Database;
class Prompter;

// One row of tblTax.
struct TaxCode
{
    std::int64_t key = 0;
    QString code;
    QString description;
    int type = -1; // no type chosen
    double rate = 0; // percent, two decimals
    AccountKey linkedAccount = 0;
    std::int64_t linkedGst = 0;
    std::int64_t linkedLct = 0;
    Money lctThreshold;
    Money lctThresholdFuelEfficient;
    Money carLimit;
};

// One tax code with the GST and luxury-car-tax split of an amount. The asset object and the
// transaction object each own one.
struct TTax : TaxCode
{
    bool TaxInclusive = false;
    // A fuel-efficient car: its own (higher) LCT threshold applies where one exists.
    bool FuelEfficient = false;
    Money GrossAmount;
    Money NetAmount;
    double LinkedGstRate = 0; // percent
    double LinkedLctRate = 0; // percent
    Money GstAmount;
    Money LctAmount;
    Money TotalTax;

    void clear() { *this = TTax(); }
    // Loads a code by key; a key of 0 or less leaves the record clear. A consolidated code
    // takes the rates of its linked codes, and the car limit and thresholds of its linked LCT
    // code. False when the key names no code (the record is then clear). Loading clears the
    // inputs too: set TaxInclusive, FuelEfficient and the amount afterwards.
    bool load(Database &db, std::int64_t taxKey);
    // Splits GrossAmount (when TaxInclusive) or NetAmount into net, GST and LCT, then sets
    // TotalTax and rebuilds GrossAmount from the rounded parts.
    void CalculateTax();
    // The LCT threshold the split uses: the fuel-efficient one for a fuel-efficient car when
    // the code has one, otherwise the ordinary one.
    Money threshold() const;
};

// Car depreciation limit for a car first used on `date` (0 up to 30 June 1985).
Money CarLimitFor(Day date);
// Luxury-car-tax threshold on `date`, for fuel-efficient cars or others.
Money LctThresholdFor(bool fuelEfficient, Day date);

// The tax figures of an acquisition as the asset object uses them.
struct AcquisitionTax
{
    Money gross;
    Money net;
    Money gst;
    Money lct;
    Money totalTax;
    Money claimableGst;
    Money unclaimableGst;
    Money netCost; // gross less the claimable GST
};

// GST that may be claimed back: the business share (100 - private use) of the GST, for
// car codes (types 1 and 2) capped at the GST contained in the car limit.
Money ClaimableGst(const TTax &tax, double privateUsePercent);
// Splits an acquisition's entered cost with the tax code (loaded into `tax`, which keeps
// the results). Before 1 July 2000 no tax applies: net = gross = the entered cost.
AcquisitionTax CalculateAcquisitionTax(TTax &tax, Day acquisitionDate, bool taxInclusive, Money enteredCost,
                                       double privateUsePercent);
// The cost limit of a motor vehicle: the car limit of its acquisition date when that is
// non-zero and not above the net cost; otherwise 0.
Money MotorVehicleCostLimit(Day acquisitionDate, Money netCost);

// Net and GST of a sale amount with a GST code of `ratePercent`. Before 1 July 2000 and for
// revaluations no GST applies.
struct SaleTax
{
    Money net;
    Money gst;
};
SaleTax CalculateSaleTax(double ratePercent, Day date, bool revaluation, bool taxInclusive, Money amount);

// The key of a tax code (letter case ignored); 0 when there is none. With an account type
// above 0 the code must also post to that type's default account; failing that, the first
// code posting to that account is taken.
std::int64_t TaxKeyForCode(Database &db, const QString &code, int accountType = 0);
// Whether any asset uses the code.
bool TaxCodeInUse(Database &db, std::int64_t taxKey);

// Writes the car limit and thresholds in force on `newYearStart` into every LCT code
// (consolidated codes read them through their link). Run by the year-end rollover.
void RefreshCarTaxValues(Database &db, Day newYearStart);


std::optional<TaxCode> LoadTaxCode(Database &db, std::int64_t taxKey);
// Codes of one type ordered by code (the linked-code pickers); every code for type -1.
std::vector<TaxCode> LoadTaxCodes(Database &db, int type = -1);

// A row of the tax code list: the code and the name of the account it posts to.
struct TaxListRow
{
    TaxCode code;
    QString accountName;
};
// Every code, ordered by code.
std::vector<TaxListRow> LoadTaxList(Database &db);
// A rate as lists show it ("10.00%").
QString TaxRateText(double ratePercent);

inline constexpr int kTaxCodeMaxLength = 3;
inline constexpr double kTaxRateMaximum = 9999.99;

// Which fields a tax type uses.
bool TaxTypeUsesRate(int type);          // GST and LCT
bool TaxTypeUsesLinkedAccount(int type); // GST and LCT
bool TaxTypeUsesLinkedCodes(int type);   // consolidated
bool TaxTypeUsesCarValues(int type);     // LCT

enum class TaxField { None, Code, Description, Type, Rate, LinkedAccount, LinkedGst, LinkedLct };

struct TaxSaveResult
{
    bool saved = false;
    std::int64_t key = 0;
    TaxField field = TaxField::None;
};

// Validates and writes a code in one unit of work. The checks run in the window's order
// and each refusal is shown through the prompter; a code is unique without regard to
// letter case and is stored as typed. Fields the type does not use keep what they hold.
TaxSaveResult SaveTaxCode(Database &db, Prompter &prompter, const TaxCode &code, EditMode mode);

// Why a code cannot be deleted: it is used by assets, or a consolidated code links to it.
// Empty when it can.
QString TaxCodeDeleteRefusal(Database &db, std::int64_t taxKey);
// Runs the delete checks, asks "Do you want to delete Tax Code <code>?" and deletes on Yes.
bool DeleteTaxCode(Database &db, Prompter &prompter, std::int64_t taxKey);

} // namespace fx
