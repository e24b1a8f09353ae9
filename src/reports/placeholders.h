#pragma once

#include "store/day.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>

namespace fx {

struct OpenFileState;
struct ReportEntry;
struct ReportParameters;
struct SystemSettings;

// Placeholder names (without the @ signs) and their SQL text, in substitution order.
using PlaceholderValues = QList<QPair<QString, QString>>;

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
QString UserCodePlaceholder();

// Replaces every "@Name@" of the text whose name has a value, in one pass over the text:
// a value is never scanned again, so nothing a value holds (a company name, a typed answer)
// can turn into another placeholder or change the statement. Names without a value stay.
QString SubstitutePlaceholders(const QString &sql, const PlaceholderValues &values);

// "Report for period ending MM/yyyy" and the other period texts, as the placeholders give
// them (unquoted).
QString PeriodEndingText(const Day &date);

} // namespace fx
