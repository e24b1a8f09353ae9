// The conversion-file reader: any bytes are either refused with a place or read whole; a file
// read whole never claims more records than its bytes could hold.

#include "fuzztext.h"

#include "interchange/cnvfile.h"

using namespace fx;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const CnvRead read = ReadCnvBytes(bytes);
    if (read.file.has_value() == !read.error.isEmpty())
        fuzz::Fail("a read is either a file or an error", read.error);
    if (read.file && qsizetype(read.file->groups.size() + read.file->assets.size()) > bytes.size())
        fuzz::Fail("more records than bytes", QString::number(bytes.size()));
    return 0;
}
