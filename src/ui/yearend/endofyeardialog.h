/*
 * Declares the end-of-year wizard dialog, a WizardDialog that owns an EndOfYearWizard by value for
 * the asset file it is built on and shows one widget per page in a stacked widget. Navigation runs
 * through goNext, goBack, finish and cancelWizard, while page() and pageTitle() report where the
 * wizard stands. The controls, grids and grid models are kept as plain pointers that start null,
 * and the accessors hand them out for keyboard order and tests. The private Progress type is held
 * through a unique_ptr, so its full definition and the destructor belong to the source file.
 */
#pragma once

#include "yearend/eoywizard.h"

#include "ui/common/wizardframe.h"

#include <QDialog>

#include <memory>

class QCheckBox;
class QDoubleSpinBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QStackedWidget;
class QTableView;
class QWidget;

namespace fx {
class AssetFile;
class Prompter;
} // namespace fx

namespace fx::ui {

class EoyGroupModel;
class EoyAssetModel;
class EoyLongLifeModel;

// "Start a New Year" (TfrmEOY): the pages of the end-of-year wizard that the file's tax regime
// needs, then the rollover behind its progress page. Accepted when the rollover ran; Cancel
// undoes everything the wizard wrote (marks and effective lives).
class EndOfYearDialog : public WizardDialog
{
    Q_OBJECT

public:
    // The file and the prompter are held by reference, so both must outlive the dialog.
    EndOfYearDialog(AssetFile &file, Prompter &prompter, QWidget *parent = nullptr);
    // Declared out of line because std::unique_ptr<Progress> needs Progress to be a complete type
    // where it is destroyed.
    ~EndOfYearDialog() override;

    // Gives non-const access to the wizard the dialog owns, so a caller can drive or read its
    // state without going through the pages.
    EndOfYearWizard &wizard() { return m_wizard; }
    // Forwards to the wizard, so the number is the wizard's page and not the stacked widget's
    // index.
    int page() const { return m_wizard.page(); }
    QString pageTitle() const;

    void goNext();
    void goBack();
    void finish();
    void cancelWizard();

    // The page controls, for keyboard order and tests.
    QRadioButton *largeBusiness() const { return m_large; }
    QRadioButton *smallBusiness() const { return m_small; }
    QRadioButton *sbe() const { return m_sbe; }
    QRadioButton *nonSbe() const { return m_nonSbe; }
    QRadioButton *sbe2() const { return m_sbe2; }
    QRadioButton *nonSbe2() const { return m_nonSbe2; }
    QLabel *businessTypeLabel() const { return m_businessType; }
    QTableView *groupGrid() const { return m_groupGrid; }
    QTableView *assetGrid() const { return m_assetGrid; }
    QTableView *longLifeGrid() const { return m_longLifeGrid; }
    QCheckBox *pooling() const { return m_pooling; }
    QLabel *pooledLabel() const { return m_pooledLabel; }
    QWidget *poolingLimitPanel() const { return m_poolingPanel; }
    QLabel *generalPoolText() const { return m_generalText; }
    QSpinBox *generalPoolLimit() const { return m_generalLimit; }
    QLabel *longLifeLimit() const { return m_longLifeLimit; }
    QLabel *closingYearLabel() const { return m_closingYear; }
    QLabel *newYearLabel() const { return m_newYear; }
    QLabel *stepLabel() const { return m_stepLabel; }
    QLabel *rowLabel() const { return m_rowLabel; }

    // The grids' buttons, on the current row.
    void editGroup();
    void editAsset();
    void replaceWithGroupValues();
    void selectLongLife(bool selected, bool allRows);

protected:
    // Overrides QDialog::reject, which Qt calls for the Escape key and the window's close button
    // as well as for a Cancel button.
    void reject() override;

private:
    // Only forward-declared here; m_progress can hold it because unique_ptr does not need the
    // complete type until it is destroyed.
    class Progress;

    QWidget *makePage(int page);
    void showPage();
    void loadChoices();
    void storeChoices();
    void refreshGrids();

    // Reference members make the dialog non-assignable, which fits a QObject that is already
    // non-copyable.
    AssetFile &m_file;
    Prompter &m_prompter;
    EndOfYearWizard m_wizard;
    std::unique_ptr<Progress> m_progress;
    bool m_loading = false;

    // Every widget pointer below starts null through its initializer and stays null until it is
    // assigned.
    QLabel *m_title = nullptr;
    QStackedWidget *m_stack = nullptr;

    QRadioButton *m_large = nullptr;
    QRadioButton *m_small = nullptr;
    QRadioButton *m_sbe = nullptr;
    QRadioButton *m_nonSbe = nullptr;
    QRadioButton *m_sbe2 = nullptr;
    QRadioButton *m_nonSbe2 = nullptr;
    QLabel *m_businessType = nullptr;
    QLabel *m_businessTypeOption = nullptr;
    QTableView *m_groupGrid = nullptr;
    QTableView *m_assetGrid = nullptr;
    QTableView *m_longLifeGrid = nullptr;
    EoyGroupModel *m_groups = nullptr;
    EoyAssetModel *m_assets = nullptr;
    EoyLongLifeModel *m_longLife = nullptr;
    QCheckBox *m_pooling = nullptr;
    QLabel *m_pooledLabel = nullptr;
    QWidget *m_poolingPanel = nullptr;
    QDoubleSpinBox *m_poolingLimit = nullptr;
    QList<QDoubleSpinBox *> m_poolRates;
    QLabel *m_generalText = nullptr;
    QSpinBox *m_generalLimit = nullptr;
    QLabel *m_generalLimitLabel = nullptr;
    QList<QDoubleSpinBox *> m_generalRates;
    QCheckBox *m_generalFull = nullptr;
    QLabel *m_longLifeLimit = nullptr;
    QList<QDoubleSpinBox *> m_longLifeRates;
    QCheckBox *m_longLifeFull = nullptr;
    QList<QDoubleSpinBox *> m_softwareRates;
    QLabel *m_closingYear = nullptr;
    QLabel *m_newYear = nullptr;
    QProgressBar *m_stepBar = nullptr;
    QProgressBar *m_rowBar = nullptr;
    QLabel *m_stepLabel = nullptr;
    QLabel *m_rowLabel = nullptr;
};

} // namespace fx::ui
