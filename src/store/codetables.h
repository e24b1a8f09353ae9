#pragma once

#include "store/money.h"

#include <QString>
#include <QStringList>

#include <cstdint>

namespace fx {

// Depreciation methods of the asset and group method columns.
enum DepreciationMethod : int {
    MethodDiminishingValue = 0,
    MethodPrimeCost = 1,
    MethodNonDepreciable = 2,
    MethodFullAtPurchase = 3,
    MethodPooledLowValue = 4,
    MethodPooledGeneral = 5,
    MethodPooledLongLife = 6,
    MethodPooledSoftware = 7,
};
constexpr int kUnknownCode = 255;

enum CalculationBasis : int { BasisDaily = 0, BasisMonthly = 1 };
enum RateType : int { RateTypeRate = 0, RateTypeLife = 1 };
enum BookTax : int { SideBook = 0, SideTax = 1 };
enum AssetKind : int { AssetKindHeader = 0, AssetKindDetail = 128 };
// The conditions on tblAsset that pick detail and header assets: the one place where SQL
// spells the stored kinds. Prefix the table's alias where a statement has one
// ("a." + kIsDetailAsset).
inline const QString kIsDetailAsset = QStringLiteral("Asset_Asset_Type = 128");
inline const QString kIsHeaderAsset = QStringLiteral("Asset_Asset_Type = 0");
static_assert(AssetKindDetail == 128 && AssetKindHeader == 0, "kIsDetailAsset and kIsHeaderAsset spell the kinds");
enum PoolType : int { PoolNone = 0, PoolLowValue = -1, PoolGeneral = -2, PoolLongLife = -3, PoolSoftware = -4 };
enum CardType : int { CardLocation = 1, CardCostCentre = 2, CardVendor = 3, CardCustodian = 4, CardServiceProvider = 5 };
enum GroupType : int { GroupGeneral = 0, GroupBuildings = 1, GroupMotorVehicles = 2, GroupSoftware = 3 };
enum TaxType : int { TaxGst = 0, TaxLct = 1, TaxConsolidated = 2 };

enum TransactionType : int {
    TranGeneralJournal = 0,
    TranAcquisition = 1,
    TranAssignLowValuePool = 2,
    TranVoluntaryDisposal = 3,
    TranInvoluntaryDisposal = 4,
    TranDisposalLowValuePooled = 5,
    TranWriteOff = 6,
    TranRevalue = 7,
    TranDepreciation = 8,
    TranBalancingCharge = 9,
    TranEoyPoolDepreciation = 10,
    TranAssignGeneralPool = 11,
    TranAssignLongLifePool = 12,
    TranAssignSoftwarePool = 13,
    TranEoyGeneralPoolDepreciation = 14,
    TranEoyLongLifePoolDepreciation = 15,
    TranEoySoftwarePoolDepreciation = 16,
    TranDisposalGeneralPooled = 17,
    TranDisposalLongLifePooled = 18,
    TranSecondElement = 20,
    TranSbePoolPrivateUse = 21,
    TranSecondElementPooled = 22,
    TranChangePrivateUse = 23,
    TranAdjustment = 24,
    TranPoolAdjustment = 25,
};

// Number <-> name look-ups. An unknown number has an empty name.
QString MethodName(int method);
int MethodFromName(const QString &name);          // exact match, else 255
QString BasisName(int basis);
int BasisFromName(const QString &name);           // exact match, else 255
QString TransactionTypeName(int type);            // display name; empty for 10, 14-16, 19
int TransactionTypeFromName(const QString &name); // display names; anything else 0
// The row kept in tblTransactionType for a type; empty for 19 and unknown numbers.
QString TransactionTypeRowName(int type);
QString AccountTypeName(int type);
// The row kept in tblAccountType (0 to 26); differs from the display name for 16 and 17.
QString AccountTypeRowName(int type);
QString AccountClassName(int accountClass);
QString CardTypeName(int type);
int CardTypeFromName(const QString &name);        // exact match, else 1
QString GroupTypeName(int type);                  // long names offered by the group window
int GroupTypeFromName(const QString &name);       // exact match, else 0
QString GroupTypeShortName(int type);             // group list column; empty for 0
QString TaxTypeName(int type);
QString AssetKindName(int kind);
QString TaxInclusionText(bool inclusive);
QString BoolSqlText(bool value);

constexpr int kAccountTypeCount = 29;    // 0..28
constexpr int kAccountTypeRowCount = 27; // rows 0..26 of tblAccountType
constexpr int kAccountClassCount = 8;    // 1..8

// The kinds of transaction a transaction list offers, in order, and the types of each. The
// window and the "Transaction List" report offer the same kinds.
enum class TransactionKind : int {
    All,
    Acquisitions,
    Disposals,
    WriteOffs,
    Revaluations,
    BalancingCharge,
    Pool,
    SecondElement,
    PrivateUse,
    Adjustments,
};
inline constexpr int kTransactionKindCount = 10;
// The types of a kind; a number outside the kinds gives All's.
const QList<int> &TransactionTypesOf(TransactionKind kind);

// The type numbers whose tblTransactionType row exists, in table order.
const QList<int> &TransactionTypeRowNumbers();

// Country list; index 0 is Australia.
const QStringList &Countries();
QString CountryName(int index);
// Long month name ("June") of month 1..12 in the system locale.
QString LongMonthName(int month);

// Display form of an asset ID: an all-digit ID is shown zero-padded to ten digits.
QString FormatAssetID(const QString &assetId);
// The same from the ID's UTF-8, for the reports that show it in every row.
QByteArray FormatAssetIdUtf8(QByteArrayView assetId);
// Last ten characters of ten zeros followed by the text.
QString Key10(const QString &text);
// Numeric value of an asset ID (0 when it is not all digits or does not fit).
std::int64_t AssetIdNumeric(const QString &assetId);
// Next automatic asset number after the largest numeric ID in use.
std::int64_t NextAssetNumber(std::int64_t largestNumericId);
// Barcode of a location card as shown in card lists ("L-0000012"); empty for other cards.
QString LocationBarcode(int cardType, std::int64_t cardSeq);
// Code of a location in the barcode extract and labels ("LOC0012").
QString LocationExtractCode(std::int64_t cardSeq);
// Card display name: surname and first name joined by a blank and trimmed.
QString CardDisplayName(const QString &name, const QString &firstName);

// Money display formats.
QString MoneyFormatFor(bool currencySymbol);       // "$#,0.00;-$#,0.00" or "#,0.00;-#,0.00"
QString BlankZeroFormat(const QString &moneyFormat); // the format followed by ";#"
// Renders an amount with a format of the kinds above (sections positive;negative;zero,
// an optional literal prefix, "#,0.00", "#0.00", "0.00" or "#" for blank). Rounds half to even.
QString FormatMoney(Money amount, const QString &format);

} // namespace fx
