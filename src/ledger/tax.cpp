/*
 * Stores tax codes and computes GST and LCT for acquisitions and sales. TTax::load fills a TaxCode
 * from tblTax and pulls in the linked GST code's rate, plus the linked LCT code's rate and car
 * values. The caller then sets TaxInclusive with GrossAmount or NetAmount and calls CalculateTax;
 * CalculateAcquisitionTax wraps that call with the private-use and car-limit cap on claimable GST.
 * The remaining functions read, list, check, save and delete tblTax rows, and warn through a
 * Prompter when an edit or a delete is refused.
 */
#include "ledger/tax.h"

#include "ledger/posting.h"
#include "store/calendar.h"
#include "store/codetables.h"
#include "store/database.h"
#include "store/prompter.h"

namespace fx {
namespace {

using LD = long double;

// Tax_Rate holds the percentage x 10000.
double rateOf(Money stored)
{
    return stored.toDouble();
}

Money storedRate(double percent)
{
    return RoundToCents(static_cast<LD>(percent));
}

// Column order matters: readTaxCode reads positions 0 to 10, and LoadTaxList reads the joined
// account name at position 11.
const QString kTaxColumns = QStringLiteral(
    "Tax_Seq, Tax_Code, Tax_Description, Tax_Type, Tax_Rate, Tax_Linked_Acc_Seq, Tax_Linked_GST, Tax_Linked_LCT,"
    " Tax_LCT_Threshold, Tax_LCT_Threshold_E, Tax_Car_Limit");

TaxCode readTaxCode(const Statement &q)
{
    TaxCode t;
    t.key = q.toInt(0);
    t.code = q.toText(1);
    t.description = q.toText(2);
    t.type = int(q.toInt(3));
    t.rate = rateOf(q.toMoney(4));
    t.linkedAccount = q.toInt(5);
    t.linkedGst = q.toInt(6);
    t.linkedLct = q.toInt(7);
    t.lctThreshold = q.toMoney(8);
    t.lctThresholdFuelEfficient = q.toMoney(9);
    t.carLimit = q.toMoney(10);
    return t;
}

} // namespace

bool TTax::load(Database &db, std::int64_t taxKey)
{
    clear();
    if (taxKey <= 0)
        return false;
    const std::optional<TaxCode> row = LoadTaxCode(db, taxKey);
    if (!row)
        return false;
    // Assigns only the TaxCode base part. The TTax-only fields, such as the amounts and linked
    // rates, are not touched by this line.
    static_cast<TaxCode &>(*this) = *row;
    if (linkedGst > 0)
        LinkedGstRate = rateOf(db.ScalarAmount(QStringLiteral("SELECT Tax_Rate FROM tblTax WHERE Tax_Seq = ?"), {linkedGst}));
    if (linkedLct > 0) {
        // A found LCT code supplies its rate and its car values, replacing those stored on this
        // code. When the linked row is missing, the car values are zeroed and the LCT rate is not
        // set here.
        if (const std::optional<TaxCode> lct = LoadTaxCode(db, linkedLct)) {
            LinkedLctRate = lct->rate;
            carLimit = lct->carLimit;
            lctThreshold = lct->lctThreshold;
            lctThresholdFuelEfficient = lct->lctThresholdFuelEfficient;
        } else {
            carLimit = lctThreshold = lctThresholdFuelEfficient = Money();
        }
    }
    return true;
}

Money TTax::threshold() const
{
    // A zero fuel-efficient threshold falls back to the ordinary one, so a code without that value
    // still has a threshold when FuelEfficient is set.
    return FuelEfficient && !lctThresholdFuelEfficient.isZero() ? lctThresholdFuelEfficient : lctThreshold;
}

void TTax::CalculateTax()
{
    // Both tax amounts restart at zero, so a type that sets neither carries nothing over from a
    // previous call.
    GstAmount = LctAmount = Money();
    switch (type) {
    case TaxGst: {
        const LD r = rate;
        if (TaxInclusive) {
            // Example at rate 10: gross 110.00 gives net 110 x 100 / 110 = 100.00 and GST 10.00.
            // GST is taken as the remainder, so net plus GST equals the gross entered.
            NetAmount = RoundToCents(GrossAmount.toLongDouble() * 100 / (r + 100));
            GstAmount = GrossAmount - NetAmount;
        } else {
            GstAmount = RoundToCents(NetAmount.toLongDouble() * r / 100);
        }
        break;
    }
    case TaxLct: {
        const LD g = LinkedGstRate;
        const LD l = LinkedLctRate;
        // d is the threshold without GST: a threshold of 66,000.00 with GST at 10 gives 60,000.00.
        // Only net above d bears LCT.
        const Money d = RoundToCents(threshold().toLongDouble() / (g / 100 + 1));
        if (TaxInclusive) {
            if (d >= GrossAmount)
                NetAmount = GrossAmount;
            else
                NetAmount = RoundToCents((d.toLongDouble() * l / 100 + GrossAmount.toLongDouble()) / (l / 100 + 1));
        }
        // For an exclusive entry NetAmount is the caller's value. At or below d no LCT is
        // computed.
        if (NetAmount > d)
            LctAmount = RoundToCents((NetAmount - d).toLongDouble() * l / 100);
        break;
    }
    case TaxConsolidated: {
        const LD g = LinkedGstRate;
        const LD l = LinkedLctRate;
        const Money t = threshold();
        const Money d = RoundToCents(t.toLongDouble() / (g / 100 + 1));
        if (TaxInclusive) {
            if (GrossAmount <= t)
                NetAmount = RoundToCents(GrossAmount.toLongDouble() * 100 / (g + 100));
            else
                NetAmount = RoundToCents((d.toLongDouble() * l / 100 + GrossAmount.toLongDouble()) / (g / 100 + 1 + l / 100));
        }
        // Below the threshold an inclusive amount splits as plain GST does, so the gross stays
        // the amount entered (72,000.00 holds 6,545.45 GST, not 6,545.46).
        if (TaxInclusive && GrossAmount <= t)
            GstAmount = GrossAmount - NetAmount;
        else
            GstAmount = RoundToCents(NetAmount.toLongDouble() * g / 100);
        if (NetAmount > d) {
            // The luxury part is the GST-inclusive price above the threshold, with GST taken back
            // out. Net 70,000.00 plus GST 7,000.00 less 66,000.00 is 11,000.00, or 10,000.00
            // before GST, so LCT at 33 is 3,300.00.
            const Money luxuryPart = RoundToCents((NetAmount + GstAmount - t).toLongDouble() / (g / 100 + 1));
            LctAmount = RoundToCents(luxuryPart.toLongDouble() * l / 100);
        }
        break;
    }
    default:
        // No tax: the amount given is the net amount.
        if (TaxInclusive)
            NetAmount = GrossAmount;
        break;
    }
    TotalTax = GstAmount + LctAmount;
    // GrossAmount is rewritten here from net and total tax on every path, so callers read the
    // gross from the result, not from their own entry.
    GrossAmount = NetAmount + TotalTax;
}

Money CarLimitFor(Day date)
{
    return CarLimit(date);
}

Money LctThresholdFor(bool fuelEfficient, Day date)
{
    return LctThreshold(fuelEfficient, date);
}

Money ClaimableGst(const TTax &tax, double privateUsePercent)
{
    // Example: GST 7,000.00 with 25 percent private use gives 75 x 7,000 / 100 = 5,250.00
    // claimable.
    Money claimable = RoundToCents((100 - static_cast<LD>(privateUsePercent)) * tax.GstAmount.toLongDouble() / 100);
    if (tax.type == TaxLct || tax.type == TaxConsolidated) {
        // For LCT and consolidated codes, claimable GST is capped at the GST inside the car limit.
        // A car limit of 66,000.00 with GST at 10 holds 66,000.00 - 60,000.00 = 6,000.00.
        const Money carGst = tax.carLimit
                             - RoundToCents(tax.carLimit.toLongDouble() / (static_cast<LD>(tax.LinkedGstRate) / 100 + 1));
        claimable = Min(claimable, carGst);
    }
    return claimable;
}

AcquisitionTax CalculateAcquisitionTax(TTax &tax, Day acquisitionDate, bool taxInclusive, Money enteredCost,
                                       double privateUsePercent)
{
    AcquisitionTax result;
    // When IsGstDate is false for the acquisition date, the entered cost is gross, net and net
    // cost alike, and every tax field keeps its default.
    if (!IsGstDate(acquisitionDate)) {
        result.gross = result.net = result.netCost = enteredCost;
        return result;
    }
    // These inputs are written into the caller's TTax, so it still holds the computed amounts
    // after the call.
    tax.TaxInclusive = taxInclusive;
    if (taxInclusive)
        tax.GrossAmount = enteredCost;
    else
        tax.NetAmount = enteredCost;
    tax.CalculateTax();
    result.gross = tax.GrossAmount;
    result.net = tax.NetAmount;
    result.gst = tax.GstAmount;
    result.lct = tax.LctAmount;
    result.totalTax = tax.TotalTax;
    result.claimableGst = ClaimableGst(tax, privateUsePercent);
    result.unclaimableGst = result.gst - result.claimableGst;
    // Net cost is the gross less only the claimable GST, so unclaimable GST and any LCT stay in
    // the cost.
    result.netCost = result.gross - result.claimableGst;
    return result;
}

Money MotorVehicleCostLimit(Day acquisitionDate, Money netCost)
{
    const Money limit = CarLimitFor(acquisitionDate);
    // The limit is returned only when it is non-zero and the net cost reaches it; otherwise zero
    // is returned.
    return !limit.isZero() && limit <= netCost ? limit : Money();
}

SaleTax CalculateSaleTax(double ratePercent, Day date, bool revaluation, bool taxInclusive, Money amount)
{
    SaleTax result;
    // Revaluations, and dates for which IsGstDate is false, carry no GST: the whole amount is net.
    if (!IsGstDate(date) || revaluation) {
        result.net = amount;
        return result;
    }
    const LD r = ratePercent;
    if (taxInclusive) {
        result.net = RoundToCents(amount.toLongDouble() * 100 / (r + 100));
        result.gst = amount - result.net;
    } else {
        result.net = amount;
        result.gst = RoundToCents(amount.toLongDouble() * r / 100);
    }
    return result;
}

std::int64_t TaxKeyForCode(Database &db, const QString &code, int accountType)
{
    // Without an account type, the code of that name with the lowest key is returned.
    if (accountType <= 0)
        return db.ScalarInt(QStringLiteral("SELECT Tax_Seq FROM tblTax WHERE Tax_Code = ? ORDER BY Tax_Seq"), {code});
    // With an account type, the lookup first seeks a code of that name linked to the type's
    // default account. Failing that, it takes any code linked to that account, whatever its name.
    const AccountKey account = DefaultAccountOf(db, accountType);
    const std::int64_t key = db.ScalarInt(
        QStringLiteral("SELECT Tax_Seq FROM tblTax WHERE Tax_Code = ? AND Tax_Linked_Acc_Seq = ? ORDER BY Tax_Seq"),
        {code, account});
    if (key)
        return key;
    return db.ScalarInt(QStringLiteral("SELECT Tax_Seq FROM tblTax WHERE Tax_Linked_Acc_Seq = ? ORDER BY Tax_Seq"),
                        {account});
}

bool TaxCodeInUse(Database &db, std::int64_t taxKey)
{
    return db.ScalarInt(QStringLiteral("SELECT COUNT(*) FROM tblAsset WHERE Asset_Tax_Seq = ?"), {taxKey}) > 0;
}

void RefreshCarTaxValues(Database &db, Day newYearStart)
{
    InUnitOfWork(db, [&] {
        // Only LCT-type codes get the new year's car limit and both thresholds. Consolidated codes
        // pick these values up through their linked LCT code when TTax::load runs.
        db.exec(QStringLiteral("UPDATE tblTax SET Tax_Car_Limit = ?, Tax_LCT_Threshold = ?, Tax_LCT_Threshold_E = ?"
                               " WHERE Tax_Type = ?"),
                {CarLimitFor(newYearStart), LctThresholdFor(false, newYearStart), LctThresholdFor(true, newYearStart),
                 int(TaxLct)});
    });
}

std::optional<TaxCode> LoadTaxCode(Database &db, std::int64_t taxKey)
{
    Statement q = db.prepare(QStringLiteral("SELECT ") + kTaxColumns + QStringLiteral(" FROM tblTax WHERE Tax_Seq = ?"));
    q.bind(1, taxKey);
    if (!q.next())
        return std::nullopt;
    return readTaxCode(q);
}

std::vector<TaxCode> LoadTaxCodes(Database &db, int type)
{
    // A negative type disables the filter, because the first placeholder then makes the WHERE true
    // for every row.
    Statement q = db.prepare(QStringLiteral("SELECT ") + kTaxColumns
                             + QStringLiteral(" FROM tblTax WHERE ? < 0 OR Tax_Type = ? ORDER BY Tax_Code"));
    q.bindAll({type, type});
    std::vector<TaxCode> list;
    while (q.next())
        list.push_back(readTaxCode(q));
    return list;
}

std::vector<TaxListRow> LoadTaxList(Database &db)
{
    QString columns = kTaxColumns;
    // Prefixes every column with tblTax, so each name stays tied to tblTax in the join. Positions
    // stay those readTaxCode expects.
    columns.replace(QStringLiteral("Tax_"), QStringLiteral("tblTax.Tax_"));
    Statement q = db.prepare(QStringLiteral("SELECT ") + columns
                             + QStringLiteral(", tblAccount.Account_Name FROM tblTax LEFT OUTER JOIN tblAccount"
                                              " ON tblTax.Tax_Linked_Acc_Seq = tblAccount.Account_Seq ORDER BY Tax_Code"));
    std::vector<TaxListRow> rows;
    while (q.next())
        rows.push_back({readTaxCode(q), q.toText(11)});
    return rows;
}

QString TaxRateText(double ratePercent)
{
    // Example: 10 gives 10.00%.
    return Money::fromLongDouble(ratePercent).toPlain(2) + QLatin1Char('%');
}

bool TaxTypeUsesRate(int type)
{
    return type == TaxGst || type == TaxLct;
}

bool TaxTypeUsesLinkedAccount(int type)
{
    return type == TaxGst || type == TaxLct;
}

bool TaxTypeUsesLinkedCodes(int type)
{
    return type == TaxConsolidated;
}

bool TaxTypeUsesCarValues(int type)
{
    return type == TaxLct;
}

TaxSaveResult SaveTaxCode(Database &db, Prompter &prompter, const TaxCode &code, EditMode mode)
{
    TaxSaveResult result;
    // Each refusal warns through the prompter, names the field to return to, and returns before
    // saved is set.
    auto refuse = [&](const QString &text, TaxField field) {
        prompter.message(text, MessageKind::Warning);
        result.field = field;
        return result;
    };
    // The checks run in order and stop at the first failure, so the user sees one message at a
    // time.
    const QString typed = code.code.trimmed();
    if (typed.isEmpty())
        return refuse(QStringLiteral("Tax Code cannot be left blank."), TaxField::Code);
    if (typed.size() > kTaxCodeMaxLength)
        return refuse(QStringLiteral("A Tax Code has at most %1 characters.").arg(kTaxCodeMaxLength), TaxField::Code);
    // The code column compares without regard to letter case; an edited code may keep its own.
    const std::int64_t clashes =
        db.ScalarInt(QStringLiteral("SELECT COUNT(*) FROM tblTax WHERE Tax_Code = ? AND Tax_Seq <> ?"),
                     {typed, mode == EditMode::New ? std::int64_t(0) : code.key});
    if (clashes > 0)
        return refuse(QStringLiteral("This Tax Code already exists."), TaxField::Code);
    if (code.description.trimmed().isEmpty())
        return refuse(QStringLiteral("Tax Description cannot be left blank."), TaxField::Description);
    if (code.type < TaxGst || code.type > TaxConsolidated)
        return refuse(QStringLiteral("Tax Type cannot be left blank."), TaxField::Type);
    // Only an upper bound is checked here.
    if (code.rate > kTaxRateMaximum)
        return refuse(QStringLiteral("Tax Rate set too high."), TaxField::Rate);
    // GST and LCT codes need a linked account; consolidated codes need both linked codes instead.
    if (TaxTypeUsesLinkedAccount(code.type) && code.linkedAccount <= 0)
        return refuse(QStringLiteral("Please select linked account."), TaxField::LinkedAccount);
    if (TaxTypeUsesLinkedCodes(code.type) && code.linkedGst <= 0)
        return refuse(QStringLiteral("Please select linked GST Tax Code."), TaxField::LinkedGst);
    if (TaxTypeUsesLinkedCodes(code.type) && code.linkedLct <= 0)
        return refuse(QStringLiteral("Please select linked LCT Tax Code."), TaxField::LinkedLct);

    const SqlParams values = {typed,
                              code.description.trimmed(),
                              code.type,
                              storedRate(code.rate),
                              code.linkedAccount,
                              code.linkedGst,
                              code.linkedLct,
                              code.lctThreshold,
                              code.lctThresholdFuelEfficient,
                              code.carLimit};
    // saved is set only after this unit of work returns, so a throwing write leaves it unset.
    InUnitOfWork(db, [&] {
        if (mode == EditMode::New) {
            db.exec(QStringLiteral("INSERT INTO tblTax (Tax_Code, Tax_Description, Tax_Type, Tax_Rate, Tax_Linked_Acc_Seq,"
                                   " Tax_Linked_GST, Tax_Linked_LCT, Tax_LCT_Threshold, Tax_LCT_Threshold_E, Tax_Car_Limit)"
                                   " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                    values);
            // A new row's key comes from lastInsertId, so the caller can select the code just
            // added.
            result.key = db.lastInsertId();
        } else {
            SqlParams update = values;
            update.push_back(code.key);
            db.exec(QStringLiteral("UPDATE tblTax SET Tax_Code = ?, Tax_Description = ?, Tax_Type = ?, Tax_Rate = ?,"
                                   " Tax_Linked_Acc_Seq = ?, Tax_Linked_GST = ?, Tax_Linked_LCT = ?,"
                                   " Tax_LCT_Threshold = ?, Tax_LCT_Threshold_E = ?, Tax_Car_Limit = ? WHERE Tax_Seq = ?"),
                    update);
            result.key = code.key;
        }
    });
    result.saved = true;
    return result;
}

QString TaxCodeDeleteRefusal(Database &db, std::int64_t taxKey)
{
    // Refused first when any asset uses the code.
    if (TaxCodeInUse(db, taxKey))
        return QStringLiteral("This Tax Code is used by Assets.");
    // A consolidated code whose GST or LCT code disappears would silently compute no tax.
    const QString linking = db.ScalarText(
        QStringLiteral("SELECT Tax_Code FROM tblTax WHERE Tax_Type = ? AND (Tax_Linked_GST = ? OR Tax_Linked_LCT = ?)"
                       " ORDER BY Tax_Code"),
        {int(TaxConsolidated), taxKey, taxKey});
    if (!linking.isEmpty())
        return QStringLiteral("This Tax Code is linked to the consolidated Tax Code %1 and cannot be deleted."
                              " Link %1 to another code first.")
            .arg(linking);
    // An empty text means the code may be deleted.
    return QString();
}

bool DeleteTaxCode(Database &db, Prompter &prompter, std::int64_t taxKey)
{
    // A key with no row returns false without any message.
    const std::optional<TaxCode> code = LoadTaxCode(db, taxKey);
    if (!code)
        return false;
    const QString refusal = TaxCodeDeleteRefusal(db, taxKey);
    if (!refusal.isEmpty()) {
        prompter.message(refusal, MessageKind::Warning);
        return false;
    }
    // The user confirms by code name; any answer but Yes cancels the delete.
    if (prompter.question(QStringLiteral("Do you want to delete Tax Code %1?").arg(code->code), Buttons::YesNo)
        != Answer::Yes)
        return false;
    InUnitOfWork(db, [&] { db.exec(QStringLiteral("DELETE FROM tblTax WHERE Tax_Seq = ?"), {taxKey}); });
    return true;
}

} // namespace fx
