#pragma once

#include <QStringList>

namespace fx {

// stsconvert --batch SOURCE NEWFILE [options]: the upgrade assistant's conversion without its
// window, its pages answered from the options and refused with its messages. The exit status:
// 0 converted, 1 refused or failed (the new file is then not left behind), 2 a mistake in the
// options.
int RunBatchConversion(const QStringList &arguments);

// The batch mode's words, for --help and mistakes.
QString BatchConversionUsage();

} // namespace fx
