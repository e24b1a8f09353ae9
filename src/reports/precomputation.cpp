#include "reports/precomputation.h"

#include "store/assetfile.h"
#include "store/database.h"

#include <QHash>

#include <array>

namespace fx {
namespace {

// The precomputation of a build whose depreciation engine has not installed its own: it
// refuses every run instead of letting a report print figures of an earlier date.
class UnwiredDepreciationRuns : public ReportPrecomputation
{
public:
    void depreciateToDate(const AssetSelection &, Day, bool, bool) override { refuse(); }
    void depreciateForPeriod(const AssetSelection &, Day, Day, bool, bool) override { refuse(); }
    void buildDepreciationJournal(int, Day, Day) override { refuse(); }
    void depreciateForInsurance(Day, Day) override { refuse(); }

private:
    [[noreturn]] static void refuse()
    {
        throw PrecomputationError(QStringLiteral("The depreciation runs that this report needs are not available."));
    }
};

ReportPrecomputationFactory &factorySlot()
{
    static ReportPrecomputationFactory factory;
    return factory;
}

} // namespace

void SetReportPrecomputationFactory(ReportPrecomputationFactory factory)
{
    factorySlot() = std::move(factory);
}

std::unique_ptr<ReportPrecomputation> MakeReportPrecomputation(AssetFile &file, Prompter &prompter)
{
    if (factorySlot())
        return factorySlot()(file, prompter);
    return std::make_unique<UnwiredDepreciationRuns>();
}

void ComputeAccountTotalsAsAt(AssetFile &file, ReportPrecomputation &runs, Day asAt, int side)
{
    Database &db = file.db();
    UnitOfWork uow(db);
    db.exec(QStringLiteral("UPDATE tblAccount SET Account_DR_Book = 0, Account_CR_Book = 0, Account_DR_Tax = 0,"
                           " Account_CR_Tax = 0"));
    runs.buildDepreciationJournal(side, file.state().FinYearStart, asAt);

    // Per account: book DR, book CR, tax DR, tax CR.
    QHash<qint64, std::array<Money, 4>> totals;
    {
        Statement q = db.prepare(QStringLiteral(
            "SELECT Journal_Account_Seq, Journal_Book_Tax, Journal_DR, Journal_CR FROM tblJournal"
            " WHERE Journal_Depreciation = 0 AND Journal_Date <= :AsAt AND Journal_Account_Seq <> 0"));
        q.bind(QStringLiteral(":AsAt"), asAt);
        while (q.next()) {
            auto &t = totals[q.toInt(0)];
            const int offset = q.toInt(1) == 1 ? 2 : 0;
            t[offset] += q.toMoney(2);
            t[offset + 1] += q.toMoney(3);
        }
    }
    {
        Statement q = db.prepare(
            QStringLiteral("SELECT DepnJournal_Account_Seq, DepnJournal_DR, DepnJournal_CR FROM tblDepnJournal"));
        const int offset = side == 1 ? 2 : 0;
        while (q.next()) {
            auto &t = totals[q.toInt(0)];
            t[offset] += q.toMoney(1);
            t[offset + 1] += q.toMoney(2);
        }
    }
    Statement update = db.prepare(QStringLiteral(
        "UPDATE tblAccount SET Account_DR_Book = :DRB, Account_CR_Book = :CRB, Account_DR_Tax = :DRT,"
        " Account_CR_Tax = :CRT WHERE Account_Seq = :Seq"));
    for (auto it = totals.cbegin(); it != totals.cend(); ++it) {
        update.bind(QStringLiteral(":DRB"), it.value()[0]).bind(QStringLiteral(":CRB"), it.value()[1]);
        update.bind(QStringLiteral(":DRT"), it.value()[2]).bind(QStringLiteral(":CRT"), it.value()[3]);
        update.bind(QStringLiteral(":Seq"), qint64(it.key()));
        update.run();
    }
    uow.commit();
}

} // namespace fx
