/*
 * Turns the stored transactions into the rows of the transaction list. A fixed table pairs each
 * choice text with a TransactionKind and marks the kinds shown only when pool kinds are.
 * TransactionKindChoices and TransactionTypesOfKind both read that table, so a text taken from the
 * choices maps back to its type codes. LoadTransactionList builds a filtered query from those
 * codes and from the asset and date bounds. It then computes each row's value with
 * TransactionValue, which picks one stored amount by type code and adds tax when that amount
 * included it.
 */
#include "domain/transactionlist.h"

#include "store/codetables.h"
#include "store/database.h"

#include <utility>

namespace fx {
namespace {

// One entry of the kind table: the text shown and matched, the kind whose types it selects, and
// whether it is hidden unless pool kinds are shown.
struct Kind
{
    const char *text;
    TransactionKind kind;
    bool poolKind;
};

const std::vector<Kind> &kinds()
{
    // Built once on first call. This order is the order TransactionKindChoices returns, and texts
    // must stay unique because TransactionTypesOfKind takes the first match.
    static const std::vector<Kind> k = {
        {"All Transactions", TransactionKind::All, false},
        {"Asset Acquisitions", TransactionKind::Acquisitions, false},
        {"Asset Disposals", TransactionKind::Disposals, false},
        {"Asset Write-Offs", TransactionKind::WriteOffs, false},
        {"Asset Revaluations", TransactionKind::Revaluations, false},
        {"Balancing Charge", TransactionKind::BalancingCharge, false},
        {"Pool Transactions", TransactionKind::Pool, true},
        {"Second Element of Cost", TransactionKind::SecondElement, true},
        {"Change in Private Use Percentage", TransactionKind::PrivateUse, true},
        {"Adjustment Transaction", TransactionKind::Adjustments, true},
    };
    return k;
}

} // namespace

// With poolKindsShown false, entries flagged poolKind are dropped, which leaves the first six
// texts.
QStringList TransactionKindChoices(bool poolKindsShown)
{
    QStringList texts;
    for (const Kind &k : kinds())
        if (poolKindsShown || !k.poolKind)
            texts << QLatin1String(k.text);
    return texts;
}

// Matches the text exactly against the table. An unknown text yields an empty vector, which
// LoadTransactionList turns into a query that matches no rows.
std::vector<int> TransactionTypesOfKind(const QString &kind)
{
    for (const Kind &k : kinds()) {
        if (kind == QLatin1String(k.text)) {
            const QList<int> &types = TransactionTypesOf(k.kind);
            return {types.begin(), types.end()};
        }
    }
    return {};
}

std::optional<Money> TransactionValue(const TransactionValueInputs &in)
{
    // Starts as default-constructed Money, so the types that break out at once carry no amount of
    // their own but can still gain the tax amount below.
    Money value;
    switch (in.type) {
    case 0:
    case 6:
    case 8:
    case 10:
    case 14:
    case 15:
    case 16:
    case 21:
    case 23:
        break;
    case 1:
        value = in.assetCost;
        break;
    case 2:
    case 11:
    case 12:
    case 13:
        value = in.amountPooled;
        break;
    case 7:
        value = in.revalue;
        break;
    case 9:
        value = in.balanceOffset;
        break;
    case 20:
    case 22:
        value = in.acqCost;
        break;
    case 24:
        // Example: a new opening value of 1000, an old one of 800 and an assessable gain of 50
        // give 150.
        value = in.secNewOav - in.secOav - in.assessableGain;
        break;
    case 25:
        value = in.secValue;
        break;
    // Type 19 returns before tax is added, so its row's value is empty.
    case 19:
        return std::nullopt;
    // Any type not named above, including unknown codes, takes the sale amount.
    default:
        value = in.saleAmount;
        break;
    }
    // Tax is added for every type except 19 whenever the stored amount was tax-inclusive.
    if (in.taxInclusive)
        value += in.taxAmount;
    return value;
}

std::vector<TransactionListRow> LoadTransactionList(Database &db, const TransactionListFilter &filter)
{
    // Type codes of zero or below are never listed. The column order here fixes the indices read
    // in the loop below.
    QString sql = QStringLiteral(
        "SELECT t.Transaction_Seq, t.Transaction_Type, t.Transaction_Date, t.Transaction_Description,"
        " t.Transaction_Revalue, t.Transaction_Balance_Offset, t.Transaction_Acq_Cost, t.Transaction_SEC_New_OAV,"
        " t.Transaction_SEC_OAV, t.Transaction_Tax_Assessable_Gain, t.Transaction_SEC_Value, t.Transaction_Sale_Amount,"
        " t.Transaction_Tax_Amount, t.Transaction_Tax_Inclusive,"
        " a.Asset_Seq, a.Asset_ID, a.Asset_Description, a.Asset_Cost, a.Asset_Amount_Pooled"
        " FROM tblTransaction t INNER JOIN tblAsset a ON t.Transaction_Asset_Seq = a.Asset_Seq"
        " WHERE t.Transaction_Type > 0");
    // Parameters are positional, so they are pushed in the same order as their placeholders are
    // appended.
    SqlParams params;
    if (filter.assetSeq != 0) {
        sql += QStringLiteral(" AND (a.Asset_Seq = ?)");
        params.push_back(static_cast<long long>(filter.assetSeq));
    }
    if (!filter.from.isNull()) {
        sql += QStringLiteral(" AND (t.Transaction_Date >= ?)");
        params.push_back(filter.from);
    }
    if (!filter.to.isNull()) {
        sql += QStringLiteral(" AND (t.Transaction_Date <= ?)");
        params.push_back(filter.to);
    }
    const std::vector<int> types = TransactionTypesOfKind(filter.kind);
    QStringList marks;
    for (const int t : types) {
        marks << QStringLiteral("?");
        params.push_back(t);
    }
    // With no types, AND 0 makes the WHERE clause false and no rows return. Otherwise there is one
    // placeholder per type code, so three codes give IN (?,?,?).
    sql += marks.isEmpty() ? QStringLiteral(" AND 0") : QStringLiteral(" AND t.Transaction_Type IN (") + marks.join(u',') + u')';
    // The sequence number breaks ties between transactions on the same date, which keeps the order
    // stable.
    sql += QStringLiteral(" ORDER BY t.Transaction_Date, t.Transaction_Seq");

    std::vector<TransactionListRow> rows;
    Statement s = db.prepare(sql);
    s.bindAll(params);
    while (s.next()) {
        TransactionListRow r;
        r.key = s.toInt(0);
        r.type = int(s.toInt(1));
        r.typeName = TransactionTypeName(r.type);
        r.date = s.toDay(2);
        r.description = s.toText(3);
        TransactionValueInputs v;
        v.type = r.type;
        v.revalue = s.toMoney(4);
        v.balanceOffset = s.toMoney(5);
        v.acqCost = s.toMoney(6);
        v.secNewOav = s.toMoney(7);
        v.secOav = s.toMoney(8);
        v.assessableGain = s.toMoney(9);
        v.secValue = s.toMoney(10);
        v.saleAmount = s.toMoney(11);
        v.taxAmount = s.toMoney(12);
        v.taxInclusive = s.toBool(13);
        r.assetSeq = s.toInt(14);
        r.assetId = FormatAssetID(s.toText(15));
        r.assetName = s.toText(16);
        v.assetCost = s.toMoney(17);
        v.amountPooled = s.toMoney(18);
        // The value uses the asset's cost and pooled amount from the joined asset row.
        r.value = TransactionValue(v);
        rows.push_back(std::move(r));
    }
    return rows;
}

} // namespace fx
