/*
 * Shows the reconciliation grid and its filter, sort and search controls. Every change to a
 * control rebuilds filter() from the combos, the radio buttons and the remembered location keys,
 * reloads m_rows and refills the grid, so grid row i is always m_rows[i]. Grid clicks open an
 * asset, toggle its reconciled tick, or choose a found location. The buttons tick or untick every
 * listed asset and run Reconcile. Opening an asset, printing and refreshing after a move are asked
 * of the outside through signals.
 */
#include "ui/interchange/reconcilewindow.h"

#include "register/choosers.h"
#include "store/assetfile.h"
#include "store/codetables.h"
#include "store/prompter.h"
#include "ui/common/dialogbuttons.h"
#include "ui/common/help.h"
#include "ui/common/waitcursor.h"
#include "ui/register/chooserwidgets.h"
#include "usecases/reconcileactions.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace fx::ui {
namespace {

// For example, with the Found column 120 pixels wide, a click at x 105 or more inside the cell
// opens the chooser.
constexpr int kChooserStrip = 15; // pixels at the right of "Location Found" that open the chooser

} // namespace

ReconcileWindow::ReconcileWindow(AssetFile &file, Prompter &prompter, QWidget *parent)
    : DocumentView(parent), m_file(file), m_prompter(prompter)
{
    setWindowTitle(QStringLiteral("Asset Reconciliation"));
    auto *layout = new QVBoxLayout(this);
    auto *top = new QGridLayout;
    filterBy = new QComboBox(this);
    filterBy->addItems({QStringLiteral("All Assets"), QStringLiteral("Reconciled Assets"), QStringLiteral("Unreconciled Assets")});
    top->addWidget(new QLabel(QStringLiteral("Filter By:"), this), 0, 0);
    top->addWidget(filterBy, 0, 1);
    allLocations = new QRadioButton(QStringLiteral("All Locations"), this);
    locationBooked = new QRadioButton(QStringLiteral("Location Booked"), this);
    locationFound = new QRadioButton(QStringLiteral("Location Found"), this);
    allLocations->setChecked(true);
    bookedChooser = new ChooserField(this);
    foundChooser = new ChooserField(this);
    // Each completion query reads the location cards afresh from the database.
    const auto locations = [this] { return CardChooserList(m_file.db(), CardLocation); };
    bookedChooser->setCompletion(ListCompletion(locations));
    foundChooser->setCompletion(ListCompletion(locations));
    top->addWidget(allLocations, 1, 0);
    top->addWidget(locationBooked, 2, 0);
    top->addWidget(bookedChooser, 2, 1);
    top->addWidget(locationFound, 3, 0);
    top->addWidget(foundChooser, 3, 1);
    sortBy = new QComboBox(this);
    sortBy->addItems({QStringLiteral("Asset ID"), QStringLiteral("Name")});
    top->addWidget(new QLabel(QStringLiteral("Sort by:"), this), 0, 2);
    top->addWidget(sortBy, 0, 3);
    lookForEdit = new QLineEdit(this);
    searchIn = new QComboBox(this);
    searchIn->addItems({QStringLiteral("Asset ID"), QStringLiteral("Name")});
    top->addWidget(new QLabel(QStringLiteral("Look for:"), this), 1, 2);
    top->addWidget(lookForEdit, 1, 3);
    top->addWidget(new QLabel(QStringLiteral("Search in:"), this), 2, 2);
    top->addWidget(searchIn, 2, 3);
    assetCount = new QLabel(this);
    reconciledCount = new QLabel(this);
    top->addWidget(assetCount, 3, 2);
    top->addWidget(reconciledCount, 3, 3);
    layout->addLayout(top);

    grid = new QTableWidget(0, 6, this);
    grid->setHorizontalHeaderLabels({QString(), QStringLiteral("Asset ID"), QStringLiteral("Name"),
                                     QStringLiteral("Location Booked"), QStringLiteral("Location Found"),
                                     QStringLiteral("Reconciled")});
    grid->verticalHeader()->hide();
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->horizontalHeader()->setSectionResizeMode(ColName, QHeaderView::Stretch);
    layout->addWidget(grid, 1);

    auto *help = MakeButton(this, "cmdHelp", QStringLiteral("&Help"));
    auto *print = MakeButton(this, "cmdPrint", QStringLiteral("&Print"));
    auto *all = MakeButton(this, "cmdAll", QStringLiteral("&All"));
    auto *none = MakeButton(this, "cmdNone", QStringLiteral("&None"));
    auto *reconcileButton = MakeButton(this, "cmdReconcile", QStringLiteral("&Reconcile"));
    auto *close = MakeButton(this, "cmdClose", QStringLiteral("Cl&ose"));
    layout->addLayout(MakeButtonRow({help, print}, {all, none, reconcileButton, close}));

    connect(filterBy, &QComboBox::currentIndexChanged, this, &ReconcileWindow::refresh);
    connect(sortBy, &QComboBox::currentIndexChanged, this, &ReconcileWindow::refresh);
    // toggled fires for the button switched off as well as the one switched on; acting only on
    // `on` refreshes once per switch.
    for (QRadioButton *b : {allLocations, locationBooked, locationFound})
        connect(b, &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                refresh();
        });
    connect(bookedChooser, &ChooserField::chooserRequested, this, [this] { chooseLocation(true); });
    connect(foundChooser, &ChooserField::chooserRequested, this, [this] { chooseLocation(false); });
    connect(lookForEdit, &QLineEdit::textEdited, this, &ReconcileWindow::lookFor);
    // Leaving the box shows an asset ID in its display form.
    connect(lookForEdit, &QLineEdit::editingFinished, this, [this] {
        // Only for an Asset ID search (index 0), so names are left as typed.
        if (searchIn->currentIndex() == 0 && !lookForEdit->text().isEmpty())
            lookForEdit->setText(FormatAssetID(lookForEdit->text()));
    });
    // cellClicked gives no position, so the cursor is mapped into the viewport, and the column's
    // viewport position, which includes horizontal scrolling, is subtracted to get x inside the
    // cell.
    connect(grid, &QTableWidget::cellClicked, this, [this](int row, int column) {
        const QPoint cursor = grid->viewport()->mapFromGlobal(QCursor::pos());
        clickCell(row, column, cursor.x() - grid->columnViewportPosition(column));
    });
    // A double-click anywhere on a row opens the asset as if its open column were clicked.
    connect(grid, &QTableWidget::cellDoubleClicked, this, [this](int row, int) { clickCell(row, ColOpen); });
    connect(help, &QPushButton::clicked, this, [this] { OpenHelp(m_prompter, HelpTopic::AssetReconciliation); });
    connect(print, &QPushButton::clicked, this, [this] {
        // The name comes from the chooser of the checked radio button, whatever key is stored
        // behind it.
        const QString location = locationBooked->isChecked() ? bookedChooser->text()
                                 : locationFound->isChecked() ? foundChooser->text()
                                                              : QStringLiteral("All Locations");
        emit printRequested(filter(), location);
    });
    connect(all, &QPushButton::clicked, this, &ReconcileWindow::tickAll);
    connect(none, &QPushButton::clicked, this, &ReconcileWindow::tickNone);
    connect(reconcileButton, &QPushButton::clicked, this, &ReconcileWindow::reconcile);
    connect(close, &QPushButton::clicked, this, &DocumentView::closeView);
    refresh();
}

ReconcileFilter ReconcileWindow::filter() const
{
    ReconcileFilter f;
    // The combo index is passed as it stands: 0 All, 1 Reconciled, 2 Unreconciled. The items must
    // stay in that order.
    f.show = filterBy->currentIndex();
    f.sortByName = sortBy->currentIndex() == 1;
    // With All Locations checked, location and locationSeq keep ReconcileFilter's default values.
    if (locationBooked->isChecked()) {
        f.location = ReconcileFilter::Booked;
        // The key is 0 until a location has been chosen, even if this radio button is already
        // checked.
        f.locationSeq = m_bookedSeq;
    } else if (locationFound->isChecked()) {
        f.location = ReconcileFilter::Found;
        f.locationSeq = m_foundSeq;
    }
    return f;
}

void ReconcileWindow::chooseLocation(bool booked)
{
    const ChooserList list = CardChooserList(m_file.db(), CardLocation);
    ChooserField *field = booked ? bookedChooser : foundChooser;
    // key refers to the member belonging to the chosen side, the one ChooseListEntry works with.
    std::int64_t &key = booked ? m_bookedSeq : m_foundSeq;
    if (!ChooseListEntry(this, m_prompter, field, list, key))
        return;
    // Choosing one location clears the other.
    (booked ? foundChooser : bookedChooser)->setText(QString());
    (booked ? m_foundSeq : m_bookedSeq) = 0;
    (booked ? locationBooked : locationFound)->setChecked(true);
    // Checking the radio button refreshes only when it wasn't already checked; this call covers
    // the case where it was.
    refresh();
}

void ReconcileWindow::refresh()
{
    // The two counts below are taken from the whole file, not the filtered rows.
    m_rows = ReconcileRows(m_file.db(), filter());
    fill();
    assetCount->setText(QStringLiteral("Asset Count: %1").arg(ReconcileAssetCount(m_file.db())));
    reconciledCount->setText(QStringLiteral("Reconciled: %1").arg(ReconciledCount(m_file.db())));
}

void ReconcileWindow::fill()
{
    grid->setRowCount(int(m_rows.size()));
    for (int i = 0; i < int(m_rows.size()); ++i) {
        const ReconcileRow &r = m_rows[std::size_t(i)];
        // Cells follow the Column enum's order. The open column shows a ▶ and a reconciled row a
        // ✔.
        const QStringList cells{QStringLiteral("\u25B6"), FormatAssetID(r.assetId), r.description, r.bookedName,
                                r.foundName, r.reconciled ? QStringLiteral("\u2714") : QString()};
        for (int c = 0; c < cells.size(); ++c) {
            auto *item = new QTableWidgetItem(cells[c]);
            if (r.disposed)
                item->setForeground(Qt::gray);
            // Set after the gray, so a moved-away Found cell is red even on a disposed row.
            if (c == ColFound && r.movedAway())
                item->setForeground(Qt::red);
            grid->setItem(i, c, item);
        }
    }
}

void ReconcileWindow::clickCell(int row, int column, int x)
{
    if (row < 0 || row >= int(m_rows.size()))
        return;
    // Held by value, so it stays valid when the refreshes below replace m_rows.
    const ReconcileRow r = m_rows[std::size_t(row)];
    if (column == ColOpen) {
        emit openAssetRequested(r.seq);
        return;
    }
    if (column == ColReconciled) {
        usecase::ToggleReconciledAsset(m_file, m_prompter, r.seq);
        refresh();
        return;
    }
    // Only reconciled rows, and only the rightmost kChooserStrip pixels, open the chooser. A click
    // elsewhere in the cell does nothing.
    if (column == ColFound && r.reconciled && x >= grid->columnWidth(ColFound) - kChooserStrip) {
        const ChooserList list = CardChooserList(m_file.db(), CardLocation);
        if (const std::optional<ChooserRow> chosen = ChooseFromList(this, m_prompter, list, r.found)) {
            usecase::ChooseFoundLocation(m_file, m_prompter, r.seq, chosen->key);
            refresh();
        }
    }
}

void ReconcileWindow::tickAll()
{
    // Ticking applies to every asset the current filter lists.
    usecase::TickListed(m_file, m_prompter, filter(), true);
    refresh();
}

void ReconcileWindow::tickNone()
{
    usecase::TickListed(m_file, m_prompter, filter(), false);
    refresh();
}

void ReconcileWindow::reconcile()
{
    // The lambda limits the WaitCursor to the reconcile itself, so the normal cursor is back
    // before the signal and the close.
    const ActionResult result = [&] {
        WaitCursor wait;
        return usecase::ReconcileAssets(m_file, m_prompter, filter());
    }();
    if (!result.done())
        return;
    // On success the asset list is refreshed and this window closes; a failed or cancelled
    // reconcile leaves it open.
    emit assetsMoved();
    closeView();
}

void ReconcileWindow::lookFor(const QString &typed)
{
    // textEdited comes only from typing, so the setText below doesn't re-enter. Clearing the box
    // moves nothing.
    if (typed.isEmpty())
        return;
    const bool byName = searchIn->currentIndex() == 1;
    for (int i = 0; i < int(m_rows.size()); ++i) {
        const QString value = byName ? m_rows[std::size_t(i)].description : m_rows[std::size_t(i)].assetId;
        // The first match in the current sort order wins. The box shows the whole value with the
        // untyped tail selected, so the next keystroke replaces it. For example, typing "Des"
        // against "Desk" selects from 3 for 1, the "k".
        if (value.startsWith(typed, Qt::CaseInsensitive)) {
            grid->selectRow(i);
            lookForEdit->setText(value);
            lookForEdit->setSelection(int(typed.size()), int(value.size() - typed.size()));
            return;
        }
    }
}

} // namespace fx::ui
