/*
 * Turns an older Jet company file into a new SQLite asset file. OpenLegacyAssetFile opens the Jet
 * database with the legacy password and reads its data version from tblSystem.
 * WriteConvertedAssetFile then copies every table into a new database written through SafeFile,
 * and ConvertedAssetFilePath names the copy placed beside the original. The LegacyAssetFile
 * returned by the first call owns the open Jet database that the second call reads, so it must
 * outlive the copy.
 */
#include "store/legacy/legacyimport.h"

#include "store/database.h"
#include "store/prompter.h"
#include "store/safefile.h"
#include "store/schema.h"
#include "store/settings.h"

#include <QDir>
#include <QFileInfo>

namespace fx {

LegacyAssetFile OpenLegacyAssetFile(const QString &path)
{
    LegacyAssetFile legacy;
    legacy.jet = JetDatabase::open(path, LegacyDatabasePassword());
    const std::optional<JetTable> system = legacy.jet->table(QStringLiteral("tblSystem"));
    // A missing tblSystem and a tblSystem without the version column both give -1, so one test
    // refuses any Access database that is not a company file.
    const int versionColumn = system ? system->columnIndex(QStringLiteral("System_Data_Version")) : -1;
    if (versionColumn < 0)
        throw JetError(QStringLiteral("%1 is a Microsoft Access database but not a Fixarium Company File.")
                           .arg(QFileInfo(path).fileName()));
    std::optional<SqlParam> version;
    legacy.jet->readRows(*system, [&](const JetRow &row) {
        // Only the first row's value is kept; later rows are read and ignored, and an empty table
        // leaves version unset.
        if (!version)
            version = StoreValueOfJetValue(row[std::size_t(versionColumn)], ColumnKind::Money);
    });
    if (!version)
        throw JetError(QStringLiteral("%1 is a Microsoft Access database but not a Fixarium Company File: "
                                      "it has no company settings.")
                           .arg(QFileInfo(path).fileName()));
    // Read as Money, the stored number is the raw count of ten-thousandths: a System_Data_Version
    // of 5.1 gives 51000.
    legacy.dataVersion = std::get<Money>(version->value).raw();
    return legacy;
}

std::vector<CopiedTable> WriteConvertedAssetFile(const LegacyAssetFile &legacy, const QString &newPath,
                                                 Prompter &prompter)
{
    // Checked before SafeFile opens, so an existing file is refused instead of being overwritten
    // at commit.
    if (QFileInfo::exists(newPath))
        throw JetError(QStringLiteral("%1 already exists; it is not replaced.").arg(QDir::toNativeSeparators(newPath)));
    SafeFile out(newPath);
    if (!out.open())
        throw JetError(out.error());
    std::vector<CopiedTable> tables;
    {
        // The inner block ends the database's and the progress window's lifetimes before commit.
        auto db = Database::open(out.tempPath(), OpenMode::ReadWrite);
        const int total = int(legacy.jet->tableNames().size());
        ProgressScope progress(prompter, QStringLiteral("Copying %1...").arg(QFileInfo(legacy.jet->path()).fileName()), total);
        JetCopyOptions options;
        options.assetFile = true;
        // The callback's total argument is ignored; the bar's total is the table count given to
        // ProgressScope.
        options.progress = [&](int done, int, const QString &table) {
            progress.label(table);
            progress.step(done);
        };
        tables = CopyJetTables(*legacy.jet, *db, options);
        db->execScript(QStringLiteral("PRAGMA application_id = %1").arg(kAssetFileApplicationId));
    }
    if (!out.commit())
        throw JetError(out.error());
    return tables;
}

QString ConvertedAssetFilePath(const QString &jetPath)
{
    const QFileInfo info(jetPath);
    // A file without a suffix gets "dat"; completeBaseName keeps inner dots, so "a.b.mdb" gives
    // "a.b (converted).mdb".
    const QString suffix = info.suffix().isEmpty() ? QStringLiteral("dat") : info.suffix();
    return info.absolutePath() + u'/' + info.completeBaseName() + QStringLiteral(" (converted).") + suffix;
}

} // namespace fx
