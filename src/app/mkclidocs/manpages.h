#pragma once

#include <QString>

namespace fx {

// The manual page fixarium(1): the desktop program's file argument and mode words, the words
// listed from the table its parser reads.
QString DesktopManPage();

// The manual page stsconvert(1): the upgrade assistant and its batch mode, the options listed
// from the option table the batch mode's parser reads.
QString StsconvertManPage();

} // namespace fx
