/*
 * Declares the dialog that steps a user through creating a new company file, page by page, on top
 * of a NewFileAssistant. The page number lives in the assistant, so the dialog keeps no counter of
 * its own. The dialog owns two AssetFile objects: the working copy it is given at construction and
 * the created file, which takeCreatedFile hands back to the caller. The public button methods
 * drive the paging, and the widget accessors expose each page's fields so keyboard order and tests
 * can reach them.
 */
#pragma once

#include "shell/newfileassistant.h"

#include "ui/common/wizardframe.h"

#include <QDialog>
#include <QHash>

#include <memory>

// Forward declarations are enough because the class holds these widgets only through pointers,
// which keeps the Qt widget headers out of every file that includes this one.
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QStackedWidget;

namespace fx {
class AssetFile;
}

namespace fx::ui {

class MainWindow;

// The "Create New Fixarium Company File Assistant". It edits a working copy of the template
// and, when finished, writes it under the name the user chose. Its result is 0 (cancelled),
// WelcomeCreate (Finish) or WizardCreatedSetup (Setup).
class NewFileWizard : public WizardDialog
{
    Q_OBJECT

public:
    // The window is held by reference and never owned, so it must outlive the wizard; the working
    // copy is moved in and owned from then on.
    NewFileWizard(MainWindow &window, std::unique_ptr<AssetFile> workingCopy, QWidget *parent = nullptr);
    ~NewFileWizard() override;

    // Hands out the member assistant itself rather than a copy, so callers' changes affect the
    // wizard's own page state.
    NewFileAssistant &assistant() { return m_assistant; }
    // Delegates to the assistant, so the page reported here always matches the assistant's state.
    int page() const { return m_assistant.page(); }
    // The created file, once the wizard closed with a non-zero result.
    std::unique_ptr<AssetFile> takeCreatedFile();

    // The buttons.
    void goNext();
    void goBack();
    void finish();
    void cancelWizard();
    QString pageTitle() const;

    // The page widgets, for keyboard order and tests.
    QComboBox *country() const { return m_country; }
    QLineEdit *companyName() const { return m_companyName; }
    QPlainTextEdit *address() const { return m_address; }
    QLineEdit *phone() const { return m_phone; }
    QLineEdit *abn() const { return m_abn; }
    QLineEdit *abnBranch() const { return m_abnBranch; }
    QLineEdit *acn() const { return m_acn; }
    QLineEdit *tfn() const { return m_tfn; }
    QSpinBox *year() const { return m_year; }
    QComboBox *lastMonth() const { return m_month; }
    QRadioButton *largeBusiness() const { return m_large; }
    QRadioButton *smallBusiness() const { return m_small; }
    QRadioButton *sbe() const { return m_sbe; }
    QRadioButton *nonSbe() const { return m_nonSbe; }
    QCheckBox *pooling() const { return m_pooling; }
    QWidget *poolingDetails() const { return m_poolingDetails; }
    QDoubleSpinBox *poolingLimit() const { return m_poolingLimit; }
    QSpinBox *generalLifeLimit() const { return m_generalLife; }
    QLabel *generalPoolText() const { return m_generalText; }
    QListWidget *groups() const { return m_groups; }
    QCheckBox *allGroups() const { return m_allGroups; }

protected:
    // Overriding reject routes the dialog's close or cancel path through this class rather than
    // QDialog's default.
    void reject() override;

private:
    QWidget *makePage(int page);
    void showPage();
    void storePage();
    void loadPage();
    bool chooseFile();
    bool create(int result);
    void focusField(const QString &field);
    void poolingToggled(bool on);

    MainWindow &m_window;
    // Owns the working copy moved in by the constructor; it is kept apart from m_created, which
    // holds the file returned by takeCreatedFile.
    std::unique_ptr<AssetFile> m_working;
    std::unique_ptr<AssetFile> m_created;
    NewFileAssistant m_assistant;
    QHash<int, int> m_pageIndex;

    // Every widget pointer starts as null, and the accessors above return it unchanged, so any of
    // them can be null until its widget is created.
    QLabel *m_title = nullptr;
    QLabel *m_step = nullptr;
    QStackedWidget *m_stack = nullptr;

    QComboBox *m_country = nullptr;
    QLineEdit *m_companyName = nullptr;
    QPlainTextEdit *m_address = nullptr;
    QLineEdit *m_phone = nullptr;
    QLineEdit *m_abn = nullptr;
    QLineEdit *m_abnBranch = nullptr;
    QLineEdit *m_acn = nullptr;
    QLineEdit *m_tfn = nullptr;
    QSpinBox *m_year = nullptr;
    QComboBox *m_month = nullptr;
    QRadioButton *m_large = nullptr;
    QRadioButton *m_small = nullptr;
    QRadioButton *m_sbe = nullptr;
    QRadioButton *m_nonSbe = nullptr;
    QCheckBox *m_pooling = nullptr;
    QWidget *m_poolingDetails = nullptr;
    QDoubleSpinBox *m_poolingLimit = nullptr;
    QList<QDoubleSpinBox *> m_poolRates;
    QSpinBox *m_generalLife = nullptr;
    QLabel *m_generalLifeLabel = nullptr;
    QLabel *m_generalText = nullptr;
    QList<QDoubleSpinBox *> m_generalRates;
    QCheckBox *m_generalFull = nullptr;
    QList<QDoubleSpinBox *> m_longLifeRates;
    QCheckBox *m_longLifeFull = nullptr;
    QLabel *m_longLifeLimit = nullptr;
    QList<QDoubleSpinBox *> m_softwareRates;
    QListWidget *m_groups = nullptr;
    QCheckBox *m_allGroups = nullptr;
    QLabel *m_saveText = nullptr;
    // Plain flag beside the pooling widgets; it starts false.
    bool m_settingPooling = false;
};

} // namespace fx::ui
