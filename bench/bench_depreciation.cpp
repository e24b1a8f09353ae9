// Times the book and tax calculations over generated assets, as a batch run over a large file
// would call them once the asset rows are in memory.
#include "depreciation/depreciation.h"

#include <QElapsedTimer>

#include <cstdio>
#include <cstdlib>

using namespace fx;

int main(int argc, char *argv[])
{
    // The count comes from the first argument through atoi, so text that is not a number gives 0
    // and nothing is timed; with no argument 100,000 assets run.
    const int assets = argc > 1 ? std::atoi(argv[1]) : 100000;
    const FinYearContext fy = MakeFinYearContext(Day::fromYmd(2015, 7, 1));
    const Revaluation revaluation{Day::fromYmd(2015, 12, 31), Money::fromUnits(5000)};
    Money checksum;
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < assets; ++i) {
        BookDepreciationInput book;
        // method follows i % 2 and basis (i / 2) % 2, so each run of four assets covers all four
        // pairs: i = 0, 1, 2, 3 give (0,0), (1,0), (0,1), (1,1).
        book.method = i % 2;
        book.basis = (i / 2) % 2;
        book.useRate = i % 3 == 0;
        book.rateScaled = 200000;
        book.lifeScaled = 50000 + (i % 20) * 10000;
        // Days stop at 28 so every month gives a real date; years run from 2000 to 2015.
        book.acquired = Day::fromYmd(2000 + i % 16, 1 + i % 12, 1 + i % 28);
        book.toDate = Day::fromYmd(2016, 6, 30);
        book.cost = Money::fromUnits(1000 + i % 50000);
        book.openingWdv = Money::fromUnits(500 + i % 25000);
        // Every tenth asset gets the one shared revaluation; the span points at the local above,
        // which lives until main returns.
        if (i % 10 == 0)
            book.revaluations = std::span<const Revaluation>(&revaluation, 1);
        // The results are summed into a printed checksum, so both calculations' results are used
        // and two runs can be compared.
        checksum += CalcBookDepreciation(book, fy).YearToDate;

        TaxDepreciationInput tax;
        tax.method = book.method;
        tax.basis = book.basis;
        tax.useRate = book.useRate;
        tax.rateScaled = book.rateScaled;
        tax.lifeScaled = book.lifeScaled;
        tax.acquired = book.acquired;
        tax.toDate = book.toDate;
        tax.cost = tax.limitedCost = book.cost;
        tax.owdv = tax.notionalOwdv = tax.actualOwdv = book.openingWdv;
        tax.privateUseScaled = (i % 5) * 50000;
        checksum += CalcTaxDepreciation(tax, fy).ActualDepreciation;
    }
    const qint64 ms = timer.elapsed();
    std::printf("%d assets, book and tax: %lld ms (checksum %s)\n", assets, static_cast<long long>(ms),
                qPrintable(checksum.toPlain(2)));
    return 0;
}
