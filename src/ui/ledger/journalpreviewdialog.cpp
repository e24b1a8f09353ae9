/*
 * Shows the preview journal as a read-only table. Consecutive lines are grouped by side, and each
 * group closes with a bold total row. Amounts use the file's blank-zero money format.
 */
#include "ui/ledger/journalpreviewdialog.h"

#include "ledger/journallists.h"
#include "store/assetfile.h"
#include "store/codetables.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace fx::ui {

JournalPreviewDialog::JournalPreviewDialog(AssetFile &file, const QString &title, QWidget *parent) : QDialog(parent)
{
    setWindowTitle(title);
    m_grid = new QTableWidget(0, 5, this);
    m_grid->setObjectName(QStringLiteral("grid"));
    m_grid->setHorizontalHeaderLabels({QStringLiteral("Book/Tax"), QStringLiteral("Account No."),
                                       QStringLiteral("Account Name"), QStringLiteral("Debit"), QStringLiteral("Credit")});
    m_grid->verticalHeader()->hide();
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);

    const QString format = file.state().MoneyFormatBlankZero;
    // Columns 3 and up (Debit and Credit) are right-aligned, and bold marks the total rows.
    auto addRow = [&](const QStringList &cells, bool bold) {
        const int row = m_grid->rowCount();
        m_grid->insertRow(row);
        for (int c = 0; c < cells.size(); ++c) {
            auto *item = new QTableWidgetItem(cells[c]);
            if (c >= 3)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            if (bold) {
                QFont f = item->font();
                f.setBold(true);
                item->setFont(f);
            }
            m_grid->setItem(row, c, item);
        }
    };
    // side starts at -1 so the first line opens a group with no total before it. total() does
    // nothing while side is -1, so an empty preview shows no rows at all.
    int side = -1;
    Money dr, cr;
    auto total = [&] {
        if (side >= 0)
            addRow({QString(), QString(), QStringLiteral("Total"), FormatMoney(dr, format), FormatMoney(cr, format)}, true);
    };
    for (const JournalListLine &line : LoadJournalPreview(file.db())) {
        // A change of side closes the previous group with its total and resets the running sums.
        // Lines are grouped in the order they are loaded, so a side that appears again later gets
        // a second total.
        if (line.side != side) {
            total();
            side = line.side;
            dr = cr = Money();
        }
        dr += line.debit;
        cr += line.credit;
        // Any side other than SideBook is labelled Tax.
        addRow({line.side == SideBook ? QStringLiteral("Book") : QStringLiteral("Tax"), line.accountNumber, line.accountName,
                FormatMoney(line.debit, format), FormatMoney(line.credit, format)},
               false);
    }
    // Closes the last group with its total.
    total();

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_grid, 1);
    layout->addWidget(buttons);
    resize(640, 360);
}

} // namespace fx::ui
