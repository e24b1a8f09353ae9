/*
 * Builds a new company file from the shipped template. OpenTemplateWorkingCopy copies the template
 * into the application-data folder, then to a working path, and loads it. SaveNewCompanyFile
 * writes the assistant's options into that loaded copy through ApplyNewCompanySettings, releases
 * it, copies the file to its final path and returns that file loaded. CreateCompanyFile chains the
 * two on a private working path and removes that path afterwards. Failures return null, with the
 * reason in the optional error string.
 */
#include "fileservices/newcompanyfile.h"

#include "store/assetfile.h"
#include "store/calendar.h"
#include "store/folders.h"

#include <QFile>
#include <QUuid>

namespace fx {

int GeneralPoolLifeLimitFor(int year, int lastMonth)
{
    return Reform2012Era(year, lastMonth) ? 999 : 25;
}

void ApplyNewCompanySettings(AssetFile &file, const NewCompanyOptions &o)
{
    Database &db = file.db();
    // Every write below goes through db inside this unit of work. commit is the last step, so an
    // exception from any write leaves before it is reached.
    UnitOfWork uow(db);
    SystemSettings s = LoadSystemSettings(db);
    // The regime of the first year decides which of the small-business, business-size and pool
    // settings apply at all.
    const YearRegime regime = RegimeFor(o.year, o.lastMonth, o.largeBusiness);

    s.companyName = o.companyName;
    s.address = o.address;
    s.abn = o.abn;
    s.abnBranch = o.abnBranch;
    s.acn = o.acn;
    s.tfn = o.tfn;
    s.phone = o.phone;
    s.countryIndex = o.countryIndex;
    s.currentYear = o.year;
    s.month = o.lastMonth;
    s.finYearStart = FinYearStartFor(o.year, o.lastMonth);

    // Defaults first: none of these concessions apply unless the regime allows them and the
    // options choose them.
    s.sts = false;
    s.businessSize = 0;
    s.pooling = false;
    // Under the small-business regime, sbe turns sts on and leaves pooling off. Pooling and its
    // start year are taken only when sbe is not chosen. Example: sbe false, pooling true and year
    // 2010 give pooling from 2010.
    if (regime.sbe) {
        s.sts = o.sbe;
        if (!o.sbe) {
            s.pooling = o.pooling;
            if (o.pooling)
                s.poolingStartYear = o.year;
        }
    } else if (regime.businessSize) {
        // Under the business-size regime, only a large business gets size 1 and may pool; a small
        // one keeps the defaults set above.
        if (o.largeBusiness) {
            s.businessSize = 1;
            s.pooling = o.pooling;
            if (o.pooling)
                s.poolingStartYear = o.year;
        }
    }

    // Seeds the first year's software pool row with zero amounts and the four rates.
    if (regime.softwarePool) {
        db.exec(QStringLiteral("INSERT INTO tblSoftwarePooling VALUES (?, 0, 0, 0, 0, 0, 0, ?, ?, ?, ?)"),
                {o.year, o.softwarePoolRates[0], o.softwarePoolRates[1], o.softwarePoolRates[2], o.softwarePoolRates[3]});
    }
    // The three pool ledgers get a zeroed row for the first year whenever any pooling regime
    // applies.
    if (regime.businessSize || regime.sbe || regime.lowValuePool) {
        db.exec(QStringLiteral("INSERT INTO tblPooling VALUES (?, 0, 0, 0, 0)"), {o.year});
        db.exec(QStringLiteral("INSERT INTO tblGeneralPooling VALUES (?, 0, 0, 0, 0, 0)"), {o.year});
        db.exec(QStringLiteral("INSERT INTO tblLongLifePooling VALUES (?, 0, 0, 0, 0, 0)"), {o.year});
    }

    s.poolingLimit = o.poolingLimit;
    s.poolRates = o.poolRates;
    s.generalPoolLimit = o.generalPoolLifeLimit;
    s.generalPoolRates = o.generalPoolRates;
    s.generalPoolFull = o.generalPoolFull;
    // The long-life pool takes the same life limit as the general pool.
    s.longLifePoolLimit = o.generalPoolLifeLimit;
    s.longLifePoolRates = o.longLifePoolRates;
    s.longLifePoolFull = o.longLifePoolFull;
    s.softwarePoolRates = o.softwarePoolRates;
    // Computed only after sts, the country and the financial-year start are set above, because it
    // depends on all three.
    s.fullDepreciationLimit = FullDepreciationLimit(FinYearEndFor(s.finYearStart), s.sts, s.countryIndex);
    SaveSystemSettings(db, s);

    // A dropped group takes its account links with it, so no link points at nothing.
    for (qint64 group : o.groupsToDrop) {
        db.exec(QStringLiteral("DELETE FROM tblGroup WHERE Group_Seq = ?"), {group});
        db.exec(QStringLiteral("DELETE FROM tblGroupAcc WHERE GroupAcc_Group_Seq = ?"), {group});
    }
    // Every group kept posts somewhere: a group without links gets the default accounts
    // 1, 3 and 7. Groups of the template carry their own links already.
    {
        // Ordered by name, so links are made in a stable order. The ids are collected first, so
        // the inserts into tblGroupAcc never run while this statement that reads tblGroupAcc is
        // still stepping.
        Statement groups = db.prepare(QStringLiteral(
            "SELECT Group_Seq FROM tblGroup WHERE NOT EXISTS (SELECT 1 FROM tblGroupAcc WHERE GroupAcc_Group_Seq = Group_Seq)"
            " ORDER BY Group_Name"));
        QList<qint64> unlinked;
        while (groups.next())
            unlinked << groups.toInt(0);
        for (qint64 group : unlinked) {
            for (int account : {1, 3, 7})
                db.exec(QStringLiteral("INSERT INTO tblGroupAcc VALUES (?, ?)"), {group, account});
        }
    }

    // Reloaded so that state() holds the financial-year start just saved, because the tax limits
    // below are derived from that day.
    file.ReloadSettings();
    const Day start = file.state().FinYearStart;
    // Only rows of Tax_Type 1 are updated.
    db.exec(QStringLiteral("UPDATE tblTax SET Tax_Car_Limit = ? WHERE Tax_Type = 1"), {CarLimit(start)});
    db.exec(QStringLiteral("UPDATE tblTax SET Tax_LCT_Threshold = ? WHERE Tax_Type = 1"), {LctThreshold(false, start)});
    db.exec(QStringLiteral("UPDATE tblTax SET Tax_LCT_Threshold_E = ? WHERE Tax_Type = 1"), {LctThreshold(true, start)});
    uow.commit();
}

QString TemplateFilePath()
{
    return InstallAppDataFolder() + QStringLiteral("QUORV.000");
}

QString NewFileWorkingCopyPath()
{
    return AppDataFolder() + QStringLiteral("NewAssetFile");
}

QString PrivateWorkingCopyPath()
{
    return TempFolder(QString()) + QStringLiteral("NewAssetFile-%1").arg(QUuid::createUuid().toString(QUuid::Id128));
}

namespace {

// Sets the reason only when the caller passed an error pointer, and always returns null, so
// callers can return its result directly.
std::unique_ptr<AssetFile> failWith(QString *error, const QString &text)
{
    if (error)
        *error = text;
    return nullptr;
}

std::unique_ptr<AssetFile> loadOrReport(const QString &path, Prompter &prompter, QString *error)
{
    std::unique_ptr<AssetFile> file = LoadAssetFile(path, prompter);
    return file ? std::move(file) : failWith(error, QStringLiteral("Error connecting data file ") + path);
}

} // namespace

std::unique_ptr<AssetFile> OpenTemplateWorkingCopy(const QString &workingPath, Prompter &prompter, QString *error,
                                                   bool *installationDamaged)
{
    // Reset first, so it reads true only on the template failure below.
    if (installationDamaged)
        *installationDamaged = false;
    const QString localTemplate = AppDataFolder() + QStringLiteral("QUORV.000");
    // Both a missing template and a failed copy into the application-data folder count as a
    // damaged installation.
    if (!QFile::exists(TemplateFilePath()) || !CopyFile(TemplateFilePath(), localTemplate)) {
        if (installationDamaged)
            *installationDamaged = true;
        return failWith(error, QStringLiteral("Installation damaged. Contact Support."));
    }
    // Any earlier file at the working path is removed first, so the copy starts from a fresh
    // template.
    QFile::remove(workingPath);
    if (!CopyFile(localTemplate, workingPath))
        return failWith(error, QStringLiteral("Error connecting data file ") + workingPath);
    return loadOrReport(workingPath, prompter, error);
}

std::unique_ptr<AssetFile> SaveNewCompanyFile(std::unique_ptr<AssetFile> workingCopy, const QString &path,
                                              const NewCompanyOptions &options, Prompter &prompter, QString *error,
                                              bool replaceExisting)
{
    // When OpenTemplateWorkingCopy failed, error already holds its reason, and it is left as it
    // is.
    if (!workingCopy)
        return nullptr;
    // Read now, because the object is released before the copy.
    const QString workingPath = workingCopy->path();
    // Checked before any change, so nothing is applied when the target is in use elsewhere.
    if (IsFileInUse(path))
        return failWith(error, QStringLiteral("%1 is open in another program and cannot be replaced. Choose another name, "
                                              "or close the file there first.")
                                   .arg(path));
    try {
        ApplyNewCompanySettings(*workingCopy, options);
    } catch (const std::exception &e) {
        return failWith(error, QString::fromUtf8(e.what()));
    }
    workingCopy.reset(); // releases the exclusive lock before the copy
    QString reason;
    if (!CopyFile(workingPath, path, replaceExisting, &reason))
        return failWith(error, QStringLiteral("The new company file could not be written to %1.\n%2").arg(path, reason));
    return loadOrReport(path, prompter, error);
}

std::unique_ptr<AssetFile> CreateCompanyFile(const QString &path, const NewCompanyOptions &options, Prompter &prompter,
                                             QString *error)
{
    const QString workingPath = PrivateWorkingCopyPath();
    std::unique_ptr<AssetFile> file =
        SaveNewCompanyFile(OpenTemplateWorkingCopy(workingPath, prompter, error), path, options, prompter, error);
    // Removed whether or not the save succeeded; by this point SaveNewCompanyFile has released the
    // working copy.
    QFile::remove(workingPath);
    return file;
}

} // namespace fx
