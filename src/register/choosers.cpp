#include "register/choosers.h"

#include "ledger/grouplist.h"
#include "ledger/tax.h"
#include "store/codetables.h"
#include "store/conversions.h"
#include "store/database.h"

namespace fx {
namespace {

ChooserRow plainRow(std::int64_t key, const QString &text)
{
    ChooserRow r;
    r.key = key;
    r.text = text;
    r.cells = {text};
    return r;
}

} // namespace

ChooserList CardChooserList(Database &db, int cardType)
{
    ChooserList list{QStringLiteral("Select ") + CardTypeName(cardType), {QStringLiteral("Card Name")}, {}};
    for (const TypeAheadHit &card : CardsOfType(db, cardType))
        list.rows.push_back(plainRow(card.key, card.text));
    return list;
}

ChooserList GroupChooserList(Database &db)
{
    ChooserList list{QStringLiteral("Select Asset Group"), {QStringLiteral("Asset Group Name")}, {}};
    for (const GroupListRow &g : LoadGroupList(db)) {
        ChooserRow r = plainRow(g.key, g.name);
        r.extra = g.groupType;
        list.rows.push_back(r);
    }
    return list;
}

ChooserList CustomListChooserList(Database &db, int listNumber)
{
    ChooserList list{QStringLiteral("Select Custom List Entry"), {QStringLiteral("Custom List Name")}, {}};
    Statement s = db.prepare(QStringLiteral("SELECT CustomList_Seq, CustomList_Description FROM tblCustomList"
                                            " WHERE CustomList_Number = ? ORDER BY CustomList_Description"));
    s.bind(1, listNumber);
    while (s.next())
        list.rows.push_back(plainRow(s.toInt(0), s.toText(1)));
    return list;
}

ChooserList TaxCodeChooserList(Database &db, int taxType)
{
    ChooserList list{QStringLiteral("Select Tax Code"),
                     {QStringLiteral("Tax Code"), QStringLiteral("Description"), QStringLiteral("Rate")},
                     {}};
    for (const TaxCode &code : LoadTaxCodes(db, taxType)) {
        ChooserRow r;
        r.key = code.key;
        r.text = code.code;
        r.cells = {code.code, code.description, TaxRateText(code.rate)};
        r.extra = code.type;
        list.rows.push_back(r);
    }
    return list;
}

ChooserList PolicyChooserList(Database &db)
{
    ChooserList list{QStringLiteral("Select Insurance Policy"),
                     {QStringLiteral("Policy Number"), QStringLiteral("Insurer")},
                     {}};
    Statement s = db.prepare(QStringLiteral("SELECT Policy_Seq, Policy_Number, Card_Name, Card_First_Name FROM tblPolicy"
                                            " LEFT JOIN tblCard ON tblPolicy.Insurer_Seq = tblCard.Card_Seq"
                                            " ORDER BY Policy_Number"));
    while (s.next()) {
        ChooserRow r = plainRow(s.toInt(0), s.toText(1));
        r.cells << CardDisplayName(s.toText(2), s.toText(3));
        list.rows.push_back(r);
    }
    return list;
}

ChooserList AssetChooserList(Database &db, AssetChooserKind kind, AssetChooserSearch search)
{
    ChooserList list;
    list.title = QStringLiteral("Select Asset");
    list.headers = {QStringLiteral("Asset ID"), QStringLiteral("Asset Name")};
    QString where = QStringLiteral(" WHERE Asset_Deleted = 0");
    switch (kind) {
    case AssetChooserKind::Details:
        list.headers << QStringLiteral("Acquired");
        where += QStringLiteral(" AND ") + kIsDetailAsset;
        break;
    case AssetChooserKind::Headers:
        where += QStringLiteral(" AND ") + kIsHeaderAsset;
        break;
    case AssetChooserKind::Both:
        list.headers << QStringLiteral("Asset Type");
        break;
    }
    const QString order = search == AssetChooserSearch::AssetId ? QStringLiteral(" ORDER BY Asset_ID_Numeric, Asset_ID")
                                                                 : QStringLiteral(" ORDER BY Asset_Description");
    Statement s = db.prepareOnce(QStringLiteral("SELECT Asset_Seq, Asset_ID, Asset_ID_Numeric, Asset_Description,"
                                                " Asset_Asset_Type, Asset_Date_Acquired, Asset_Sold, Asset_Written_Off"
                                                " FROM tblAsset")
                                 + where + order);
    while (s.next()) {
        ChooserRow r;
        r.key = s.toInt(0);
        const QString displayId = FormatAssetID(s.toText(1));
        r.number = s.toInt(2);
        r.description = s.toText(3);
        r.extra = int(s.toInt(4));
        r.text = search == AssetChooserSearch::AssetId ? displayId : r.description;
        r.cells = {displayId, r.description};
        const bool detail = r.extra == AssetKindDetail;
        if (kind == AssetChooserKind::Details)
            r.cells << s.toDay(5).toString();
        else if (kind == AssetChooserKind::Both)
            r.cells << (detail ? QStringLiteral("Detail") : QStringLiteral("Header"));
        r.bold = !detail;
        r.dimmed = detail && (s.toBool(6) || s.toBool(7));
        list.rows.push_back(r);
    }
    return list;
}

int FindChooserRow(const ChooserList &list, const QString &typed)
{
    if (typed.isEmpty())
        return -1;
    for (std::size_t i = 0; i < list.rows.size(); ++i) {
        if (list.rows[i].text.startsWith(typed, Qt::CaseInsensitive))
            return int(i);
    }
    return -1;
}

int FindAssetChooserRow(const ChooserList &list, AssetChooserSearch search, const QString &typed)
{
    const QString text = typed.trimmed();
    if (search == AssetChooserSearch::AssetId && IsAllDigits(text) && !text.isEmpty()) {
        const std::int64_t number = AssetIdNumeric(text);
        for (std::size_t i = 0; i < list.rows.size(); ++i) {
            if (list.rows[i].number == number)
                return int(i);
        }
        return -1;
    }
    return FindChooserRow(list, text);
}

int ChooserRowWithText(const ChooserList &list, const QString &text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return -1;
    for (std::size_t i = 0; i < list.rows.size(); ++i) {
        if (list.rows[i].text.compare(t, Qt::CaseInsensitive) == 0)
            return int(i);
    }
    return -1;
}

int ChooserRowOfKey(const ChooserList &list, std::int64_t key)
{
    for (std::size_t i = 0; i < list.rows.size(); ++i) {
        if (list.rows[i].key == key)
            return int(i);
    }
    return -1;
}

std::int64_t AssetWithId(Database &db, const QString &typed, bool headersOnly)
{
    const QString text = typed.trimmed();
    if (text.isEmpty())
        return 0;
    const QString kind = headersOnly ? QStringLiteral(" AND ") + kIsHeaderAsset : QString();
    if (IsAllDigits(text))
        return db.ScalarInt(QStringLiteral("SELECT Asset_Seq FROM tblAsset WHERE Asset_Deleted = 0 AND Asset_ID_Numeric = ?")
                                + kind + QStringLiteral(" ORDER BY Asset_Seq LIMIT 1"),
                            {static_cast<long long>(AssetIdNumeric(text))});
    return db.ScalarInt(QStringLiteral("SELECT Asset_Seq FROM tblAsset WHERE Asset_Deleted = 0 AND Asset_ID = ? COLLATE NOCASE")
                            + kind + QStringLiteral(" ORDER BY Asset_Seq LIMIT 1"),
                        {text});
}

std::int64_t CardWithName(Database &db, int cardType, const QString &name)
{
    return db.ScalarInt(QStringLiteral("SELECT Card_Seq FROM tblCard WHERE Card_Type = ? AND"
                                       " (TRIM(COALESCE(Card_Name, '') || ' ' || COALESCE(Card_First_Name, '')) = ?"
                                       " OR Card_Name = ?) ORDER BY Card_Seq LIMIT 1"),
                        {cardType, name, name});
}

std::vector<AssetIdRow> DetailAssetIds(Database &db)
{
    std::vector<AssetIdRow> rows;
    Statement s = db.prepare(QStringLiteral("SELECT Asset_Seq, Asset_ID, Asset_Description FROM tblAsset WHERE ")
                             + kIsDetailAsset + QStringLiteral(" ORDER BY Asset_ID_Numeric, Asset_ID"));
    while (s.next())
        rows.push_back({s.toInt(QStringLiteral("Asset_Seq")), FormatAssetID(s.toText(QStringLiteral("Asset_ID"))),
                        s.toText(QStringLiteral("Asset_Description"))});
    return rows;
}

} // namespace fx
