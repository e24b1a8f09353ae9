/*
 * Runs the Select Account dialog. It loads the picker accounts for a type code into a
 * name-and-number model, preselects the current account, and lets typed text jump to an account by
 * number. OK or a double-click stores the highlighted account for chosen().
 */
#include "ui/ledger/accountchooser.h"

#include "ui/common/dialogbuttons.h"
#include "ui/common/recordlistwindow.h"
#include "ui/ledger/accountmodels.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace fx::ui {

AccountChooser::AccountChooser(Database &db, int typeCode, AccountKey current, QWidget *parent,
                               const QString &lookFor)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Select Account"));
    m_model = new AccountTableModel({AccountTableModel::Name, AccountTableModel::Number}, this);
    m_model->setAccounts(LoadPickerAccounts(db, typeCode));

    m_search = new QLineEdit(this);
    m_search->setObjectName(QStringLiteral("txtSearch"));
    m_view = new QTableView(this);
    m_view->setObjectName(QStringLiteral("grid"));
    m_view->setModel(m_model);
    ConfigureRecordGrid(m_view);

    QDialogButtonBox *buttons = MakeOkCancelButtons(this);
    connect(m_view, &QTableView::doubleClicked, this, &AccountChooser::accept);
    connect(m_search, &QLineEdit::textEdited, this, &AccountChooser::lookFor);

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("&Look for:"), m_search);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(m_view, 1);
    layout->addWidget(buttons);
    resize(480, 360);

    const int row = m_model->rowOf(current);
    // Falls back to the first row when the current account isn't in the list.
    m_view->setCurrentIndex(m_model->index(row >= 0 ? row : 0, 0));
    if (!lookFor.isEmpty()) {
        m_search->setText(lookFor);
        // setText doesn't emit textEdited, so the given text is searched directly, as if it had
        // been typed.
        this->lookFor(lookFor);
    }
    m_search->setFocus();
}

void AccountChooser::lookFor(const QString &text)
{
    const int row = AccountIndexForNumber(m_model->accounts(), text);
    // A negative index means no number matches, and the selection stays where it was.
    if (row >= 0)
        m_view->setCurrentIndex(m_model->index(row, 0));
}

void AccountChooser::accept()
{
    const Account *a = m_model->accountAt(m_view->currentIndex().row());
    // With no account under the current row, the dialog stays open and nothing is chosen.
    if (!a)
        return;
    m_chosen = *a;
    QDialog::accept();
}

} // namespace fx::ui
