#pragma once

#include "ledger/journalpreview.h"

#include <QDialog>

#include <vector>

class QComboBox;
class QTableWidget;
class QToolButton;

namespace fx {
class AssetFile;
class Prompter;
} // namespace fx

namespace fx::ui {

// One account change made in the preview: the lines of `side` posted to `slot` (and every
// other line of the side with the same account) go to `account`.
struct PreviewAccountChange
{
    int side = 0;
    int slot = 0;
    AccountKey account = 0;
};

// "Transaction Journal": the lines a transaction (or an asset's acquisition) would post, as
// the journal preview holds them, one side at a time. Double-clicking a line, or the button at
// the right end of its "Account No." cell, redirects the bank and loan lines (and, for a
// transaction, the expense and loss lines) to another account with the restricted account
// picker. OK keeps the changes for the posting that follows; Cancel forgets them.
class TransactionJournalDialog : public QDialog
{
    Q_OBJECT

public:
    TransactionJournalDialog(AssetFile &file, Prompter &prompter, const QString &assetId, const QString &assetName,
                             const QString &transactionName, bool acquisition, QWidget *parent = nullptr);

    enum Column { ColDate, ColNumber, ColName, ColDebit, ColCredit, ColumnCount };

    QTableWidget *grid() const { return m_grid; }
    QComboBox *sideChoice() const { return m_side; }
    int side() const;
    void setSide(int side);
    const std::vector<PreviewLine> &lines() const { return m_lines; }
    // The changes made, in order (what OK hands to the posting).
    const std::vector<PreviewAccountChange> &changes() const { return m_changes; }
    // Whether the line's account may be changed, and the change itself (the account picker
    // runs for it when `account` is 0).
    bool lineCanChange(int row) const;
    bool changeAccount(int row, AccountKey account = 0);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void reload(int keepRow);
    void showButton();

    AssetFile &m_file;
    Prompter &m_prompter;
    bool m_acquisition = false;
    QComboBox *m_side = nullptr;
    QTableWidget *m_grid = nullptr;
    QToolButton *m_pick = nullptr;
    std::vector<PreviewLine> m_lines;
    std::vector<PreviewAccountChange> m_changes;
};

} // namespace fx::ui
