// Restoring a backup archive: any bytes are either refused, leaving nothing behind, or restored
// into a file that passes the checks of an open and holds nothing the program did not make.
// Nothing else is ever written into the folder.

#include "fuzztext.h"

#include "fileservices/restorearchive.h"
#include "store/assetfilerefusal.h"
#include "store/database.h"
#include "store/schemacheck.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace fx;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static QTemporaryDir folder;
    const QDir dir(folder.path());
    const QString archive = dir.filePath(QStringLiteral("backup.zip"));
    const QString target = dir.filePath(QStringLiteral("restored.dat"));
    {
        QFile out(archive);
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
            fuzz::Fail("cannot write the archive", archive);
        out.write(reinterpret_cast<const char *>(data), qint64(size));
    }
    const QString problem = RestoreBackupArchive(archive, target);
    const QStringList left = dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    const QStringList expected =
        problem.isEmpty() ? QStringList{QStringLiteral("backup.zip"), QStringLiteral("restored.dat")} : QStringList{QStringLiteral("backup.zip")};
    if (left != expected)
        fuzz::Fail("the folder holds other files than it should", left.join(u' ') + u'\n' + problem);
    if (problem.isEmpty()) {
        QFile restored(target);
        const bool sqlite = restored.open(QIODevice::ReadOnly) && restored.read(16) == QByteArray("SQLite format 3\0", 16);
        restored.close();
        // A Jet company file of the original program is restored as it is and checked when opened.
        if (sqlite) {
            if (const QString refusal = AssetFileRefusal(target); !refusal.isEmpty())
                fuzz::Fail("a restored file fails the checks of an open", refusal);
            auto db = Database::open(target, OpenMode::ReadOnly);
            if (!ForeignSchemaObjects(*db).empty() || UsesWriteAheadLog(*db))
                fuzz::Fail("a restored file keeps what the program did not make", target);
        }
        QFile::remove(target);
    }
    return 0;
}
