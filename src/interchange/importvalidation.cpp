/*
 * Checks each import record by its kind before it is applied. The result is either a negative
 * error number, which skips the record, or a set of warning numbers. Where a warning replaces a
 * bad value, the field is rewritten in the record itself. ValidateImportRecord dispatches on the
 * kind. Asset records take the longest chain: they stop at the first error, then check each
 * optional field, and finally check the book and then the tax depreciation side. RecordFromFields,
 * ImportDate, ImportNumber and ImportAmount turn the file's matched columns into the values these
 * checks read.
 */
#include "interchange/importvalidation.h"

#include "interchange/importlookups.h"
#include "store/assetfile.h"
#include "store/codetables.h"
#include "store/database.h"
#include "store/openfilestate.h"

#include <cmath>

namespace fx {
namespace {

const Day kGstStart = Day::fromYmd(2000, 7, 1);
const Day kLifeMinimumStart = Day::fromYmd(1999, 9, 21);
const Day kDiminishingValue200 = Day::fromYmd(2006, 5, 10);

// Accepts any number from 0 up to kImportAmountLimit inclusive; "-1", an empty text or anything
// unreadable fails.
bool isAmount(const QString &text)
{
    const std::optional<double> n = ImportNumber(text);
    return n && *n >= 0 && *n <= kImportAmountLimit;
}

// The order matters: validateCard takes a card type's number as its index here plus one.
const QStringList &cardTypeNames()
{
    static const QStringList names{QStringLiteral("Location"), QStringLiteral("Cost Centre"), QStringLiteral("Vendor"),
                                   QStringLiteral("Custodian"), QStringLiteral("Service Provider")};
    return names;
}

// One side of the depreciation settings: the group's values stand in for those that raise a
// warning.
struct SideFields
{
    int method, rate, life, calculated;
    int methodWarning, rateWarning, lifeWarning, calculatedWarning;
    int zeroLifeError;
};
constexpr SideFields kBookSide{AfBookMethod, AfBookRate, AfBookLife, AfBookCalculated, 15, 16, 49, 17, -37};
constexpr SideFields kTaxSide{AfTaxMethod, AfTaxRate, AfTaxLife, AfTaxCalculated, 19, 20, 50, 21, -38};

// A method other than prime cost or diminishing value has no minimum, so its life is never too
// short.
double minimumLife(int method, Day acquired)
{
    if (method == MethodPrimeCost)
        return 1;
    if (method == MethodDiminishingValue)
        return acquired < kDiminishingValue200 ? 1.5 : 2;
    return 0;
}

// The checks of one depreciation side; false when the record is refused (error set).
bool checkSide(AssetFile &file, const ImportRecord &r, const SideFields &side, bool tax, std::int64_t group,
               Day acquired, ImportValidation &v)
{
    const OpenFileState &state = file.state();
    // An unmatched column or an unknown name gives -1, which raises the method warning.
    int method = r.has(side.method) ? MethodNumberByName(r[side.method]) : -1;
    bool methodWarned = method < 0;
    // On the tax side, the pooled methods from MethodPooledLowValue to MethodPooledSoftware are
    // also warned in a year that is not sbe, when the settings have sts set or pooling off.
    if (tax && !methodWarned && !state.ThisYear.sbe && method >= MethodPooledLowValue && method <= MethodPooledSoftware
        && (file.settings().sts || !file.settings().pooling))
        methodWarned = true;
    if (methodWarned)
        v.warnings.insert(side.methodWarning);

    const std::optional<double> rate = r.has(side.rate) ? ImportNumber(r[side.rate]) : std::nullopt;
    // A missing or unreadable rate warns, as does one outside 0 to 100.
    if (!rate || *rate < 0 || *rate > 100)
        v.warnings.insert(side.rateWarning);

    const std::optional<double> life = r.has(side.life) ? ImportNumber(r[side.life]) : std::nullopt;
    if (!life)
        v.warnings.insert(side.lifeWarning);

    // The tax side applies the minimum only for a large business; the book side applies it for a
    // large business or an sbe year. In both cases it applies only to assets acquired on or after
    // kLifeMinimumStart.
    const bool minimumApplies = tax ? state.LargeBusiness : (state.LargeBusiness || state.ThisYear.sbe);
    if (minimumApplies && acquired >= kLifeMinimumStart) {
        Statement g = file.db().prepare(tax ? QStringLiteral("SELECT Group_Tax_Method, Group_Tax_Life FROM tblGroup WHERE Group_Seq = ?")
                                            : QStringLiteral("SELECT Group_Book_Method, Group_Book_Life FROM tblGroup WHERE Group_Seq = ?"));
        g.bind(1, group);
        const bool found = g.next();
        const int groupMethod = found ? int(g.toInt(0)) : 0;
        const double groupLife = found ? g.toMoney(1).toDouble() : 0; // stored x 10000
        // A warned method and a missing life fall back to the group's values. Example: diminishing
        // value acquired before kDiminishingValue200, life blank, group life 1.2: 1.2 is below
        // 1.5, so the side warns, and because the group's life is not 0 the record is kept. A
        // group row that is not found counts as life 0.
        const int usedMethod = methodWarned ? groupMethod : method;
        const double usedLife = life ? *life : groupLife;
        if (usedLife < minimumLife(usedMethod, acquired)) {
            v.warnings.insert(side.lifeWarning);
            if (groupLife == 0) {
                v.error = side.zeroLifeError;
                return false;
            }
        }
    }

    // The counting basis must read as "Daily" or "Monthly".
    if (!r.has(side.calculated) || BasisNumberByName(r[side.calculated]) < 0)
        v.warnings.insert(side.calculatedWarning);
    return true;
}

ImportValidation validateAsset(AssetFile &file, const ImportOptions &options, ImportRecord &r)
{
    Database &db = file.db();
    const OpenFileState &state = file.state();
    ImportValidation v;
    // Returns a copy of v carrying the error, together with any warnings gathered so far.
    const auto fail = [&v](int error) {
        v.error = error;
        return v;
    };
    // The duplicate test comes before every other check and is left out when duplicates are to be
    // updated.
    if (!options.updateDuplicates && !r[AfAssetId].isEmpty() && AssetSeqById(db, r[AfAssetId]) != 0)
        return fail(-3);
    const QString type = r[AfAssetType].toUpper();
    if (type != QLatin1String("HEADER") && type != QLatin1String("DETAIL"))
        return fail(-6);
    // An asset ID must be 1 to 10 characters long.
    if (r[AfAssetId].isEmpty() || r[AfAssetId].size() > 10)
        return fail(-2);
    if (r[AfDescription].isEmpty())
        return fail(-4);
    // An over-long description is only warned about; it is not shortened here.
    if (r[AfDescription].size() > 50)
        v.warnings.insert(1);
    // A header record needs no more than its ID, type and description.
    if (type == QLatin1String("HEADER"))
        return v;

    // A blank group name counts as not found, without querying.
    const std::int64_t group = r[AfGroup].isEmpty() ? 0 : GroupSeqByName(db, r[AfGroup]);
    if (group == 0)
        return fail(-5);
    const Day acquired = ImportDate(r[AfAcquired], state.Epoch);
    if (acquired.isNull())
        return fail(-7);
    // An asset acquired after the file's financial year end is refused.
    if (acquired > state.FinYearEnd)
        return fail(-39);
    // The tax code and tax-inclusive checks apply only from kGstStart; earlier purchases skip
    // both.
    if (acquired >= kGstStart) {
        if (r[AfTaxCode].isEmpty()) {
            // The blank code is replaced before the look-up, so "N-T" itself must exist in tblTax
            // or the record fails.
            r.set(AfTaxCode, QStringLiteral("N-T"));
            v.warnings.insert(52);
        }
        if (TaxSeqByCode(db, r[AfTaxCode]) == 0)
            return fail(-40);
        const QString inclusive = r[AfTaxInclusive].toUpper();
        if (inclusive != QLatin1String("YES") && inclusive != QLatin1String("NO")) {
            // Anything other than yes or no, in any letter case, becomes "YES".
            r.set(AfTaxInclusive, QStringLiteral("YES"));
            v.warnings.insert(53);
        }
    }
    {
        // Unlike ImportAmount, this does not strip "$" and "," before parsing.
        const std::optional<Money> price = Money::parse(r[AfPrice]);
        if (!price || *price < Money() || price->toDouble() > kImportAmountLimit)
            return fail(-9);
    }
    // Opening values the file gives must be amounts: one that does not read would leave the
    // asset's opening value worked out instead of the one the file carries.
    const struct { int field, error; } openings[] = {{AfBookOwdv, -42}, {AfTaxNotionalOwdv, -43}, {AfTaxActualOwdv, -44}};
    for (const auto &o : openings) {
        // An opening value that is blank or unmatched passes; it is only a non-blank text that
        // fails.
        if (r.has(o.field) && !r[o.field].isEmpty() && !ImportAmount(r[o.field]))
            return fail(o.error);
    }
    // An unknown header ID is cleared and warned about, not refused.
    if (!r[AfHeaderId].isEmpty() && HeaderSeqById(db, r[AfHeaderId]) == 0) {
        r.set(AfHeaderId, QString());
        v.warnings.insert(51);
    }
    const struct { int field, cardType, warning; } cards[] = {
        {AfLocation, CardLocation, 2}, {AfCostCentre, CardCostCentre, 3}, {AfVendor, CardVendor, 11},
        {AfCustodian, CardCustodian, 4}, {AfServiceProvider, CardServiceProvider, 5}};
    for (const auto &c : cards) {
        // A matched but blank card column also gives 0 from FindCardSeq, so it warns as well.
        if (r.has(c.field) && FindCardSeq(db, r[c.field], c.cardType) == 0) {
            r.set(c.field, QString());
            v.warnings.insert(c.warning);
        }
    }
    if (r.has(AfNextService) && ImportDate(r[AfNextService], state.Epoch).isNull()) {
        r.set(AfNextService, QString());
        v.warnings.insert(9);
    }
    if (r.has(AfMarketValue) && !r[AfMarketValue].isEmpty() && !ImportAmount(r[AfMarketValue])) {
        r.set(AfMarketValue, QString());
        v.warnings.insert(54);
    }
    // The service contact and serial number are only warned about when too long; an unmatched
    // field reads as "" and passes.
    if (r[AfServiceContact].size() > 20)
        v.warnings.insert(6);
    if (r[AfSerialNumber].size() > 20)
        v.warnings.insert(10);
    if (r.has(AfWarranty) && ImportDate(r[AfWarranty], state.Epoch).isNull()) {
        r.set(AfWarranty, QString());
        v.warnings.insert(12);
    }
    // A bad cost limit or private use is reset to "0" rather than cleared.
    if (r.has(AfCostLimit) && !isAmount(r[AfCostLimit])) {
        r.set(AfCostLimit, QStringLiteral("0"));
        v.warnings.insert(13);
    }
    if (r.has(AfPrivateUse) && !isAmount(r[AfPrivateUse])) {
        r.set(AfPrivateUse, QStringLiteral("0"));
        v.warnings.insert(14);
    }
    // The tax side runs only when the book side passes, so a book-side error leaves the tax side
    // unchecked.
    if (checkSide(file, r, kBookSide, false, group, acquired, v))
        checkSide(file, r, kTaxSide, true, group, acquired, v);
    return v;
}

ImportValidation validateCard(Database &db, const ImportOptions &options, ImportRecord &r)
{
    ImportValidation v;
    // When duplicates are to be updated, a card record is not checked at all.
    if (options.updateDuplicates)
        return v;
    // The tests run in order and the first failure sets the error. Example: name "Smith", first
    // name "Jo", type "Vendor" (index 2, card type 3) compares "Smith Jo" with each stored name
    // and first name joined and trimmed; with a blank first name, "Smith" is compared.
    const QString name = r[0];
    const QString type = r[2];
    if (name.isEmpty())
        v.error = -29;
    else if (type.isEmpty() || !cardTypeNames().contains(type))
        v.error = -28;
    else if (r.has(19) && !r[19].isEmpty() && !(r[19].at(0).toUpper() >= u'A' && r[19].at(0).toUpper() <= u'Z'))
        v.error = -28;
    else if (db.ScalarInt(QStringLiteral("SELECT COUNT(*) FROM tblCard WHERE Card_Type = ? AND "
                                         "TRIM(COALESCE(Card_Name, '') || ' ' || COALESCE(Card_First_Name, '')) = ?"),
                          {int(cardTypeNames().indexOf(type) + 1), (name + u' ' + r[1]).trimmed()})
             > 0)
        v.error = -31;
    return v;
}

ImportValidation validateAccount(Database &db, const ImportOptions &options, ImportRecord &r)
{
    ImportValidation v;
    // An unknown type in field 2 is refused before anything else.
    const int type = AccountTypeByName(r[2]);
    if (type < 0) {
        v.error = -35;
        return v;
    }
    // Both a duplicate name of that type and a blank name give the same error.
    if (!options.updateDuplicates
        && db.ScalarInt(QStringLiteral("SELECT COUNT(*) FROM tblAccount WHERE Account_Name = ? AND Account_Type = ?"),
                        {r[1], type})
               > 0) {
        v.error = -36;
        return v;
    }
    if (r[1].isEmpty()) {
        v.error = -36;
        return v;
    }
    // Over-long texts are only warned about.
    if (r[1].size() >= 51)
        v.warnings.insert(47);
    if (r[0].size() >= 21)
        v.warnings.insert(48);
    // A blank field 0 is filled with "xxxx".
    if (r[0].isEmpty())
        r.set(0, QStringLiteral("xxxx"));
    return v;
}

} // namespace

ImportRecord RecordFromFields(const std::vector<ImportField> &fields, const QStringList &values)
{
    ImportRecord r;
    // Both vectors are sized to the field count, so operator[] is in range for every field number;
    // a column past the end of the line leaves "".
    r.text.resize(fields.size());
    r.matched.resize(fields.size());
    for (std::size_t i = 0; i < fields.size(); ++i) {
        r.matched[i] = fields[i].matched();
        if (fields[i].matched() && fields[i].column < values.size())
            r.text[i] = values[fields[i].column];
    }
    return r;
}

Day ImportDate(const QString &text, int epoch)
{
    // An unreadable text gives the null Day, which callers test with isNull.
    return ParseTypedDay(text, epoch).value_or(Day());
}

std::optional<double> ImportNumber(const QString &text)
{
    bool ok = false;
    const double n = text.trimmed().toDouble(&ok);
    // A whitespace-only text gives nothing, and so do "inf" and "nan" through the isfinite test.
    if (!ok || text.trimmed().isEmpty() || !std::isfinite(n))
        return std::nullopt;
    return n;
}

std::optional<Money> ImportAmount(QString text)
{
    // Every "$" and "," is removed, wherever it is: "$1,234.50" becomes "1234.50".
    text.remove(u'$').remove(u',');
    const std::optional<Money> amount = Money::parse(text);
    // An amount that AmountEntryProblem reports on is refused.
    if (!amount || *amount < Money() || !AmountEntryProblem(*amount).isEmpty())
        return std::nullopt;
    return amount;
}

ImportValidation ValidateImportRecord(AssetFile &file, ImportKind kind, const ImportOptions &options,
                                      ImportRecord &record)
{
    Database &db = file.db();
    ImportValidation v;
    switch (kind) {
    case ImportKind::Assets:
        return validateAsset(file, options, record);
    case ImportKind::Groups:
        // A group record is checked only for a duplicate name, and only when duplicates are
        // rejected.
        if (!options.updateDuplicates && GroupSeqByName(db, record[0]) != 0)
            v.error = -16;
        return v;
    case ImportKind::Cards:
        return validateCard(db, options, record);
    case ImportKind::Accounts:
        return validateAccount(db, options, record);
    case ImportKind::ServiceLog:
        // A service without its date cannot be stored.
        if (ImportDate(record[1], file.state().Epoch).isNull())
            v.error = -41;
        return v;
    case ImportKind::BookOwdv:
        // The opening value in field 1 must read as an amount.
        if (!ImportAmount(record[1]))
            v.error = -42;
        return v;
    }
    // Reached only for a value outside the listed kinds; the record then counts as clean.
    return v;
}

} // namespace fx
