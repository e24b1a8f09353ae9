/*
 * Sets out barcode label sheets and draws them. The sheet's page size, margins and grid go to and
 * from the system settings. Queued asset labels and location labels are read from the database.
 * Each label's code is encoded as an extended Code 39 symbol through the zint library, then
 * painted with its description above the bars and its starred code below them. PaintLabels fills
 * the grid row by row and starts a new page when a sheet is full. WriteLabelPdf runs it on a PDF
 * writer over a SafeFile and passes any painting failure to the SafeFile before committing.
 */
#include "interchange/labelsheet.h"

#include "interchange/reconciliation.h"
#include "store/codetables.h"
#include "store/database.h"
#include "store/safefile.h"
#include "store/systemsettings.h"

#include <QFile>
#include <QFontMetrics>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <zint.h>

#include <cmath>
#include <memory>

namespace fx {
namespace {

// A Code 39 symbol (full ASCII, as the label font draws it) as bar rectangles, in modules.
struct Symbol
{
    // ZBarcode_Delete frees the symbol when a Symbol goes out of scope, including on PaintLabels'
    // early returns. ZBarcode_Create may give null, which encode tests for.
    std::unique_ptr<zint_symbol, decltype(&ZBarcode_Delete)> z{ZBarcode_Create(), &ZBarcode_Delete};
};

bool encode(Symbol &s, const QString &code, QString *error)
{
    if (!s.z) {
        *error = QStringLiteral("The barcode library could not start.");
        return false;
    }
    // No human-readable text is drawn by zint, because PaintLabels draws the starred code itself.
    // The height only sets the proportions, since the symbol is scaled to the cell.
    s.z->symbology = BARCODE_EXCODE39;
    s.z->show_hrt = 0;
    s.z->height = 50;
    // toLatin1 turns characters outside Latin-1 into '?'.
    const QByteArray data = code.toLatin1();
    const int rc = ZBarcode_Encode_and_Buffer_Vector(s.z.get(), reinterpret_cast<const unsigned char *>(data.constData()),
                                                     int(data.size()), 0);
    // zint results below ZINT_ERROR are warnings and are accepted; a missing vector cannot be
    // drawn.
    if (rc >= ZINT_ERROR || !s.z->vector) {
        *error = QStringLiteral("The barcode of \"%1\" cannot be drawn: %2").arg(code, QString::fromLatin1(s.z->errtxt));
        return false;
    }
    return true;
}

} // namespace

LabelSheet LabelSheetFrom(const SystemSettings &s)
{
    // A sheet without a positive page size falls back to the default LabelSheet.
    if (s.pageWidth <= 0 || s.pageHeight <= 0)
        return LabelSheet{};
    return LabelSheet{s.pageWidth, s.pageHeight, s.top, s.left, s.bottom, s.right, s.across, s.down};
}

void StoreLabelSheet(SystemSettings &s, const LabelSheet &sheet)
{
    s.pageWidth = sheet.pageWidth;
    s.pageHeight = sheet.pageHeight;
    s.top = sheet.top;
    s.left = sheet.left;
    s.bottom = sheet.bottom;
    s.right = sheet.right;
    s.across = sheet.across;
    s.down = sheet.down;
}

std::vector<QRect> LabelPreviewRects(const LabelSheet &sheet)
{
    std::vector<QRect> rects;
    if (sheet.across <= 0 || sheet.down <= 0)
        return rects;
    // Cells share the printable area equally. Example: width 210, left and right 5, two across
    // gives w = 100; the columns span x 6 to 104 and 106 to 204, each inset by 1 so that
    // neighbours do not touch.
    const double h = double(sheet.pageHeight - sheet.top - sheet.bottom) / sheet.down;
    const double w = double(sheet.pageWidth - sheet.left - sheet.right) / sheet.across;
    for (int r = 1; r <= sheet.down; ++r) {
        for (int c = 0; c < sheet.across; ++c) {
            const int x1 = sheet.left + int(std::lround(c * w)) + 1;
            const int x2 = sheet.left + int(std::lround((c + 1) * w)) - 1;
            const int y1 = sheet.top + int(std::lround((r - 1) * h)) + 1;
            const int y2 = sheet.top + int(std::lround(r * h)) - 1;
            rects.push_back(QRect(QPoint(x1, y1), QPoint(x2, y2)));
        }
    }
    return rects;
}

std::vector<LabelQueueRow> LabelQueueRows(Database &db)
{
    std::vector<LabelQueueRow> rows;
    Statement q = db.prepare(QStringLiteral("SELECT l.Label_Seq, a.Asset_ID, a.Asset_Description FROM tblLabel l JOIN tblAsset a"
                                            " ON a.Asset_Seq = l.Label_Asset_Seq ORDER BY a.Asset_ID, l.Label_Seq"));
    while (q.next())
        rows.push_back({q.toInt(0), q.toText(1), q.toText(2)});
    return rows;
}

QString LabelQueueText(const LabelSheet &sheet, int queued)
{
    // The sheet's capacity is across times down.
    return QStringLiteral("Your label sheets can hold %1 labels. So far, you have selected %2 labels for printing.")
        .arg(sheet.across * sheet.down)
        .arg(queued);
}

QString ClearLabelQueueQuestion()
{
    return QStringLiteral("Do you want to clear list of selected barcodes?");
}

std::vector<Label> QueuedAssetLabels(Database &db)
{
    std::vector<Label> labels;
    Statement q = db.prepare(QStringLiteral("SELECT a.Asset_ID, a.Asset_Description FROM tblLabel l JOIN tblAsset a"
                                            " ON a.Asset_Seq = l.Label_Asset_Seq ORDER BY l.Label_Seq"));
    while (q.next())
        labels.push_back({Key10(FormatAssetID(q.toText(0))), q.toText(1)});
    return labels;
}

std::optional<std::vector<Label>> LocationLabels(Database &db, const QString &onlyName, QString *problem)
{
    std::vector<Label> labels;
    Statement q = db.prepare(QStringLiteral("SELECT Card_Seq, Card_Name FROM tblCard WHERE Card_Type = ? ORDER BY Card_Name"));
    q.bind(1, int(CardLocation));
    while (q.next()) {
        // An empty onlyName takes every location. Otherwise whole names are compared with letter
        // case aside, and every location of that name is taken.
        if (!onlyName.isEmpty() && q.toText(1).compare(onlyName, Qt::CaseInsensitive) != 0)
            continue;
        const std::optional<QString> code = LocationScanCode(q.toInt(0));
        // A single location without a scan code abandons the whole list.
        if (!code) {
            *problem = LocationCodeTooLargeMessage(q.toText(1), q.toInt(0));
            return std::nullopt;
        }
        labels.push_back({*code, q.toText(1)});
    }
    return labels;
}

bool PaintLabels(QPagedPaintDevice &device, const LabelSheet &sheet, const std::vector<Label> &labels, QString *error)
{
    QPainter p(&device);
    if (!p.isActive()) {
        *error = QStringLiteral("The printer could not start.");
        return false;
    }
    const double pw = device.width(), ph = device.height();
    // Scales sheet units to device pixels. Example: with WriteLabelPdf's 300 dpi and a 210 mm
    // page, the width is about 2480 pixels, so sx is about 11.81.
    const double sx = pw / sheet.pageWidth, sy = ph / sheet.pageHeight;
    const long left = std::lround(sheet.left * sx), right = std::lround(sheet.right * sx);
    const long top = std::lround(sheet.top * sy), bottom = std::lround(sheet.bottom * sy);
    // At least one cell each way, so the divisions below never divide by zero.
    const int across = std::max(sheet.across, 1), down = std::max(sheet.down, 1);
    const long W = std::lround((pw - left - right) / across);
    const long H = std::lround((ph - top - bottom) / down);
    QFont sans(QStringLiteral("Arial"));
    sans.setPointSize(8);
    QFont mono(QStringLiteral("Courier"));
    mono.setStyleHint(QFont::Monospace);
    mono.setPointSize(8);
    const QFontMetrics sansMetrics(sans, &device), monoMetrics(mono, &device);
    const double t = sansMetrics.height();

    std::size_t next = 0;
    while (next < labels.size()) {
        // Each sheet after the first starts on a new page.
        if (next > 0)
            device.newPage();
        for (int i = 0; i < down && next < labels.size(); ++i) {
            for (int j = 0; j < across && next < labels.size(); ++j, ++next) {
                const Label &label = labels[next];
                const double x0 = left + j * W, y0 = top + i * H;
                Symbol symbol;
                if (!encode(symbol, label.code, error))
                    return false;
                const zint_vector &v = *symbol.z->vector;
                // The symbol takes four fifths of the cell's width and two fifths of its height.
                const double barWidth = W * 0.8, barHeight = H * 0.4;
                // Scales the symbol's modules to fill barWidth by barHeight, whatever the code's
                // length.
                const double kx = barWidth / v.width, ky = barHeight / v.height;
                const double bx = std::round(x0 + (W - barWidth) / 2);
                const double by = std::round(y0 + (H - barHeight) / 2);
                for (const zint_vector_rect *r = v.rectangles; r; r = r->next)
                    p.fillRect(QRectF(bx + r->x * kx, by + r->y * ky, r->width * kx, r->height * ky), Qt::black);
                // g is half the space between the cell top and the bars, less one text line.
                // Example: H = 600 gives barHeight 240 and by = y0 + 180; with t = 40, g = 70.
                const double g = std::round((by - y0 - t) / 2);
                p.setFont(sans);
                // The description is cut to the cell width with an ellipsis and centred.
                const QString description = sansMetrics.elidedText(label.description, Qt::ElideRight, int(W));
                p.drawText(QPointF(std::round(x0 + (W - sansMetrics.horizontalAdvance(description)) / 2),
                                   y0 + g + sansMetrics.ascent()),
                           description);
                p.setFont(mono);
                // Asterisks are Code 39's start and stop characters, shown around the code text.
                const QString starred = u'*' + label.code + u'*';
                p.drawText(QPointF(std::round(x0 + (W - monoMetrics.horizontalAdvance(starred)) / 2),
                                   by + barHeight + g + monoMetrics.ascent()),
                           starred);
            }
        }
    }
    // A failed end of painting makes the whole paint fail.
    return p.end();
}

QString WriteLabelPdf(const QString &path, const LabelSheet &sheet, const std::vector<Label> &labels)
{
    SafeFile out(path);
    if (!out.open())
        return out.error();
    {
        // The writer and its painters are destroyed at the end of this block, so the PDF is
        // finished before the file is committed.
        QPdfWriter pdf(&out.device());
        pdf.setResolution(300);
        pdf.setPageSize(QPageSize(QSizeF(sheet.pageWidth, sheet.pageHeight), QPageSize::Millimeter));
        // With zero page margins, the sheet's own margins are measured from the paper's edge.
        pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
        pdf.setTitle(QStringLiteral("Barcode labels"));
        QString error;
        if (labels.empty()) {
            // An empty queue gives an empty document.
            QPainter blank(&pdf);
            blank.end();
        } else if (!PaintLabels(pdf, sheet, labels, &error)) {
            out.fail(error);
        }
    }
    // Gives the empty string on success, else the SafeFile's reason.
    return out.commit() ? QString() : out.error();
}

} // namespace fx
