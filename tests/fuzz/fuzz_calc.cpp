// The calculator's arguments: one argument a line, run as "fixarium-cli calc ...". Whatever
// the words, the command ends with a status (no crash, no hang). Its printing is silenced by
// the fuzzer's -close_fd_mask=3.

#include "fuzztext.h"

#include "runcommand.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QStringList words = QStringList{QStringLiteral("calc")} + fx::fuzz::Lines(data, size);
    const int status = fx::cli::RunCommand(words);
    if (status < 0 || status > 2)
        fx::fuzz::Fail("unexpected exit status", words.join(u' '));
    return 0;
}
