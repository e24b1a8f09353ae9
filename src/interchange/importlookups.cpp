/*
 * Finds the keys of records an import refers to by their text, always passing that text as a bound
 * parameter. It also turns method, basis and account-type names into their numbers. The name
 * look-ups give -1 for an unknown name. FindCardSeq tries three ways of joining a card's names and
 * accepts only a single match.
 */
#include "interchange/importlookups.h"

#include "register/choosers.h"
#include "store/codetables.h"
#include "store/database.h"

namespace fx {

// Asset IDs are found as the asset window finds them, so an import cannot add a second "007"
// beside an asset "7" or "ab-1" beside "AB-1": all digits compare as numbers, other IDs with
// letter case aside, and deleted assets are not found.
std::int64_t AssetSeqById(Database &db, const QString &assetId)
{
    return AssetWithId(db, assetId);
}

std::int64_t HeaderSeqById(Database &db, const QString &assetId)
{
    return AssetWithId(db, assetId, true);
}

std::int64_t GroupSeqByName(Database &db, const QString &name)
{
    // Group names, tax codes and policy numbers compare exactly as stored, without the NOCASE
    // collation that FindCardSeq uses.
    return db.ScalarInt(QStringLiteral("SELECT Group_Seq FROM tblGroup WHERE Group_Name = ?"), {name});
}

std::int64_t TaxSeqByCode(Database &db, const QString &code)
{
    return db.ScalarInt(QStringLiteral("SELECT Tax_Seq FROM tblTax WHERE Tax_Code = ?"), {code});
}

std::int64_t PolicySeqByNumber(Database &db, const QString &number)
{
    return db.ScalarInt(QStringLiteral("SELECT Policy_Seq FROM tblPolicy WHERE Policy_Number = ?"), {number});
}

std::int64_t FindCardSeq(Database &db, const QString &name, int cardType)
{
    if (name.isEmpty())
        return 0;
    // Example: for a card with first name "Jo" and name "Smith", the text "Smith" matches at step
    // 1, "Jo Smith" at step 2 and "Smith Jo" at step 3. A missing first name counts as empty.
    static const char *const kSteps[] = {
        "Card_Name",
        "COALESCE(Card_First_Name, '') || ' ' || Card_Name",
        "Card_Name || ' ' || COALESCE(Card_First_Name, '')",
    };
    for (const char *expression : kSteps) {
        // LIMIT 2 is enough to tell one match from several without reading every row.
        Statement q = db.prepare(QStringLiteral("SELECT Card_Seq FROM tblCard WHERE Card_Type = ? AND (%1) = ? COLLATE NOCASE LIMIT 2")
                                     .arg(QLatin1String(expression)));
        q.bind(1, cardType).bind(2, name);
        std::int64_t found = 0;
        int count = 0;
        while (q.next()) {
            found = q.toInt(0);
            ++count;
        }
        if (count == 1)
            return found;
        // An ambiguous step ends the search with 0 rather than going on to a later step.
        if (count > 1)
            return 0;
    }
    return 0;
}

int MethodNumberByName(const QString &name)
{
    const int method = MethodFromName(name);
    // Only numbers 0 to 7 from MethodFromName are accepted; any other result becomes -1.
    return method >= 0 && method < 8 ? method : -1;
}

int BasisNumberByName(const QString &name)
{
    if (name == QLatin1String("Daily"))
        return 0;
    if (name == QLatin1String("Monthly"))
        return 1;
    return -1;
}

int AccountTypeByName(const QString &name)
{
    for (int type = 0; type < kAccountTypeCount; ++type) {
        // The empty-name test keeps a blank column from matching a type whose name is empty.
        if (!name.isEmpty() && AccountTypeName(type) == name)
            return type;
    }
    return -1;
}

} // namespace fx
