#include "reports/placeholders.h"

#include "reports/reportcatalogue.h"
#include "reports/reportparameters.h"
#include "store/conversions.h"
#include "store/day.h"
#include "store/openfilestate.h"
#include "store/systemsettings.h"

namespace fx {
namespace {

QString number(qint64 v)
{
    return QString::number(v);
}

QString monthYear(Day d)
{
    return QStringLiteral("%1/%2").arg(d.month(), 2, 10, QChar(u'0')).arg(d.year());
}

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

QString UserCodePlaceholder()
{
    return SqlQuoted(QStringLiteral("FX"));
}

PlaceholderValues GeneralPlaceholders(const ReportEntry &e, const ReportParameters &p, const OpenFileState &state,
                                      const SystemSettings &settings, const QString &reportHeader)
{
    PlaceholderValues v;
    auto add = [&v](const char *name, const QString &value) { v.append({QString::fromLatin1(name), value}); };

    add("System_Company_Name", CleanQuoted(settings.companyName));
    QString address = settings.address;
    address.replace(QStringLiteral("\r\n"), QStringLiteral(", "));
    address.replace(u'\n', QStringLiteral(", "));
    address.replace(u'\r', QStringLiteral(", "));
    add("System_Address", CleanQuoted(address));
    add("DATAAssetListSelectedAssets", CleanQuoted(p.assetSelectionText));
    add("DATABookNotionalActual", number(p.bookNotionalActual));
    add("DATABookTax", number(p.bookTax));
    add("DATACardIdentifiersCardIdentifiers", CleanQuoted(p.identifiers));
    add("DATACardIdentifiersCardPostCode", CleanQuoted(p.postCode));
    add("DATACardIdentifiersCardType", number(p.cardTypeFilter));
    add("DATACardType", number(p.cardType));
    add("DATADateFrom", number((p.dateFrom.isNull() ? Day::fromYmd(1900, 1, 1) : p.dateFrom).number()));
    add("DATADateTo", number((p.dateTo.isNull() ? Day::fromYmd(2100, 1, 1) : p.dateTo).number()));
    add("DATADepnMethod", number(p.depnMethod));
    add("DATADepreciatedTo", number(p.depreciatedTo.number()));
    add("DATAFromMonth", number(p.monthFrom));
    add("DATAToMonth", number(p.monthToNumber));
    add("DATAJournals", number(p.journals));
    add("DATATransactions", number(p.transactions));
    add("DATALocationBookedFound", number(p.locationBookedFound));
    add("DATAReconciled", number(p.reconciled));
    add("DATAMonthTo", number(p.monthTo.number()));
    add("DATAReportLevelOf2", number(p.reportLevelOf2));
    add("DATAReportLevelOf3", number(p.reportLevelOf3));
    add("DATASelectedAssetIDFrom", CleanQuoted(p.assetIdFrom));
    add("DATASelectedAssetIDTo", CleanQuoted(p.assetIdTo));
    add("DATASelectedCard", p.cardSeq > 0 ? CleanQuoted(p.cardName)
                                          : SqlQuoted(QStringLiteral("All ") + cardTypeName(p.cardType) + u's'));
    add("DATASelectedGroup", p.groupSeq > 0 ? CleanQuoted(p.groupName) : SqlQuoted(QStringLiteral("All Asset Groups")));
    add("DATASelectedJournals", CleanQuoted(p.journalsText));
    add("DATASelectedTransactions", CleanQuoted(p.transactionsText));
    add("DATASelectedLocationSeq", number(p.locationSeq));
    add("DATASelectedLocation", CleanQuoted(p.locationName));
    add("DATAYear", number(p.year));
    add("DATAAssetListSelectedHeaderSort",
        p.headerOrder == 1 ? QStringLiteral("tblParent.Asset_Description") : QStringLiteral("1"));
    if (e.asks(Ask::ReportLevel)) {
        int level = e.reportLevels == 2 ? p.reportLevelOf2 : p.reportLevelOf3;
        if (level == 0)
            level = e.reportLevels;
        add("DATAReportLevel", number(level));
    }
    add("BookNotionalActual", SqlQuoted(p.bookTax == 0 ? QStringLiteral("Book Values") : QStringLiteral("Tax Values")));
    static const QStringList listLinks = {QStringLiteral("AssetList_Location_Seq"), QStringLiteral("AssetList_CostCentre_Seq"),
                                          QStringLiteral("AssetList_Vendor_Seq"), QStringLiteral("AssetList_Custodian_Seq")};
    static const QStringList assetLinks = {QStringLiteral("Asset_Location_Seq"), QStringLiteral("Asset_CostCentre_Seq"),
                                           QStringLiteral("Asset_Vendor_Seq"), QStringLiteral("Asset_Custodian_Seq")};
    const int linkIndex = std::clamp(p.cardType, 1, 4) - 1;
    add("Assetlist_Link", listLinks[linkIndex]);
    add("Asset_Link", assetLinks[linkIndex]);
    add("KorvReportTitle", SqlQuoted(reportHeader));
    static const QStringList orders = {QStringLiteral("Asset ID"), QStringLiteral("Asset Name"), QStringLiteral("Asset Cost"),
                                       QStringLiteral("Book OWDV"), QStringLiteral("Tax OAV")};
    add("SelectedOrder", orders.value(p.assetOrder, orders.first()));
    add("SelectedHeaderOrder", p.headerOrder == 1 ? QStringLiteral("Header Name") : QStringLiteral("Header ID"));
    add("SelectedCardType_H", cardTypeName(std::clamp(p.cardType, 1, 4)));
    add("Depreciation_Date", SqlQuoted(PeriodEndingText(p.depreciatedTo)));
    add("MonthTo", SqlQuoted(PeriodEndingText(p.monthTo)));
    add("FinYearDateRange", SqlQuoted(state.FinYearStart.toString() + QStringLiteral(" to ") + state.FinYearEnd.toString()));
    add("DateRange", SqlQuoted(rangeText(p.dateFrom, p.dateTo, false)));
    add("FullDateRange", SqlQuoted(rangeText(p.dateFrom, p.dateTo, true)));
    add("SelectedCardTypeDescription", SqlQuoted(QStringLiteral("Selected ") + cardTypeName(std::clamp(p.cardType, 1, 4)) + u':'));
    add("SelectedCardType", SqlQuoted(cardTypeName(std::clamp(p.cardType, 1, 4))));
    add("SelectedCardIdentifiersCardType", SqlQuoted(cardTypeName(p.cardTypeFilter)));
    return v;
}

QString SubstitutePlaceholders(const QString &sql, const PlaceholderValues &values)
{
    QHash<QString, QString> map;
    for (const auto &[name, value] : values) {
        if (!map.contains(name))
            map.insert(name, value);
    }
    QString out;
    out.reserve(sql.size());
    qsizetype i = 0;
    while (i < sql.size()) {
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
        if (it != map.cend()) {
            out += *it;
            i = close + 1;
        } else {
            // Not a placeholder: keep the first @ and look again from the second.
            out += u'@';
            i = at + 1;
        }
    }
    return out;
}

} // namespace fx
