#include "fuzztext.h"

#include <cstdio>
#include <cstdlib>

namespace fx::fuzz {

void Fail(const char *what, const QString &detail)
{
    std::fprintf(stderr, "%s: %s\n", what, detail.toUtf8().constData());
    std::abort();
}

} // namespace fx::fuzz
