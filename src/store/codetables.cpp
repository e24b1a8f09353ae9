/*
 * Maps the numeric codes stored for methods, transaction types, accounts, cards, groups and taxes
 * to their display names, to table-row names where those differ, and back from names to codes.
 * Each lookup reads a fixed table, and out-of-range codes give an empty string. It also builds the
 * texts derived from IDs and sequence numbers, such as padded asset IDs, keys and location codes.
 * It renders Money through semicolon-separated section formats (positive;negative;zero), which are
 * parsed once and cached per thread.
 */
#include "store/codetables.h"

#include "store/conversions.h"

#include <QLocale>
#include <QRegularExpression>

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

namespace fx {
namespace {

const std::array<QString, 8> &methodNames()
{
    // The index into this array is the method code. MethodName and MethodFromName both assume
    // exactly 8 entries.
    static const std::array<QString, 8> names = {
        QStringLiteral("Diminishing Value"), QStringLiteral("Prime Cost"),
        QStringLiteral("Non Depreciable"),   QStringLiteral("Full Depn at Purchase"),
        QStringLiteral("Pooled (Low Value)"), QStringLiteral("Pooled (General)"),
        QStringLiteral("Pooled (Long Life)"), QStringLiteral("Pooled (Software)"),
    };
    return names;
}

struct TransactionTypeNames
{
    int type;
    // Types without a display name cannot be produced by TransactionTypeFromName.
    const char *display; // nullptr: no display name
    const char *row;     // nullptr: no tblTransactionType row
};

// Entries are found by their type field, not by their position. Type 5 shows a longer name than
// its row name, and type 19 has neither name.
constexpr TransactionTypeNames kTransactionTypes[] = {
    {0, "General Ledger Journal", "General Ledger Journal"},
    {1, "Asset Acquisition", "Asset Acquisition"},
    {2, "Assign Asset to Low-Value Pool", "Assign Asset to Low-Value Pool"},
    {3, "Voluntary Disposal of Asset", "Voluntary Disposal of Asset"},
    {4, "Involuntary Disposal of Asset", "Involuntary Disposal of Asset"},
    {5, "Disposal of Low Value Pooled Asset", "Disposal of Pooled Asset"},
    {6, "Write Off Asset", "Write Off Asset"},
    {7, "Revalue Asset", "Revalue Asset"},
    {8, "Depreciation", "Depreciation"},
    {9, "Balancing Charge", "Balancing Charge"},
    {10, nullptr, "EOY Pool Depreciation"},
    {11, "Assign Asset to General SBE Pool", "Assign Asset to General SBE Pool"},
    {12, "Assign Asset to Long Life SBE Pool", "Assign Asset to Long Life SBE Pool"},
    {13, "Assign Asset to Software Pool", "Assign Asset to Software Pool"},
    {14, nullptr, "EOY General Pool Depreciation"},
    {15, nullptr, "EOY Long Life Pool Depreciation"},
    {16, nullptr, "EOY Software Pool Depreciation"},
    {17, "Disposal of General SBE Pooled Asset", "Disposal of General SBE Pooled Asset"},
    {18, "Disposal of Long Life Pooled Asset", "Disposal of Long Life Pooled Asset"},
    {19, nullptr, nullptr},
    {20, "Second Element of Cost", "Second Element of Cost"},
    {21, "SBE Pool Private Use Adjustment", "SBE Pool Private Use Adjustment"},
    {22, "Second Element of Cost for Pooled Asset", "Second Element of Cost for Pooled Asset"},
    {23, "Change Private Use Percentage", "Change Private Use Percentage"},
    {24, "Adjustment Transaction", "Adjustment Transaction"},
    {25, "Pool Adjustment Transaction", "Pool Adjustment Transaction"},
};

constexpr const char *kAccountTypes[kAccountTypeCount] = {
    "General Ledger Account",
    "Assets at Cost",
    "Bank",
    "Accumulated Depreciation",
    "Low-Value Pool",
    "Private Use",
    "Loan",
    "Depreciation Expense",
    "Profit on Sale",
    "Loss on Sale",
    "Asset Revaluation Reserve",
    "Asset Revaluation Expense",
    "Asset Revaluation Gain",
    "Indexation on Sale",
    "Unclaimable Depreciation",
    "Unapportioned Balancing Charge",
    "General SBE Pool",
    "Long Life SBE Pool",
    "Software Expense Pool",
    "Taxes Collected",
    "Taxes Paid",
    "Unclaimable Taxes Paid",
    "Non-Depreciable Assets",
    "Capital Gain",
    "Capital Loss",
    "Depreciation Adjustment Gain",
    "Depreciation Adjustment Loss",
    "General SBE Pool Adjustments",
    "Long Life SBE Pool Adjustments",
};

constexpr const char *kAccountClasses[kAccountClassCount] = {
    "Asset", "Liability", "Equity", "Income", "Cost of Sales", "Expense", "Other Income", "Other Expense",
};

constexpr const char *kCardTypes[5] = {"Location", "Cost Centre", "Vendor", "Custodian", "Service Provider"};

constexpr const char *kGroupTypes[4] = {
    "General Asset Group", "Building Assets", "Motor Vehicles", "Software Development Expenditure",
};

constexpr const char *kTaxTypes[3] = {"Goods and Services Tax", "Luxury Car Tax", "Consolidated LCT & GST"};

} // namespace

QString MethodName(int method)
{
    return method >= 0 && method < 8 ? methodNames()[method] : QString();
}

int MethodFromName(const QString &name)
{
    for (int i = 0; i < 8; ++i) {
        if (methodNames()[i] == name)
            return i;
    }
    // Matching is exact and case-sensitive.
    return kUnknownCode;
}

QString BasisName(int basis)
{
    switch (basis) {
    case BasisDaily:
        return QStringLiteral("Daily");
    case BasisMonthly:
        return QStringLiteral("Monthly");
    default:
        return QString();
    }
}

int BasisFromName(const QString &name)
{
    if (name == u"Daily")
        return BasisDaily;
    if (name == u"Monthly")
        return BasisMonthly;
    return kUnknownCode;
}

QString TransactionTypeName(int type)
{
    for (const auto &t : kTransactionTypes) {
        if (t.type == type)
            return t.display ? QString::fromLatin1(t.display) : QString();
    }
    return QString();
}

int TransactionTypeFromName(const QString &name)
{
    for (const auto &t : kTransactionTypes) {
        if (t.display && name == QLatin1String(t.display))
            return t.type;
    }
    // An unknown name gives 0, which is also the code of General Ledger Journal.
    return 0;
}

QString TransactionTypeRowName(int type)
{
    for (const auto &t : kTransactionTypes) {
        if (t.type == type)
            return t.row ? QString::fromLatin1(t.row) : QString();
    }
    return QString();
}

const QList<int> &TransactionTypeRowNumbers()
{
    // The list is built on the first call and keeps table order. It holds every type that has a
    // row name, which is every type except 19.
    static const QList<int> numbers = [] {
        QList<int> n;
        for (const auto &t : kTransactionTypes) {
            if (t.row)
                n.append(t.type);
        }
        return n;
    }();
    return numbers;
}

QString AccountTypeName(int type)
{
    return type >= 0 && type < kAccountTypeCount ? QString::fromLatin1(kAccountTypes[type]) : QString();
}

QString AccountTypeRowName(int type)
{
    if (type < 0 || type >= kAccountTypeRowCount)
        return QString();
    // Row names for types 16 and 17 say STS where their display names say SBE. Every other row
    // name equals the display name.
    if (type == 16)
        return QStringLiteral("General STS Pool");
    if (type == 17)
        return QStringLiteral("Long Life STS Pool");
    return AccountTypeName(type);
}

QString AccountClassName(int accountClass)
{
    // Account classes are 1-based, so class 1 is Asset.
    return accountClass >= 1 && accountClass <= kAccountClassCount
               ? QString::fromLatin1(kAccountClasses[accountClass - 1])
               : QString();
}

QString CardTypeName(int type)
{
    return type >= 1 && type <= 5 ? QString::fromLatin1(kCardTypes[type - 1]) : QString();
}

int CardTypeFromName(const QString &name)
{
    for (int i = 0; i < 5; ++i) {
        if (name == QLatin1String(kCardTypes[i]))
            return i + 1;
    }
    // Names are matched to 1-based card codes. An unknown name falls back to CardLocation instead
    // of an error value.
    return CardLocation;
}

QString GroupTypeName(int type)
{
    return type >= 0 && type < 4 ? QString::fromLatin1(kGroupTypes[type]) : QString();
}

int GroupTypeFromName(const QString &name)
{
    for (int i = 0; i < 4; ++i) {
        if (name == QLatin1String(kGroupTypes[i]))
            return i;
    }
    // Group codes are 0-based, and an unknown name gives GroupGeneral.
    return GroupGeneral;
}

QString GroupTypeShortName(int type)
{
    switch (type) {
    case GroupBuildings:
        return QStringLiteral("Buildings");
    case GroupMotorVehicles:
        return QStringLiteral("Motor Vehicles");
    case GroupSoftware:
        return QStringLiteral("Software Expenditure");
    // General groups and unknown codes have no short name.
    default:
        return QString();
    }
}

QString TaxTypeName(int type)
{
    return type >= 0 && type < 3 ? QString::fromLatin1(kTaxTypes[type]) : QString();
}

QString AssetKindName(int kind)
{
    if (kind == AssetKindHeader)
        return QStringLiteral("Header");
    if (kind == AssetKindDetail)
        return QStringLiteral("Detail Asset");
    return QString();
}

QString TaxInclusionText(bool inclusive)
{
    return inclusive ? QStringLiteral("Tax Inclusive") : QStringLiteral("Tax Exclusive");
}

QString BoolSqlText(bool value)
{
    return value ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
}

const QStringList &Countries()
{
    // Australia comes first at index 0, followed by the other entries in alphabetical order and
    // then Other. Code elsewhere tests a country by its index in this list.
    static const QStringList list = {
    QStringLiteral("Australia"),
    QStringLiteral("Abkhazia"),
    QStringLiteral("Afghanistan"),
    QStringLiteral("Aland"),
    QStringLiteral("Albania"),
    QStringLiteral("Algeria"),
    QStringLiteral("American Samoa"),
    QStringLiteral("Andorra"),
    QStringLiteral("Angola"),
    QStringLiteral("Anguilla"),
    QStringLiteral("Antigua and Barbuda"),
    QStringLiteral("Argentina"),
    QStringLiteral("Armenia"),
    QStringLiteral("Aruba"),
    QStringLiteral("Ascension"),
    QStringLiteral("Ashmore and Cartier Islands"),
    QStringLiteral("Australian Antarctic Territory"),
    QStringLiteral("Austria"),
    QStringLiteral("Azerbaijan"),
    QStringLiteral("Bahamas, The"),
    QStringLiteral("Bahrain"),
    QStringLiteral("Baker Island"),
    QStringLiteral("Bangladesh"),
    QStringLiteral("Barbados"),
    QStringLiteral("Belarus"),
    QStringLiteral("Belgium"),
    QStringLiteral("Belize"),
    QStringLiteral("Benin"),
    QStringLiteral("Bermuda"),
    QStringLiteral("Bhutan"),
    QStringLiteral("Bolivia"),
    QStringLiteral("Bosnia and Herzegovina"),
    QStringLiteral("Botswana"),
    QStringLiteral("Bouvet Island"),
    QStringLiteral("Brazil"),
    QStringLiteral("British Antarctic Territory"),
    QStringLiteral("British Indian Ocean Territory"),
    QStringLiteral("British Sovereign Base Areas"),
    QStringLiteral("British Virgin Islands"),
    QStringLiteral("Brunei"),
    QStringLiteral("Bulgaria"),
    QStringLiteral("Burkina Faso"),
    QStringLiteral("Burundi"),
    QStringLiteral("Cambodia"),
    QStringLiteral("Cameroon"),
    QStringLiteral("Canada"),
    QStringLiteral("Cape Verde"),
    QStringLiteral("Cayman Islands"),
    QStringLiteral("Central African Republic"),
    QStringLiteral("Chad"),
    QStringLiteral("Chile"),
    QStringLiteral("China, People's Republic of"),
    QStringLiteral("China, Republic of (Taiwan)"),
    QStringLiteral("Christmas Island"),
    QStringLiteral("Clipperton Island"),
    QStringLiteral("Cocos (Keeling) Islands"),
    QStringLiteral("Colombia"),
    QStringLiteral("Comoros"),
    QStringLiteral("Congo, (Congo ? Brazzaville)"),
    QStringLiteral("Congo, (Congo ? Kinshasa)"),
    QStringLiteral("Cook Islands"),
    QStringLiteral("Coral Sea Islands"),
    QStringLiteral("Costa Rica"),
    QStringLiteral("Cote d'Ivoire (Ivory Coast)"),
    QStringLiteral("Croatia"),
    QStringLiteral("Cuba"),
    QStringLiteral("Cyprus"),
    QStringLiteral("Czech Republic"),
    QStringLiteral("Denmark"),
    QStringLiteral("Djibouti"),
    QStringLiteral("Dominica"),
    QStringLiteral("Dominican Republic"),
    QStringLiteral("Ecuador"),
    QStringLiteral("Egypt"),
    QStringLiteral("El Salvador"),
    QStringLiteral("Equatorial Guinea"),
    QStringLiteral("Eritrea"),
    QStringLiteral("Estonia"),
    QStringLiteral("Ethiopia"),
    QStringLiteral("Falkland Islands (Islas Malvinas)"),
    QStringLiteral("Faroe Islands"),
    QStringLiteral("Fiji"),
    QStringLiteral("Finland"),
    QStringLiteral("France"),
    QStringLiteral("French Guiana"),
    QStringLiteral("French Polynesia"),
    QStringLiteral("French Southern and Antarctic Lands"),
    QStringLiteral("Gabon"),
    QStringLiteral("Gambia, The"),
    QStringLiteral("Georgia"),
    QStringLiteral("Germany"),
    QStringLiteral("Ghana"),
    QStringLiteral("Gibraltar"),
    QStringLiteral("Greece"),
    QStringLiteral("Greenland"),
    QStringLiteral("Grenada"),
    QStringLiteral("Guadeloupe"),
    QStringLiteral("Guam"),
    QStringLiteral("Guatemala"),
    QStringLiteral("Guernsey"),
    QStringLiteral("Guinea"),
    QStringLiteral("Guinea-Bissau"),
    QStringLiteral("Guyana"),
    QStringLiteral("Haiti"),
    QStringLiteral("Heard Island and McDonald Islands"),
    QStringLiteral("Honduras"),
    QStringLiteral("Hong Kong"),
    QStringLiteral("Howland Island"),
    QStringLiteral("Hungary"),
    QStringLiteral("Iceland"),
    QStringLiteral("India"),
    QStringLiteral("Indonesia"),
    QStringLiteral("Iran"),
    QStringLiteral("Iraq"),
    QStringLiteral("Ireland"),
    QStringLiteral("Isle of Man"),
    QStringLiteral("Israel"),
    QStringLiteral("Italy"),
    QStringLiteral("Jamaica"),
    QStringLiteral("Japan"),
    QStringLiteral("Jarvis Island"),
    QStringLiteral("Jersey"),
    QStringLiteral("Johnston Atoll"),
    QStringLiteral("Jordan"),
    QStringLiteral("Kazakhstan"),
    QStringLiteral("Kenya"),
    QStringLiteral("Kingman Reef"),
    QStringLiteral("Kiribati"),
    QStringLiteral("Korea, North"),
    QStringLiteral("Korea, South"),
    QStringLiteral("Kuwait"),
    QStringLiteral("Kyrgyzstan"),
    QStringLiteral("Laos"),
    QStringLiteral("Latvia"),
    QStringLiteral("Lebanon"),
    QStringLiteral("Lesotho"),
    QStringLiteral("Liberia"),
    QStringLiteral("Libya"),
    QStringLiteral("Liechtenstein"),
    QStringLiteral("Lithuania"),
    QStringLiteral("Luxembourg"),
    QStringLiteral("Macau"),
    QStringLiteral("Macedonia"),
    QStringLiteral("Madagascar"),
    QStringLiteral("Malawi"),
    QStringLiteral("Malaysia"),
    QStringLiteral("Maldives"),
    QStringLiteral("Mali"),
    QStringLiteral("Malta"),
    QStringLiteral("Marshall Islands"),
    QStringLiteral("Martinique"),
    QStringLiteral("Mauritania"),
    QStringLiteral("Mauritius"),
    QStringLiteral("Mayotte"),
    QStringLiteral("Mexico"),
    QStringLiteral("Micronesia"),
    QStringLiteral("Midway Islands"),
    QStringLiteral("Moldova"),
    QStringLiteral("Monaco"),
    QStringLiteral("Mongolia"),
    QStringLiteral("Montenegro"),
    QStringLiteral("Montserrat"),
    QStringLiteral("Morocco"),
    QStringLiteral("Mozambique"),
    QStringLiteral("Myanmar (Burma)"),
    QStringLiteral("Nagorno-Karabakh"),
    QStringLiteral("Namibia"),
    QStringLiteral("Nauru"),
    QStringLiteral("Navassa Island"),
    QStringLiteral("Nepal"),
    QStringLiteral("Netherlands"),
    QStringLiteral("Netherlands Antilles"),
    QStringLiteral("New Caledonia"),
    QStringLiteral("New Zealand"),
    QStringLiteral("Nicaragua"),
    QStringLiteral("Niger"),
    QStringLiteral("Nigeria"),
    QStringLiteral("Niue"),
    QStringLiteral("Norfolk Island"),
    QStringLiteral("Northern Cyprus"),
    QStringLiteral("Northern Mariana Islands"),
    QStringLiteral("Norway"),
    QStringLiteral("Oman"),
    QStringLiteral("Pakistan"),
    QStringLiteral("Palau"),
    QStringLiteral("Palmyra Atoll"),
    QStringLiteral("Panama"),
    QStringLiteral("Papua New Guinea"),
    QStringLiteral("Paraguay"),
    QStringLiteral("Peru"),
    QStringLiteral("Peter I Island"),
    QStringLiteral("Philippines"),
    QStringLiteral("Pitcairn Islands"),
    QStringLiteral("Poland"),
    QStringLiteral("Portugal"),
    QStringLiteral("Pridnestrovie (Transnistria)"),
    QStringLiteral("Puerto Rico"),
    QStringLiteral("Qatar"),
    QStringLiteral("Queen Maud Land"),
    QStringLiteral("Reunion"),
    QStringLiteral("Romania"),
    QStringLiteral("Ross Dependency"),
    QStringLiteral("Russia"),
    QStringLiteral("Rwanda"),
    QStringLiteral("Saint Barthelemy"),
    QStringLiteral("Saint Helena"),
    QStringLiteral("Saint Kitts and Nevis"),
    QStringLiteral("Saint Lucia"),
    QStringLiteral("Saint Martin"),
    QStringLiteral("Saint Pierre and Miquelon"),
    QStringLiteral("Saint Vincent and the Grenadines"),
    QStringLiteral("Samoa"),
    QStringLiteral("San Marino"),
    QStringLiteral("Sao Tome and Principe"),
    QStringLiteral("Saudi Arabia"),
    QStringLiteral("Senegal"),
    QStringLiteral("Serbia"),
    QStringLiteral("Seychelles"),
    QStringLiteral("Sierra Leone"),
    QStringLiteral("Singapore"),
    QStringLiteral("Slovakia"),
    QStringLiteral("Slovenia"),
    QStringLiteral("Solomon Islands"),
    QStringLiteral("Somalia"),
    QStringLiteral("Somaliland"),
    QStringLiteral("South Africa"),
    QStringLiteral("South Georgia & South Sandwich Islands"),
    QStringLiteral("South Ossetia"),
    QStringLiteral("Spain"),
    QStringLiteral("Sri Lanka"),
    QStringLiteral("Sudan"),
    QStringLiteral("Suriname"),
    QStringLiteral("Svalbard"),
    QStringLiteral("Swaziland"),
    QStringLiteral("Sweden"),
    QStringLiteral("Switzerland"),
    QStringLiteral("Syria"),
    QStringLiteral("Tajikistan"),
    QStringLiteral("Tanzania"),
    QStringLiteral("Thailand"),
    QStringLiteral("Timor-Leste (East Timor)"),
    QStringLiteral("Togo"),
    QStringLiteral("Tokelau"),
    QStringLiteral("Tonga"),
    QStringLiteral("Trinidad and Tobago"),
    QStringLiteral("Tristan da Cunha"),
    QStringLiteral("Tunisia"),
    QStringLiteral("Turkey"),
    QStringLiteral("Turkmenistan"),
    QStringLiteral("Turks and Caicos Islands"),
    QStringLiteral("Tuvalu"),
    QStringLiteral("U.S. Virgin Islands"),
    QStringLiteral("Uganda"),
    QStringLiteral("Ukraine"),
    QStringLiteral("United Arab Emirates"),
    QStringLiteral("United Kingdom"),
    QStringLiteral("United States"),
    QStringLiteral("Uruguay"),
    QStringLiteral("Uzbekistan"),
    QStringLiteral("Vanuatu"),
    QStringLiteral("Vatican City"),
    QStringLiteral("Venezuela"),
    QStringLiteral("Vietnam"),
    QStringLiteral("Wake Island"),
    QStringLiteral("Wallis and Futuna"),
    QStringLiteral("Yemen"),
    QStringLiteral("Zambia"),
    QStringLiteral("Zimbabwe"),
    QStringLiteral("Other"),
    };
    return list;
}

QString CountryName(int index)
{
    const QStringList &list = Countries();
    return index >= 0 && index < list.size() ? list.at(index) : QString();
}

QString LongMonthName(int month)
{
    if (month < 1 || month > 12)
        return QString();
    // The text comes from the system locale, so it differs between machines.
    return QLocale::system().monthName(month, QLocale::LongFormat);
}

QString FormatAssetID(const QString &assetId)
{
    // Text that is not all digits is shown unchanged.
    if (!IsAllDigits(assetId))
        return assetId;
    // The number zero-filled to ten digits (never negative).
    QString digits = QString::number(AssetIdNumeric(assetId));
    // "42" and "000042" both give "0000000042". Numbers of more than ten digits are kept whole,
    // not cut.
    if (digits.size() < 10)
        digits.prepend(QString(10 - digits.size(), u'0'));
    return digits;
}

QByteArray FormatAssetIdUtf8(QByteArrayView assetId)
{
    // Empty input counts as not numeric and is returned as it is.
    const bool digits =
        !assetId.isEmpty() && std::all_of(assetId.begin(), assetId.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (!digits)
        return assetId.toByteArray();
    // The number (0 past 18 digits, as AssetIdNumeric) without leading zeros, zero-filled to ten.
    QByteArrayView number = assetId.size() > 18 ? QByteArrayView("0") : assetId;
    // Leading zeros are stripped, but at least one digit is kept, so "000" becomes "0" and is
    // shown as "0000000000".
    while (number.size() > 1 && number.front() == '0')
        number = number.sliced(1);
    QByteArray shown;
    // fill both sizes and sets the buffer to the zero padding before the digits are appended.
    if (number.size() < 10)
        shown.fill('0', 10 - number.size());
    shown += number;
    return shown;
}

QString Key10(const QString &text)
{
    // The text is padded on the left and truncated to its last 10 characters. "ABC" gives
    // "0000000ABC", and a 12-character text loses its first two characters.
    return (QStringLiteral("0000000000") + text).right(10);
}

std::int64_t AssetIdNumeric(const QString &assetId)
{
    // The cap of 18 digits keeps toLongLong inside the int64 range, which a 19-digit number can
    // exceed. Longer IDs and non-digit IDs count as 0.
    if (!IsAllDigits(assetId) || assetId.size() > 18)
        return 0;
    return assetId.toLongLong();
}

std::int64_t NextAssetNumber(std::int64_t largestNumericId)
{
    // With no numeric ID so far (0) or a non-positive value, numbering starts at 1.
    return largestNumericId > 0 ? largestNumericId + 1 : 1;
}

QString LocationBarcode(int cardType, std::int64_t cardSeq)
{
    if (cardType != CardLocation)
        return QString();
    // The sequence is padded and cut to its last 7 digits, so 42 gives "L-0000042". Cards that are
    // not locations get no barcode.
    return QStringLiteral("L-") + (QStringLiteral("0000000") + QString::number(cardSeq)).right(7);
}

QString LocationExtractCode(std::int64_t cardSeq)
{
    // Only the last 4 digits are kept, so 42 gives "LOC0042" and 12345 gives "LOC2345".
    return QStringLiteral("LOC") + (QStringLiteral("0000000") + QString::number(cardSeq)).right(4);
}

QString CardDisplayName(const QString &name, const QString &firstName)
{
    // The trim removes the joining space when firstName is empty, so "Depot" plus "" gives
    // "Depot".
    return (name + u' ' + firstName).trimmed();
}

const QList<int> &TransactionTypesOf(TransactionKind kind)
{
    // The lists are indexed by TransactionKind. Index 0 collects every asset transaction type, and
    // the other entries each select a subset of it.
    static const QList<int> kinds[kTransactionKindCount] = {
        {TranAcquisition, TranVoluntaryDisposal, TranInvoluntaryDisposal, TranDisposalLowValuePooled,
         TranDisposalGeneralPooled, TranDisposalLongLifePooled, TranWriteOff, TranRevalue, TranAssignLowValuePool,
         TranAssignGeneralPool, TranAssignLongLifePool, TranAssignSoftwarePool, TranSbePoolPrivateUse,
         TranSecondElement, TranSecondElementPooled, TranChangePrivateUse, TranBalancingCharge, TranAdjustment,
         TranPoolAdjustment},
        {TranAcquisition},
        {TranVoluntaryDisposal, TranDisposalLowValuePooled, TranDisposalGeneralPooled, TranDisposalLongLifePooled,
         TranInvoluntaryDisposal},
        {TranWriteOff},
        {TranRevalue},
        {TranBalancingCharge},
        {TranDisposalLowValuePooled, TranDisposalGeneralPooled, TranDisposalLongLifePooled, TranAssignLowValuePool,
         TranAssignGeneralPool, TranAssignLongLifePool, TranSbePoolPrivateUse, TranAssignSoftwarePool,
         TranPoolAdjustment},
        {TranSecondElement, TranSecondElementPooled},
        {TranSbePoolPrivateUse, TranChangePrivateUse},
        {TranAdjustment, TranPoolAdjustment},
    };
    const int k = int(kind);
    // An out-of-range kind falls back to the full list at index 0.
    return kinds[k >= 0 && k < kTransactionKindCount ? k : 0];
}

QString MoneyFormatFor(bool currencySymbol)
{
    // The format has two sections. The negative section carries its own minus sign because
    // FormatMoney renders it on the magnitude.
    return currencySymbol ? QStringLiteral("$#,0.00;-$#,0.00") : QStringLiteral("#,0.00;-#,0.00");
}

QString BlankZeroFormat(const QString &moneyFormat)
{
    // Adds a third, zero section. A lone "#" is parsed as blank, so zero amounts render as an
    // empty string.
    return moneyFormat + QStringLiteral(";#");
}

namespace {

// One section of a money format such as "$#,0.00" or "#0.00", parsed once: the texts around
// its digit pattern and what the pattern asks for.
struct MoneySection
{
    QString prefix, suffix;
    // A section without digits is stored whole in prefix.
    bool hasDigits = false; // no '#' or '0': the section is shown as it is
    bool blank = false;     // "#" alone shows nothing for the number
    // This counts the pattern characters after '.', so "0.00" gives 2.
    int decimals = 0;
    // True when the pattern contains ',' anywhere, which turns on grouping by thousands.
    bool grouping = false;
    // This counts the '0' characters before the point. "#,0.00" gives 1, so an amount below one
    // still shows "0".
    int minIntDigits = 0;
};

MoneySection parseSection(const QString &section)
{
    static const QRegularExpression digit(QStringLiteral("[#0]"));
    MoneySection s;
    // The pattern starts at the first '#' or '0'.
    const qsizetype firstDigit = section.indexOf(digit);
    if (firstDigit < 0) {
        s.prefix = section;
        return s;
    }
    // The pattern then runs over '#', '0', ',' and '.' until any other character, which starts the
    // suffix. For "-$#,0.00" the prefix is "-$", the pattern "#,0.00" and the suffix empty.
    qsizetype lastDigit = firstDigit;
    for (qsizetype i = firstDigit; i < section.size(); ++i) {
        const QChar c = section[i];
        if (c == u'#' || c == u'0' || c == u',' || c == u'.')
            lastDigit = i;
        else
            break;
    }
    s.hasDigits = true;
    s.prefix = section.left(firstDigit);
    s.suffix = section.mid(lastDigit + 1);
    const QString pattern = section.mid(firstDigit, lastDigit - firstDigit + 1);
    // Only a pattern that is exactly "#" is blank. "##" is parsed as an ordinary pattern.
    s.blank = pattern == u"#";
    const qsizetype point = pattern.indexOf(u'.');
    s.decimals = point < 0 ? 0 : int(pattern.size() - point - 1);
    s.grouping = pattern.contains(u',');
    s.minIntDigits = int((point < 0 ? pattern : pattern.left(point)).count(u'0'));
    return s;
}

// Renders the magnitude of an amount by one parsed section.
QString renderSection(Money magnitude, const MoneySection &s)
{
    if (!s.hasDigits)
        return s.prefix;
    if (s.blank)
        return s.prefix + s.suffix;
    // The integer part is taken as the text before the first '.' of this rendering.
    const QString digits = magnitude.toPlain(s.decimals);
    QString intPart = s.decimals > 0 ? digits.left(digits.indexOf(u'.')) : digits;
    // With no required integer digit, 0.5 under "#.00" renders as ".50".
    if (intPart == u"0" && s.minIntDigits == 0)
        intPart.clear();
    while (intPart.size() < s.minIntDigits)
        intPart.prepend(u'0');
    // Grouping runs after the zero padding and inserts from the right. "1234567" becomes
    // "1234,567" and then "1,234,567".
    if (s.grouping) {
        for (qsizetype i = intPart.size() - 3; i > 0; i -= 3)
            intPart.insert(i, u',');
    }
    QString out = s.prefix + intPart;
    if (s.decimals > 0)
        out += QStringView(digits).mid(digits.indexOf(u'.'));
    return out + s.suffix;
}

struct MoneyFormat
{
    // This is the format text exactly as passed in, and it serves as the cache key.
    QString text;
    std::vector<MoneySection> sections;
};

// The parsed form of a format. A report formats thousands of amounts with one or two formats,
// so the last few parsed are kept.
const MoneyFormat &parsedMoneyFormat(const QString &format)
{
    // Each thread keeps its own cache, so no locking is needed. The returned reference lasts only
    // until a later call on the same thread overwrites its slot, so callers must not hold it
    // across further calls.
    thread_local std::array<std::optional<MoneyFormat>, 4> kept;
    thread_local std::size_t nextSlot = 0;
    for (const std::optional<MoneyFormat> &f : kept) {
        if (f && f->text == format)
            return *f;
    }
    MoneyFormat parsed{format, {}};
    for (const QString &section : format.split(u';'))
        parsed.sections.push_back(parseSection(section));
    // Slots are reused in rotation, so a fifth distinct format replaces the oldest one parsed.
    std::optional<MoneyFormat> &slot = kept[nextSlot];
    nextSlot = (nextSlot + 1) % kept.size();
    slot = std::move(parsed);
    return *slot;
}

} // namespace

QString FormatMoney(Money amount, const QString &format)
{
    const std::vector<MoneySection> &sections = parsedMoneyFormat(format).sections;
    // Zero uses the third section only when one exists. Otherwise it is rendered by the first
    // section, as "$0.00" or "0.00".
    if (amount.isZero() && sections.size() >= 3)
        return renderSection(Money(), sections[2]);
    // The second section gets the magnitude, so its own text must supply the sign. -1234.5 under
    // "$#,0.00;-$#,0.00" gives "-$1,234.50".
    if (amount < Money() && sections.size() >= 2)
        return renderSection(-amount, sections[1]);
    // With a single section the minus goes before the prefix, so -5 under "$#,0.00" gives
    // "-$5.00".
    if (amount < Money())
        return u'-' + renderSection(-amount, sections[0]);
    return renderSection(amount, sections[0]);
}

} // namespace fx
