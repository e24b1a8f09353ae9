#include "clifile.h"

#include "cliargs.h"
#include "consoleprompter.h"

#include "store/codetables.h"
#include "store/conversions.h"
#include "store/database.h"

#include <QFileInfo>

#include <cstdio>

namespace fx::cli {

std::unique_ptr<AssetFile> OpenFileForCommand(const Args &args, ConsolePrompter &prompter)
{
    const QString path = QFileInfo(args.positional(0, QStringLiteral("FILE"))).absoluteFilePath();
    prompter.usePasswords(args.values(QStringLiteral("password")));
    auto file = OpenAssetFile(path, prompter);
    if (file)
        file->state().LastFolder = QFileInfo(path).absolutePath() + u'/';
    return file;
}

int Refuse(ConsolePrompter &prompter, const QString &text)
{
    prompter.message(text, MessageKind::Warning);
    return 1;
}

void PrintTabbedRow(const QStringList &fields)
{
    QStringList clean;
    clean.reserve(fields.size());
    for (QString f : fields) {
        f.replace(u'\t', u' ').replace(u'\r', u' ').replace(u'\n', u' ');
        clean << f;
    }
    std::printf("%s\n", clean.join(u'\t').toUtf8().constData());
}

QString EscapeLineBreaks(const QString &value)
{
    QString out;
    out.reserve(value.size());
    for (const QChar c : value) {
        if (c == u'\\')
            out += QStringLiteral("\\\\");
        else if (c == u'\n')
            out += QStringLiteral("\\n");
        else if (c == u'\r')
            out += QStringLiteral("\\r");
        else
            out += c;
    }
    return out;
}

void PrintNameValue(const QString &name, const QString &value)
{
    std::printf("%s: %s\n", name.toUtf8().constData(), EscapeLineBreaks(value).toUtf8().constData());
}

QString PlainAmount(Money amount)
{
    return amount.toPlain(amount.raw() % 100 == 0 ? 2 : 4);
}

} // namespace fx::cli
