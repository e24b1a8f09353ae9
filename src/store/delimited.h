#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace fx {

// Splits one line of delimited text. Fields may be enclosed in double quotes, inside which
// the delimiter is literal and a doubled quote stands for one quote.
QStringList SplitDelimitedLine(const QString &line, QChar delimiter = u',');

// Quotes a field for delimited text when it holds the delimiter, a quote or a line break.
QString QuoteDelimitedField(const QString &field, QChar delimiter = u',');
// The same for a field in UTF-8, appended to `out`.
void AppendDelimitedField(QByteArrayView field, QByteArray &out, char delimiter = ',');

} // namespace fx
