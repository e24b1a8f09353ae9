#pragma once

// "Edit Selected Barcodes" (the label queue), "Barcode Labels Properties" (the sheet layout
// with its preview) and the printing of label sheets.

#include "interchange/labelsheet.h"
#include "ui/common/documentview.h"

#include <QDialog>

class QLabel;
class QSpinBox;
class QTableWidget;

namespace fx {
class AssetFile;
class Prompter;
} // namespace fx

namespace fx::ui {

class LabelPropertiesDialog : public QDialog
{
    Q_OBJECT
public:
    LabelPropertiesDialog(AssetFile &file, Prompter &prompter, QWidget *parent = nullptr);
    LabelSheet sheet() const;
    // The preview as drawn: page and label rectangles at one pixel per millimetre.
    QImage preview() const;
    void accept() override;

    QSpinBox *width = nullptr, *height = nullptr, *top = nullptr, *left = nullptr, *bottom = nullptr, *right = nullptr,
             *across = nullptr, *down = nullptr;
    QLabel *previewLabel = nullptr;

private:
    void redraw();
    AssetFile &m_file;
    Prompter &m_prompter;
};

class LabelQueueWindow : public DocumentView
{
    Q_OBJECT
public:
    LabelQueueWindow(AssetFile &file, Prompter &prompter, QWidget *parent = nullptr);
    void refresh() override;
    const std::vector<LabelQueueRow> &rows() const { return m_rows; }

    void newLabel();
    void deleteLabel();
    void design();
    void print();

    QTableWidget *grid = nullptr;
    QLabel *text = nullptr;

protected:
    bool event(QEvent *event) override;

private:
    AssetFile &m_file;
    Prompter &m_prompter;
    std::vector<LabelQueueRow> m_rows;
};

// The printer dialog, then the labels on the printer; false when cancelled or failed.
bool PrintLabelSheets(QWidget *parent, Prompter &prompter, const LabelSheet &sheet, const std::vector<Label> &labels);
// "Print Barcodes for Location".
void PrintLocationLabels(QWidget *parent, AssetFile &file, Prompter &prompter);

} // namespace fx::ui
