#pragma once

#include "ledger/balancing.h"

#include <QDialog>

#include <functional>

class QLabel;
class QPushButton;
class QTableWidget;

namespace fx {
class AssetFile;
class Prompter;
} // namespace fx

namespace fx::ui {

class MoneyField;

// "Balancing Charge": how much of a disposal's assessable gain is offset, and against which
// replacement assets now. The grid's first column takes an asset ID (or the find button picks
// one); the last column the "Charge Value" (computed for a large business). OK runs the
// window's checks and keeps the allocation in tblBalanceEntry for the caller.
class BalancingChargeDialog : public QDialog
{
    Q_OBJECT

public:
    BalancingChargeDialog(AssetFile &file, Prompter &prompter, BalancingChargeSession session, const QString &typeName,
                          QWidget *parent = nullptr);

    enum Column { ColId, ColName, ColAcquired, ColCost, ColWdv, ColReceived, ColCharge, ColumnCount };

    const BalancingChargeSession &session() const { return m_session; }
    QTableWidget *grid() const { return m_grid; }
    MoneyField *offsetField() const { return m_offset; }
    QPushButton *findButton() const { return m_find; }
    QLabel *label(const QString &objectName) const;

    // Chooses the asset of an ID typed into a row, as leaving the first column does.
    bool chooseTypedId(int row, const QString &typed);
    // The picked asset for the current row, as the find button does.
    bool chooseAsset(int row, std::int64_t assetSeq);

public slots:
    void accept() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void fillGrid();
    void showTotals();
    void cellChanged(int row, int column);
    void leaveOffset();
    void find();

    AssetFile &m_file;
    Prompter &m_prompter;
    BalancingChargeSession m_session;
    QTableWidget *m_grid = nullptr;
    MoneyField *m_offset = nullptr;
    QPushButton *m_find = nullptr;
    bool m_filling = false;
};

// Opens "Balancing Charge" for the disposal being entered (the transaction window's balancing
// box): `accepted` receives this year's relief (the allocations) and next year's (the rest of
// the amount to offset). The allocation is left in tblBalanceEntry for the posting.
BalancingChargeDialog *OpenBalancingForDisposal(QWidget *parent, AssetFile &file, Prompter &prompter,
                                                const BalancingDisposal &disposal, const QString &typeName,
                                                Money assessableGain, Money thisYearRelief, Money nextYearRelief,
                                                std::function<void(Money thisYear, Money nextYear)> accepted);
// Opens it for a pending charge: `accepted` receives the part no longer offset (the pending
// amount less the amount to offset); the allocation is in tblBalanceEntry. None when the
// allocation could not be started (the failure already shown).
BalancingChargeDialog *OpenBalancingForPending(QWidget *parent, AssetFile &file, Prompter &prompter,
                                               const PendingCharge &charge,
                                               std::function<void(Money notOffset)> accepted);

} // namespace fx::ui
