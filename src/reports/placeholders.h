#pragma once

#include "reports/dataset.h"
#include "store/day.h"

#include <QList>
#include <QString>

namespace fx {

struct OpenFileState;
struct ReportEntry;
struct ReportParameters;
struct SystemSettings;

// One placeholder's value. A value (text or number) is bound to the statement as the named
// parameter ":<name>" and never becomes part of the SQL text. The few placeholders whose
// value is SQL the program composes from fixed pieces (a column name, words inside a quoted
// caption) carry that text instead, substituted as it is.
struct PlaceholderValue
{
    QString name;
    SqlParam value = nullptr;
    bool isSql = false; // `value` holds SQL text

    static PlaceholderValue Bound(const QString &name, const SqlParam &value) { return {name, value, false}; }
    static PlaceholderValue Sql(const QString &name, const QString &text) { return {name, text, true}; }
};
using PlaceholderValues = QList<PlaceholderValue>;

// How a value reads in SQL: a quoted text or a number (the DEBUG window lists bound values
// so); a placeholder's SQL text as it is.
QString SqlValueText(const SqlParam &value);
QString PlaceholderText(const PlaceholderValue &value);

// An SQL string literal: the text in apostrophes with inner apostrophes doubled.
QString SqlQuoted(const QString &text);
// The text cleaned (CleanText: characters from blank to code 127 and line breaks, without the
// three quote characters) as an SQL string literal.
QString CleanQuoted(const QString &text);

// The general placeholders of a report run (everything but the special cases and
// @UserCode@). Dates are day numbers, the store's date form.
PlaceholderValues GeneralPlaceholders(const ReportEntry &entry, const ReportParameters &p, const OpenFileState &state,
                                      const SystemSettings &settings, const QString &reportHeader);

// The two-letter user code of @UserCode@.
PlaceholderValue UserCodePlaceholder();

// Replaces every "@Name@" of the text whose name has a value, in one pass over the text: a
// bound value becomes the parameter ":Name" (added to `params` once), SQL text is put in as
// it is and never scanned again. Names without a value stay.
QString SubstitutePlaceholders(const QString &sql, const PlaceholderValues &values, NamedParams &params);

// "Report for period ending MM/yyyy" and the other period texts, as the placeholders give
// them (unquoted).
QString PeriodEndingText(const Day &date);

} // namespace fx
