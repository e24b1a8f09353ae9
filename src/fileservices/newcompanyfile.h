#pragma once

#include "store/money.h"

#include <QSet>
#include <QString>

#include <array>
#include <memory>

namespace fx {

class AssetFile;
class Prompter;

// What the new-file assistant asks about a new company.
struct NewCompanyOptions
{
    int countryIndex = 0;
    QString companyName;
    QString address;
    QString phone;
    QString abn;
    QString abnBranch;
    QString acn;
    QString tfn;
    int year = 0;      // the calendar year in which the first financial year ends
    int lastMonth = 6; // last month of the financial year, 1 to 12
    bool largeBusiness = true;
    bool sbe = false;
    bool pooling = false;
    Money poolingLimit = Money::fromUnits(1000);
    std::array<Money, 3> poolRates{Money::fromRaw(187500), Money::fromRaw(375000), Money::fromRaw(375000)};
    int generalPoolLifeLimit = 25; // 999 once the long-life pool has closed
    std::array<Money, 3> generalPoolRates{Money::fromUnits(15), Money::fromUnits(30), Money::fromUnits(30)};
    bool generalPoolFull = false;
    std::array<Money, 3> longLifePoolRates{Money::fromRaw(25000), Money::fromUnits(5), Money::fromUnits(5)};
    bool longLifePoolFull = false;
    std::array<Money, 4> softwarePoolRates{Money(), Money::fromUnits(40), Money::fromUnits(40), Money::fromUnits(20)};
    QSet<qint64> groupsToDrop; // groups of the template the user unticked
};

// The general pool's effective-life limit for a financial year: 999 once the long-life pool
// has closed, 25 before.
int GeneralPoolLifeLimitFor(int year, int lastMonth);

// Writes a new company's settings into a loaded copy of the template: the settings row, the
// pool ledger rows of the first year, the groups kept and the luxury-car-tax values of the year.
// One unit of work. Throws DbError.
void ApplyNewCompanySettings(AssetFile &file, const NewCompanyOptions &options);

// The template shipped with the program.
QString TemplateFilePath();

// Where the new-file assistant keeps the copy of the template it edits.
QString NewFileWorkingCopyPath();
// A working copy of its own for a batch job (so two jobs never share one); the caller removes it.
QString PrivateWorkingCopyPath();

// Copies the template to the application-data folder and from there to `workingPath`, and
// loads that copy without the open gates. Nothing on failure, with the reason in `error`;
// `installationDamaged` tells that the template itself is missing or cannot be copied.
std::unique_ptr<AssetFile> OpenTemplateWorkingCopy(const QString &workingPath, Prompter &prompter, QString *error,
                                                   bool *installationDamaged = nullptr);

// Applies the options to a loaded working copy, releases it, copies it to `path` and returns
// `path` loaded. A file already at `path` is replaced (only once the copy is complete) when
// `replaceExisting`; otherwise the new file is created only if no file of that name exists at
// that moment, so two creators of one name cannot both succeed. Nothing on failure, with the
// reason in `error`; a file already at `path` is then left as it was.
std::unique_ptr<AssetFile> SaveNewCompanyFile(std::unique_ptr<AssetFile> workingCopy, const QString &path,
                                              const NewCompanyOptions &options, Prompter &prompter, QString *error,
                                              bool replaceExisting = true);

// Makes a new company file at `path` from the template in one go (a private working copy,
// the options, the copy to `path`) and returns it loaded. Nothing on failure, with the reason
// in `error`.
std::unique_ptr<AssetFile> CreateCompanyFile(const QString &path, const NewCompanyOptions &options, Prompter &prompter,
                                             QString *error);

} // namespace fx
