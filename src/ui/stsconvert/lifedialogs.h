#pragma once

// The upgrade assistant's edit dialogs: "Edit Asset Group Life" (a group's book and tax
// lives), "Edit Asset Effective Life" (an asset's book and tax lives) and, on the pages of
// fully depreciated and exactly-1,000.00 assets, the same asset dialog as "Edit Asset
// Depreciation Details" (the tax life, method and calculation). OK hands the values to a
// check that writes them; the dialog closes only when the check accepts them.

#include <QDialog>

#include <functional>

class QComboBox;
class QDoubleSpinBox;
class QLabel;

namespace fx::ui {

class LifeDialog : public QDialog
{
    Q_OBJECT

public:
    enum class Kind { GroupLife, AssetLife, AssetMethod };
    // The values OK writes: lives, the method index (0 Diminishing Value, 1 Prime Cost,
    // 2 Non Depreciable, -1 none) and the calculation index (0 Daily, 1 Monthly).
    struct Values
    {
        double bookLife = 0;
        double taxLife = 0;
        int method = -1;
        int calculated = 0;
    };
    using Check = std::function<bool(const Values &values)>;

    LifeDialog(Kind kind, const QString &name, const Values &initial, Check check, QWidget *parent = nullptr);

    Values values() const;
    QDoubleSpinBox *bookLife() const { return m_bookLife; }
    QDoubleSpinBox *taxLife() const { return m_taxLife; }
    QComboBox *method() const { return m_method; }
    QComboBox *calculated() const { return m_calculated; }

    void accept() override;

private:
    Check m_check;
    QDoubleSpinBox *m_bookLife = nullptr;
    QDoubleSpinBox *m_taxLife = nullptr;
    QComboBox *m_method = nullptr;
    QComboBox *m_calculated = nullptr;
};

} // namespace fx::ui
