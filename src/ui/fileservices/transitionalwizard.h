#pragma once

#include "fileservices/opencompanyfile.h"

#include "ui/common/wizardframe.h"

#include <QDialog>

class QButtonGroup;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTableWidget;

namespace fx {
class Prompter;
class TransitionalAssistant;
}

namespace fx::ui {

class FileChooser;
class MainWindow;

// The "Korv Fixarium Pro Transitional Assistant": the pages of TransitionalAssistant as a
// wizard. Accepted when it finished on the done page; rejected on Cancel and after a restore.
class TransitionalWizard : public WizardDialog
{
    Q_OBJECT

public:
    TransitionalWizard(TransitionalAssistant &assistant, Prompter &prompter, FileChooser &files,
                       QWidget *parent = nullptr);

    TransitionalAssistant &assistant() { return m_assistant; }

    // The buttons.
    void goNext();
    void goBack();
    void finish();
    void cancelWizard();
    QString heading() const;

    // The page widgets, for tests.
    QLineEdit *backupPath() const { return m_backupPath; }
    QRadioButton *restoreOption() const { return m_restore; }
    QRadioButton *continueOption() const { return m_continue; }
    QTableWidget *assets() const { return m_assets; }
    QLineEdit *printerName() const { return m_printer; }
    QLabel *reminder() const { return m_reminder; }

    // "..." on the backup page: the save dialog, asking before an existing file is replaced.
    void chooseBackupFile();
    // "..." on the printer page.
    void choosePrinter();

private:
    QWidget *makePage(int page);
    void showPage();
    void fillAssets();
    void takeFieldsIntoAssistant();

    TransitionalAssistant &m_assistant;
    Prompter &m_prompter;
    FileChooser &m_files;
    QLabel *m_title = nullptr;
    QStackedWidget *m_stack = nullptr;
    QLineEdit *m_backupPath = nullptr;
    QRadioButton *m_restore = nullptr;
    QRadioButton *m_continue = nullptr;
    QTableWidget *m_assets = nullptr;
    QLineEdit *m_printer = nullptr;
    QLabel *m_reminder = nullptr;
    QProgressBar *m_progress = nullptr;
};

// The desktop's front end for upgrading older files: this wizard, the restore of a backup with
// the open and save dialogs, and the assistant's printouts on the report printer.
UpgradeFrontEnd DesktopUpgradeFrontEnd(MainWindow &window);

} // namespace fx::ui
