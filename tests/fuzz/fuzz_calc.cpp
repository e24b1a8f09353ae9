// The calculator's arguments: one argument a line, run as "fixarium-cli calc ...". Whatever
// the words, the command ends with a status (no crash, no hang).

#include "fuzztext.h"

#include "runcommand.h"

#include <cstdio>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    // The calculator prints its figures; the fuzzer needs none of them.
    if (!std::freopen("/dev/null", "w", stdout) || !std::freopen("/dev/null", "w", stderr))
        return 1;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QStringList words = QStringList{QStringLiteral("calc")} + fx::fuzz::Lines(data, size);
    const int status = fx::cli::RunCommand(words);
    if (status < 0 || status > 2)
        fx::fuzz::Fail("unexpected exit status", words.join(u' '));
    return 0;
}
