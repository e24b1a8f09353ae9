#pragma once

#include "reports/precomputation.h"
#include "reports/reportrunner.h"
#include "store/assetfile.h"
#include "store/prompter.h"

#include <QStringList>

#include <memory>

namespace fx::test {

// A company file for the 2016 financial year (1 July 2015 to 30 June 2016) holding a small
// register with the stored figures of earlier depreciation runs: headers and detail assets in
// several groups, cards, a sale, a write-off, a revaluation, pooled assets, a balancing
// charge, journals, pool ledgers, a policy, service entries and history lines.
std::unique_ptr<AssetFile> MakeReportFixture(const QString &folder, bool largeBusiness = true);
void FillReportFixture(AssetFile &file);

// Records the pre-computations a report asks for and changes nothing.
class RecordingPrecomputation : public ReportPrecomputation
{
public:
    QStringList calls;
    QList<ReportAssetSelection> selections;

    void depreciateToDate(const ReportAssetSelection &assets, Day toDate, bool book, bool tax) override;
    void depreciateForPeriod(const ReportAssetSelection &assets, Day start, Day end, bool book, bool tax) override;
    void buildDepreciationJournal(int side, Day start, Day end) override;
    void depreciateForInsurance(Day start, Day end) override;
    LedgerCheckResult checkBooksAgainstRegister(Day asAt) override;
};

// Answers the front end's questions from a script and keeps what it was given.
class RecordingFrontEnd : public ReportFrontEnd
{
public:
    bool filtersAnswer = true;
    bool printerAnswer = true;
    int filtersShown = 0;
    int printerShown = 0;
    QStringList debugTexts;
    std::shared_ptr<PreparedReport> last;

    bool showFilters(const ReportEntry &) override
    {
        ++filtersShown;
        return filtersAnswer;
    }
    bool choosePrinter() override
    {
        ++printerShown;
        return printerAnswer;
    }
    void showDebug(const QString &sql) override { debugTexts << sql; }
    void output(const std::shared_ptr<PreparedReport> &report) override { last = report; }
};

// The catalogue built by the build (the installed master copy).
QString BuiltCataloguePath();

// The computed columns of a prepared report's data sets that hold numbers but whose kind the
// report does not declare (it was read off the values, so an amount would pass for a count).
QStringList UndeclaredNumericColumns(const PreparedReport &report);

} // namespace fx::test
