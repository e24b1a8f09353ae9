// The Jet reader: any bytes are either refused with a JetError or read whole, every table's
// rows as many as its definition gives, each row with a value for every column. The bytes go
// through a file because libmdb reads files; the seeds are a company file the tests write and,
// in the fuzz run, the reference Jet files.

#include "fuzztext.h"

#include "store/legacy/jetdatabase.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <unistd.h>

using namespace fx;

namespace {

const QString &inputPath()
{
    static const QString path = QDir::tempPath() + QStringLiteral("/fuzz_jet_%1.mdb").arg(::getpid());
    return path;
}

struct RemoveInput
{
    ~RemoveInput() { QFile::remove(inputPath()); }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static RemoveInput removeAtExit;
    {
        QFile file(inputPath());
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)
            || file.write(reinterpret_cast<const char *>(data), qint64(size)) != qint64(size))
            fuzz::Fail("the input could not be written", inputPath());
    }
    try {
        const auto jet = JetDatabase::open(inputPath(), std::nullopt);
        for (const QString &name : jet->tableNames()) {
            const JetTable table = *jet->table(name);
            std::int64_t rows = 0;
            jet->readRows(table, [&](const JetRow &row) {
                if (row.size() != table.columns.size())
                    fuzz::Fail("a row without a value for every column", name);
                ++rows;
            });
            if (rows != table.rows)
                fuzz::Fail("a table read with another number of rows than its definition gives", name);
        }
    } catch (const JetError &e) {
        if (e.message().isEmpty())
            fuzz::Fail("a refusal without a message", QString());
    }
    return 0;
}
