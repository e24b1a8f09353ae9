#pragma once

#include "domain/lifeedits.h"

#include <QDialog>

#include <memory>

class QDoubleSpinBox;
class QPushButton;

namespace fx {
class Prompter;
}

namespace fx::ui {

// "Edit Asset Group Life" (a group row) and "Edit Asset Effective Life" (an asset row) of the
// end-of-year wizard: the book and tax effective life of one row. OK closes only when both
// lives suit their methods; the caller writes the accepted values (SaveGroupLives,
// SaveAssetLives).
class LifeEditDialog : public QDialog
{
    Q_OBJECT

public:
    enum class Kind { Group, Asset };

    LifeEditDialog(Kind kind, const LifeEdit &edit, Prompter *prompter = nullptr, QWidget *parent = nullptr);
    ~LifeEditDialog() override;

    // The row with the lives as entered.
    LifeEdit edit() const;
    void setLives(double bookLife, double taxLife);

private:
    void okClicked();

    std::unique_ptr<Prompter> m_ownPrompter;
    Prompter *m_prompter;
    Kind m_kind;
    LifeEdit m_edit;
    QDoubleSpinBox *m_bookLife;
    QDoubleSpinBox *m_taxLife;
    QPushButton *m_ok;
    QPushButton *m_cancel;
};

} // namespace fx::ui
