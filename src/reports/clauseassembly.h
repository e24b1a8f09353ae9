#pragma once

#include "reports/dataset.h"

#include <QString>
#include <QStringList>

namespace fx {

struct OpenFileState;
struct ReportEntry;
struct ReportParameters;

// A stored report query cut into its clauses. Each line of the text joins one section: SELECT
// from the first line containing "SELECT", FROM from the first following line containing
// "FROM", WHERE from the first following line containing "WHERE", ORDER BY from any line
// containing "ORDER BY"; a line whose text starts with "GROUP BY" or "HAVING" opens the
// grouping section, which is joined between WHERE and ORDER BY so appended conditions stay
// in the WHERE clause. Any other line stays in the current section. Matching is
// case-sensitive.
struct SqlSections
{
    QStringList select;
    QStringList from;
    QStringList where;
    QStringList groupBy;
    QStringList orderBy;

    QString join() const; // one line each, in the order above
};

SqlSections SplitSqlSections(const QString &sql);

// A report query with its conditions appended. User-typed answers (asset ID bounds, card
// identifiers, post code) are bound parameters; every other value comes from code.
struct AssembledQuery
{
    SqlSections sections;
    NamedParams params;

    QString sql() const { return sections.join(); }
};

// Appends the WHERE conditions and the asset order of the entry's prompt flags (the
// pre-computations are not run here).
AssembledQuery AssembleClauses(const QString &sql, const ReportEntry &entry, const ReportParameters &p,
                               const OpenFileState &state);

// The transaction types of a transactions choice (0 to 9).
QList<int> TransactionTypesForChoice(int choice);

// The asset selection that the depreciation runs of a report work on, built from the WHERE
// section (lines mentioning tblHistory left out), before placeholder substitution.
QString DepreciationSelectionSql(const SqlSections &sections);

} // namespace fx
