#pragma once

#include "store/userguide.h"
#include "ui/common/documentview.h"

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <utility>

class QAbstractItemModel;
class QAbstractItemView;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QVBoxLayout;

namespace fx {
class AssetFile;
class Prompter;
} // namespace fx

namespace fx::ui {

// A document window listing records of the open file: a grid with an arrow column, a panel
// text, and the buttons New, Edit, Delete, Print, Preview, Close and Help. Edit also runs on
// a double-click, a click in the arrow column or Enter; Delete only with the delete right
// (also on the Delete key); Escape closes the window. Print and Preview ask the program to
// run the window's catalogue report (a window without one shows neither).
class RecordListWindow : public DocumentView
{
    Q_OBJECT

public:
    RecordListWindow(AssetFile &file, Prompter &prompter, const QString &caption, const QString &reportTitle,
                     QWidget *parent = nullptr);

    QTableView *view() const { return m_view; }
    QPushButton *newButton() const { return m_new; }
    QPushButton *editButton() const { return m_edit; }
    QPushButton *deleteButton() const { return m_delete; }
    // Selects the row of the model, keeping the grid's column.
    void selectRow(int row);
    int currentRow() const;
    // After the list was re-read: the row found for the record kept, or else the row that
    // was current before (within the list).
    void selectKept(int foundRow, int previousRow);

    // Closes the window, or the document window that holds it.
    void closeWindow();

signals:
    void reportRequested(const QString &title, bool preview);
    void helpRequested(const QString &caption);

protected:
    AssetFile &file() const { return m_file; }
    Prompter &prompter() const { return m_prompter; }
    void setModel(QAbstractItemModel *model);
    // The widths of the grid's columns from column `first` on (column 0 is the arrow).
    void setColumnWidths(int first, std::initializer_list<int> widths);
    // Help (and the help key) opens this topic of the user guide.
    void setHelpTopic(HelpTopic topic);
    // Puts freshly read rows into the model and selects the record `keep` again (or the row
    // that was current before). The model has setRows(rows) and rowOf(key).
    template <typename Model, typename Rows>
    void reloadRows(Model &model, std::int64_t keep, Rows &&rows)
    {
        const int keepRow = currentRow();
        model.setRows(std::forward<Rows>(rows));
        selectKept(model.rowOf(keep), keepRow);
    }
    void setPanelText(const QString &text);
    // A row of controls between the panel text and the grid (look-up boxes, tabs).
    void addHeaderWidget(QWidget *widget);
    // A "Look for:" box (with its label) that completes the texts of a column of the grid and
    // moves the grid to the row found.
    QLineEdit *addLookFor(const QString &label, int column);
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

    virtual void newRecord() = 0;
    virtual void editRecord() = 0;
    virtual void deleteRecord() = 0;
    // A click in a column other than the arrow column; nothing by default.
    virtual void cellClicked(int row, int column);
    // Space on a cell; nothing by default.
    virtual void cellSpace(int row, int column);

private:
    void chainGridAndButtons();
    QList<QWidget *> m_tabChain; // the grid and the buttons, in the order Tab visits them
    AssetFile &m_file;
    Prompter &m_prompter;
    QString m_reportTitle;
    QTableView *m_view = nullptr;
    QLabel *m_panel = nullptr;
    QVBoxLayout *m_layout = nullptr;
    QPushButton *m_new = nullptr;
    QPushButton *m_edit = nullptr;
    QPushButton *m_delete = nullptr;
};

// The arrow shown in the first column of record lists.
QString ListArrow();
// A grid of records to choose from: whole rows selected one at a time, nothing edited in
// place, no row numbers, the last column filling the width.
void ConfigureRecordGrid(QTableView *view);
// The keys of a list window: Escape closes it, Enter on its grid opens the current row. True
// when the key was one of them.
bool HandleListKeys(QKeyEvent *event, DocumentView &view, const QAbstractItemView *grid, const std::function<void()> &open);

} // namespace fx::ui
