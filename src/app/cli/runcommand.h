#pragma once

#include <QStringList>

#include <cstdio>

namespace fx::cli {

// Runs one command of fixarium-cli: the command's name followed by its arguments. Usage
// mistakes are reported on standard error with the command's usage (status 2), failures
// with their message (status 1); an unknown name lists every command (status 2).
int RunCommand(const QStringList &commandAndArguments);

// Whether the named command lays out text and so needs a GUI application.
bool CommandNeedsGui(const char *name);

// The usage of every command.
void PrintUsage(FILE *out);

} // namespace fx::cli
