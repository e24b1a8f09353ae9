#pragma once

#include <QString>

namespace fx::cli {

// The manual page fixarium-cli(1) in man(7) markup, made from the commands' specs.
QString ManPage();

// The bash completion script of fixarium-cli, made from the commands' specs: command words,
// options, choices of option values, asset files, archives and (from the installed catalogue,
// through "fixarium-cli reports") report titles.
QString BashCompletion();

} // namespace fx::cli
