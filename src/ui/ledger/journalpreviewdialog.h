#pragma once

#include <QDialog>

class QTableWidget;

namespace fx {
class AssetFile;
}

namespace fx::ui {

// The journal a transaction would post, as the preview table (tblTranJournal) holds it: the
// book lines, then the tax lines, each with the account's number and name, debit and credit,
// and the totals of each side.
class JournalPreviewDialog : public QDialog
{
    Q_OBJECT

public:
    JournalPreviewDialog(AssetFile &file, const QString &title, QWidget *parent = nullptr);

    QTableWidget *grid() const { return m_grid; }

private:
    QTableWidget *m_grid = nullptr;
};

} // namespace fx::ui
