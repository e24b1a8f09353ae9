#pragma once

// One seeded random sequence of user actions over several financial years of a new company,
// run through the use-case layer as the windows run them: acquisitions (cars above the limit,
// low-cost and long-life assets, private use), disposals with and without balancing offsets,
// write-offs, revaluations, second elements, private-use changes, settled balancing charges,
// deleted transactions and assets, depreciation runs to odd dates and the rollover. After
// every action the books must agree with the register; after every depreciation run the
// assets with a simple history must carry the figures of the independent calculation, and
// after the rollover the values it carried forward.

#include <QString>
#include <QStringList>

namespace fx::test {

struct SequenceOptions
{
    QString folder;        // where the sequence's company file is made
    quint32 seed = 0;
    int sequence = 0;
    int minYears = 3;
    int maxYears = 8;
    int minActions = 3;    // per year, besides the year end
    int maxActions = 8;
    bool keepFile = false; // a failed sequence's company file stays, named by its sequence
};

struct SequenceOutcome
{
    QString failure; // empty when every check held: else where, the actions so far and why
    QString start;   // the era, year and company the sequence started with
    int years = 0;
    int actions = 0;
    int refused = 0;
    int compared = 0; // asset figures compared with the independent calculation
};

SequenceOutcome RunYearsSequence(const SequenceOptions &options);

} // namespace fx::test
