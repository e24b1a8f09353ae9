/*
 * Formats data versions and holds the ordered chain of migration steps, with lookups over that
 * chain. DataVersionText turns the stored number back into the dotted text used in messages.
 * MigrationSteps is built once as a function-local static, so every caller gets the same vector.
 * FirstMigrationStep picks where a file at a given version joins the chain, and
 * MigrationRunsTransitionalStep scans the rest of the chain from that point.
 */
#include "migrations/dataversion.h"

#include "migrations/migrationsteps.h"
#include "store/schema.h"

namespace fx {

QString DataVersionText(std::int64_t version)
{
    const std::int64_t whole = version / 10000;
    // Tenths of a thousandth live in the low four digits; a zero fraction is written as ".0".
    std::int64_t fraction = version % 10000;
    if (fraction == 0)
        return QStringLiteral("%1.0").arg(whole);
    // The fraction is padded to four digits and trailing zeros are dropped. For example, 40100
    // gives "0100", then "01", so the text is "4.01", and 31100 gives "1100", then "11", so the
    // text is "3.11".
    QString digits = QStringLiteral("%1").arg(fraction, 4, 10, QLatin1Char('0'));
    while (digits.endsWith(u'0'))
        digits.chop(1);
    return QStringLiteral("%1.%2").arg(whole).arg(digits);
}

const std::vector<MigrationStep> &MigrationSteps()
{
    // Each entry's `to` is the next entry's `from`, which lets the chain run straight through. The
    // two NoChange entries only move the version on.
    static const std::vector<MigrationStep> steps{
        {DataVersion(3, 1100), DataVersion(3, 1200), &RemoveDuplicatePoolAssignments},
        {DataVersion(3, 1200), DataVersion(3, 1300), &RebuildSecondElementTotals},
        {DataVersion(3, 1300), DataVersion(3, 1400), &MarkRevaluationHistory},
        {DataVersion(3, 1400), DataVersion(3, 5000), &RunTransitionalStep},
        {DataVersion(3, 5000), DataVersion(3, 6000), &CreateNameTables},
        {DataVersion(3, 6000), DataVersion(3, 7000), &RenameReportHeadings},
        {DataVersion(3, 7000), DataVersion(4, 0), &ZeroPoolJournalAdjustments},
        {DataVersion(4, 0), DataVersion(4, 100), &RepairLowValuePoolDates},
        {DataVersion(4, 100), DataVersion(4, 200), &NoChange},
        {DataVersion(4, 200), DataVersion(4, 300), &NoChange},
        {DataVersion(4, 300), DataVersion(4, 2000), &RenumberTransactionTypes},
        {DataVersion(4, 2000), DataVersion(4, 3000), &AddLuxuryCarTaxThresholds},
        {DataVersion(4, 3000), DataVersion(4, 3100), &AddInsurancePolicies},
        {DataVersion(4, 3100), DataVersion(4, 3200), &ResetFullDepreciationLimit},
        {DataVersion(4, 3200), DataVersion(5, 0), &AddCarLimits},
        {DataVersion(5, 0), DataVersion(6, 0), &MakeUnratedBuildingsNonDepreciable},
        {DataVersion(6, 0), DataVersion(7, 0), &AddReplacementValues},
        {DataVersion(7, 0), DataVersion(8, 0), &AddRateTypes},
        {DataVersion(8, 0), DataVersion(8, 100), &MendBooksAcrossYears},
        {DataVersion(8, 100), kCurrentDataVersion, &AddLedgerCodes},
    };
    return steps;
}

std::size_t FirstMigrationStep(std::int64_t version)
{
    const std::vector<MigrationStep> &steps = MigrationSteps();
    // The scan is linear and relies on the `from` values rising. For example, 31300 stops at index
    // 2, and an unlisted 32000 stops at the 35000 step, so the file skips the transitional step.
    for (std::size_t i = 0; i < steps.size(); ++i) {
        if (steps[i].from >= version)
            return i;
    }
    return steps.size();
}

bool MigrationRunsTransitionalStep(std::int64_t version)
{
    const std::vector<MigrationStep> &steps = MigrationSteps();
    for (std::size_t i = FirstMigrationStep(version); i < steps.size(); ++i) {
        // The check compares function pointers, so it recognises the step by its function, not by
        // its position or its version.
        if (steps[i].run == &RunTransitionalStep)
            return true;
    }
    return false;
}

} // namespace fx
