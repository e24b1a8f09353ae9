#include "register/todolist.h"

#include "store/codetables.h"
#include "store/database.h"

#include <algorithm>

namespace fx {
namespace {

// The fixed fragments of one kind's query: the due-date column and the rest of the statement.
struct ToDoQueryParts
{
    QString select;   // up to and including the FROM clause and the base condition
    QString dueColumn;
    // The three "Sort by" endings each begin with a space, so they can be appended straight after
    // the conditions.
    QString byId;
    QString byName;
    QString byDue;
};

ToDoQueryParts partsOf(ToDoKind kind)
{
    switch (kind) {
    case ToDoKind::ServiceDue:
        // Every kind's SELECT lists the same seven columns in the same order: key, ID, name, due
        // date, contact, card name, card first name. This is what lets LoadToDoList read any kind
        // with one loop. The "> 0" base condition keeps out items with no due date.
        return {QStringLiteral("SELECT tblAsset.Asset_Seq, tblAsset.Asset_ID, tblAsset.Asset_Description,"
                               " tblAsset.Asset_Next_Service_Due AS DueDate, tblAsset.Asset_Service_Contact AS Contact,"
                               " tblCard.Card_Name, tblCard.Card_First_Name"
                               " FROM tblAsset LEFT JOIN tblCard ON tblAsset.Asset_ServiceProvider_Seq = tblCard.Card_Seq"
                               " WHERE (tblAsset.Asset_Next_Service_Due > 0)"),
                QStringLiteral("tblAsset.Asset_Next_Service_Due"),
                QStringLiteral(" ORDER BY tblAsset.Asset_ID_Numeric, tblAsset.Asset_ID, tblAsset.Asset_Next_Service_Due DESC"),
                QStringLiteral(" ORDER BY tblAsset.Asset_Description, tblAsset.Asset_ID_Numeric, tblAsset.Asset_ID"),
                QStringLiteral(" ORDER BY tblAsset.Asset_Next_Service_Due DESC")};
    case ToDoKind::WarrantyDue:
        return {QStringLiteral("SELECT tblAsset.Asset_Seq, tblAsset.Asset_ID, tblAsset.Asset_Description,"
                               " tblAsset.Asset_Warranty_Date AS DueDate, tblAsset.Asset_Serial_No AS Contact,"
                               " tblCard.Card_Name, tblCard.Card_First_Name"
                               " FROM tblAsset LEFT JOIN tblCard ON tblAsset.Asset_Vendor_Seq = tblCard.Card_Seq"
                               " WHERE (tblAsset.Asset_Warranty_Date > 0)"),
                QStringLiteral("tblAsset.Asset_Warranty_Date"),
                QStringLiteral(" ORDER BY tblAsset.Asset_ID_Numeric, tblAsset.Asset_ID, tblAsset.Asset_Warranty_Date DESC"),
                QStringLiteral(" ORDER BY tblAsset.Asset_Description, tblAsset.Asset_ID_Numeric, tblAsset.Asset_ID"),
                QStringLiteral(" ORDER BY tblAsset.Asset_Warranty_Date DESC")};
    case ToDoKind::InsuranceExpiry:
        break;
    }
    // InsuranceExpiry leaves the switch to reach this return, and so does any other value the
    // switch does not name.
    return {QStringLiteral("SELECT p.Policy_Seq, p.Policy_Number, p.Policy_Name, p.Policy_Expiry_Date AS DueDate,"
                           " p.Policy_Holder AS Contact, c.Card_Name, c.Card_First_Name"
                           " FROM tblPolicy p LEFT JOIN tblCard c ON p.Insurer_Seq = c.Card_Seq"
                           " WHERE (p.Policy_Expiry_Date > 0)"),
            QStringLiteral("p.Policy_Expiry_Date"), QStringLiteral(" ORDER BY p.Policy_Number"),
            QStringLiteral(" ORDER BY p.Policy_Name"), QStringLiteral(" ORDER BY p.Policy_Expiry_Date DESC, p.Policy_Number")};
}

} // namespace

std::vector<ToDoRow> LoadToDoList(Database &db, ToDoKind kind, Day from, Day to, ToDoSort sort)
{
    const ToDoQueryParts parts = partsOf(kind);
    QString sql = parts.select;
    SqlParams params;
    if (!from.isNull()) {
        // Both bounds are inclusive, and each is added only when set. For example, a service list
        // with only "from" gives "WHERE (tblAsset.Asset_Next_Service_Due > 0) AND
        // (tblAsset.Asset_Next_Service_Due >= ?)" with one parameter.
        sql += QStringLiteral(" AND (") + parts.dueColumn + QStringLiteral(" >= ?)");
        params.push_back(from);
    }
    if (!to.isNull()) {
        sql += QStringLiteral(" AND (") + parts.dueColumn + QStringLiteral(" <= ?)");
        params.push_back(to);
    }
    // Any sort value other than Id or Name gets the due-date order.
    sql += sort == ToDoSort::Id ? parts.byId : sort == ToDoSort::Name ? parts.byName : parts.byDue;

    std::vector<ToDoRow> rows;
    Statement s = db.prepare(sql);
    s.bindAll(params);
    while (s.next())
        rows.push_back({kind, s.toInt(0), s.toText(1), s.toText(2), s.toDay(3), CardDisplayName(s.toText(5), s.toText(6)),
                        s.toText(4)});
    return rows;
}

namespace {

// What each kind shows and prints.
struct ToDoTexts
{
    QString tab;
    QString note;
    QStringList headings;
    QString report;
    QString word;
};

const ToDoTexts &textsOf(ToDoKind kind)
{
    // The rows follow the enum values 0, 1 and 2, so a new kind needs its row at the matching
    // position.
    static const ToDoTexts texts[] = {
        {QStringLiteral("Service Due"), QStringLiteral("Lists assets that are due for service during the selected period"),
         {QStringLiteral("Asset ID"), QStringLiteral("Name"), QStringLiteral("Due Date"), QStringLiteral("Service Provider"),
          QStringLiteral("Contract No.")},
         QStringLiteral("Service Due"), QStringLiteral("Service")},
        {QStringLiteral("Warranty Due"), QStringLiteral("Lists the warranty due date of assets for the selected period."),
         {QStringLiteral("Asset ID"), QStringLiteral("Name"), QStringLiteral("Due Date"), QStringLiteral("Vendor"),
          QStringLiteral("Serial No.")},
         QStringLiteral("Warranty Due"), QStringLiteral("Warranty")},
        {QStringLiteral("Insurance Expiry"), QStringLiteral("Lists the insurance policies that expire during the selected period."),
         {QStringLiteral("Policy Number"), QStringLiteral("Policy Name"), QStringLiteral("Expiry Date"),
          QStringLiteral("Insurer"), QStringLiteral("Policy Holder")},
         QStringLiteral("Insurance Renewal Valuation"), QStringLiteral("Insurance")},
    };
    // clamp maps a value below 0 to the first row and one above 2 to the last, so the array is
    // never read past its end.
    return texts[std::clamp(int(kind), 0, 2)];
}

} // namespace

QString ToDoTabCaption(ToDoKind kind)
{
    return textsOf(kind).tab;
}

QString ToDoNote(ToDoKind kind)
{
    return textsOf(kind).note;
}

QStringList ToDoHeadings(ToDoKind kind)
{
    return textsOf(kind).headings;
}

QString ToDoReportTitle(ToDoKind kind)
{
    return textsOf(kind).report;
}

QString ToDoKindWord(ToDoKind kind)
{
    return textsOf(kind).word;
}

QString ToDoDisplayId(const ToDoRow &row)
{
    // Policy numbers are shown as stored, and only asset IDs go through FormatAssetID.
    return row.kind == ToDoKind::InsuranceExpiry ? row.id : FormatAssetID(row.id);
}

} // namespace fx
