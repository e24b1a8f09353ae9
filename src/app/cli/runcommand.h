#pragma once

#include <QStringList>

namespace fx::cli {

// Runs fixarium-cli on its words: a command's name followed by its arguments, "help [COMMAND]",
// "--help" or "--version". Help goes to standard output; a mistake in the words is one line
// saying what was wrong followed by the failing command's usage on standard error (status 2);
// a failure is its message (status 1).
int RunCommand(const QStringList &words);

// Whether the named command lays out text and so needs a GUI application.
bool CommandNeedsGui(const QStringList &words);

} // namespace fx::cli
