// The date parsers: Day::parse and the short-date conversion. A parsed day prints back as text
// that parses to the same day.

#include "fuzztext.h"

#include "store/conversions.h"
#include "store/day.h"

using namespace fx;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = fuzz::Text(data, size);
    if (const auto day = Day::parse(text); day && !day->isNull()) {
        const QString shown = day->toString();
        const auto again = Day::parse(shown);
        if (!again || *again != *day)
            fuzz::Fail("date does not survive printing", text + QStringLiteral(" -> ") + shown);
    }
    (void)TextToDate(text);
    (void)IsValidDate(text);
    return 0;
}
