#pragma once

#include <QDialog>

#include <cstdint>

class QLineEdit;
class QTableWidget;

namespace fx {
class Database;
}

namespace fx::ui {

// Picks a detail asset: its ID (display form) and name, narrowed by the text typed in
// "Look for:" (part of the ID or the name). OK or a double-click takes the current row.
class AssetPicker : public QDialog
{
    Q_OBJECT

public:
    explicit AssetPicker(Database &db, QWidget *parent = nullptr);

    std::int64_t chosen() const { return m_chosen; }
    QLineEdit *searchEdit() const { return m_search; }
    QTableWidget *grid() const { return m_grid; }

public slots:
    void accept() override;

private:
    void fill(const QString &text);

    Database &m_db;
    QLineEdit *m_search = nullptr;
    QTableWidget *m_grid = nullptr;
    std::int64_t m_chosen = 0;
};

} // namespace fx::ui
