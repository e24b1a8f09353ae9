/*
 * Enters test assets through TAsset in the asset window's order (NewAsset, set fields, SaveAsset)
 * and returns the key left in seq. Cards skip TAsset and go straight into tblCard with SQL.
 */
#include "assetfixture.h"

#include "domain/asset.h"
#include "store/codetables.h"
#include "store/database.h"

namespace fx::test {

std::int64_t AddDetailAsset(AssetFile &file, const QString &id, Day acquired, Money cost, std::int64_t group,
                            std::int64_t location, std::int64_t header)
{
    TAsset a(file);
    a.NewAsset();
    a.id = id;
    a.description = QStringLiteral("Item ") + id;
    a.SetGroup(group);
    // Group defaults are applied after SetGroup so they come from this group, and before the cost
    // so Recalculate works from them.
    a.ApplyGroupDefaults();
    a.SetParent(header);
    a.SetCard(CardLocation, location);
    a.dateAcquired = acquired;
    a.ApplyDefaultTaxCode();
    a.costDisplayed = cost;
    a.Recalculate(true);
    a.SaveAsset();
    return a.seq;
}

std::int64_t AddHeaderAsset(AssetFile &file, const QString &id)
{
    TAsset a(file);
    a.NewAsset();
    a.assetType = AssetKindHeader;
    a.id = id;
    a.description = QStringLiteral("Header ") + id;
    a.SaveAsset();
    return a.seq;
}

std::int64_t AddCard(Database &db, int cardType, const QString &name, const QString &firstName)
{
    db.exec(QStringLiteral("INSERT INTO tblCard (Card_Type, Card_Name, Card_First_Name, Card_Address_Type) VALUES (?, ?, ?, ?)"),
            {cardType, name, firstName, firstName.isEmpty() ? 0 : 1});
    return db.lastInsertId();
}

} // namespace fx::test
