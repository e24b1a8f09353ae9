/*
 * Builds the field dialog for text exports and runs the text export and barcode extract commands.
 * The dialog opens with every field of the kind already in the chosen list and the available list
 * empty. The Add, Remove, All, None and Move buttons shift items between the two lists, and each
 * item carries its field index so the kind's order can be restored and the choice read back. On
 * OK, options() turns the chosen list into field indices, a delimiter and the header flag.
 * RunTextExport passes those options to the use case together with a save-dialog callback;
 * RunBarcodeExtract skips the field dialog and passes only a callback.
 */
#include "ui/shell/exportdialog.h"


#include "store/assetfile.h"
#include "store/folders.h"
#include "store/prompter.h"
#include "ui/common/debugwindow.h"
#include "ui/common/dialogrunner.h"
#include "ui/common/filechooser.h"
#include "ui/shell/mainwindow.h"
#include "ui/shell/shellregistry.h"
#include "usecases/exportactions.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace fx::ui {
namespace {

const QString kTextFilter = QStringLiteral("Text files (*.TXT)|*.TXT|All files (*.*)|*.*");

// Stores the field's index in the kind under Qt::UserRole, so options() and removeSelected() work
// from indices and never from captions.
QListWidgetItem *fieldItem(const ExportKindInfo &kind, int index)
{
    auto *item = new QListWidgetItem(kind.fields[index].caption);
    item->setData(Qt::UserRole, index);
    return item;
}

// The save dialog of an export and its overwrite question; nothing when the user stops.
std::optional<QString> chooseTarget(MainWindow &window, const QString &title, const QString &fileName)
{
    const auto chosen = window.files().saveFile(&window, title, DocumentsFolder(), fileName, kTextFilter, QStringLiteral("TXT"));
    if (!chosen)
        return std::nullopt;
    // The overwrite question is asked only when the chosen path already exists, and any answer but
    // Yes stops the export.
    if (QFileInfo::exists(*chosen) &&
        window.prompter().question(ExportOverwriteQuestion(), Buttons::YesNo) != Answer::Yes)
        return std::nullopt;
    return chosen;
}

} // namespace

ExportFieldDialog::ExportFieldDialog(ExportKind kind, QWidget *parent) : QDialog(parent), m_kind(ExportKindFor(kind))
{
    setWindowTitle(QStringLiteral("Export File"));
    auto *heading = new QLabel(QStringLiteral("Export Data"), this);
    QFont headingFont = heading->font();
    headingFont.setPointSizeF(headingFont.pointSizeF() * 1.3);
    headingFont.setBold(true);
    heading->setFont(headingFont);

    m_available = new QListWidget(this);
    m_chosen = new QListWidget(this);
    m_available->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_chosen->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Every field starts out chosen, in the kind's order, so accepting at once exports all fields.
    for (int i = 0; i < m_kind.fields.size(); ++i)
        m_chosen->addItem(fieldItem(m_kind, i));
    auto *availableLabel = new QLabel(QStringLiteral("A&vailable Fields:"), this);
    availableLabel->setBuddy(m_available);
    auto *chosenLabel = new QLabel(QStringLiteral("&Fields to Export (in this order):"), this);
    chosenLabel->setBuddy(m_chosen);

    m_add = new QPushButton(QStringLiteral("&Add >"), this);
    m_remove = new QPushButton(QStringLiteral("< &Remove"), this);
    auto *all = new QPushButton(QStringLiteral("A&ll >>"), this);
    auto *none = new QPushButton(QStringLiteral("<< &None"), this);
    m_up = new QPushButton(QStringLiteral("Move &Up"), this);
    m_down = new QPushButton(QStringLiteral("Move &Down"), this);
    // Turns off auto-default so Enter in the dialog reaches the OK button and does not trigger a
    // list button.
    for (QPushButton *b : {m_add, m_remove, all, none, m_up, m_down})
        b->setAutoDefault(false);
    connect(m_add, &QPushButton::clicked, this, &ExportFieldDialog::addSelected);
    connect(m_remove, &QPushButton::clicked, this, &ExportFieldDialog::removeSelected);
    connect(all, &QPushButton::clicked, this, &ExportFieldDialog::addAll);
    connect(none, &QPushButton::clicked, this, &ExportFieldDialog::removeAll);
    connect(m_up, &QPushButton::clicked, this, [this] { moveSelected(-1); });
    connect(m_down, &QPushButton::clicked, this, [this] { moveSelected(1); });
    connect(m_available, &QListWidget::itemDoubleClicked, this, &ExportFieldDialog::addSelected);
    connect(m_chosen, &QListWidget::itemDoubleClicked, this, &ExportFieldDialog::removeSelected);
    connect(m_available, &QListWidget::itemSelectionChanged, this, &ExportFieldDialog::updateButtons);
    connect(m_chosen, &QListWidget::itemSelectionChanged, this, &ExportFieldDialog::updateButtons);

    auto *middle = new QVBoxLayout;
    middle->addStretch(1);
    middle->addWidget(m_add);
    middle->addWidget(m_remove);
    middle->addSpacing(10);
    middle->addWidget(all);
    middle->addWidget(none);
    middle->addStretch(1);
    auto *right = new QVBoxLayout;
    right->addStretch(1);
    right->addWidget(m_up);
    right->addWidget(m_down);
    right->addStretch(1);

    auto *lists = new QGridLayout;
    lists->setHorizontalSpacing(10);
    lists->addWidget(availableLabel, 0, 0);
    lists->addWidget(chosenLabel, 0, 2);
    lists->addWidget(m_available, 1, 0);
    lists->addLayout(middle, 1, 1);
    lists->addWidget(m_chosen, 1, 2);
    lists->addLayout(right, 1, 3);

    auto *format = new QGroupBox(QStringLiteral("File Format"), this);
    m_tab = new QRadioButton(QStringLiteral("&Tab-Delimited"), format);
    m_comma = new QRadioButton(QStringLiteral("Co&mma-Separated"), format);
    m_tab->setChecked(true);
    m_header = new QCheckBox(QStringLiteral("Write a &Header Record with the field names"), format);
    m_header->setChecked(true);
    auto *formatLayout = new QHBoxLayout(format);
    formatLayout->addWidget(m_tab);
    formatLayout->addWidget(m_comma);
    formatLayout->addSpacing(20);
    formatLayout->addWidget(m_header);
    formatLayout->addStretch(1);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &ExportFieldDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(18, 16, 18, 14);
    layout->setSpacing(10);
    layout->addWidget(heading);
    layout->addLayout(lists, 1);
    layout->addWidget(format);
    layout->addWidget(buttons);
    resize(700, 500);
    updateButtons();
}

ExportOptions ExportFieldDialog::options() const
{
    ExportOptions o;
    for (int i = 0; i < m_chosen->count(); ++i)
        o.fields << m_chosen->item(i)->data(Qt::UserRole).toInt();
    // Comma when Comma-Separated is checked, otherwise tab; the two buttons share a group box, and
    // Tab is checked at start.
    o.delimiter = m_comma->isChecked() ? u',' : u'\t';
    o.header = m_header->isChecked();
    return o;
}

void ExportFieldDialog::addSelected()
{
    for (QListWidgetItem *item : m_available->selectedItems())
        m_chosen->addItem(m_available->takeItem(m_available->row(item)));
    updateButtons();
}

void ExportFieldDialog::removeSelected()
{
    for (QListWidgetItem *item : m_chosen->selectedItems()) {
        const int index = item->data(Qt::UserRole).toInt();
        QListWidgetItem *taken = m_chosen->takeItem(m_chosen->row(item));
        // Keep the available list in the kind's own order.
        int at = 0;
        while (at < m_available->count() && m_available->item(at)->data(Qt::UserRole).toInt() < index)
            ++at;
        m_available->insertItem(at, taken);
    }
    updateButtons();
}

void ExportFieldDialog::addAll()
{
    while (m_available->count() > 0)
        m_chosen->addItem(m_available->takeItem(0));
    updateButtons();
}

void ExportFieldDialog::removeAll()
{
    // Rebuilds the available list from the kind, not from the items that were chosen, so it ends
    // up complete and in the kind's order.
    m_chosen->clear();
    m_available->clear();
    for (int i = 0; i < m_kind.fields.size(); ++i)
        m_available->addItem(fieldItem(m_kind, i));
    updateButtons();
}

void ExportFieldDialog::moveSelected(int by)
{
    // Works on the current row only, so with several rows selected only the current one moves.
    const int row = m_chosen->currentRow();
    const int target = row + by;
    // Row -1 means no current item. Moving row 0 up gives target -1, and moving the last row down
    // gives target equal to count; both leave the list unchanged.
    if (row < 0 || target < 0 || target >= m_chosen->count())
        return;
    QListWidgetItem *item = m_chosen->takeItem(row);
    m_chosen->insertItem(target, item);
    m_chosen->clearSelection();
    // The moved item becomes current, so pressing the same button again keeps moving it.
    m_chosen->setCurrentRow(target);
}

void ExportFieldDialog::updateButtons()
{
    m_add->setEnabled(!m_available->selectedItems().isEmpty());
    m_remove->setEnabled(!m_chosen->selectedItems().isEmpty());
    m_up->setEnabled(m_chosen->currentRow() > 0);
    // Example: with three chosen fields, Down is on for rows 0 and 1 and off for row 2; Up is off
    // for row 0.
    m_down->setEnabled(m_chosen->currentRow() >= 0 && m_chosen->currentRow() < m_chosen->count() - 1);
}

void ExportFieldDialog::accept()
{
    // Returning without calling QDialog::accept keeps the dialog open, so an export with no fields
    // can never be accepted.
    if (m_chosen->count() == 0)
        return; // nothing to write: OK stays until a field is chosen
    QDialog::accept();
}

void RunTextExport(MainWindow &window, ExportKind kind)
{
    AssetFile *file = window.assetFile();
    if (!file)
        return;
    ExportFieldDialog dialog(kind, &window);
    if (RunDialog(dialog) != QDialog::Accepted)
        return;
    const ExportOptions options = dialog.options();
    const ExportKindInfo &info = ExportKindFor(kind);
    // Journal exports first run the registry's rebuild hook; when it is unset or returns false the
    // export stops and no file is written.
    if (kind == ExportKind::Journals) {
        const auto &rebuild = window.registry().hooks.rebuildDepreciationJournal;
        if (!rebuild || !rebuild(window, *file))
            return;
    }
    // In debug mode the select statement built from the chosen field indices is shown before
    // exporting.
    if (window.switches().debug)
        ShowDebugSql(&window, ExportSelectSql(info, options.fields));
    // The target is passed as a callback rather than as a path, so the save dialog appears only if
    // ExportText invokes it.
    usecase::ExportText(*file, window.prompter(), kind, options,
                        [&] { return chooseTarget(window, QStringLiteral("Export Data to ..."), info.fileName); });
}

void RunBarcodeExtract(MainWindow &window, bool locations)
{
    AssetFile *file = window.assetFile();
    if (!file)
        return;
    // Uses the same save and overwrite steps as the text export; locations decides both the dialog
    // title and the default file name.
    usecase::ExtractBarcodes(*file, window.prompter(), locations, [&] {
        return chooseTarget(window,
                            locations ? QStringLiteral("Extract Locations to ...") : QStringLiteral("Extract Assets to ..."),
                            locations ? QStringLiteral("LOCBARCODE.TXT") : QStringLiteral("ASTBARCODE.TXT"));
    });
}

} // namespace fx::ui
