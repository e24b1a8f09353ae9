#pragma once

#include <QString>

namespace fx::cli {

struct CommandSpec;
struct OptionSpec;

// Text as roff reads it: backslashes escaped, option dashes as minus signs, no line taken for
// a request.
QString Roff(const QString &text);
QString RoffBold(const QString &text);
QString RoffItalic(const QString &text);
// An option's tag in a list: "--to DATE", with " ..." when it may be repeated.
QString RoffOptionTag(const OptionSpec &option);
// A tagged paragraph (.TP) for each argument and option of a command, as the manual pages list them.
QString RoffArgumentsAndOptions(const CommandSpec &command);

} // namespace fx::cli
