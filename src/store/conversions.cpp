/*
 * Converts user and stored text with tolerance: money and date text parse through Money and Day
 * and fall back to zero or the null day, and number, digit and date checks answer without raising.
 * The rest are small text tools: slicing, removing and replacing, picking and joining lines split
 * by CR LF, stripping characters outside printable ASCII and quotes, and doubling or undoing "&"
 * in captions.
 */
#include "store/conversions.h"

namespace fx {

long double MoneyTextToNumber(const QString &text)
{
    QString cleaned = text;
    cleaned.remove(u'$');
    cleaned.remove(u',');
    // "$1,234.50" becomes "1234.50" before parsing; text that still does not parse gives 0.
    const auto m = Money::parse(cleaned);
    return m ? m->toLongDouble() : 0.0L;
}

Money TextToMoney(const QString &text)
{
    return Money::parse(text).value_or(Money());
}

Day TextToDate(const QString &text)
{
    return Day::parse(text).value_or(Day());
}

bool IsValidDate(const QString &text)
{
    return Day::parse(text).has_value();
}

bool IsValidNumber(const QString &text)
{
    bool ok = false;
    text.trimmed().toDouble(&ok);
    return ok;
}

bool IsAllDigits(const QString &text)
{
    if (text.isEmpty())
        return false;
    for (QChar c : text) {
        // Only ASCII digits count, so digits of other scripts make the text fail.
        if (c < u'0' || c > u'9')
            return false;
    }
    return true;
}

QString RightText(const QString &text, int n)
{
    // A zero or negative n gives an empty text rather than what QString::right would return.
    return n <= 0 ? QString() : text.right(n);
}

QString RemoveAll(QString text, const QString &what)
{
    // An empty `what` leaves the text unchanged.
    return what.isEmpty() ? text : text.remove(what);
}

QString ReplaceAll(QString text, const QString &what, const QString &with)
{
    return what.isEmpty() ? text : text.replace(what, with);
}

QString LineOf(const QString &text, int n)
{
    if (n < 1)
        return QString();
    QString rest = text;
    for (int line = 1;; ++line) {
        const qsizetype end = rest.indexOf(QStringLiteral("\r\n"));
        const QString current = end < 0 ? rest : rest.left(end);
        if (line == n)
            return current;
        if (end < 0)
            return QString();
        // Once cut to 255 characters, a later line lying beyond that cut is lost or shortened.
        rest = rest.mid(end + 2).left(255);
    }
}

QString JoinLines(const QString &text)
{
    QString out = text;
    return out.replace(QStringLiteral("\r\n"), QStringLiteral(", "));
}

QString CleanText(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 32 && u != u'\r' && u != u'\n')
            continue;
        // Accented and other non-ASCII letters are dropped along with symbols.
        if (u >= 128)
            continue;
        if (u == u'"' || u == u'\'' || u == u'`')
            continue;
        out.append(c);
    }
    return out;
}

QString EscapeCaption(const QString &text)
{
    QString out = text;
    return out.replace(u'&', QStringLiteral("&&"));
}

QString UnescapeCaption(const QString &text)
{
    QString out = text;
    // Replacement runs left to right, so "&&&" becomes "&&".
    return out.replace(QStringLiteral("&&"), QStringLiteral("&"));
}

} // namespace fx
