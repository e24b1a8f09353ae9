/*
 * Runs the conversion's three parts in order inside one unit of work. The middle part is chosen by
 * whether the current year is an SBE year. Progress goes through the prompter, and a failure
 * message names the part that threw.
 */
#include "stsconvert/conversionrun.h"

#include "store/database.h"
#include "store/prompter.h"
#include "stsconvert/conversionchoices.h"
#include "stsconvert/conversionfile.h"
#include "stsconvert/conversionparts.h"

namespace fx {

ConversionOutcome RunSbeConversion(Database &db, const ConversionFileValues &values, const ConversionChoices &choices,
                                   Prompter &prompter)
{
    struct Part
    {
        const char *name;
        void (*run)(ConversionContext &);
    };
    // Only the middle entry depends on values.sbeYear: ConvertSbeYear for an SBE year,
    // ConvertEarlierYear otherwise.
    const Part parts[] = {
        {"applying the new structure and its defaults", &ConvertStructure},
        {values.sbeYear ? "converting the current year to the new rules" : "converting the transactions",
         values.sbeYear ? &ConvertSbeYear : &ConvertEarlierYear},
        {"cleaning up the asset history", &CleanUpHistory},
    };
    // The accounts start empty for the parts to fill.
    ConversionContext context{db, values, choices, [&](const QString &label) { prompter.progressLabel(label); },
                              [&](int done, int total) { prompter.progressDetail(done, total, QString()); }, {}};
    ProgressScope progress(prompter, QStringLiteral("Processing, please wait ..."), int(std::size(parts)));
    progress.label(QStringLiteral("Applying changes to data file"));
    // Holds the running part's name so the catch can say which one failed.
    const char *current = parts[0].name;
    try {
        UnitOfWork uow(db);
        for (std::size_t i = 0; i < std::size(parts); ++i) {
            current = parts[i].name;
            parts[i].run(context);
            progress.step(int(i + 1));
        }
        // Reached only after every part returns; an exception from any part jumps past the commit.
        uow.commit();
    } catch (const std::exception &e) {
        // Only std::exception and its subclasses are turned into an outcome; anything else
        // propagates to the caller.
        return {false, QStringLiteral("The conversion failed while %1: %2\nThe new file has been removed; the original file "
                                      "was not changed.")
                           .arg(QString::fromLatin1(current), QString::fromUtf8(e.what()))};
    }
    return {true, {}};
}

} // namespace fx
