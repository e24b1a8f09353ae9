#pragma once

#include "domain/lifeedits.h"
#include "store/userguide.h"

#include <QDialog>

#include <memory>

class QDoubleSpinBox;
class QPushButton;
class QTableWidget;

namespace fx {
class Prompter;
}

namespace fx::ui {

// "Changes in Effective Life (Years)": the effective-life changes of one side of an asset.
// Edits the asset's own list; the asset writes it when it is saved. OK accepts once the life
// in the entry is the one in force; Close leaves the window.
class LifeChangesDialog : public QDialog
{
    Q_OBJECT

public:
    static constexpr HelpTopic kHelpTopic = HelpTopic::EffectiveLife;

    // `method` is the depreciation method of the list's side. Messages go through `prompter`
    // (the program's message boxes when none is given).
    LifeChangesDialog(TLifeList &list, int method, Day finYearStart, Prompter *prompter = nullptr,
                      QWidget *parent = nullptr);
    ~LifeChangesDialog() override;

    double enteredLife() const;
    void setEnteredLife(double life);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void addOrUpdate();
    void okClicked();
    void deleteClicked();
    void refreshGrid();
    // What the window does after a rule has run.
    void follow(EffectiveLifeChanges::Outcome outcome);

    std::unique_ptr<Prompter> m_ownPrompter;
    Prompter *m_prompter;
    TLifeList &m_list;
    EffectiveLifeChanges m_changes;
    QTableWidget *m_grid;
    QDoubleSpinBox *m_life;
    QPushButton *m_add;
    QPushButton *m_delete;
    QPushButton *m_ok;
    QPushButton *m_close;
    QPushButton *m_help;
};

} // namespace fx::ui
