#pragma once

#include "shell/textexport.h"

#include <QDialog>

class QCheckBox;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace fx::ui {

class MainWindow;

// The field dialog of a text export: which fields, in which order, the delimiter and whether
// a header line is written.
class ExportFieldDialog : public QDialog
{
    Q_OBJECT

public:
    ExportFieldDialog(ExportKind kind, QWidget *parent = nullptr);

    ExportOptions options() const;
    QListWidget *available() const { return m_available; }
    QListWidget *chosen() const { return m_chosen; }
    QRadioButton *tab() const { return m_tab; }
    QRadioButton *comma() const { return m_comma; }
    QCheckBox *header() const { return m_header; }

    void addSelected();
    void removeSelected();
    void addAll();
    void removeAll();
    void moveSelected(int by);
    void accept() override;

private:
    void updateButtons();
    const ExportKindInfo &m_kind;
    QListWidget *m_available = nullptr;
    QListWidget *m_chosen = nullptr;
    QPushButton *m_add = nullptr;
    QPushButton *m_remove = nullptr;
    QPushButton *m_up = nullptr;
    QPushButton *m_down = nullptr;
    QRadioButton *m_tab = nullptr;
    QRadioButton *m_comma = nullptr;
    QCheckBox *m_header = nullptr;
};

// The Export Data commands: the field dialog, the save dialog, then the file.
void RunTextExport(MainWindow &window, ExportKind kind);
// The two barcode extracts.
void RunBarcodeExtract(MainWindow &window, bool locations);

} // namespace fx::ui
