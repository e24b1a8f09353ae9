// Opening a company file from outside: any bytes are refused or opened, never crash or hang.
// An opened file holds nothing the program did not make, keeps a rollback journal, and has a
// value of the right kind in every column that may not be empty; whatever happens, nothing is
// left beside the file once it is closed.

#include "fuzztext.h"

#include "fileservices/opencompanyfile.h"
#include "store/assetfile.h"
#include "store/database.h"
#include "store/prompter.h"
#include "store/schemacheck.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace fx;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static QTemporaryDir folder;
    const QDir dir(folder.path());
    const QString path = dir.filePath(QStringLiteral("company.dat"));
    {
        QFile out(path);
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
            fuzz::Fail("cannot write the file", path);
        out.write(reinterpret_cast<const char *>(data), qint64(size));
    }
    {
        ScriptedPrompter prompter; // answers no password and cancels the transitional assistant
        std::unique_ptr<AssetFile> file = OpenAssetFile(path, prompter, UpgradingOpenOptions({}));
        if (file) {
            Database &db = file->db();
            if (!ForeignSchemaObjects(db).empty() || UsesWriteAheadLog(db))
                fuzz::Fail("an opened file keeps what the program did not make", prompter.messages.join(u'\n'));
            if (const QString wrong = WrongValueInRequiredColumn(db); !wrong.isEmpty())
                fuzz::Fail("an opened file holds a wrong value", wrong);
        }
    }
    const QStringList left = dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    if (left != QStringList{QStringLiteral("company.dat")})
        fuzz::Fail("files are left beside the company file", left.join(u' '));
    QFile::remove(path);
    return 0;
}
