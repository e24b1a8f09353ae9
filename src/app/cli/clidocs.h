#pragma once

#include <QString>

namespace fx::cli {

// The manual page fixarium-cli(1) in man(7) markup, made from the commands' specs.
QString ManPage();

// How the manual pages of all three programs end: FILES, where the data and the user's files
// are, and SEE ALSO, the pages of the other two programs.
QString ManPageEnding(const QString &program);

// The bash completion script of fixarium-cli, made from the commands' specs: command words,
// options, choices of option values, asset files, archives and (from the installed catalogue,
// through "fixarium-cli reports") report titles.
QString BashCompletion();

} // namespace fx::cli
