#pragma once

#include <QTableWidget>

#include <cstdint>
#include <vector>

namespace fx {
class AssetFile;
class Prompter;
} // namespace fx

namespace fx::ui {

// The accounts of one account set of tblGroupAcc (a group's, the scratch set of a group being
// entered, or a pool's) with "Account No.", "Account Name", "Account Type" and
// "Classification". Double-clicking a row (or Enter on it) opens the account picker for the
// row's account type; the chosen account replaces the row's link at once.
class GroupAccountsGrid : public QTableWidget
{
    Q_OBJECT

public:
    GroupAccountsGrid(AssetFile &file, Prompter &prompter, QWidget *parent = nullptr);

    void setGroup(std::int64_t groupKey);
    std::int64_t group() const { return m_group; }
    // Runs the picker on a row; true when the link changed.
    bool changeAccount(int row);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void reload();

    AssetFile &m_file;
    Prompter &m_prompter;
    std::int64_t m_group = 0;
    std::vector<std::int64_t> m_accounts;
    std::vector<int> m_types;
};

} // namespace fx::ui
