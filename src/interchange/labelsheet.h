#pragma once

// Barcode label sheets: the layout stored in the asset file, the preview of the properties
// dialog, the labels of the queue and of the locations, and the drawing of a sheet with Code
// 39 barcodes (the code between the asterisks a scanner reads as start and stop).

#include <QRect>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <vector>

class QPagedPaintDevice;

namespace fx {

class Database;
struct SystemSettings;

// The sheet in millimetres and its labels per row and rows per sheet.
struct LabelSheet
{
    int pageWidth = 210, pageHeight = 297;
    int top = 10, left = 10, bottom = 10, right = 10;
    int across = 2, down = 8;
};

// The stored layout; the defaults until one is saved (a file that has none stores zeros).
LabelSheet LabelSheetFrom(const SystemSettings &settings);
void StoreLabelSheet(SystemSettings &settings, const LabelSheet &sheet);

// The preview at one pixel per millimetre: one rectangle per label (none when Across or Down
// is 0), row by row.
std::vector<QRect> LabelPreviewRects(const LabelSheet &sheet);

struct Label
{
    QString code;        // what the barcode holds (without the asterisks)
    QString description; // the line above it
};

// A row of "Edit Selected Barcodes": the queue rows with their assets, by asset ID.
struct LabelQueueRow
{
    std::int64_t labelSeq = 0;
    QString assetId;
    QString description;
};
std::vector<LabelQueueRow> LabelQueueRows(Database &db);
// "Your label sheets can hold N labels. So far, you have selected M labels for printing."
QString LabelQueueText(const LabelSheet &sheet, int queued);
QString ClearLabelQueueQuestion();

// The queue's labels in queue order: each asset's code (its display ID padded with zeros to
// ten characters) and description.
std::vector<Label> QueuedAssetLabels(Database &db);
// One label per location card, by name; nothing (with the refusal in `problem`) when a
// location's key is above 9999.
std::optional<std::vector<Label>> LocationLabels(Database &db, const QString &onlyName, QString *problem);

// Draws the labels on the device, cell by cell and row by row, starting a page only when
// labels remain after a full sheet. False with `error` when a code cannot be drawn.
bool PaintLabels(QPagedPaintDevice &device, const LabelSheet &sheet, const std::vector<Label> &labels, QString *error);
// Writes the labels as a PDF of the sheet's page size through SafeFile. Empty on success,
// else the reason.
QString WriteLabelPdf(const QString &path, const LabelSheet &sheet, const std::vector<Label> &labels);

} // namespace fx
