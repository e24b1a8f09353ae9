/*
 * Lists the assets in tblAsset whose Asset_Asset_Type is 128 in a two-column grid, and keeps the
 * sequence key of the row taken when the dialog is accepted. fill queries the database again on
 * every change to the look-for text, and once at construction. accept reads the key stored on the
 * current row's ID cell.
 */
#include "ui/register/assetpicker.h"

#include "store/codetables.h"
#include "store/database.h"
#include "ui/common/dialogbuttons.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QTableWidget>
#include <QVBoxLayout>

namespace fx::ui {

AssetPicker::AssetPicker(Database &db, QWidget *parent) : QDialog(parent), m_db(db)
{
    setWindowTitle(QStringLiteral("Select Asset"));
    m_search = new QLineEdit(this);
    m_search->setObjectName(QStringLiteral("txtLookFor"));
    m_grid = new QTableWidget(0, 2, this);
    m_grid->setObjectName(QStringLiteral("grid"));
    m_grid->setHorizontalHeaderLabels({QStringLiteral("Asset ID"), QStringLiteral("Name")});
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->verticalHeader()->hide();
    m_grid->horizontalHeader()->setStretchLastSection(true);
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Look for:"), m_search);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(m_grid);
    layout->addWidget(MakeOkCancelButtons(this));
    connect(m_search, &QLineEdit::textChanged, this, &AssetPicker::fill);
    connect(m_grid, &QTableWidget::cellDoubleClicked, this, [this] { accept(); });
    // Filling with empty text at construction shows every asset, because the empty search makes
    // the "? = ''" test true.
    fill(QString());
    resize(460, 420);
}

void AssetPicker::fill(const QString &text)
{
    m_grid->setRowCount(0);
    // The same trimmed text is bound to all three placeholders. An empty text matches every row;
    // otherwise the text must occur in the ID or the description. Rows sort by the numeric ID
    // first, with the text ID breaking ties.
    Statement s = m_db.prepare(QStringLiteral("SELECT Asset_Seq, Asset_ID, Asset_Description FROM tblAsset"
                                              " WHERE Asset_Asset_Type = 128 AND (? = '' OR InStr(Asset_ID, ?) > 0"
                                              " OR InStr(Asset_Description, ?) > 0) ORDER BY Asset_ID_Numeric, Asset_ID"));
    const QString t = text.trimmed();
    s.bindAll({t, t, t});
    while (s.next()) {
        const int row = m_grid->rowCount();
        m_grid->insertRow(row);
        auto *id = new QTableWidgetItem(FormatAssetID(s.toText(1)));
        // The sequence key is stored on the ID cell under Qt::UserRole, so accept can recover it
        // without another query.
        id->setData(Qt::UserRole, QVariant::fromValue<qlonglong>(s.toInt(0)));
        m_grid->setItem(row, 0, id);
        m_grid->setItem(row, 1, new QTableWidgetItem(s.toText(2)));
    }
    // Selecting the first row lets OK take the top match without a click. An empty result leaves
    // no current row.
    if (m_grid->rowCount() > 0)
        m_grid->selectRow(0);
}

void AssetPicker::accept()
{
    const int row = m_grid->currentRow();
    // With no current row the dialog stays open and m_chosen keeps its previous value.
    if (row < 0)
        return;
    m_chosen = m_grid->item(row, 0)->data(Qt::UserRole).toLongLong();
    QDialog::accept();
}

} // namespace fx::ui
