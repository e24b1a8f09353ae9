/*
 * Lists the assets of one inquiry kind for the Asset Inquiry view and names the value columns each
 * kind shows. LoadInquiry builds one SELECT per kind, and every one of them yields the same eight
 * columns in the same order, so a single loop fills InquiryRow by position. InquiryColumns then
 * tells the view which of those row fields to show. The two switches must stay in step when a kind
 * is added.
 */
#include "register/assetinquiry.h"

#include "store/codetables.h"
#include "store/database.h"

namespace fx {

const QStringList &InquiryKindCaptions()
{
    // Indexed by the InquiryKind values 0 to 3, so the captions must keep the enum's order.
    static const QStringList captions{QStringLiteral("Detail Assets"), QStringLiteral("Header Assets"),
                                      QStringLiteral("Assets Sold & Written Off"),
                                      QStringLiteral("Assets with Balancing Charge")};
    return captions;
}

std::vector<InquiryRow> LoadInquiry(Database &db, InquiryKind kind, InquiryOrder order)
{
    // Every kind reads the same columns: key, ID, name, two dates and amounts, the parent link.
    QString sql;
    switch (kind) {
    case InquiryKind::DetailAssets:
        sql = QStringLiteral("SELECT tblAsset.Asset_Seq, tblAsset.Asset_ID, tblAsset.Asset_Description,"
                             " tblAsset.Asset_Date_Acquired AS Date_1, tblAsset.Asset_Cost AS Amount_1, 0 AS Date_2,"
                             " 0 AS Amount_2, tblAsset.Asset_Parent_Seq FROM tblAsset WHERE (tblAsset.")
            + kIsDetailAsset + u')';
        break;
    case InquiryKind::HeaderAssets:
        // Each header once, with the link of a detail asset that names it.
        sql = QStringLiteral(
                  "SELECT tblAsset.Asset_Seq, tblAsset.Asset_ID, tblAsset.Asset_Description, 0 AS Date_1,"
                  " 0 AS Amount_1, 0 AS Date_2, 0 AS Amount_2,"
                  " MAX(COALESCE(tblAsset_1.Asset_Parent_Seq, 0)) AS Asset_Parent_Seq"
                  " FROM tblAsset LEFT JOIN tblAsset AS tblAsset_1 ON tblAsset.Asset_Seq = tblAsset_1.Asset_Parent_Seq"
                  " WHERE (tblAsset.")
            + kIsHeaderAsset + QStringLiteral(") GROUP BY tblAsset.Asset_Seq");
        break;
    case InquiryKind::SoldAndWrittenOff:
        sql = QStringLiteral("SELECT tblAsset.Asset_Seq, tblAsset.Asset_ID, tblAsset.Asset_Description,"
                             " tblAsset.Asset_Date_Acquired AS Date_1, tblAsset.Asset_Cost AS Amount_1,"
                             " tblAsset.Asset_Date_Sold AS Date_2, tblAsset.Asset_Sale_Amount AS Amount_2,"
                             " tblAsset.Asset_Parent_Seq FROM tblAsset WHERE (tblAsset.")
            + kIsDetailAsset + QStringLiteral(") AND ((tblAsset.Asset_Sold = 1) OR (tblAsset.Asset_Written_Off = 1))");
        break;
    case InquiryKind::BalancingCharge:
        // Driven by tblBalance rather than tblAsset, so an asset appears once per charge and no
        // detail-asset filter applies. The balance amount is selected negated, to fit amount2's
        // convention of a positive charge received.
        sql = QStringLiteral("SELECT tblAsset.Asset_Seq, tblAsset.Asset_ID, tblAsset.Asset_Description,"
                             " tblAsset.Asset_Date_Acquired AS Date_1, tblAsset.Asset_Cost AS Amount_1,"
                             " tblBalance.Balance_Due_Date AS Date_2, -tblBalance.Balance_Amount AS Amount_2,"
                             " tblAsset.Asset_Parent_Seq"
                             " FROM tblBalance INNER JOIN tblAsset ON tblBalance.Balance_Asset_Seq = tblAsset.Asset_Seq");
        break;
    }
    // The asset ID breaks ties, so two assets with the same description, or the same numeric ID,
    // keep a fixed order.
    sql += order == InquiryOrder::Name ? QStringLiteral(" ORDER BY tblAsset.Asset_Description, tblAsset.Asset_ID")
                                       : QStringLiteral(" ORDER BY tblAsset.Asset_ID_Numeric, tblAsset.Asset_ID");

    std::vector<InquiryRow> rows;
    Statement s = db.prepare(sql);
    // Columns are read by position: 0 key, 1 ID, 2 description, 3 and 5 dates, 4 and 6 amounts, 7
    // the parent link.
    while (s.next())
        rows.push_back({s.toInt(0), s.toText(1), s.toText(2), s.toDay(3), s.toMoney(4), s.toDay(5), s.toMoney(6),
                        s.toInt(7)});
    return rows;
}

std::vector<InquiryColumn> InquiryColumns(InquiryKind kind)
{
    const InquiryColumn acquired{QStringLiteral("Date Acqd."), InquiryField::Date1};
    const InquiryColumn cost{QStringLiteral("Asset Cost"), InquiryField::Amount1};
    switch (kind) {
    case InquiryKind::DetailAssets:
        return {acquired, cost};
    case InquiryKind::HeaderAssets:
        return {{QStringLiteral("In Use"), InquiryField::InUse}};
    case InquiryKind::SoldAndWrittenOff:
        return {acquired, cost, {QStringLiteral("Date Sold"), InquiryField::Date2},
                {QStringLiteral("Sale Amt."), InquiryField::Amount2}};
    case InquiryKind::BalancingCharge:
        // Falls out of the switch to the return below, which also covers any value outside the
        // four kinds.
        break;
    }
    return {acquired, cost, {QStringLiteral("Due Date"), InquiryField::Date2},
            {QStringLiteral("Balance Amt."), InquiryField::Amount2}};
}

} // namespace fx
