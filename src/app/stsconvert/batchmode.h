#pragma once

#include <QStringList>

namespace fx {

namespace cli {
struct CommandSpec;
}

// stsconvert --batch SOURCE NEWFILE [options]: the upgrade assistant's conversion without its
// window, its pages answered from the options and refused with its messages. The exit status:
// 0 converted, 1 refused or failed (the new file is then not left behind), 2 a mistake in the
// options.
int RunBatchConversion(const QStringList &arguments);

// The batch mode's words, described as fixarium-cli describes its commands: the parser and the
// manual page stsconvert(1) are made from them.
const cli::CommandSpec &BatchConversionCommand();

// The batch mode's words, for --help and mistakes.
QString BatchConversionUsage();

} // namespace fx
