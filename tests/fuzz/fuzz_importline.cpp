// Splitting an import line and reading its dates, numbers and amounts: the fields come back
// trimmed, a tab-delimited line splits at every tab, and an amount read is one an amount box
// takes (never negative, never beyond the largest amount).

#include "fuzztext.h"

#include "interchange/importformat.h"
#include "interchange/importvalidation.h"

using namespace fx;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString line = fuzz::Text(data, size);
    const QStringList tabbed = SplitImportLine(line, u'\t');
    if (tabbed.size() != line.count(u'\t') + 1)
        fuzz::Fail("a tab-delimited line splits at every tab", line);
    for (const QChar delimiter : {u'\t', u','}) {
        for (const QString &field : SplitImportLine(line, delimiter)) {
            if (!field.isEmpty() && (field.front().unicode() <= 0x20 || field.back().unicode() <= 0x20))
                fuzz::Fail("a field is trimmed", field);
            (void)ImportDate(field, 30);
            (void)ImportNumber(field);
            if (const std::optional<Money> amount = ImportAmount(field);
                amount && (*amount < Money() || !AmountEntryProblem(*amount).isEmpty()))
                fuzz::Fail("an amount read is in range", field);
        }
    }
    return 0;
}
