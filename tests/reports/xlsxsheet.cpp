/*
 * Reads the first worksheet of an .xlsx archive back into an XlsxSheet, so tests can check cell
 * values, formulas, number formats, merges, outline levels and hidden columns. ReadXlsxSheet opens
 * the archive with libzip and loads the shared-string table and the styles part first. It then
 * parses sheet1.xml in one pass, resolving string-index cells through the shared table and keeping
 * each cell's style index for numberFormatOf. A missing or unreadable part comes back as an empty
 * byte array, which leaves the result empty, or with opened false, rather than raising an error.
 */
#include "xlsxsheet.h"

#include <QFile>
#include <QXmlStreamReader>

#include <zip.h>

namespace fx::test {
namespace {

// Returns the whole entry, or an empty array when the entry is absent, cannot be opened or reads
// short; callers treat empty as "no such part".
QByteArray readZipEntry(zip_t *archive, const char *entry)
{
    QByteArray data;
    zip_stat_t st;
    if (zip_stat(archive, entry, 0, &st) != 0)
        return data;
    zip_file_t *f = zip_fopen(archive, entry, 0);
    if (!f)
        return data;
    data.resize(qsizetype(st.size));
    if (zip_fread(f, data.data(), st.size) != zip_int64_t(st.size))
        data.clear();
    zip_fclose(f);
    return data;
}

// Index n of the result is shared string n, as a cell of type "s" refers to it; several t runs
// inside one si are joined into one string.
QStringList sharedStrings(const QByteArray &xml)
{
    QStringList shared;
    QXmlStreamReader x(xml);
    QString current;
    while (!x.atEnd()) {
        x.readNext();
        if (x.isStartElement() && x.name() == u"si")
            current.clear();
        else if (x.isStartElement() && x.name() == u"t")
            current += x.readElementText();
        else if (x.isEndElement() && x.name() == u"si")
            shared << current;
    }
    return shared;
}

// The number format of every cell format (cellXfs), built-in ones by their number.
QStringList numberFormats(const QByteArray &xml)
{
    // Custom formats by numFmtId; numFmts comes before cellXfs in a styles part, so this is filled
    // before any xf is read.
    QHash<int, QString> custom;
    QStringList formats;
    QXmlStreamReader x(xml);
    // Only xf elements inside cellXfs count, because cellStyleXfs holds xf elements too and would
    // shift the style indexes.
    bool inCellXfs = false;
    while (!x.atEnd()) {
        x.readNext();
        if (x.isStartElement() && x.name() == u"numFmt") {
            custom.insert(x.attributes().value(QStringLiteral("numFmtId")).toInt(),
                          x.attributes().value(QStringLiteral("formatCode")).toString());
        } else if (x.isStartElement() && x.name() == u"cellXfs") {
            inCellXfs = true;
        } else if (x.isEndElement() && x.name() == u"cellXfs") {
            inCellXfs = false;
        } else if (inCellXfs && x.isStartElement() && x.name() == u"xf") {
            const int id = x.attributes().value(QStringLiteral("numFmtId")).toInt();
            // The list position equals a cell's s attribute; id 0 becomes "General" and any other
            // id without a custom entry becomes "builtin N".
            formats << custom.value(id, id == 0 ? QStringLiteral("General") : QStringLiteral("builtin %1").arg(id));
        }
    }
    return formats;
}

} // namespace

// Bijective base 26 from a 0-based column: column 27 gives c = 28, then 'B' with c = 1, then 'A'
// with c = 0, so "AB"; row 4 gives "5".
QString CellRef(int row, int column)
{
    QString letters;
    int c = column + 1;
    while (c > 0) {
        letters.prepend(QChar(u'A' + (c - 1) % 26));
        c = (c - 1) / 26;
    }
    return letters + QString::number(row + 1);
}

XlsxSheet ReadXlsxSheet(const QString &path)
{
    XlsxSheet sheet;
    int error = 0;
    // On failure the empty sheet is returned with opened still false.
    zip_t *archive = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &error);
    if (!archive)
        return sheet;
    const QStringList shared = sharedStrings(readZipEntry(archive, "xl/sharedStrings.xml"));
    sheet.numberFormats = numberFormats(readZipEntry(archive, "xl/styles.xml"));
    const QByteArray xml = readZipEntry(archive, "xl/worksheets/sheet1.xml");
    zip_close(archive);
    if (xml.isEmpty())
        return sheet;
    QXmlStreamReader x(xml);
    // These persist across elements, so f, v and is children use the reference and type of the
    // latest c start element.
    QString ref, type;
    while (!x.atEnd()) {
        x.readNext();
        if (!x.isStartElement())
            continue;
        const auto a = x.attributes();
        if (x.name() == u"worksheet") {
            // Set only when the worksheet root is seen, so an unparsable part leaves opened false.
            sheet.opened = true;
        } else if (x.name() == u"row" && a.hasAttribute(QStringLiteral("outlineLevel"))) {
            sheet.outlineLevels.insert(a.value(QStringLiteral("r")).toInt(), a.value(QStringLiteral("outlineLevel")).toInt());
        } else if (x.name() == u"col" && a.value(QStringLiteral("hidden")) == u"1") {
            // min and max are a 1-based inclusive range of columns.
            for (int c = a.value(QStringLiteral("min")).toInt(); c <= a.value(QStringLiteral("max")).toInt(); ++c)
                sheet.hiddenColumns << c;
        } else if (x.name() == u"mergeCell") {
            sheet.merges << a.value(QStringLiteral("ref")).toString();
        } else if (x.name() == u"c") {
            ref = a.value(QStringLiteral("r")).toString();
            type = a.value(QStringLiteral("t")).toString();
            XlsxCell &cell = sheet.cells[ref];
            cell.style = a.value(QStringLiteral("s")).toInt();
            // Shared, formula-string and inline-string cells count as text; numeric and boolean
            // cells do not.
            cell.isText = type == u"s" || type == u"str" || type == u"inlineStr";
        } else if (x.name() == u"f") {
            sheet.cells[ref].formula = x.readElementText();
        } else if (x.name() == u"v") {
            const QString v = x.readElementText();
            // Only "s" values go through the shared table, and an out-of-range index yields an
            // empty string.
            sheet.cells[ref].value = type == u"s" ? shared.value(v.toInt()) : v;
        } else if (x.name() == u"is") {
            sheet.cells[ref].value = x.readElementText(QXmlStreamReader::IncludeChildElements);
        }
    }
    // Blank cells (only a format) are not values.
    for (auto it = sheet.cells.begin(); it != sheet.cells.end();) {
        // A text cell with an empty value is kept, so has() still reports it.
        if (it->value.isEmpty() && it->formula.isEmpty() && !it->isText)
            it = sheet.cells.erase(it);
        else
            ++it;
    }
    return sheet;
}

} // namespace fx::test
