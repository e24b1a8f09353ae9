/*
 * Runs the migration steps from the file's version up to the current one inside a single unit of
 * work, then conforms the tables, hashes the passwords, checks the result and writes the version.
 * Before each phase, the `stage` text is updated. When any exception reaches the catch, that text
 * goes into the error message shown through the prompter, and the function returns Failed without
 * committing. Progress is reported before each step and once more at the end, before the commit.
 */
#include "migrations/migrationchain.h"

#include "store/database.h"
#include "store/filecheck.h"
#include "migrations/dataversion.h"
#include "migrations/migrationsteps.h"
#include "migrations/schemachanges.h"
#include "store/passwords.h"
#include "store/prompter.h"
#include "store/schema.h"
#include "store/schemacheck.h"

#include <stdexcept>

namespace fx {
namespace {

QString failureText(const QString &fileName, const QString &stage, const QString &reason)
{
    return QStringLiteral("Upgrading %1 to data version %2 failed %3: %4\nNothing was changed.")
        .arg(fileName, DataVersionText(kCurrentDataVersion), stage, reason);
}

} // namespace

MigrationOutcome RunMigrationChain(Database &db, std::int64_t fromVersion, const QString &fileName, Prompter &prompter,
                                   const MigrationHooks &hooks)
{
    if (fromVersion >= kCurrentDataVersion)
        return MigrationOutcome::Current;
    const std::vector<MigrationStep> &steps = MigrationSteps();
    const std::size_t first = FirstMigrationStep(fromVersion);
    // This counts only the steps that will run. It is the denominator for every progress call.
    const int total = int(steps.size() - first);

    // Freed pages are wiped, so no clear-text password outlives its hash in the file.
    db.ExecSql(QStringLiteral("PRAGMA secure_delete = ON"));
    // This text is what the failure message shows if an exception comes before the first step sets
    // its own stage.
    QString stage = QStringLiteral("before its first step");
    try {
        UnitOfWork uow(db);
        // The system key is added before any step runs, so the steps and the later checks see it.
        if (fromVersion < DataVersion(4, 0))
            AddSystemKey(db);
        // The context carries the assistant hook. A step sets `cancelled` on the context to stop
        // the chain.
        MigrationContext context{db, hooks.transitionalStep};
        for (std::size_t i = first; i < steps.size(); ++i) {
            const MigrationStep &step = steps[i];
            stage = QStringLiteral("at the step from %1 to %2").arg(DataVersionText(step.from), DataVersionText(step.to));
            // The index is relative to the first step that runs, so progress counts from 0 up to
            // total minus 1 and then reports total once at the end.
            if (hooks.progress)
                hooks.progress(int(i - first), total);
            step.run(context);
            if (context.cancelled)
                return MigrationOutcome::Cancelled; // the unit of work rolls back
        }
        stage = QStringLiteral("while bringing its tables to the current structure");
        ConformToCurrentStructure(db);
        PasswordList(db).hashClearTextPasswords();
        // The upgraded file must pass the checks a current file passes on open.
        stage = QStringLiteral("when the upgraded file was checked");
        const QStringList missing = MissingSchemaItems(db);
        if (!missing.isEmpty())
            throw std::runtime_error(
                QStringLiteral("it lacks what Fixarium reads: %1").arg(missing.join(QStringLiteral(", "))).toStdString());
        if (const QStringList differ = TablesNotAsDefined(db); !differ.isEmpty())
            throw std::runtime_error(
                QStringLiteral("its tables %1 are not as Fixarium defines them").arg(differ.join(QStringLiteral(", "))).toStdString());
        if (const QString wrong = WrongValueInRequiredColumn(db); !wrong.isEmpty())
            throw std::runtime_error(wrong.toStdString());
        // Settings are repaired first. Only a setting that is still out of range after the repair
        // fails the upgrade.
        RepairSettings(db);
        if (const QString setting = SettingOutOfRange(db); !setting.isEmpty())
            throw std::runtime_error(setting.toStdString());
        // The version is written only after every check has passed, so a file that fails a check
        // is never marked as current.
        db.exec(QStringLiteral("UPDATE tblSystem SET System_Data_Version = ?"), {Money::fromRaw(kCurrentDataVersion)});
        if (hooks.progress)
            hooks.progress(total, total);
        uow.commit();
    } catch (const std::exception &e) {
        prompter.message(failureText(fileName, stage, QString::fromUtf8(e.what())), MessageKind::Error);
        return MigrationOutcome::Failed;
    }
    return MigrationOutcome::Upgraded;
}

} // namespace fx
