/*
 * Declares the conversion tool's one dialog, a WizardDialog subclass that owns its
 * ConversionSession and a nested prompter. Back, Next, Finish and Cancel are public methods, and
 * the page widgets and list tables are exposed through accessors so other code can drive the
 * dialog directly. Page widgets and tables are kept in maps keyed by page number. Every widget
 * pointer starts out null, so each accessor returns null until its widget has been created.
 */
#pragma once

// The "Korv Fixarium Pro Upgrade Assistant": stsconvert's one window, the pages of
// ConversionSession with their fields, lists and edit dialogs. Closing it cancels the
// conversion (the new file is deleted; the source is never changed).

#include "stsconvert/conversionsession.h"
#include "ui/common/wizardframe.h"

#include <QDialog>

#include <map>

// Only pointers to these Qt classes are held, so forward declarations are enough and includers
// don't pull in the widget headers.
class QButtonGroup;
class QCheckBox;
class QDoubleSpinBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QStackedWidget;
class QTableWidget;

namespace fx {
class Prompter;
}

namespace fx::ui {

class FileChooser;

class ConversionWizard : public WizardDialog
{
    Q_OBJECT

public:
    ConversionWizard(Prompter &prompter, FileChooser &files, QWidget *parent = nullptr);
    // RunPrompter is incomplete here and is held by unique_ptr. The destructor must therefore be
    // defined where RunPrompter is complete, not inline in this header.
    ~ConversionWizard() override;

    // Dereferences m_session without a check, so it may only be called once the session has been
    // created.
    ConversionSession &session() { return *m_session; }

    // The buttons.
    void goNext();
    void goBack();
    void finish();
    void cancelWizard();

    // The widgets of the pages, for tests.
    QWidget *pageWidget(int page) const;
    QTableWidget *table(int page) const;
    // These accessors hand out the raw member pointers, which stay null until the matching widget
    // exists.
    QLabel *fullLimitBefore() const { return m_limitBefore; }
    QLabel *fullLimitAfter() const { return m_limitAfter; }
    QDoubleSpinBox *fullLimit() const { return m_fullLimit; }
    QRadioButton *stsOption() const { return m_sts; }
    QRadioButton *nonStsOption() const { return m_nonSts; }
    QCheckBox *poolingBox() const { return m_pooling; }
    QLabel *poolingLabel() const { return m_poolingLabel; }
    QWidget *lowCostSettings() const { return m_lowCostSettings; }
    QLabel *longLifeLimit() const { return m_longLifeLimit; }
    QSpinBox *generalLimit() const { return m_generalLimit; }
    QProgressBar *overallProgress() const { return m_overall; }
    QProgressBar *stepProgress() const { return m_step; }
    QLabel *stepLabel() const { return m_stepLabel; }

    // Page actions on the current row of a page's list.
    void editRow(int page);
    void selectRow(int page, bool selected);
    void selectAll(int page, bool selected);
    void replaceWithGroupValues();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    // Declared here and defined elsewhere; m_runPrompter is its only holder in this class.
    class RunPrompter;

    QWidget *makePage(int page);
    QWidget *makeListPage(int page, const QString &text, bool picker, bool edit);
    void showPage();
    void fillPage(int page);
    void takeFields(int page);
    void onPoolingToggled(bool checked);

    Prompter &m_prompter;
    FileChooser &m_files;
    std::unique_ptr<ConversionSession> m_session;
    std::unique_ptr<RunPrompter> m_runPrompter;
    QStackedWidget *m_stack = nullptr;
    // Both maps are keyed by page number, so a page's widget and its list are found with the same
    // key.
    std::map<int, QWidget *> m_pages;
    std::map<int, QTableWidget *> m_tables;
    QLabel *m_limitBefore = nullptr;
    QLabel *m_limitAfter = nullptr;
    QLabel *m_limitExplanation = nullptr;
    QDoubleSpinBox *m_fullLimit = nullptr;
    QRadioButton *m_sts = nullptr;
    QRadioButton *m_nonSts = nullptr;
    QSpinBox *m_generalLimit = nullptr;
    // The brace initialisers null every slot: three general-pool boxes, three long-life boxes,
    // four software boxes and three pool boxes.
    QDoubleSpinBox *m_generalRates[3] = {};
    QCheckBox *m_generalFull = nullptr;
    QLabel *m_longLifeLimit = nullptr;
    QDoubleSpinBox *m_longLifeRates[3] = {};
    QCheckBox *m_longLifeFull = nullptr;
    QDoubleSpinBox *m_softwareRates[4] = {};
    QCheckBox *m_pooling = nullptr;
    QLabel *m_poolingLabel = nullptr;
    QWidget *m_lowCostSettings = nullptr;
    QDoubleSpinBox *m_poolingLimit = nullptr;
    QDoubleSpinBox *m_poolRates[3] = {};
    QProgressBar *m_overall = nullptr;
    QProgressBar *m_step = nullptr;
    QLabel *m_stepLabel = nullptr;
    bool m_settingPooling = false;
};

} // namespace fx::ui
