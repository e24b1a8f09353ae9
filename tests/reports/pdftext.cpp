/*
 * Reads back a PDF produced by the report engine, as far as the tests need it. It splits the bytes
 * into numbered objects with a regular expression and inflates Flate streams. It then maps each
 * font resource name to the code-to-text table from that font's ToUnicode CMap. Finally it walks
 * each page's content stream in object-number order: each Tf operator switches the current table,
 * and each hex Tj string is translated four digits at a time. Pages whose content uses other
 * shapes, such as content arrays or literal strings, yield empty or partial text.
 */
#include "pdftext.h"

#include <QHash>
#include <QRegularExpression>

namespace fx::test {
namespace {

// Prefixes the raw zlib data with a four-byte big-endian size guess, so qUncompress can read it.
// For example, 1000 compressed bytes give a guess of 9024. qUncompress returns an empty array on
// data it cannot inflate.
QByteArray inflate(const QByteArray &data)
{
    // qUncompress wants the expected size in front; it grows the buffer when that is short.
    QByteArray sized(4, '\0');
    const quint32 guess = quint32(data.size()) * 8 + 1024;
    sized[0] = char((guess >> 24) & 0xff);
    sized[1] = char((guess >> 16) & 0xff);
    sized[2] = char((guess >> 8) & 0xff);
    sized[3] = char(guess & 0xff);
    return qUncompress(sized + data);
}

// dict holds the object's text before its "stream" keyword, or the whole body when there is no
// stream; stream holds the decoded stream bytes.
struct Object
{
    QByteArray dict;
    QByteArray stream;
};

// Builds a map from glyph code to text out of a CMap's bfchar and bfrange sections. When the same
// code appears more than once, the later entry replaces the earlier one.
QHash<int, QString> parseCMap(const QByteArray &cmap)
{
    QHash<int, QString> map;
    // A code may stand for several characters (a ligature): UTF-16 units of four digits each.
    auto decode = [](const QString &hexText) {
        QString out;
        // Reads whole groups of four hex digits; a trailing group shorter than four digits is
        // dropped.
        for (qsizetype i = 0; i + 4 <= hexText.size(); i += 4)
            out += QChar(hexText.mid(i, 4).toInt(nullptr, 16));
        return out;
    };
    static const QRegularExpression chars(QStringLiteral("<([0-9A-Fa-f]+)>\\s*<([0-9A-Fa-f]+)>"));
    const QString text = QString::fromLatin1(cmap);
    qsizetype at = 0;
    while ((at = text.indexOf(QLatin1String("beginbfchar"), at)) >= 0) {
        const qsizetype end = text.indexOf(QLatin1String("endbfchar"), at);
        auto it = chars.globalMatch(text.mid(at, end - at));
        while (it.hasNext()) {
            const auto m = it.next();
            map.insert(m.captured(1).toInt(nullptr, 16), decode(m.captured(2)));
        }
        at = end;
    }
    // Ranges map to consecutive characters or, with a bracketed list, to one character each.
    static const QRegularExpression hex(QStringLiteral("<([0-9A-Fa-f]+)>"));
    at = 0;
    while ((at = text.indexOf(QLatin1String("beginbfrange"), at)) >= 0) {
        const qsizetype end = text.indexOf(QLatin1String("endbfrange"), at);
        // Each range is expected on its own line, because the values are gathered line by line.
        const QStringList lines = text.mid(at, end - at).split(u'\n');
        for (const QString &line : lines) {
            QStringList values;
            auto it = hex.globalMatch(line);
            while (it.hasNext())
                values << it.next().captured(1);
            // A line needs a start code, an end code and at least one target value to count as a
            // range; anything shorter is skipped.
            if (values.size() < 3)
                continue;
            const int from = values[0].toInt(nullptr, 16), to = values[1].toInt(nullptr, 16);
            // For a bracketed list, code from + k takes the k-th value in the list: with a range
            // of 3 to 5, codes 3, 4 and 5 take values[2], values[3] and values[4]. Otherwise, the
            // codes take consecutive code points from the first target.
            for (int g = from; g <= to; ++g) {
                if (line.contains(u'['))
                    map.insert(g, decode(values.value(2 + g - from)));
                else
                    map.insert(g, QString(QChar(values[2].left(4).toInt(nullptr, 16) + g - from)));
            }
        }
        at = end;
    }
    return map;
}

} // namespace

PdfContent ReadPdf(const QByteArray &pdf)
{
    QHash<int, Object> objects;
    // Non-greedy matching with dot matching newlines lets each body span several lines and stop at
    // its own endobj. Only generation 0 objects are found.
    static const QRegularExpression objectRe(QStringLiteral("(\\d+) 0 obj(.*?)endobj"),
                                             QRegularExpression::DotMatchesEverythingOption);
    // fromLatin1 maps each byte to one character, so the toLatin1 call below gives back the same
    // bytes, including binary stream data.
    const QString latin = QString::fromLatin1(pdf);
    auto it = objectRe.globalMatch(latin);
    while (it.hasNext()) {
        const auto m = it.next();
        const QByteArray body = m.captured(2).toLatin1();
        Object o;
        const qsizetype s = body.indexOf("stream");
        if (s >= 0 && body.indexOf("endstream") > s) {
            o.dict = body.left(s);
            qsizetype start = s + 6;
            // Skips the single end of line that follows the "stream" keyword, either CRLF or LF.
            if (body.mid(start, 2) == "\r\n")
                start += 2;
            else if (body.at(start) == '\n')
                start += 1;
            QByteArray data = body.mid(start, body.lastIndexOf("endstream") - start);
            // One end of line comes before "endstream"; compressed data may itself end in
            // bytes that look like one, and they are data.
            if (data.endsWith("\r\n"))
                data.chop(2);
            else if (data.endsWith('\n') || data.endsWith('\r'))
                data.chop(1);
            // Only /FlateDecode streams are decoded; streams with other filters are kept as they
            // are.
            o.stream = o.dict.contains("/FlateDecode") ? inflate(data) : data;
        } else {
            o.dict = body;
        }
        // Objects are keyed by number, so a later object with the same number replaces an earlier
        // one.
        objects.insert(m.captured(1).toInt(), o);
    }

    // Font resource names to unicode maps.
    static const QRegularExpression fontRef(QStringLiteral("/(F\\d+)\\s+(\\d+) 0 R"));
    static const QRegularExpression toUnicode(QStringLiteral("/ToUnicode\\s+(\\d+) 0 R"));
    QHash<QString, QHash<int, QString>> fonts;
    // Scans every object's dictionary for font references and keeps the ToUnicode table of each
    // one. If two resource dictionaries use the same name for different fonts, which table wins
    // depends on hash iteration order.
    for (const Object &o : std::as_const(objects)) {
        auto refs = fontRef.globalMatch(QString::fromLatin1(o.dict));
        while (refs.hasNext()) {
            const auto r = refs.next();
            const Object font = objects.value(r.captured(2).toInt());
            const auto u = toUnicode.match(QString::fromLatin1(font.dict));
            if (u.hasMatch())
                fonts.insert(r.captured(1), parseCMap(objects.value(u.captured(1).toInt()).stream));
        }
    }

    PdfContent content;
    // Requiring a character after "/Page" other than 's' keeps the /Pages tree nodes out.
    static const QRegularExpression pageRe(QStringLiteral("/Type\\s*/Page[^s]"));
    static const QRegularExpression contentsRe(QStringLiteral("/Contents\\s+(\\d+) 0 R"));
    static const QRegularExpression ops(QStringLiteral("/(F\\d+)\\s+[\\d.]+\\s+Tf|<([0-9A-Fa-f]+)>\\s*Tj"));
    QList<int> pageIds = objects.keys();
    // Pages are read in ascending object number, which is the order the page texts come back in.
    std::sort(pageIds.begin(), pageIds.end());
    for (int id : pageIds) {
        const Object &page = objects[id];
        if (!pageRe.match(QString::fromLatin1(page.dict)).hasMatch())
            continue;
        ++content.pageCount;
        const auto c = contentsRe.match(QString::fromLatin1(page.dict));
        QString text;
        if (c.hasMatch()) {
            const QString stream = QString::fromLatin1(objects.value(c.captured(1).toInt()).stream);
            QHash<int, QString> current;
            auto o = ops.globalMatch(stream);
            while (o.hasNext()) {
                const auto m = o.next();
                if (!m.captured(1).isEmpty()) {
                    // A font name with no ToUnicode map gives an empty table, so glyphs drawn with
                    // it add no text.
                    current = fonts.value(m.captured(1));
                    continue;
                }
                const QString hex = m.captured(2);
                // Codes are taken as two-byte values, four hex digits each.
                for (qsizetype i = 0; i + 4 <= hex.size(); i += 4) {
                    for (QChar ch : current.value(hex.mid(i, 4).toInt(nullptr, 16))) {
                        // Whitespace glyphs are left out, so the page text does not depend on how
                        // the engine spaced its glyphs.
                        if (!ch.isSpace())
                            text += ch;
                    }
                }
            }
        }
        // Ligature glyphs (the "ffi" of "Office") read as their letters.
        content.pageTexts << text.normalized(QString::NormalizationForm_KC);
    }
    return content;
}

} // namespace fx::test
