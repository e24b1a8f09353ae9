// The amount parsers: Money::parse and the tolerant text conversions. A parsed amount prints
// back as text that parses to the same amount.

#include "fuzztext.h"

#include "store/conversions.h"
#include "store/money.h"

using namespace fx;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = fuzz::Text(data, size);
    if (const auto amount = Money::parse(text)) {
        const QString plain = amount->toPlain(4);
        const auto again = Money::parse(plain);
        if (!again || *again != *amount)
            fuzz::Fail("amount does not survive printing", text + QStringLiteral(" -> ") + plain);
        (void)AmountEntryProblem(*amount);
        (void)RoundToCents(*amount);
    }
    try {
        (void)TextToMoney(text);
        (void)Money::fromLongDouble(MoneyTextToNumber(text));
    } catch (const MoneyOverflow &) {
        // Too large to hold: refused, never wrapped.
    }
    (void)IsValidNumber(text);
    return 0;
}
