#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace fx::test {

// What a PDF written by the report engine holds: its page count and the text of each page,
// read back from the file's text objects through the fonts' unicode maps.
struct PdfContent
{
    int pageCount = 0;
    QStringList pageTexts; // glyphs of each page in drawing order, without blanks
};

PdfContent ReadPdf(const QByteArray &pdf);

} // namespace fx::test
