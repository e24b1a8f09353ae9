/*
 * Rewrites pooled low-value assets in one unit of work: it reads the current year and the pooling
 * limit, collects the matching tblAsset rows, sets each row's pool date and amount, and commits
 * once after all the updates.
 */
#include "store/repairs.h"

#include "store/database.h"

namespace fx {

int FixLowValuePoolAssets(Database &db)
{
    UnitOfWork uow(db);
    const int year = int(db.ScalarInt(QStringLiteral("SELECT System_Current_Year FROM tblSystem")));
    const Money limit = db.ScalarAmount(QStringLiteral("SELECT System_Pooling_Limit FROM tblSystem"));
    // With System_Current_Year 2024 this is 1 July 2023. It serves both as the acquisition cut-off
    // and as the pool date a row must carry.
    const Day previousYearStart = Day::fromYmd(year - 1, 7, 1);
    struct Row
    {
        qint64 seq;
        Day acquired;
        Money cost;
        double privateUse;
    };
    QList<Row> rows;
    Statement q = db.prepare(QStringLiteral("SELECT Asset_Seq, Asset_Date_Acquired, Asset_Cost, Asset_Private_Use FROM tblAsset"
                                            " WHERE Asset_Cost < ? AND Asset_Date_Acquired < ? AND Asset_Pooled = 1"
                                            " AND Asset_Date_Pooled = ?"));
    q.bindAll({limit, previousYearStart, previousYearStart});
    while (q.next())
        rows << Row{q.toInt(0), q.toDay(1), q.toMoney(2), q.toReal(3)};
    // Every row is read before any UPDATE runs, so no update changes tblAsset while the select is
    // still stepping through it.
    for (const Row &r : rows) {
        // Cost less private use: a cost of 1000.00 with Asset_Private_Use 25 gives 1000 × 75 / 100
        // = 750.00.
        const long double pooled = r.cost.toLongDouble() * (100.0L - (long double)r.privateUse) / 100.0L;
        db.exec(QStringLiteral("UPDATE tblAsset SET Asset_Date_Pooled = ?, Asset_Amount_Pooled = ? WHERE Asset_Seq = ?"),
                {r.acquired, Money::fromLongDouble(pooled), r.seq});
    }
    uow.commit();
    return int(rows.size());
}

} // namespace fx
