/*
 * Reads the service log: one entry by key, the detail asset an entry belongs to, and the filtered
 * list of entries with their asset ID and provider name. The log query is built from only the
 * filters that are set. FirstLine cuts a several-line description down to what a list row shows.
 */
#include "register/servicelog.h"

#include "store/codetables.h"
#include "store/database.h"

#include <QRegularExpression>

namespace fx {

std::optional<ServiceRecord> LoadServiceRecord(Database &db, std::int64_t serviceKey)
{
    Statement s = db.prepare(QStringLiteral("SELECT Service_Seq, Service_Asset_Seq, Service_Date, Service_Description,"
                                            " Service_Provider_Seq FROM tblService WHERE Service_Seq = ?"));
    s.bind(1, serviceKey);
    if (!s.next())
        return std::nullopt;
    return ServiceRecord{s.toInt(0), s.toInt(1), s.toDay(2), s.toText(3), s.toInt(4)};
}

std::optional<ServiceAsset> LoadServiceAsset(Database &db, std::int64_t assetSeq)
{
    Statement s = db.prepare(QStringLiteral("SELECT Asset_Seq, Asset_ID, Asset_Description, Asset_Next_Service_Due"
                                            " FROM tblAsset WHERE Asset_Seq = ? AND ")
                             + kIsDetailAsset);
    s.bind(1, assetSeq);
    if (!s.next())
        return std::nullopt;
    return ServiceAsset{s.toInt(0), s.toText(1), s.toText(2), s.toDay(3)};
}

std::vector<ServiceLogRow> LoadServiceLog(Database &db, const ServiceLogFilter &filter)
{
    // The INNER JOIN leaves out entries whose asset row is missing. The LEFT JOIN keeps entries
    // that have no provider card.
    QString sql = QStringLiteral(
        "SELECT tblService.Service_Seq, tblService.Service_Asset_Seq, tblAsset.Asset_ID, tblService.Service_Date,"
        " tblService.Service_Description, tblCard.Card_Name, tblCard.Card_First_Name"
        " FROM (tblService INNER JOIN tblAsset ON tblService.Service_Asset_Seq = tblAsset.Asset_Seq)"
        " LEFT JOIN tblCard ON tblService.Service_Provider_Seq = tblCard.Card_Seq");
    QStringList conditions;
    SqlParams params;
    // Each filter adds its condition and its parameter together, so the placeholders and the bound
    // values stay in the same order. A zero asset key or a null day turns that filter off. For
    // example, only "to" set gives " WHERE tblService.Service_Date <= ?" with one parameter.
    if (filter.assetSeq != 0) {
        conditions << QStringLiteral(" tblService.Service_Asset_Seq = ?");
        params.push_back(static_cast<long long>(filter.assetSeq));
    }
    if (!filter.from.isNull()) {
        conditions << QStringLiteral(" tblService.Service_Date >= ?");
        params.push_back(filter.from);
    }
    if (!filter.to.isNull()) {
        conditions << QStringLiteral(" tblService.Service_Date <= ?");
        params.push_back(filter.to);
    }
    if (!conditions.isEmpty())
        sql += QStringLiteral(" WHERE") + conditions.join(QStringLiteral(" AND"));
    // Entries on the same date fall back to the newest key first, so the order does not depend on
    // the query plan.
    sql += QStringLiteral(" ORDER BY tblService.Service_Date DESC, tblService.Service_Seq DESC");

    std::vector<ServiceLogRow> rows;
    Statement s = db.prepare(sql);
    s.bindAll(params);
    while (s.next())
        rows.push_back({s.toInt(0), s.toInt(1), s.toText(2), s.toDay(3), s.toText(4),
                        CardDisplayName(s.toText(5), s.toText(6))});
    return rows;
}

QString FirstLine(const QString &text)
{
    // A carriage return or a line feed ends the first line, so "Oil\r\nFilter" gives "Oil". Text
    // with neither is returned whole.
    const qsizetype end = text.indexOf(QRegularExpression(QStringLiteral("[\r\n]")));
    return end < 0 ? text : text.left(end);
}

} // namespace fx
