#pragma once

#include <QString>

namespace fx {

// Builds the template asset file at `outputPath` from the readable sources in `rowsFolder`:
// every table of the asset file, the name tables from the program's code tables, and one
// "<table>.csv" file per table with fixed rows (a header line of column names; lines starting
// with "#" are comments). Returns an error text, or an empty text on success.
QString BuildTemplateFile(const QString &rowsFolder, const QString &outputPath);

} // namespace fx
