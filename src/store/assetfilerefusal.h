#pragma once

#include <QString>

namespace fx {

// What the checks of an open find wrong with the file before anything is written (the version
// gates, damage, the structure, the values of the columns that may not be empty, the
// settings), as the message the open shows; empty when the file may be opened. Only reads.
// A restore runs it on the file it unpacked before that file takes its name.
QString AssetFileRefusal(const QString &path);

} // namespace fx
