/*
 * Splits and quotes fields of delimited text. SplitDelimitedLine reads the quoting that
 * QuoteDelimitedField writes for QString and AppendDelimitedField writes for UTF-8 bytes: a field
 * is wrapped in double quotes and each quote inside is doubled.
 */
#include "store/delimited.h"

#include <algorithm>

namespace fx {

QStringList SplitDelimitedLine(const QString &line, QChar delimiter)
{
    QStringList fields;
    QString current;
    bool quoted = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        if (quoted) {
            if (c == u'"') {
                // Inside quotes, a doubled quote adds one literal quote and skips the second,
                // while a lone quote ends the quoting, so "a""b" reads as a"b.
                if (i + 1 < line.size() && line[i + 1] == u'"') {
                    current += u'"';
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                current += c;
            }
        } else if (c == u'"') {
            quoted = true;
        } else if (c == delimiter) {
            fields << current;
            current.clear();
        } else {
            current += c;
        }
    }
    // The last field is added even when empty, so an empty line gives one empty field and "a,"
    // gives two fields.
    fields << current;
    return fields;
}

QString QuoteDelimitedField(const QString &field, QChar delimiter)
{
    if (!field.contains(delimiter) && !field.contains(u'"') && !field.contains(u'\n') && !field.contains(u'\r'))
        return field;
    QString escaped = field;
    escaped.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return u'"' + escaped + u'"';
}

void AppendDelimitedField(QByteArrayView field, QByteArray &out, char delimiter)
{
    // UTF-8 continuation bytes are at least 0x80 and never equal an ASCII delimiter, quote or line
    // break, so scanning byte by byte is enough.
    const bool quote = std::any_of(field.begin(), field.end(),
                                   [delimiter](char ch) { return ch == delimiter || ch == '"' || ch == '\n' || ch == '\r'; });
    if (!quote) {
        out += field;
        return;
    }
    out += '"';
    for (const char ch : field) {
        if (ch == '"')
            out += '"';
        out += ch;
    }
    out += '"';
}

} // namespace fx
