/*
 * Provides the dialogs for entering, recording and managing passwords on the open asset file.
 * SetUpPasswordsDialog has two modes: Login, which checks one entry through a callback, and
 * Create, which records a new password through RecordNewPassword from two matching entries.
 * RecordPassword wraps the Create mode. PasswordAccessDialog lists the stored passwords, mirrors
 * the selected row's three restriction flags into check boxes, saves each change through a use
 * case and reloads the list afterward. ManagePasswords is the entry point: it requires an open
 * file, and it first checks the master password or records one before opening the access dialog.
 */
#include "ui/shell/passworddialogs.h"

#include "shell/passwordsetup.h"
#include "store/assetfile.h"
#include "store/prompter.h"
#include "ui/common/dialogrunner.h"
#include "ui/shell/mainwindow.h"
#include "usecases/settingsactions.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace fx::ui {

// m_ok is created only for Login, while m_confirm and m_record exist only for the other page, so
// submit reads m_confirm only on the non-Login path.
SetUpPasswordsDialog::SetUpPasswordsDialog(Page page, const QString &prompt, QWidget *parent)
    : QDialog(parent), m_page(page)
{
    setWindowTitle(QStringLiteral("Set Up Passwords"));
    m_prompt = new QLabel(prompt, this);
    m_password = new QLineEdit(this);
    m_password->setEchoMode(QLineEdit::Password);
    m_password->setMinimumWidth(260);
    m_prompt->setBuddy(m_password);
    // Cancel rejects at once, skipping submit's checks.
    m_cancel = new QPushButton(QStringLiteral("C&ancel"), this);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 18, 20, 14);
    layout->setSpacing(8);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    if (page == Page::Login) {
        layout->addWidget(m_prompt);
        layout->addWidget(m_password);
        m_ok = new QPushButton(QStringLiteral("&OK"), this);
        m_ok->setDefault(true);
        connect(m_ok, &QPushButton::clicked, this, &SetUpPasswordsDialog::submit);
        buttons->addWidget(m_ok);
    } else {
        m_confirm = new QLineEdit(this);
        m_confirm->setEchoMode(QLineEdit::Password);
        auto *form = new QFormLayout;
        form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
        form->addRow(m_prompt, m_password);
        auto *again = new QLabel(QStringLiteral("&Type it again:"), this);
        again->setBuddy(m_confirm);
        form->addRow(again, m_confirm);
        layout->addLayout(form);
        auto *note = new QLabel(QStringLiteral("The password is never displayed. Keep it somewhere safe."), this);
        note->setStyleSheet(QStringLiteral("color: palette(dark);"));
        layout->addWidget(note);
        m_record = new QPushButton(QStringLiteral("Recor&d New Password"), this);
        m_record->setDefault(true);
        connect(m_record, &QPushButton::clicked, this, &SetUpPasswordsDialog::submit);
        buttons->addWidget(m_record);
    }
    // Cancel is added after the stretch and the mode's default button, so both sit at the right
    // edge.
    buttons->addWidget(m_cancel);
    layout->addSpacing(6);
    layout->addLayout(buttons);
    m_password->setFocus();
}

QString SetUpPasswordsDialog::prompt() const
{
    return m_prompt->text();
}

QString SetUpPasswordsDialog::password() const
{
    return m_password->text();
}

// With no check set, submit accepts any entry; with a null prompter, a wrong password clears the
// field without showing a message.
void SetUpPasswordsDialog::setLoginCheck(std::function<bool(const QString &)> check, Prompter *prompter)
{
    m_check = std::move(check);
    m_prompter = prompter;
}

// Stores pointers it does not own, so the list and prompter must outlive the dialog; unless both
// are set, submit accepts without recording anything.
void SetUpPasswordsDialog::setRecorder(PasswordList *list, bool master, Prompter *prompter)
{
    m_list = list;
    m_master = master;
    m_prompter = prompter;
}

void SetUpPasswordsDialog::submit()
{
    if (m_page == Page::Login) {
        // A failed check keeps the dialog open with the field emptied, ready for another try.
        if (m_check && !m_check(m_password->text())) {
            if (m_prompter)
                m_prompter->message(QStringLiteral("I'm sorry... The password was incorrect. Please try again."),
                                    MessageKind::Warning);
            m_password->clear();
            m_password->setFocus();
            return;
        }
        accept();
        return;
    }
    if (m_list && m_prompter) {
        // If recording is not done, the password text is selected so the next typing replaces it,
        // and the dialog stays open.
        if (!usecase::RecordNewPassword(*m_list, *m_prompter, m_password->text(), m_confirm->text(), m_master).done()) {
            m_password->setFocus();
            m_password->selectAll();
            return;
        }
    }
    accept();
}

bool RecordPassword(QWidget *parent, PasswordList &list, bool master, Prompter &prompter)
{
    SetUpPasswordsDialog dialog(SetUpPasswordsDialog::Page::Create, NewPasswordPrompt(master), parent);
    dialog.setRecorder(&list, master, &prompter);
    // Returns true only when the dialog was accepted, which in this mode means RecordNewPassword
    // reported done.
    return RunDialog(dialog) == QDialog::Accepted;
}

PasswordAccessDialog::PasswordAccessDialog(Database &db, Prompter &prompter, QWidget *parent)
    : QDialog(parent), m_passwords(db), m_prompter(prompter)
{
    setWindowTitle(QStringLiteral("Password Access"));
    auto *listLabel = new QLabel(QStringLiteral("Pass&words:"), this);
    m_list = new QListWidget(this);
    listLabel->setBuddy(m_list);
    m_list->setMinimumWidth(220);

    auto *box = new QGroupBox(QStringLiteral("Restricted Functions"), this);
    auto *boxLayout = new QVBoxLayout(box);
    // Check boxes are added in RestrictionNames order, and indexes 0, 1 and 2 are then read as
    // end-of-year, import and delete, so that order must match.
    for (const QString &name : RestrictionNames()) {
        auto *check = new QCheckBox(name, box);
        connect(check, &QCheckBox::toggled, this, &PasswordAccessDialog::restrictionToggled);
        boxLayout->addWidget(check);
        m_restrictions << check;
    }
    boxLayout->addStretch(1);

    m_new = new QPushButton(QStringLiteral("&New"), this);
    m_delete = new QPushButton(QStringLiteral("&Delete"), this);
    m_close = new QPushButton(QStringLiteral("Cl&ose"), this);
    m_close->setDefault(true);
    connect(m_new, &QPushButton::clicked, this, &PasswordAccessDialog::addPassword);
    connect(m_delete, &QPushButton::clicked, this, &PasswordAccessDialog::deleteCurrent);
    connect(m_close, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_list, &QListWidget::currentRowChanged, this, &PasswordAccessDialog::currentChanged);

    auto *left = new QVBoxLayout;
    left->addWidget(listLabel);
    left->addWidget(m_list, 1);
    auto *top = new QHBoxLayout;
    top->setSpacing(14);
    top->addLayout(left, 1);
    top->addWidget(box, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_new);
    buttons->addWidget(m_delete);
    buttons->addStretch(1);
    buttons->addWidget(m_close);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(18, 16, 18, 14);
    layout->addLayout(top, 1);
    layout->addSpacing(6);
    layout->addLayout(buttons);
    resize(520, 300);
    // Called last so that currentChanged finds m_delete and the check boxes already built.
    reload();
}

void PasswordAccessDialog::reload(int selectRow)
{
    m_loading = true;
    // Rows are fetched before the list is cleared, so any currentRowChanged fired during clear or
    // addItem reads the new rows.
    m_rows = m_passwords.rows();
    m_list->clear();
    int sub = 0;
    for (const PasswordRow &r : m_rows)
        m_list->addItem(PasswordDisplayText(r, r.master ? 0 : ++sub));
    m_loading = false;
    // Clamps the selection: with 3 rows, selectRow 5 selects row 2 and -1 selects row 0; an empty
    // list selects nothing.
    m_list->setCurrentRow(m_rows.isEmpty() ? -1 : qBound(0, selectRow, int(m_rows.size()) - 1));
    // Called directly because setCurrentRow does not signal when the row is unchanged.
    currentChanged();
}

void PasswordAccessDialog::currentChanged()
{
    const int row = m_list->currentRow();
    const bool sub = row >= 0 && row < m_rows.size() && !m_rows[row].master;
    // Blocks restrictionToggled while setChecked fires toggled, so loading a row never writes it
    // back. A master row shows all boxes unchecked and disabled.
    m_loading = true;
    const bool flags[3] = {sub && m_rows[row].restrictEndOfYear, sub && m_rows[row].restrictImport,
                           sub && m_rows[row].restrictDelete};
    for (int i = 0; i < m_restrictions.size(); ++i) {
        m_restrictions[i]->setChecked(flags[i]);
        m_restrictions[i]->setEnabled(sub);
    }
    // Delete is allowed for any selected row, the master included.
    m_delete->setEnabled(row >= 0);
    m_loading = false;
}

void PasswordAccessDialog::restrictionToggled()
{
    if (m_loading)
        return;
    const int row = m_list->currentRow();
    if (row < 0 || row >= m_rows.size() || m_rows[row].master)
        return;
    // Edits the cached copy, then saves it; on failure, reload restores both the cache and the
    // boxes from the store while keeping the row.
    PasswordRow &r = m_rows[row];
    r.restrictEndOfYear = m_restrictions[0]->isChecked();
    r.restrictImport = m_restrictions[1]->isChecked();
    r.restrictDelete = m_restrictions[2]->isChecked();
    if (!usecase::SetPasswordRestrictions(m_passwords, m_prompter, r).done())
        reload(row);
}

void PasswordAccessDialog::deleteCurrent()
{
    const int row = m_list->currentRow();
    if (row < 0 || row >= m_rows.size())
        return;
    // After a delete the same index is reselected, which clamps to the new last row.
    // ProtectionRemoved closes the dialog as accepted; Refused and Cancelled leave it as it is.
    switch (usecase::DeletePassword(m_passwords, m_prompter, m_rows[row]).detail) {
    case DeleteOutcome::Deleted:
        reload(row);
        break;
    case DeleteOutcome::ProtectionRemoved:
        accept();
        break;
    case DeleteOutcome::Refused:
    case DeleteOutcome::Cancelled:
        break;
    }
}

void PasswordAccessDialog::addPassword()
{
    // Records a non-master password and, if that succeeds, selects the first row.
    if (RecordPassword(this, m_passwords, false, m_prompter))
        reload(0);
}

void ManagePasswords(MainWindow &window, QWidget *parent)
{
    AssetFile *file = window.assetFile();
    if (!file)
        return;
    PasswordList list(file->db());
    // A list that already has passwords needs the master password; an empty one must get a master
    // password recorded first. Failing either step opens nothing.
    if (!list.isEmpty()) {
        if (!CheckPassword(file->db(), true, window.prompter()))
            return;
    } else if (!RecordPassword(parent, list, true, window.prompter())) {
        return;
    }
    PasswordAccessDialog dialog(file->db(), window.prompter(), parent);
    RunDialog(dialog);
}

} // namespace fx::ui
