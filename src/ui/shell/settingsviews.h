/*
 * Declares the three settings screens built in settingsviews.cpp: two DocumentView subclasses and
 * one QDialog. Each holds a reference to the MainWindow, through which it reaches the open file,
 * the prompter and help. The accessors return the widgets themselves, so callers can read or drive
 * the form. ok() and cancel() are public and can be called directly as well as through the
 * buttons.
 */
#pragma once

#include "shell/preferences.h"
#include "store/systemsettings.h"
#include "ui/common/documentview.h"

#include <QDialog>

#include <array>

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;

namespace fx::ui {

class MainWindow;

// "Company Information": the company's identity and the date-entry pivot year.
class CompanyInformationView : public DocumentView
{
    Q_OBJECT

public:
    explicit CompanyInformationView(MainWindow &window, QWidget *parent = nullptr);

    QLineEdit *companyName() const { return m_name; }
    QPlainTextEdit *address() const { return m_address; }
    QLineEdit *phone() const { return m_phone; }
    QLineEdit *abn() const { return m_abn; }
    QLineEdit *abnBranch() const { return m_abnBranch; }
    QLineEdit *acn() const { return m_acn; }
    QLineEdit *tfn() const { return m_tfn; }
    QSpinBox *epoch() const { return m_epoch; }
    // QList::value returns nullptr for an index outside 0 to 3 instead of failing.
    QLabel *readOnlyValue(int index) const { return m_readOnly.value(index); }

    // OK: checks and saves; false when a check kept the view open.
    bool ok();
    void cancel();

private:
    // Held by reference, so the view must not outlive the window.
    MainWindow &m_window;
    // A copy taken when the view is built and used only to fill the form; ok() reads the file's
    // settings again.
    SystemSettings m_settings;
    QLineEdit *m_name = nullptr;
    QPlainTextEdit *m_address = nullptr;
    QLineEdit *m_phone = nullptr;
    QLineEdit *m_abn = nullptr;
    QLineEdit *m_abnBranch = nullptr;
    QLineEdit *m_acn = nullptr;
    QLineEdit *m_tfn = nullptr;
    QSpinBox *m_epoch = nullptr;
    QList<QLabel *> m_readOnly; // year, last month, type of business, country
};

// "Preferences": display, numbering, report, security and internet options.
class PreferencesView : public DocumentView
{
    Q_OBJECT

public:
    explicit PreferencesView(MainWindow &window, QWidget *parent = nullptr);

    QTabWidget *tabs() const { return m_tabs; }
    QCheckBox *todoAtStart() const { return m_todo; }
    QCheckBox *currencySymbols() const { return m_currency; }
    QCheckBox *checkForUpdates() const { return m_updates; }
    QCheckBox *resetSamples() const { return m_resetSamples; }
    QRadioButton *userNumbering() const { return m_userNumbering; }
    QRadioButton *systemNumbering() const { return m_systemNumbering; }
    QCheckBox *filterBeforePrint() const { return m_filter; }
    QCheckBox *taxFileNumberOnSchedule() const { return m_tfnOnSchedule; }
    QCheckBox *promptBackup() const { return m_promptBackup; }
    QCheckBox *promptSession() const { return m_promptSession; }
    QCheckBox *openWithMaster() const { return m_openPassword; }
    QPushButton *passwordButton() const { return m_password; }
    QCheckBox *useProxy() const { return m_useProxy; }
    QGroupBox *proxyDetails() const { return m_proxyBox; }
    QLineEdit *proxyServer() const { return m_server; }
    QLineEdit *proxyPort() const { return m_port; }
    QLineEdit *proxyUser() const { return m_user; }
    QLineEdit *proxyPassword() const { return m_proxyPassword; }
    QPushButton *detectProxy() const { return m_detect; }
    QLineEdit *updateService() const { return m_updateService; }
    QLineEdit *updatePackage() const { return m_updatePackage; }

    // Returns false when no file is open, an update address fails its check, or the save fails.
    // The view stays open in each case.
    bool ok();
    void cancel();
    // Replaces the proxy fields with the system's proxy details, or resets them when none are
    // found.
    void detect();

private:
    MainWindow &m_window;
    QTabWidget *m_tabs = nullptr;
    QCheckBox *m_todo = nullptr;
    QCheckBox *m_currency = nullptr;
    QCheckBox *m_updates = nullptr;
    QCheckBox *m_resetSamples = nullptr;
    QRadioButton *m_userNumbering = nullptr;
    QRadioButton *m_systemNumbering = nullptr;
    QCheckBox *m_filter = nullptr;
    QCheckBox *m_tfnOnSchedule = nullptr;
    QCheckBox *m_promptBackup = nullptr;
    QCheckBox *m_promptSession = nullptr;
    QCheckBox *m_openPassword = nullptr;
    QPushButton *m_password = nullptr;
    QCheckBox *m_useProxy = nullptr;
    QGroupBox *m_proxyBox = nullptr;
    QLineEdit *m_server = nullptr;
    QLineEdit *m_port = nullptr;
    QLineEdit *m_user = nullptr;
    QLineEdit *m_proxyPassword = nullptr;
    QPushButton *m_detect = nullptr;
    QLineEdit *m_updateService = nullptr;
    QLineEdit *m_updatePackage = nullptr;
};

// "Custom Field and List Names" (modal).
class CustomNamesDialog : public QDialog
{
    Q_OBJECT

public:
    explicit CustomNamesDialog(MainWindow &window, QWidget *parent = nullptr);

    // There is no range check, so index must be 0, 1 or 2.
    QLineEdit *fieldName(int index) const { return m_fields[index]; }
    QLineEdit *listName(int index) const { return m_lists[index]; }
    bool ok();

private:
    MainWindow &m_window;
    // Value-initialised to nullptr until the constructor creates the edits.
    std::array<QLineEdit *, 3> m_fields{};
    std::array<QLineEdit *, 3> m_lists{};
};

} // namespace fx::ui
