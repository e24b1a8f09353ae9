/*
 * Escapes text for roff and wraps it in font changes for the manual pages. Roff is applied before
 * \fB, \fI or \fR is added, and RoffArgumentsAndOptions builds one .TP paragraph per argument and
 * then per option from a command's spec.
 */
#include "roff.h"
#include "usage.h"

namespace fx::cli {

QString Roff(const QString &text)
{
    QString out = text;
    // Backslashes are escaped first; if this ran after the dash replacement, it would escape the
    // backslashes that replacement adds.
    out.replace(u'\\', QStringLiteral("\\e"));
    out.replace(QStringLiteral("--"), QStringLiteral("\\-\\-"));
    // A leading dot or apostrophe would make roff read the line as a request, and \& keeps it as
    // text; only the start of the whole text is checked.
    if (out.startsWith(u'.') || out.startsWith(u'\''))
        out.prepend(QStringLiteral("\\&"));
    return out;
}

QString RoffBold(const QString &text)
{
    return QStringLiteral("\\fB") + Roff(text) + QStringLiteral("\\fR");
}

QString RoffItalic(const QString &text)
{
    return QStringLiteral("\\fI") + Roff(text) + QStringLiteral("\\fR");
}

QString RoffOptionTag(const OptionSpec &option)
{
    QString tag = RoffBold(option.dashed());
    if (option.value)
        tag += u' ' + RoffItalic(QLatin1String(option.value));
    if (option.has(OptionSpec::Repeatable))
        tag += QStringLiteral(" ...");
    return tag;
}

QString RoffArgumentsAndOptions(const CommandSpec &command)
{
    QString out;
    for (const ArgumentSpec &a : command.arguments)
        out += QStringLiteral(".TP\n") + RoffItalic(QLatin1String(a.name)) + u'\n' + Roff(QLatin1String(a.meaning)) + u'\n';
    for (const OptionSpec &o : command.options)
        out += QStringLiteral(".TP\n") + RoffOptionTag(o) + u'\n' + Roff(o.description()) + u'\n';
    return out;
}

} // namespace fx::cli
