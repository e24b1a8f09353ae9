#pragma once

#include "ledger/balancing.h"
#include "ledger/posting.h"
#include "ui/common/documentview.h"
#include "ui/ledger/balancingdialog.h"

#include <QPointer>

#include <vector>

class QPushButton;
class QTableWidget;

namespace fx {
class AssetFile;
class Prompter;
} // namespace fx

namespace fx::ui {


// "Pending Balancing Charges": the disposals whose balancing charge is not yet settled, by
// due date. Edit (the button, a double-click or a click in the first column) opens
// "Balancing Charge" on the selected charge; OK there settles it.
class PendingBalancingChargesView : public DocumentView
{
    Q_OBJECT

public:
    PendingBalancingChargesView(AssetFile &file, Prompter &prompter, QWidget *parent = nullptr);

    QTableWidget *grid() const { return m_grid; }
    QPushButton *editButton() const { return m_edit; }
    const std::vector<PendingCharge> &charges() const { return m_charges; }
    BalancingChargeDialog *dialog() const { return m_dialog; }

    void refresh() override;
    void editCharge(int row);

signals:
    // A charge was settled: the journal list and the asset windows may show new lines.
    void settled();
    void helpRequested();

private:
    void settle(const PendingCharge &charge, Money notOffset);

    AssetFile &m_file;
    Prompter &m_prompter;
    std::vector<PendingCharge> m_charges;
    QTableWidget *m_grid = nullptr;
    QPushButton *m_edit = nullptr;
    QPointer<BalancingChargeDialog> m_dialog;
};

} // namespace fx::ui
