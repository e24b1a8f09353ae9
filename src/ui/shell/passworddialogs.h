#pragma once

#include "store/passwords.h"

#include <QDialog>

#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QStackedWidget;

namespace fx {
class Prompter;
}

namespace fx::ui {

class MainWindow;

// "Set Up Passwords": the login page checks a password, the create page records a new one.
// What is typed is always masked and never shown back.
class SetUpPasswordsDialog : public QDialog
{
    Q_OBJECT

public:
    enum class Page { Login, Create };
    SetUpPasswordsDialog(Page page, const QString &prompt, QWidget *parent = nullptr);

    Page page() const { return m_page; }
    QString prompt() const;
    QString password() const;

    // Login page: with a check, OK keeps the dialog open (after the message) on a wrong password.
    void setLoginCheck(std::function<bool(const QString &)> check, Prompter *prompter);
    // Create page: "Record New Password" records into the list and closes on success.
    void setRecorder(PasswordList *list, bool master, Prompter *prompter);

    QLineEdit *passwordEdit() const { return m_password; }
    QLineEdit *confirmEdit() const { return m_confirm; }
    QPushButton *okButton() const { return m_ok; }
    QPushButton *recordButton() const { return m_record; }
    QPushButton *cancelButton() const { return m_cancel; }

    // Presses the page's accepting button (OK or Record New Password).
    void submit();

private:
    Page m_page;
    QLabel *m_prompt = nullptr;
    QLineEdit *m_password = nullptr;
    QLineEdit *m_confirm = nullptr;
    QPushButton *m_ok = nullptr;
    QPushButton *m_record = nullptr;
    QPushButton *m_cancel = nullptr;
    std::function<bool(const QString &)> m_check;
    PasswordList *m_list = nullptr;
    bool m_master = false;
    Prompter *m_prompter = nullptr;
};

// "Password Access": adds, deletes and restricts the passwords of the open file.
class PasswordAccessDialog : public QDialog
{
    Q_OBJECT

public:
    PasswordAccessDialog(Database &db, Prompter &prompter, QWidget *parent = nullptr);

    QListWidget *list() const { return m_list; }
    QList<QCheckBox *> restrictionBoxes() const { return m_restrictions; }
    QPushButton *newButton() const { return m_new; }
    QPushButton *deleteButton() const { return m_delete; }
    QPushButton *closeButton() const { return m_close; }

    void reload(int selectRow = 0);
    void deleteCurrent();
    void addPassword();

private:
    void currentChanged();
    void restrictionToggled();

    PasswordList m_passwords;
    Prompter &m_prompter;
    QList<PasswordRow> m_rows;
    QListWidget *m_list = nullptr;
    QList<QCheckBox *> m_restrictions;
    QPushButton *m_new = nullptr;
    QPushButton *m_delete = nullptr;
    QPushButton *m_close = nullptr;
    bool m_loading = false;
};

// The create page run modally; true when a password was recorded.
bool RecordPassword(QWidget *parent, PasswordList &list, bool master, Prompter &prompter);
// The Preferences "&Password" command: the master password first (or, on a file without
// passwords, a new master password), then the Password Access list.
void ManagePasswords(MainWindow &window, QWidget *parent);

} // namespace fx::ui
