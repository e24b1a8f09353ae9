/*
 * Holds the report parameters' choice texts and the date arithmetic for the file's financial year,
 * and the three ways parameters get their values. ResetReportParameters sets defaults from the
 * open file and today. StoreFilterAnswers copies a parameter dialog's answers, but only for the
 * flags a catalogue entry asks. SetReportParameter sets one named parameter from text, under the
 * names ReportParameterNames lists. A month chosen by number or by a cell of the year's strip is
 * placed in a calendar year from the financial-year start, so a month before the start month falls
 * in the next calendar year.
 */
#include "reports/reportparameters.h"

#include "reports/reportcatalogue.h"
#include "store/codetables.h"
#include "store/database.h"
#include "store/openfilestate.h"

#include <QLocale>

namespace fx {

const QStringList &JournalChoiceTexts()
{
    // In each of these lists a text's position is the integer stored in its parameter; for
    // example, journals = 1 is "Acquisition Journals".
    static const QStringList texts = {QStringLiteral("All Journals"), QStringLiteral("Acquisition Journals"),
                                      QStringLiteral("Transaction Journals")};
    return texts;
}

const QStringList &TransactionChoiceTexts()
{
    static const QStringList texts = {
        QStringLiteral("All Transactions"),      QStringLiteral("Asset Acquisitions"),
        QStringLiteral("Asset Disposals"),       QStringLiteral("Asset Write-Offs"),
        QStringLiteral("Asset Revaluations"),    QStringLiteral("Balancing Charge"),
        QStringLiteral("Pool Transactions"),     QStringLiteral("Second Element of Cost"),
        QStringLiteral("Change in Private Use Percentage"), QStringLiteral("Adjustment Transactions")};
    return texts;
}

const QStringList &AssetSelectionTexts()
{
    static const QStringList texts = {QStringLiteral("All Assets"), QStringLiteral("Assets Sold"),
                                      QStringLiteral("Acquired This Year")};
    return texts;
}

const QStringList &AssetOrderTexts()
{
    static const QStringList texts = {QStringLiteral("Asset ID"), QStringLiteral("Asset Name"),
                                      QStringLiteral("Depreciable Cost"), QStringLiteral("Opening Book Value"),
                                      QStringLiteral("Opening Adjustable Value")};
    return texts;
}

QString CardTypeNameForReports(int type)
{
    static const QStringList names = {QStringLiteral("All Cards"), QStringLiteral("Location"),
                                      QStringLiteral("Cost Centre"), QStringLiteral("Vendor"),
                                      QStringLiteral("Custodian"), QStringLiteral("Service Provider")};
    // Indexed by card type, with 0 meaning every card; a type outside 0 to 5 gives an empty
    // string.
    return type >= 0 && type < names.size() ? names[type] : QString();
}

QStringList FinancialYearMonthNames(int firstMonth)
{
    // The C locale keeps the names in English whatever the system language.
    const QLocale english = QLocale::c();
    QStringList names;
    // Starts at firstMonth and wraps: firstMonth 7 gives Jul to Dec, then (6 + 6) % 12 + 1 = 1,
    // Jan, and so on up to Jun.
    for (int i = 0; i < 12; ++i)
        names << english.monthName((firstMonth - 1 + i) % 12 + 1, QLocale::ShortFormat);
    return names;
}

namespace {

int calendarYearOf(int month, const OpenFileState &state)
{
    // Without a financial-year start date, the file's current year and first month stand in for
    // it.
    const int startYear = state.FinYearStart.isNull() ? state.CurrentYear : state.FinYearStart.year();
    const int startMonth = state.FinYearStart.isNull() ? state.FirstMonth : state.FinYearStart.month();
    // Months before the start month fall in the next calendar year. With a year starting 1 July
    // 2023, month 3 gives 2024 and month 9 gives 2023.
    return month < startMonth ? startYear + 1 : startYear;
}

int monthOfCell(int cell, const OpenFileState &state)
{
    const int first = state.FinYearStart.isNull() ? state.FirstMonth : state.FinYearStart.month();
    // Cell 0 is the year's first month. With July first, cell 5 is (6 + 5) % 12 + 1 = 12 and cell
    // 6 wraps to 1.
    return (first - 1 + cell) % 12 + 1;
}

std::optional<Day> parseDate(const QString &text)
{
    // Blank text gives a default Day, the open end of a range. That differs from nullopt, which
    // means text that does not parse.
    if (text.trimmed().isEmpty())
        return Day();
    return Day::parse(text.trimmed());
}

std::optional<int> parseIndex(const QString &text, int count)
{
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    // Accepts 0 to count - 1 only; any other number, or text that is not a whole number, is
    // refused.
    if (!ok || v < 0 || v >= count)
        return std::nullopt;
    return v;
}

} // namespace

Day LastDayOfMonthInYear(int month, const OpenFileState &state)
{
    const int year = calendarYearOf(month, state);
    // DaysInMonth is given the calendar year, so month 2 of a year starting July 2023 ends on 29
    // February 2024.
    return Day::fromYmd(year, month, DaysInMonth(year, month));
}

Day FirstDayOfMonthInYear(int month, const OpenFileState &state)
{
    return Day::fromYmd(calendarYearOf(month, state), month, 1);
}

void ResetReportParameters(ReportParameters &p, const OpenFileState &state, Day today)
{
    p.bookNotionalActual = 0;
    p.bookTax = 0;
    p.journals = 0;
    p.journalsText = JournalChoiceTexts().at(0);
    p.transactions = 0;
    p.transactionsText = TransactionChoiceTexts().at(0);
    // Today's month while the file's year runs; its last month once the year is over (or before
    // it starts), so a closed year's reports open at its year end.
    const bool inYear = !today.isNull() && !state.FinYearStart.isNull() && !state.FinYearEnd.isNull() &&
                        today >= state.FinYearStart && today <= state.FinYearEnd;
    // With a year of 1 July 2023 to 30 June 2024, today 15 March 2024 gives 3, while today in
    // August 2024 gives LastMonth. With no year-end date, today's month is used; with a null
    // today, LastMonth is used.
    const int month = inYear || (!today.isNull() && state.FinYearEnd.isNull()) ? today.month() : state.LastMonth;
    p.depreciatedTo = LastDayOfMonthInYear(month, state);
    p.monthTo = p.depreciatedTo;
    // The date range runs from the year's first day to the same month end as both report dates.
    p.dateFrom = state.FinYearStart;
    p.dateTo = p.depreciatedTo;
    p.groupName.clear();
    p.groupSeq = 0;
    p.assetSelection = 0;
    p.assetSelectionText = AssetSelectionTexts().at(0);
    p.assetOrder = 0;
    p.headerOrder = 0;
    // Type 1 is "Location" in CardTypeNameForReports, the first real type, rather than 0 for all
    // cards.
    p.cardType = 1;
    p.assetIdFrom.clear();
    p.assetIdTo.clear();
    p.monthFrom = month;
    p.monthToNumber = month;
    p.cardTypeFilter = 0;
    p.identifiers.clear();
    p.postCode.clear();
    // Sequence 0 with "All Locations" means no single location; StoreFilterAnswers and
    // SetReportParameter set the same pair.
    p.locationName = QStringLiteral("All Locations");
    p.locationSeq = 0;
    p.reconciled = 0;
    p.locationBookedFound = 0;
    p.depnMethod = 0;
    p.year = state.CurrentYear;
}

ReportParameters &SharedReportParameters()
{
    static ReportParameters parameters;
    return parameters;
}

QString StripLeadingZeros(const QString &assetId)
{
    const QString t = assetId.trimmed();
    qsizetype i = 0;
    // Stops one short of the end so an ID of zeros keeps one: "0042" gives "42" and "000" gives
    // "0".
    while (i < t.size() - 1 && t[i] == u'0')
        ++i;
    return t.mid(i);
}

void StoreFilterAnswers(const ReportEntry &entry, const FilterAnswers &a, const OpenFileState &state, ReportParameters &p)
{
    // Only the parameters of flags the entry asks are copied; every other parameter keeps its
    // earlier value.
    const ReportParameters &v = a.values;
    if (entry.asks(Ask::SelectedGroup)) {
        p.groupSeq = v.groupSeq;
        // Sequence 0 means none was chosen, so the name is cleared whatever the dialog held.
        p.groupName = v.groupSeq > 0 ? v.groupName : QString();
    }
    if (entry.asks(Ask::AssetListSelectAssets)) {
        p.assetSelection = v.assetSelection;
        p.assetSelectionText = AssetSelectionTexts().value(v.assetSelection);
        p.assetOrder = v.assetOrder;
    }
    if (entry.asks(Ask::AssetListSelectedHeaderSort))
        p.headerOrder = v.headerOrder;
    if (entry.asks(Ask::SelectedCard)) {
        p.cardSeq = v.cardSeq;
        p.cardName = v.cardSeq > 0 ? v.cardName : QString();
        // The card type set here is set again below when the entry also asks CardType.
        p.cardType = v.cardType;
    }
    if (entry.asks(Ask::SelectedLocation)) {
        p.locationSeq = v.locationSeq;
        p.locationName = v.locationSeq > 0 ? v.locationName : QStringLiteral("All Locations");
        p.reconciled = v.reconciled;
        p.locationBookedFound = v.locationBookedFound;
    }
    if (entry.asks(Ask::DepnMethod))
        p.depnMethod = v.depnMethod;
    if (entry.asks(Ask::SelectedAsset)) {
        // All assets is stored as an empty range.
        if (a.allAssets) {
            p.assetIdFrom.clear();
            p.assetIdTo.clear();
        } else {
            p.assetIdFrom = StripLeadingZeros(v.assetIdFrom);
            p.assetIdTo = StripLeadingZeros(v.assetIdTo);
        }
    }
    if (entry.asks(Ask::BookNotionalActual))
        p.bookNotionalActual = v.bookNotionalActual;
    if (entry.asks(Ask::BookTax))
        p.bookTax = v.bookTax;
    if (entry.asks(Ask::Journals)) {
        p.journals = v.journals;
        p.journalsText = JournalChoiceTexts().value(v.journals);
    }
    if (entry.asks(Ask::Transactions)) {
        p.transactions = v.transactions;
        p.transactionsText = TransactionChoiceTexts().value(v.transactions);
    }
    if (entry.asks(Ask::CardType))
        p.cardType = v.cardType;
    // A cell of -1 means no month was picked on the strip. Otherwise the asked dates become that
    // month's last day; for example, cell 0 of a July year gives 31 July.
    if (a.stripMonthCell >= 0 && (entry.asks(Ask::DepreciatedTo) || entry.asks(Ask::MonthTo))) {
        const Day end = LastDayOfMonthInYear(monthOfCell(a.stripMonthCell, state), state);
        if (entry.asks(Ask::DepreciatedTo))
            p.depreciatedTo = end;
        if (entry.asks(Ask::MonthTo))
            p.monthTo = end;
    }
    if (a.rowFromCell >= 0 && a.rowToCell >= 0 && (entry.asks(Ask::Months) || entry.asks(Ask::DepreciatedPeriod))) {
        // The ends are ordered so that cells 4 and 1 give the same months as cells 1 and 4.
        const int fromCell = std::min(a.rowFromCell, a.rowToCell);
        const int toCell = std::max(a.rowFromCell, a.rowToCell);
        p.monthFrom = monthOfCell(fromCell, state);
        p.monthToNumber = monthOfCell(toCell, state);
        if (entry.asks(Ask::DepreciatedPeriod)) {
            p.periodStart = FirstDayOfMonthInYear(p.monthFrom, state);
            p.depreciatedTo = LastDayOfMonthInYear(p.monthToNumber, state);
            p.dateFrom = p.periodStart;
            p.dateTo = p.depreciatedTo;
        }
    }
    // Applied after the period, so an entry asking both DepreciatedPeriod and DateRange ends with
    // the entered range.
    if (entry.asks(Ask::DateRange)) {
        p.dateFrom = v.dateFrom;
        p.dateTo = v.dateTo;
    }
    // Level cells count from 0 and levels from 1, and a two-level report keeps its level apart
    // from a three-level one.
    if (entry.asks(Ask::ReportLevel) && a.levelCell >= 0) {
        if (entry.reportLevels == 2)
            p.reportLevelOf2 = a.levelCell + 1;
        else
            p.reportLevelOf3 = a.levelCell + 1;
    }
    if (entry.asks(Ask::CardTypeIdentifiers)) {
        p.cardTypeFilter = v.cardTypeFilter;
        p.identifiers = v.identifiers;
        p.postCode = v.postCode;
    }
}

QStringList ReportParameterNames()
{
    // Help text for SetReportParameter: each line starts with the names it accepts and their
    // values.
    return {
        QStringLiteral("BookNotionalActual=0|1|2   book, notional or actual values"),
        QStringLiteral("BookTax=0|1|2              book or tax values (reconciliation: all, reconciled, not)"),
        QStringLiteral("Journals=0|1|2             all, acquisition or transaction journals"),
        QStringLiteral("Transactions=0..9          kind of transactions"),
        QStringLiteral("DepreciatedTo=DATE         report date of depreciation reports"),
        QStringLiteral("MonthTo=DATE               date of account totals"),
        QStringLiteral("MonthEnding=M              both dates above: the last day of month M of the year"),
        QStringLiteral("Months=M1-M2               months of the year (sets the period and date range too)"),
        QStringLiteral("PeriodStart=DATE           first day of a depreciation period"),
        QStringLiteral("DateFrom=DATE, DateTo=DATE date range (empty = open)"),
        QStringLiteral("Group=NAME                 one asset group"),
        QStringLiteral("AssetSelection=0|1|2       all assets, assets sold, acquired this year"),
        QStringLiteral("AssetOrder=0..4            asset ID, name, cost, book OWDV, tax OAV"),
        QStringLiteral("HeaderOrder=0|1            header ID or header name"),
        QStringLiteral("CardType=1..4              location, cost centre, vendor, custodian"),
        QStringLiteral("Card=NAME                  one card of the card type"),
        QStringLiteral("AssetIDFrom=ID, AssetIDTo=ID  asset range"),
        QStringLiteral("ReportLevel=N              detail level (the deepest when 0)"),
        QStringLiteral("CardTypeFilter=0..5        card type of card reports"),
        QStringLiteral("Identifiers=LETTERS, PostCode=CODE"),
        QStringLiteral("Location=NAME              one location"),
        QStringLiteral("Reconciled=0|1|2, LocationBookedFound=0|1"),
        QStringLiteral("DepnMethod=0|1|2           all, full depreciation, prime cost and diminishing value"),
        QStringLiteral("Year=YYYY                  financial year"),
    };
}

void SetSingleAssetParameters(ReportParameters &p, const QString &assetId, int bookTax)
{
    p.assetIdFrom = StripLeadingZeros(assetId);
    p.assetIdTo = p.assetIdFrom;
    p.bookTax = bookTax;
}

QString SetReportParameter(ReportParameters &p, const QString &name, const QString &value, Database &db,
                           const OpenFileState &state)
{
    auto badValue = [&] { return QStringLiteral("\"%1\" is not a valid value for %2.").arg(value, name); };
    auto setIndex = [&](int &target, int count) -> QString {
        const auto v = parseIndex(value, count);
        if (!v)
            return badValue();
        target = *v;
        return QString();
    };
    auto setDate = [&](Day &target) -> QString {
        const auto d = parseDate(value);
        if (!d)
            return badValue();
        target = *d;
        return QString();
    };
    auto cardByName = [&](int type, QString &outName, std::int64_t &outSeq) -> QString {
        Statement q = db.prepare(QStringLiteral(
            "SELECT Card_Seq, Card_Name, Card_First_Name FROM tblCard WHERE Card_Type = :Type ORDER BY Card_Seq"));
        q.bind(QStringLiteral(":Type"), type);
        while (q.next()) {
            const QString shown = CardDisplayName(q.toText(1), q.toText(2));
            // Matches the shown name or Card_Name, ignoring case; the first match in Card_Seq
            // order wins.
            if (shown.compare(value.trimmed(), Qt::CaseInsensitive) == 0 ||
                q.toText(1).compare(value.trimmed(), Qt::CaseInsensitive) == 0) {
                outSeq = q.toInt(0);
                outName = shown;
                return QString();
            }
        }
        return QStringLiteral("There is no %1 named \"%2\".").arg(CardTypeNameForReports(type), value);
    };

    if (name == u"BookNotionalActual")
        return setIndex(p.bookNotionalActual, 3);
    if (name == u"BookTax")
        return setIndex(p.bookTax, 3);
    if (name == u"Journals") {
        const QString e = setIndex(p.journals, 3);
        // The text is set from p.journals whether or not the value was taken, so text and number
        // stay in step.
        p.journalsText = JournalChoiceTexts().value(p.journals);
        return e;
    }
    if (name == u"Transactions") {
        const QString e = setIndex(p.transactions, 10);
        p.transactionsText = TransactionChoiceTexts().value(p.transactions);
        return e;
    }
    if (name == u"DepreciatedTo")
        return setDate(p.depreciatedTo);
    if (name == u"MonthTo")
        return setDate(p.monthTo);
    if (name == u"PeriodStart")
        return setDate(p.periodStart);
    if (name == u"DateFrom")
        return setDate(p.dateFrom);
    if (name == u"DateTo")
        return setDate(p.dateTo);
    if (name == u"MonthEnding") {
        int m = 0;
        // setIndex allows 0 to 12 and 0 is refused after it, so only months 1 to 12 pass.
        if (const QString e = setIndex(m, 13); !e.isEmpty() || m == 0)
            return badValue();
        p.depreciatedTo = LastDayOfMonthInYear(m, state);
        p.monthTo = p.depreciatedTo;
        return QString();
    }
    if (name == u"Months") {
        // "3-5" gives months 3 to 5 and "7" gives 7 to 7. In a year starting July, "11-2" runs
        // from 1 November to the last day of the following February.
        const QStringList parts = value.split(u'-');
        bool ok1 = false, ok2 = false;
        const int from = parts.value(0).toInt(&ok1);
        const int to = parts.size() > 1 ? parts.value(1).toInt(&ok2) : from;
        if (!ok1 || (parts.size() > 1 && !ok2) || from < 1 || from > 12 || to < 1 || to > 12)
            return badValue();
        p.monthFrom = from;
        p.monthToNumber = to;
        p.periodStart = FirstDayOfMonthInYear(from, state);
        p.depreciatedTo = LastDayOfMonthInYear(to, state);
        p.dateFrom = p.periodStart;
        p.dateTo = p.depreciatedTo;
        return QString();
    }
    if (name == u"Group") {
        if (value.trimmed().isEmpty()) {
            p.groupSeq = 0;
            p.groupName.clear();
            return QString();
        }
        // The first row found is taken, and the stored name is the one in tblGroup.
        Statement q = db.prepare(QStringLiteral("SELECT Group_Seq, Group_Name FROM tblGroup WHERE Group_Name = :Name"));
        q.bind(QStringLiteral(":Name"), value.trimmed());
        if (!q.next())
            return QStringLiteral("There is no asset group named \"%1\".").arg(value);
        p.groupSeq = q.toInt(0);
        p.groupName = q.toText(1);
        return QString();
    }
    if (name == u"AssetSelection") {
        const QString e = setIndex(p.assetSelection, 3);
        p.assetSelectionText = AssetSelectionTexts().value(p.assetSelection);
        return e;
    }
    if (name == u"AssetOrder")
        return setIndex(p.assetOrder, 5);
    if (name == u"HeaderOrder")
        return setIndex(p.headerOrder, 2);
    if (name == u"CardType") {
        int t = 0;
        // Accepts 1 to 4; 0, all cards, is refused.
        if (const QString e = setIndex(t, 5); !e.isEmpty() || t == 0)
            return badValue();
        p.cardType = t;
        return QString();
    }
    if (name == u"Card") {
        if (value.trimmed().isEmpty()) {
            p.cardSeq = 0;
            p.cardName.clear();
            return QString();
        }
        // The card is looked up among cards of the current p.cardType, so CardType must be set
        // before Card for another type to apply.
        return cardByName(p.cardType, p.cardName, p.cardSeq);
    }
    if (name == u"Location") {
        if (value.trimmed().isEmpty()) {
            p.locationSeq = 0;
            p.locationName = QStringLiteral("All Locations");
            return QString();
        }
        // A location is looked up as a card of type CardLocation, whatever p.cardType is.
        return cardByName(CardLocation, p.locationName, p.locationSeq);
    }
    if (name == u"AssetIDFrom") {
        p.assetIdFrom = StripLeadingZeros(value);
        return QString();
    }
    if (name == u"AssetIDTo") {
        p.assetIdTo = StripLeadingZeros(value);
        return QString();
    }
    if (name == u"ReportLevel") {
        int level = 0;
        // Levels 0 to 3 are accepted, and a two-level report gets at most 2: level 3 sets
        // reportLevelOf2 to 2 and reportLevelOf3 to 3.
        if (const QString e = setIndex(level, 4); !e.isEmpty())
            return e;
        p.reportLevelOf2 = std::min(level, 2);
        p.reportLevelOf3 = level;
        return QString();
    }
    if (name == u"CardTypeFilter")
        return setIndex(p.cardTypeFilter, 6);
    if (name == u"Identifiers") {
        // Stored as given, without trimming or checking, as is PostCode.
        p.identifiers = value;
        return QString();
    }
    if (name == u"PostCode") {
        p.postCode = value;
        return QString();
    }
    if (name == u"Reconciled")
        return setIndex(p.reconciled, 3);
    if (name == u"LocationBookedFound")
        return setIndex(p.locationBookedFound, 2);
    if (name == u"DepnMethod")
        return setIndex(p.depnMethod, 3);
    if (name == u"Year") {
        bool ok = false;
        const int y = value.toInt(&ok);
        // Only years 1900 to 9999 are accepted.
        if (!ok || y < 1900 || y > 9999)
            return badValue();
        p.year = y;
        return QString();
    }
    // Any name not matched above, including one with different capitalisation, ends here.
    return QStringLiteral("Unknown report parameter \"%1\".").arg(name);
}

} // namespace fx
