/*
 * Builds the named values that a report's SQL refers to as @Name@, and puts them into that SQL.
 * GeneralPlaceholders gathers the report parameters, the open file's state and the system settings
 * into one ordered list. Most entries are bound values; a few are SQL text the program composes.
 * SubstitutePlaceholders then rewrites the SQL in a single pass. Each bound value becomes a
 * ":Name" parameter recorded in a NamedParams list, and each SQL text is pasted in. SqlValueText
 * and PlaceholderText show values the way they read in SQL.
 */
#include "reports/placeholders.h"

#include "reports/reportcatalogue.h"
#include "reports/reportparameters.h"
#include "store/codetables.h"
#include "store/conversions.h"
#include "store/day.h"
#include "store/openfilestate.h"
#include "store/systemsettings.h"

#include <algorithm>
#include <variant>

namespace fx {
namespace {

// The month is zero-padded to two digits, so month 3 gives "03/" followed by the year.
QString monthYear(Day d)
{
    return QStringLiteral("%1/%2").arg(d.month(), 2, 10, QChar(u'0')).arg(d.year());
}

// A null end is left out of the wording, and when both ends are null the text is empty. fullDates
// picks Day::toString over month/year.
QString rangeText(Day from, Day to, bool fullDates)
{
    auto fmt = [fullDates](Day d) { return fullDates ? d.toString() : monthYear(d); };
    if (!from.isNull() && !to.isNull())
        return QStringLiteral("Report for period ") + fmt(from) + QStringLiteral(" to ") + fmt(to);
    if (!from.isNull())
        return QStringLiteral("Report for period from ") + fmt(from);
    if (!to.isNull())
        return QStringLiteral("Report for period to ") + fmt(to);
    return QString();
}

QString cardTypeName(int type)
{
    return CardTypeNameForReports(type);
}

} // namespace

// Doubling each apostrophe keeps the text inside one literal, so it's becomes 'it''s'. NUL
// characters are dropped.
QString SqlQuoted(const QString &text)
{
    QString t = text;
    t.replace(u'\'', QStringLiteral("''"));
    t.remove(QChar(u'\0'));
    return u'\'' + t + u'\'';
}

QString CleanQuoted(const QString &text)
{
    return SqlQuoted(CleanText(text));
}

QString PeriodEndingText(const Day &date)
{
    return QStringLiteral("Report for period ending ") + monthYear(date);
}

PlaceholderValue UserCodePlaceholder()
{
    // The user code is bound as a value, not pasted into the SQL.
    return PlaceholderValue::Bound(QStringLiteral("UserCode"), QStringLiteral("FX"));
}

// Each alternative of the variant reads as the store keeps it. Null gives NULL and texts are
// quoted. Money gives its raw integer and Day its day number. A bool gives 1 or 0, a blob gives an
// X'…' hex literal, and the remaining alternatives are passed to QString::number.
QString SqlValueText(const SqlParam &p)
{
    return std::visit(
        [](const auto &v) -> QString {
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<V, std::nullptr_t>)
                return QStringLiteral("NULL");
            else if constexpr (std::is_same_v<V, QString>)
                return SqlQuoted(v);
            else if constexpr (std::is_same_v<V, Money>)
                return QString::number(v.raw());
            else if constexpr (std::is_same_v<V, Day>)
                return QString::number(v.number());
            else if constexpr (std::is_same_v<V, bool>)
                return v ? QStringLiteral("1") : QStringLiteral("0");
            else if constexpr (std::is_same_v<V, SqlBlob>)
                return QStringLiteral("X'%1'").arg(QString::fromLatin1(v.bytes.toHex()));
            else
                return QString::number(v);
        },
        p.value);
}

QString PlaceholderText(const PlaceholderValue &value)
{
    // Entries made with PlaceholderValue::Sql always hold a QString, so std::get cannot throw for
    // them.
    return value.isSql ? std::get<QString>(value.value.value) : SqlValueText(value.value);
}


// Appends one entry per name in a fixed order. Whichever entry comes first for a name is the one
// SubstitutePlaceholders uses.
PlaceholderValues GeneralPlaceholders(const ReportEntry &e, const ReportParameters &p, const OpenFileState &state,
                                      const SystemSettings &settings, const QString &reportHeader)
{
    PlaceholderValues v;
    // Texts and numbers are bound; typed and stored texts are cleaned first.
    auto text = [&v](const char *name, const QString &value) {
        v.append(PlaceholderValue::Bound(QString::fromLatin1(name), value));
    };
    auto clean = [&text](const char *name, const QString &value) { text(name, CleanText(value)); };
    // The value is widened to long long so the SqlParam holds that alternative.
    auto number = [&v](const char *name, qint64 value) {
        v.append(PlaceholderValue::Bound(QString::fromLatin1(name), SqlParam(static_cast<long long>(value))));
    };
    // SQL the program composes: a column from a fixed list, words from a fixed list inside a
    // quoted caption.
    auto sql = [&v](const char *name, const QString &value) { v.append(PlaceholderValue::Sql(QString::fromLatin1(name), value)); };

    clean("System_Company_Name", settings.companyName);
    // Line breaks in the stored address become ", " so the address reads as one line. "\r\n" is
    // replaced first so that the pair yields a single separator rather than two.
    QString address = settings.address;
    address.replace(QStringLiteral("\r\n"), QStringLiteral(", "));
    address.replace(u'\n', QStringLiteral(", "));
    address.replace(u'\r', QStringLiteral(", "));
    clean("System_Address", address);
    clean("DATAAssetListSelectedAssets", p.assetSelectionText);
    number("DATABookNotionalActual", p.bookNotionalActual);
    number("DATABookTax", p.bookTax);
    clean("DATACardIdentifiersCardIdentifiers", p.identifiers);
    clean("DATACardIdentifiersCardPostCode", p.postCode);
    number("DATACardIdentifiersCardType", p.cardTypeFilter);
    number("DATACardType", p.cardType);
    // A missing date is replaced by a fixed far-early or far-late day, so a range condition on the
    // day numbers still has both bounds.
    number("DATADateFrom", (p.dateFrom.isNull() ? Day::fromYmd(1900, 1, 1) : p.dateFrom).number());
    number("DATADateTo", (p.dateTo.isNull() ? Day::fromYmd(2100, 1, 1) : p.dateTo).number());
    number("DATADepnMethod", p.depnMethod);
    number("DATADepreciatedTo", p.depreciatedTo.number());
    number("DATAFromMonth", p.monthFrom);
    number("DATAToMonth", p.monthToNumber);
    number("DATAJournals", p.journals);
    number("DATATransactions", p.transactions);
    number("DATALocationBookedFound", p.locationBookedFound);
    number("DATAReconciled", p.reconciled);
    number("DATAMonthTo", p.monthTo.number());
    number("DATAReportLevelOf2", p.reportLevelOf2);
    number("DATAReportLevelOf3", p.reportLevelOf3);
    clean("DATASelectedAssetIDFrom", p.assetIdFrom);
    clean("DATASelectedAssetIDTo", p.assetIdTo);
    // With no card chosen (sequence 0 or below), the text names the whole type in the plural, e.g.
    // "All " + type name + "s".
    if (p.cardSeq > 0)
        clean("DATASelectedCard", p.cardName);
    else
        text("DATASelectedCard", QStringLiteral("All ") + cardTypeName(p.cardType) + u's');
    if (p.groupSeq > 0)
        clean("DATASelectedGroup", p.groupName);
    else
        text("DATASelectedGroup", QStringLiteral("All Asset Groups"));
    clean("DATASelectedJournals", p.journalsText);
    clean("DATASelectedTransactions", p.transactionsText);
    number("DATASelectedLocationSeq", p.locationSeq);
    clean("DATASelectedLocation", p.locationName);
    number("DATAYear", p.year);
    number("DATAFinYearStart", state.FinYearStart.number());
    // The stored asset kinds, named in the report sources as the program's SQL names them.
    sql("DetailAssetKind", QString::number(AssetKindDetail));
    sql("HeaderAssetKind", QString::number(AssetKindHeader));
    // Header order 1 sorts by the parent's description; any other order gives the literal 1.
    sql("DATAAssetListSelectedHeaderSort", p.headerOrder == 1 ? QStringLiteral("tblParent.Asset_Description") : QStringLiteral("1"));
    // Only reports that ask for a level get this value. A chosen level of 0 stands for the
    // report's deepest level, so for a three-level report a 0 becomes 3.
    if (e.asks(Ask::ReportLevel)) {
        int level = e.reportLevels == 2 ? p.reportLevelOf2 : p.reportLevelOf3;
        if (level == 0)
            level = e.reportLevels;
        number("DATAReportLevel", level);
    }
    text("BookNotionalActual", p.bookTax == 0 ? QStringLiteral("Book Values") : QStringLiteral("Tax Values"));
    static const QStringList listLinks = {QStringLiteral("AssetList_Location_Seq"), QStringLiteral("AssetList_CostCentre_Seq"),
                                          QStringLiteral("AssetList_Vendor_Seq"), QStringLiteral("AssetList_Custodian_Seq")};
    static const QStringList assetLinks = {QStringLiteral("Asset_Location_Seq"), QStringLiteral("Asset_CostCentre_Seq"),
                                           QStringLiteral("Asset_Vendor_Seq"), QStringLiteral("Asset_Custodian_Seq")};
    // Card types outside 1–4 are clamped, so 0 uses the first link column and 7 the fourth. The
    // same index picks from both lists, so the two links always name the same kind of card.
    const int linkIndex = std::clamp(p.cardType, 1, 4) - 1;
    sql("Assetlist_Link", listLinks[linkIndex]);
    sql("Asset_Link", assetLinks[linkIndex]);
    text("KorvReportTitle", reportHeader);
    static const QStringList orders = {QStringLiteral("Asset ID"), QStringLiteral("Asset Name"), QStringLiteral("Asset Cost"),
                                       QStringLiteral("Book OWDV"), QStringLiteral("Tax OAV")};
    // An order index outside the list falls back to "Asset ID".
    sql("SelectedOrder", orders.value(p.assetOrder, orders.first()));
    sql("SelectedHeaderOrder", p.headerOrder == 1 ? QStringLiteral("Header Name") : QStringLiteral("Header ID"));
    sql("SelectedCardType_H", cardTypeName(std::clamp(p.cardType, 1, 4)));
    text("Depreciation_Date", PeriodEndingText(p.depreciatedTo));
    text("MonthTo", PeriodEndingText(p.monthTo));
    text("FinYearDateRange", state.FinYearStart.toString() + QStringLiteral(" to ") + state.FinYearEnd.toString());
    text("DateRange", rangeText(p.dateFrom, p.dateTo, false));
    text("FullDateRange", rangeText(p.dateFrom, p.dateTo, true));
    text("SelectedCardTypeDescription", QStringLiteral("Selected ") + cardTypeName(std::clamp(p.cardType, 1, 4)) + u':');
    text("SelectedCardType", cardTypeName(std::clamp(p.cardType, 1, 4)));
    text("SelectedCardIdentifiersCardType", cardTypeName(p.cardTypeFilter));
    return v;
}

// A name listed twice keeps its first value.
QString SubstitutePlaceholders(const QString &sql, const PlaceholderValues &values, NamedParams &params)
{
    QHash<QString, const PlaceholderValue *> map;
    for (const PlaceholderValue &v : values) {
        if (!map.contains(v.name))
            map.insert(v.name, &v);
    }
    QString out;
    out.reserve(sql.size());
    qsizetype i = 0;
    while (i < sql.size()) {
        // Each text between a pair of @ characters is tried as a name. An unpaired @ and
        // everything after it are copied unchanged.
        const qsizetype at = sql.indexOf(u'@', i);
        if (at < 0) {
            out += QStringView(sql).mid(i);
            break;
        }
        out += QStringView(sql).mid(i, at - i);
        const qsizetype close = sql.indexOf(u'@', at + 1);
        if (close < 0) {
            out += QStringView(sql).mid(at);
            break;
        }
        const QString name = sql.mid(at + 1, close - at - 1);
        const auto it = map.constFind(name);
        // For "@a@Name@" where only Name has a value, the first pair gives "@a" and the scan
        // resumes at the second @. The next pair "Name" then becomes ":Name", giving "@a:Name".
        if (it == map.cend()) {
            // Not a placeholder: keep the first @ and look again from the second.
            out += u'@';
            i = at + 1;
            continue;
        }
        const PlaceholderValue &v = **it;
        if (v.isSql) {
            // Scanning resumes after the closing @, so pasted SQL text is never searched for
            // placeholders.
            out += std::get<QString>(v.value.value);
        } else {
            const QString parameter = u':' + name;
            out += parameter;
            // A placeholder used several times, or already present in the caller's params, is
            // added only once.
            const bool listed = std::any_of(params.cbegin(), params.cend(),
                                            [&](const auto &pair) { return pair.first == parameter; });
            if (!listed)
                params.append({parameter, v.value});
        }
        i = close + 1;
    }
    return out;
}

} // namespace fx
