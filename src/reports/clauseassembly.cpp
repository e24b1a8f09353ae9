/*
 * Adds the report prompts' answers to a stored report query. SplitSqlSections cuts the query text
 * into its SELECT, FROM, WHERE, GROUP BY and ORDER BY lines. AssembleClauses adds one AND
 * condition per answered prompt to the WHERE lines, using named parameters for typed values, and
 * may extend the ORDER BY. SqlSections::join puts the lines back together.
 * DepreciationSelectionSql reuses the assembled WHERE lines to select whole asset rows.
 */
#include "reports/clauseassembly.h"

#include "reports/reportcatalogue.h"
#include "reports/reportparameters.h"
#include "store/codetables.h"
#include "store/conversions.h"
#include "store/openfilestate.h"

namespace fx {
namespace {

enum class Section { None, Select, From, Where, GroupBy, OrderBy };

QString dayLiteral(Day d)
{
    // A day goes into the SQL text as its day number, written straight into the statement rather
    // than bound.
    return QString::number(d.number());
}

} // namespace

QString SqlSections::join() const
{
    // Sections are joined in a fixed order with newlines. An empty section adds no line.
    QStringList lines;
    lines << select << from << where << groupBy << orderBy;
    return lines.join(u'\n');
}

SqlSections SplitSqlSections(const QString &sql)
{
    SqlSections s;
    Section current = Section::None;
    // Turning CRLF into LF first means the split leaves no stray carriage return at the end of a
    // line.
    const QStringList lines = QString(sql).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).split(u'\n');
    for (const QString &line : lines) {
        const QString lead = line.trimmed();
        // A section change is found by its keyword anywhere in the line and only moves forward.
        // SELECT counts only before any section, FROM only after SELECT, and WHERE after SELECT or
        // FROM. GROUP BY or HAVING count only at the start of a trimmed line. ORDER BY is tested
        // first and takes over from any section. A line holding the keyword belongs to the new
        // section, and lines before any SELECT go to select.
        if (line.contains(QLatin1String("ORDER BY"))) {
            current = Section::OrderBy;
        } else if (current == Section::None && line.contains(QLatin1String("SELECT"))) {
            current = Section::Select;
        } else if (current == Section::Select && line.contains(QLatin1String("FROM"))) {
            current = Section::From;
        } else if ((current == Section::Select || current == Section::From) && line.contains(QLatin1String("WHERE"))) {
            current = Section::Where;
        } else if (current != Section::None && current != Section::OrderBy &&
                   (lead.startsWith(QLatin1String("GROUP BY")) || lead.startsWith(QLatin1String("HAVING")))) {
            current = Section::GroupBy;
        }
        switch (current) {
        case Section::None:
        case Section::Select:
            s.select << line;
            break;
        case Section::From:
            s.from << line;
            break;
        case Section::Where:
            s.where << line;
            break;
        case Section::GroupBy:
            s.groupBy << line;
            break;
        case Section::OrderBy:
            s.orderBy << line;
            break;
        }
    }
    return s;
}

QList<int> TransactionTypesForChoice(int choice)
{
    return TransactionTypesOf(TransactionKind(choice));
}

AssembledQuery AssembleClauses(const QString &sql, const ReportEntry &e, const ReportParameters &p,
                               const OpenFileState &state)
{
    AssembledQuery q;
    q.sections = SplitSqlSections(sql);
    QStringList conditions;

    if (e.asks(Ask::SelectedAsset) && !p.assetIdFrom.isEmpty()) {
        const QString from = p.assetIdFrom;
        // An empty "to" ID means a single asset, since from and to become equal.
        const QString to = p.assetIdTo.isEmpty() ? p.assetIdFrom : p.assetIdTo;
        // The numeric column is used only when both typed IDs are all digits and AssetIdNumeric
        // gives the same number as toLongLong for each. Otherwise the stored text IDs are compared
        // as text.
        const bool numeric = IsAllDigits(from) && IsAllDigits(to) && AssetIdNumeric(from) == from.toLongLong() &&
                             AssetIdNumeric(to) == to.toLongLong();
        if (numeric) {
            conditions << QStringLiteral("AND (tblAsset.Asset_ID_Numeric >= :AskAssetIDFrom)")
                       << QStringLiteral("AND (tblAsset.Asset_ID_Numeric <= :AskAssetIDTo)");
            q.params.append({QStringLiteral(":AskAssetIDFrom"), SqlParam(qint64(AssetIdNumeric(from)))});
            q.params.append({QStringLiteral(":AskAssetIDTo"), SqlParam(qint64(AssetIdNumeric(to)))});
        } else {
            conditions << QStringLiteral("AND (tblAsset.Asset_ID >= :AskAssetIDFrom)")
                       << QStringLiteral("AND (tblAsset.Asset_ID <= :AskAssetIDTo)");
            q.params.append({QStringLiteral(":AskAssetIDFrom"), SqlParam(from)});
            q.params.append({QStringLiteral(":AskAssetIDTo"), SqlParam(to)});
        }
    }
    // Group and card keys are written into the text as numbers, while typed text goes through
    // named parameters. A key of 0 or less turns the filter off.
    if (e.asks(Ask::SelectedGroup) && p.groupSeq > 0)
        conditions << QStringLiteral("AND (tblAssetList.AssetList_Group_Seq = %1)").arg(p.groupSeq);
    if (e.asks(Ask::SelectedCard) && p.cardSeq > 0)
        conditions << QStringLiteral("AND (tblCard.Card_Seq = %1)").arg(p.cardSeq);
    if (e.asks(Ask::AssetListSelectAssets)) {
        // Selection 1 keeps sold assets, and 2 keeps those acquired on or after
        // state.FinYearStart. Any other value adds nothing.
        if (p.assetSelection == 1)
            conditions << QStringLiteral("AND (tblAsset.Asset_Date_Sold <> 0)");
        else if (p.assetSelection == 2)
            conditions << QStringLiteral("AND (tblAsset.Asset_Date_Acquired >= %1)").arg(dayLiteral(state.FinYearStart));
    }
    if (e.asks(Ask::SelectedLocation)) {
        // The found location is compared when the report groups by the location found.
        if (p.locationSeq > 0) {
            // locationBookedFound 1 picks the found-location column, and any other value picks the
            // booked one.
            const QString column = p.locationBookedFound == 1 ? QStringLiteral("Asset_Location_Found_Seq")
                                                              : QStringLiteral("Asset_Location_Seq");
            conditions << QStringLiteral("AND (tblAsset.%1 = %2)").arg(column).arg(p.locationSeq);
        }
        if (p.reconciled == 1)
            conditions << QStringLiteral("AND (tblAsset.Asset_Reconciled = 1)");
        else if (p.reconciled == 2)
            conditions << QStringLiteral("AND (tblAsset.Asset_Reconciled = 0)");
    }
    if (e.asks(Ask::Journals)) {
        if (p.journals == 1)
            conditions << QStringLiteral("AND (tblTransaction.Transaction_Type = 1)");
        else if (p.journals == 2)
            conditions << QStringLiteral("AND (tblTransaction.Transaction_Type > 1)");
    }
    if (e.asks(Ask::CardIdentifiersCardType) && p.cardTypeFilter > 0)
        conditions << QStringLiteral("AND (tblCard.Card_Type = %1)").arg(p.cardTypeFilter);
    if (e.asks(Ask::CardIdentifiersCardPostCode) && !p.postCode.trimmed().isEmpty()) {
        // One named parameter serves both post-code columns, so only one value is appended.
        conditions << QStringLiteral("AND ((tblCard.Card_PostCode = :AskPostCode) OR (tblCard.Card_PostCode2 = :AskPostCode))");
        q.params.append({QStringLiteral(":AskPostCode"), SqlParam(p.postCode.trimmed())});
    }
    if (e.asks(Ask::CardIdentifiersCardIdentifiers) && !p.identifiers.trimmed().isEmpty()) {
        const QString letters = p.identifiers.trimmed();
        // Each identifier letter becomes its own parameter. For example, "AB" gives "AND (", an
        // InStr test on :AskIdentifier1, "OR", an InStr test on :AskIdentifier2, then ")". A card
        // holding any of the letters passes.
        conditions << QStringLiteral("AND (");
        for (qsizetype i = 0; i < letters.size(); ++i) {
            if (i > 0)
                conditions << QStringLiteral("OR");
            const QString name = QStringLiteral(":AskIdentifier%1").arg(i + 1);
            conditions << QStringLiteral("( InStr(tblCard.Card_Identifiers, %1) > 0)").arg(name);
            q.params.append({name, SqlParam(QString(letters[i]))});
        }
        conditions << QStringLiteral(")");
    }
    if (e.asks(Ask::Transactions)) {
        const QList<int> types = TransactionTypesForChoice(p.transactions);
        // One type gives a single equality. Several types give an OR group whose first line opens
        // and last line closes the outer bracket, so types 2 and 3 give "AND
        // ((tblTransaction.Transaction_Type = 2)" and "  OR (tblTransaction.Transaction_Type =
        // 3))". An empty list adds nothing.
        if (types.size() == 1) {
            conditions << QStringLiteral("AND (tblTransaction.Transaction_Type = %1)").arg(types.first());
        } else {
            for (qsizetype i = 0; i < types.size(); ++i) {
                if (i == 0)
                    conditions << QStringLiteral("AND ((tblTransaction.Transaction_Type = %1)").arg(types[i]);
                else if (i + 1 == types.size())
                    conditions << QStringLiteral("  OR (tblTransaction.Transaction_Type = %1))").arg(types[i]);
                else
                    conditions << QStringLiteral("  OR (tblTransaction.Transaction_Type = %1)").arg(types[i]);
            }
        }
    }
    if (e.asks(Ask::DepnMethod)) {
        // bookTax 1 tests the tax method column, and any other value tests the book column. Choice
        // 1 keeps method 3 with acquisition on or after the year start, and choice 2 keeps methods
        // of 1 or less.
        const QString column = p.bookTax == 1 ? QStringLiteral("Asset_Tax_Depreciation_Method")
                                              : QStringLiteral("Asset_Book_Depreciation_Method");
        if (p.depnMethod == 1)
            conditions << QStringLiteral("AND (tblAsset.%1 = 3) AND (tblAsset.Asset_Date_Acquired >= %2)")
                              .arg(column, dayLiteral(state.FinYearStart));
        else if (p.depnMethod == 2)
            conditions << QStringLiteral("AND (tblAsset.%1 <= 1)").arg(column);
    }

    if (!conditions.isEmpty()) {
        // A stored query without a WHERE clause gets one that the conditions can extend.
        if (q.sections.where.isEmpty())
            q.sections.where << QStringLiteral("WHERE (1 = 1)");
        // Each condition line begins with AND or continues a bracketed group, which is why they
        // can follow the WHERE line as they are.
        q.sections.where << conditions;
    }

    if (e.asks(Ask::AssetListSelectedAssetsSort)) {
        // Reading most of the register, a scan of the list in storage order and one sort beat
        // walking the asset ID index and fetching each row out of order: the "+" keeps SQLite
        // off that index. Equal keys fall back to the asset ID, so the order never depends on
        // the plan.
        static const QString byId = QStringLiteral("+tblAsset.Asset_ID_Numeric, tblAsset.Asset_ID");
        static const QStringList keys = {byId, QStringLiteral("tblAsset.Asset_Description, ") + byId,
                                         QStringLiteral("tblAsset.Asset_Cost DESC, ") + byId,
                                         QStringLiteral("tblAsset.Asset_Book_OWDV DESC, ") + byId,
                                         QStringLiteral("tblAsset.Asset_Tax_Notional_OWDV DESC, ") + byId};
        // An order index outside the five keys falls back to the asset ID order.
        const QString chosen = keys.value(p.assetOrder, keys.first());
        // The chosen order follows any order the stored query already has (its grouping).
        const QString existing = q.sections.orderBy.join(u' ').trimmed();
        // An existing "ORDER BY tblGroup.Group_Name" becomes "ORDER BY tblGroup.Group_Name,
        // +tblAsset.Asset_ID_Numeric, tblAsset.Asset_ID". The old ORDER BY lines are merged into
        // one.
        if (existing.isEmpty())
            q.sections.orderBy = {QStringLiteral("ORDER BY ") + chosen};
        else
            q.sections.orderBy = {existing + QStringLiteral(", ") + chosen};
    }
    return q;
}

QString DepreciationSelectionSql(const SqlSections &sections)
{
    QStringList parts;
    // Lines naming tblHistory are dropped, because that table is not joined in the query built
    // below. The WHERE keyword is removed so the rest can follow kIsDetailAsset.
    for (QString line : sections.where) {
        if (line.contains(QLatin1String("tblHistory")))
            continue;
        line.replace(QLatin1String("WHERE"), QString());
        if (line.trimmed().isEmpty())
            continue;
        parts << line.trimmed();
    }
    QString conditions = parts.join(u' ');
    // A "WHERE (1 = 1)" line leaves "(1 = 1)", which gets " AND " in front. Text that already
    // starts with AND only gets a space.
    if (!conditions.isEmpty() && !conditions.startsWith(QLatin1String("AND")))
        conditions = QStringLiteral(" AND ") + conditions;
    else if (!conditions.isEmpty())
        conditions = u' ' + conditions;
    return QStringLiteral(" SELECT tblAsset.* FROM ((tblAssetList INNER JOIN tblGroup ON tblAssetList.AssetList_Group_Seq  = "
                          "tblGroup.Group_Seq) INNER JOIN tblAsset ON tblAssetList.AssetList_Asset_Seq  = tblAsset.Asset_Seq)"
                          " LEFT JOIN tblCard  ON tblAssetList.@Assetlist_Link@     = tblCard.Card_Seq"
                          " WHERE tblAsset.")
           + kIsDetailAsset + conditions;
}

} // namespace fx
