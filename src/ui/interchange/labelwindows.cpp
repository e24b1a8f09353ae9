/*
 * Builds the label sheet properties dialog, the label queue window and the helpers that print
 * label sheets. The dialog holds one spin box per sheet value, seeded from the file's settings. It
 * redraws its preview on every change and saves through SaveLabelSheet only on OK. The queue
 * window lists queued labels from the database and re-reads them when activated and after each
 * add, delete, design or print. Printing runs the print dialog on the shared program printer, then
 * PaintLabels, and reports failures through the prompter.
 */
#include "ui/interchange/labelwindows.h"

#include "register/choosers.h"
#include "store/assetfile.h"
#include "store/codetables.h"
#include "store/prompter.h"
#include "ui/common/dialogbuttons.h"
#include "ui/common/dialogrunner.h"
#include "ui/common/help.h"
#include "ui/common/printer.h"
#include "ui/register/chooserwidgets.h"
#include "usecases/labelactions.h"

#include <QDialogButtonBox>
#include <QEvent>
#include <QKeyEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

namespace fx::ui {
namespace {

// Every sheet value is limited to 0–1000. A stored setting outside that range is clamped by the
// spin box and is saved clamped on OK.
QSpinBox *spin(QWidget *parent, int value)
{
    auto *box = new QSpinBox(parent);
    box->setRange(0, 1000);
    box->setValue(value);
    return box;
}

} // namespace

LabelPropertiesDialog::LabelPropertiesDialog(AssetFile &file, Prompter &prompter, QWidget *parent)
    : QDialog(parent), m_file(file), m_prompter(prompter)
{
    setWindowTitle(QStringLiteral("Barcode Labels Properties"));
    const LabelSheet s = LabelSheetFrom(file.settings());
    auto *layout = new QHBoxLayout(this);
    auto *fields = new QVBoxLayout;
    // Adds a titled group with one form row per caption and spin box to the left-hand column; the
    // captions are Latin-1 literals.
    const auto group = [&](const QString &title, std::initializer_list<std::pair<const char *, QSpinBox *>> boxes) {
        auto *box = new QGroupBox(title, this);
        auto *form = new QFormLayout(box);
        for (const auto &[caption, spinBox] : boxes)
            form->addRow(QString::fromLatin1(caption), spinBox);
        fields->addWidget(box);
    };
    // The boxes are created before the groups that place them, and hold the saved values before
    // any signal is connected.
    width = spin(this, s.pageWidth);
    height = spin(this, s.pageHeight);
    top = spin(this, s.top);
    left = spin(this, s.left);
    bottom = spin(this, s.bottom);
    right = spin(this, s.right);
    across = spin(this, s.across);
    down = spin(this, s.down);
    group(QStringLiteral("Page Size (mm)"), {{"Width", width}, {"Height", height}});
    group(QStringLiteral("Margins (mm)"), {{"Top", top}, {"Left", left}, {"Bottom", bottom}, {"Right", right}});
    group(QStringLiteral("Labels per Page"), {{"Across", across}, {"Down", down}});
    auto *buttons = MakeOkCancelButtons(this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("&OK"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("C&ancel"));
    fields->addWidget(buttons);
    layout->addLayout(fields);
    previewLabel = new QLabel(this);
    layout->addWidget(previewLabel, 1);
    // Connected only after every value is set, so building the dialog triggers no redraws; the
    // single explicit redraw below draws the first preview.
    for (QSpinBox *b : {width, height, top, left, bottom, right, across, down})
        connect(b, &QSpinBox::valueChanged, this, &LabelPropertiesDialog::redraw);
    redraw();
}

LabelSheet LabelPropertiesDialog::sheet() const
{
    // Brace initialisation fills LabelSheet's members in declaration order, so these eight values
    // must stay in the order the constructor reads them.
    return LabelSheet{width->value(), height->value(), top->value(),  left->value(),
                      bottom->value(), right->value(), across->value(), down->value()};
}

QImage LabelPropertiesDialog::preview() const
{
    const LabelSheet s = sheet();
    // One pixel per millimetre, with two extra pixels so the page outline's right and bottom edges
    // stay inside the image. A 210 × 297 sheet gives a 212 × 299 image.
    QImage image(s.pageWidth + 2, s.pageHeight + 2, QImage::Format_RGB32);
    image.fill(QColor(192, 192, 192)); // silver
    QPainter p(&image);
    p.setPen(Qt::black);
    p.setBrush(Qt::white);
    p.drawRect(0, 0, s.pageWidth, s.pageHeight);
    // Labels are filled gray with no outline, at the rectangles LabelPreviewRects computes from
    // the current values.
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::gray);
    for (const QRect &r : LabelPreviewRects(s))
        p.drawRect(r);
    return image;
}

void LabelPropertiesDialog::redraw()
{
    // The preview reflects the unsaved spin box values, not the file's settings.
    previewLabel->setPixmap(QPixmap::fromImage(preview()));
}

void LabelPropertiesDialog::accept()
{
    // When saving isn't done, the dialog stays open with the entered values.
    if (usecase::SaveLabelSheet(m_file, m_prompter, sheet()).done())
        QDialog::accept();
}

LabelQueueWindow::LabelQueueWindow(AssetFile &file, Prompter &prompter, QWidget *parent)
    : DocumentView(parent), m_file(file), m_prompter(prompter)
{
    setWindowTitle(QStringLiteral("Edit Selected Barcodes"));
    auto *layout = new QVBoxLayout(this);
    text = new QLabel(this);
    text->setWordWrap(true);
    layout->addWidget(text);
    grid = new QTableWidget(0, 2, this);
    grid->setHorizontalHeaderLabels({QStringLiteral("Asset ID"), QStringLiteral("Name")});
    grid->verticalHeader()->hide();
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(grid, 1);
    auto *add = MakeButton(this, "cmdNew", QStringLiteral("&New"));
    auto *remove = MakeButton(this, "cmdDelete", QStringLiteral("&Delete"));
    auto *designButton = MakeButton(this, "cmdDesign", QStringLiteral("D&esign"));
    auto *printButton = MakeButton(this, "cmdPrint", QStringLiteral("&Print"));
    auto *help = MakeButton(this, "cmdHelp", QStringLiteral("&Help"));
    layout->addLayout(MakeButtonRow({add, remove, designButton, printButton}, {help}));
    connect(add, &QPushButton::clicked, this, &LabelQueueWindow::newLabel);
    connect(remove, &QPushButton::clicked, this, &LabelQueueWindow::deleteLabel);
    connect(designButton, &QPushButton::clicked, this, &LabelQueueWindow::design);
    connect(printButton, &QPushButton::clicked, this, &LabelQueueWindow::print);
    connect(help, &QPushButton::clicked, this, [this] { OpenHelp(m_prompter, HelpTopic::BarcodeLabels); });
    refresh();
}

// Activation re-reads the queue so changes made in other windows show up. F1 opens help. The event
// still goes to DocumentView for its normal handling.
bool LabelQueueWindow::event(QEvent *e)
{
    if (e->type() == QEvent::WindowActivate)
        refresh();
    if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(e)->key() == Qt::Key_F1)
        OpenHelp(m_prompter, HelpTopic::BarcodeLabels);
    return DocumentView::event(e);
}

void LabelQueueWindow::refresh()
{
    // The grid is read-only and unsorted, so grid row i always stays m_rows[i]; deleteLabel relies
    // on this.
    m_rows = LabelQueueRows(m_file.db());
    grid->setRowCount(int(m_rows.size()));
    for (int i = 0; i < int(m_rows.size()); ++i) {
        grid->setItem(i, 0, new QTableWidgetItem(FormatAssetID(m_rows[std::size_t(i)].assetId)));
        grid->setItem(i, 1, new QTableWidgetItem(m_rows[std::size_t(i)].description));
    }
    // The text combines the saved sheet layout with the number of queued labels.
    text->setText(LabelQueueText(LabelSheetFrom(m_file.settings()), int(m_rows.size())));
}

void LabelQueueWindow::newLabel()
{
    // A cancelled chooser leaves the queue unchanged.
    if (const std::optional<AssetChoice> chosen =
            ChooseAsset(this, m_prompter, m_file.db(), AssetChooserKind::Details, QString(), 0)) {
        usecase::AddQueuedLabel(m_file, m_prompter, chosen->key);
        refresh();
    }
}

void LabelQueueWindow::deleteLabel()
{
    // currentRow is -1 with no selection, and the bounds check also covers a grid and m_rows that
    // have drifted apart.
    const int row = grid->currentRow();
    if (row < 0 || row >= int(m_rows.size()))
        return;
    usecase::DeleteQueuedLabel(m_file, m_prompter, m_rows[std::size_t(row)].labelSeq);
    refresh();
}

void LabelQueueWindow::design()
{
    LabelPropertiesDialog dialog(m_file, m_prompter, this);
    RunDialog(dialog);
    // Refreshed after either button, because the queue text shows the saved sheet layout.
    refresh();
}

void LabelQueueWindow::print()
{
    // A cancelled or failed print leaves the queue alone; only after a print is the user offered
    // to clear it.
    if (!PrintLabelSheets(this, m_prompter, LabelSheetFrom(m_file.settings()), QueuedAssetLabels(m_file.db())))
        return;
    usecase::OfferToClearLabelQueue(m_file, m_prompter);
    refresh();
}

bool PrintLabelSheets(QWidget *parent, Prompter &prompter, const LabelSheet &sheet, const std::vector<Label> &labels)
{
    // The printer comes by reference, so the print dialog configures it in place.
    QPrinter &printer = ProgramPrinter();
    QPrintDialog dialog(&printer, parent);
    if (RunDialog(dialog) != QDialog::Accepted)
        return false;
    // Full-page mode puts the painter's origin at the paper's corner, not at the printable area,
    // so sheet margins are measured from the edge.
    printer.setFullPage(true);
    QString error;
    if (labels.empty()) {
        // Ending the painter at once finishes an empty job, and its result becomes the return
        // value.
        QPainter blank(&printer); // an empty queue gives an empty document
        return blank.end();
    }
    if (!PaintLabels(printer, sheet, labels, &error)) {
        prompter.message(QStringLiteral("The labels could not be printed: ") + error, MessageKind::Error);
        return false;
    }
    return true;
}

void PrintLocationLabels(QWidget *parent, AssetFile &file, Prompter &prompter)
{
    QString problem;
    // A missing result means there is nothing to print, and the problem text is shown as a
    // warning.
    const std::optional<std::vector<Label>> labels = LocationLabels(file.db(), QString(), &problem);
    if (!labels) {
        prompter.message(problem, MessageKind::Warning);
        return;
    }
    // There is no queue to clear here, so the print result isn't needed.
    PrintLabelSheets(parent, prompter, LabelSheetFrom(file.settings()), *labels);
}

} // namespace fx::ui
