// Report clause assembly and placeholders. The input's first line picks the prompts a report
// asks; the second is its SQL (with "\n" for line breaks); the lines after it are the typed
// answers and the values of the placeholders. Quoted text must read back as typed, and a
// text without placeholders is left as it is.

#include "fuzztext.h"

#include "reports/clauseassembly.h"
#include "reports/placeholders.h"
#include "reports/reportcatalogue.h"
#include "reports/reportparameters.h"
#include "store/openfilestate.h"

using namespace fx;

namespace {

QString unquoted(const QString &quoted)
{
    return quoted.mid(1, quoted.size() - 2).replace(QStringLiteral("''"), QStringLiteral("'"));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QStringList lines = fuzz::Lines(data, size);
    auto line = [&](int i) { return i < lines.size() ? lines[i] : QString(); };

    ReportEntry entry;
    const QByteArray flags = line(0).toLatin1();
    for (int i = 0; i < kAskFlagCount; ++i)
        entry.ask[std::size_t(i)] = i < flags.size() && (flags[i] & 1);
    entry.reconciliation = flags.size() > kAskFlagCount && (flags[kAskFlagCount] & 1);
    const QString sql = line(1).replace(QStringLiteral("\\n"), QStringLiteral("\n"));

    OpenFileState state;
    state.CurrentYear = 2016;
    state.LastMonth = 6;
    state.FirstMonth = 7;
    state.FinYearStart = Day::fromYmd(2015, 7, 1);
    state.FinYearEnd = Day::fromYmd(2016, 6, 30);
    ReportParameters p;
    ResetReportParameters(p, state, Day::fromYmd(2016, 3, 15));
    p.groupName = line(2);
    p.assetIdFrom = line(3);
    p.assetIdTo = line(4);
    p.identifiers = line(5);
    p.postCode = line(6);
    p.cardName = line(7);
    const int choice = line(8).size();
    p.transactions = choice % 10;
    p.journals = choice % 4;
    p.assetSelection = choice % 3;
    p.assetOrder = choice % 6;
    p.cardTypeFilter = choice % 6;

    const AssembledQuery query = AssembleClauses(sql, entry, p, state);
    (void)query.sql();
    (void)DepreciationSelectionSql(query.sections);
    (void)TransactionTypesForChoice(choice - 3);

    for (const QString &typed : {line(2), line(3), line(7)}) {
        // A literal cannot hold a NUL character: it is dropped, everything else reads back.
        if (unquoted(SqlQuoted(typed)) != QString(typed).remove(QChar(u'\0')))
            fuzz::Fail("quoted text does not read back", typed);
        const QString cleaned = CleanQuoted(typed);
        if (cleaned.size() < 2 || cleaned.front() != u'\'' || cleaned.back() != u'\'' || unquoted(cleaned).contains(u'\''))
            fuzz::Fail("cleaned text is not one literal", cleaned);
    }

    // Placeholders named after the lines from 9 on, each worth the next line: bound as a
    // parameter, or put in as SQL text when the name has an odd length.
    PlaceholderValues values;
    for (int i = 9; i + 1 < lines.size(); i += 2)
        values.append(lines[i].size() % 2 ? PlaceholderValue::Sql(lines[i], lines[i + 1])
                                           : PlaceholderValue::Bound(lines[i], lines[i + 1]));
    NamedParams params;
    const QString once = SubstitutePlaceholders(query.sql(), values, params);
    // A text without "@" gains none from SQL values that hold none, and binds nothing.
    bool valuesPlain = true;
    for (const PlaceholderValue &v : values)
        valuesPlain = valuesPlain && !(v.isSql && PlaceholderText(v).contains(u'@'));
    if (valuesPlain && !query.sql().contains(u'@') && (once != query.sql() || !params.isEmpty()))
        fuzz::Fail("text without placeholders changed", query.sql());
    return 0;
}
