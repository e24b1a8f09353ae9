/*
 * Rebuilds a result page's grid from scratch each time it is called: it removes whatever the
 * layout held, then, unless the page number is zero, puts the Book figures in columns 0 and 1 and
 * the Tax figures in columns 3 and 4 under bold headings. Column 2 is an empty spacer between the
 * two lists. Each figure becomes a wrapping caption beside a framed, right-aligned value label
 * whose object name is the figure's name. A figure flagged as a note spans both columns of its
 * side instead.
 */
#include "ui/ledger/resultpagewidget.h"

#include "domain/transactionpages.h"

#include <QGridLayout>
#include <QLabel>

namespace fx::ui {

void FillResultPage(QWidget *page, const ResultPage &figures)
{
    // The cast assumes any layout already on the page is a QGridLayout; a page with no layout gets
    // a new grid.
    auto *grid = static_cast<QGridLayout *>(page->layout());
    if (!grid)
        grid = new QGridLayout(page);
    // Taking item 0 until none is left empties the layout, so the same page can be refilled.
    // Deleting a null widget, as a spacer item has, does nothing.
    while (QLayoutItem *item = grid->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    // A grid's row count does not shrink when items are removed, so the stretch put after the last
    // row of an earlier fill is reset here.
    for (int r = 0; r < grid->rowCount(); ++r)
        grid->setRowStretch(r, 0);
    // Page 0 leaves the page blank, with the old figures already gone.
    if (figures.page == 0)
        return;
    auto named = [page](const QString &name, const QString &text) {
        auto *l = new QLabel(text, page);
        l->setObjectName(name);
        return l;
    };
    grid->addWidget(named(QStringLiteral("lblBookHeading"), QStringLiteral("<b>Book</b>")), 0, 0, 1, 2);
    grid->addWidget(named(QStringLiteral("lblTaxHeading"), QStringLiteral("<b>Tax</b>")), 0, 3, 1, 2);
    auto column = [&](const std::vector<ResultFigure> &list, int col) {
        // Row 0 holds the headings; each side counts its own rows, so the Book and Tax lists can
        // differ in length.
        int row = 1;
        for (const ResultFigure &f : list) {
            // A figure with no value whose name ends in "Note" is a wrapping text line across both
            // columns of its side.
            if (f.value.isEmpty() && f.name.endsWith(QStringLiteral("Note"))) {
                QLabel *note = named(f.name, f.caption);
                note->setWordWrap(true);
                grid->addWidget(note, row++, col, 1, 2);
                continue;
            }
            // A long caption wraps rather than being cut short where the window is narrow.
            auto *caption = new QLabel(f.caption, page);
            caption->setWordWrap(true);
            grid->addWidget(caption, row, col);
            QLabel *value = named(f.name, f.value);
            value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            value->setFrameShape(QFrame::StyledPanel);
            value->setMinimumWidth(150);
            value->setMaximumWidth(220);
            grid->addWidget(value, row++, col + 1);
        }
    };
    column(figures.book, 0);
    column(figures.tax, 3);
    // Each column's figures keep together; the space goes between and after them.
    grid->setColumnMinimumWidth(2, 24);
    grid->setColumnStretch(2, 1);
    grid->setColumnStretch(5, 1);
    // Stretching the row after the last one used keeps the figures at the top of the page.
    grid->setRowStretch(grid->rowCount(), 1);
}

} // namespace fx::ui
