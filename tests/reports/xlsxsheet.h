#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

namespace fx::test {

// One cell of a worksheet as a spreadsheet program reads it.
struct XlsxCell
{
    QString value;    // the text of a string cell, the number of a numeric cell as written
    bool isText = false;
    QString formula;  // empty when the cell holds no formula
    int style = 0;    // index into the workbook's cell formats
};

// The first worksheet of a workbook read back from the .xlsx file with libzip.
struct XlsxSheet
{
    bool opened = false;               // the archive and its worksheet could be read
    QHash<QString, XlsxCell> cells;    // by reference ("B5")
    QStringList merges;
    QHash<int, int> outlineLevels;     // row (1-based) -> level
    QList<int> hiddenColumns;          // 1-based
    QStringList numberFormats;         // the number format of each cell format, by style index

    QString at(const QString &ref) const { return cells.value(ref).value; }
    QString formula(const QString &ref) const { return cells.value(ref).formula; }
    bool has(const QString &ref) const { return cells.contains(ref); }
    QString numberFormatOf(const QString &ref) const { return numberFormats.value(cells.value(ref).style); }
};

XlsxSheet ReadXlsxSheet(const QString &path);

// "B5" for row 4 and column 1 (both 0-based).
QString CellRef(int row, int column);

} // namespace fx::test
