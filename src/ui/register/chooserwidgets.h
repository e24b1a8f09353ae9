#pragma once

#include "register/choosers.h"

#include <QAbstractTableModel>
#include <QDialog>
#include <QWidget>

#include <functional>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QTableView;
class QToolButton;

namespace fx {
class Database;
class Prompter;
} // namespace fx

namespace fx::ui {

class TypeAheadEdit;

// The rows of a chooser: header assets in bold, sold and written-off assets in silver.
class ChooserModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    using QAbstractTableModel::QAbstractTableModel;
    void setList(ChooserList list);
    const ChooserList &list() const { return m_list; }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    ChooserList m_list;
};

// The modal chooser: a "Look for:" box that completes as the user types and moves to the row
// found, the list, OK and Cancel. Double-click or Enter chooses. "Select Asset" also offers
// "Search in" (asset ID or name), which orders the list by that field.
class ChooserDialog : public QDialog
{
    Q_OBJECT

public:
    ChooserDialog(const ChooserList &list, std::int64_t currentKey, const QString &lookFor, QWidget *parent = nullptr);
    ChooserDialog(Database &db, AssetChooserKind kind, std::int64_t currentKey, const QString &lookFor,
                  QWidget *parent = nullptr);

    // The row chosen with OK (or the current row while the dialog is open).
    const ChooserRow *chosen() const;
    QLineEdit *lookForEdit() const { return m_lookFor; }
    QTableView *view() const { return m_view; }
    QComboBox *searchIn() const { return m_searchIn; }
    ChooserModel *model() const { return m_model; }
    // Moves to the row of a key; false when the list has none.
    bool selectKey(std::int64_t key);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void build(const QString &lookFor);
    int find(const QString &text) const;
    void selectRow(int row);
    void reloadAssets();

    Database *m_db = nullptr;
    AssetChooserKind m_kind = AssetChooserKind::Both;
    bool m_assets = false;
    ChooserModel *m_model = nullptr;
    QLineEdit *m_lookFor = nullptr;
    QComboBox *m_searchIn = nullptr;
    QTableView *m_view = nullptr;
};

// Runs the chooser of a list, positioned on `currentKey` or on the typed text. An empty list
// shows "There are no records to display." and chooses nothing.
std::optional<ChooserRow> ChooseFromList(QWidget *parent, Prompter &prompter, const ChooserList &list,
                                         std::int64_t currentKey, const QString &lookFor = {});

// "Select Asset": the chosen asset's key, display ID, name and kind text.
struct AssetChoice
{
    std::int64_t key = 0;
    QString displayId;
    QString description;
    QString typeText; // "Detail" or "Header"
};
std::optional<AssetChoice> ChooseAsset(QWidget *parent, Prompter &prompter, Database &db, AssetChooserKind kind,
                                       const QString &lookFor, std::int64_t currentKey);

// A text box that completes what is typed (the look-up gives the full text of the first
// entry that starts with it, with the untyped tail selected) and a button that opens its
// chooser. What leaving it does is up to the window.
class ChooserField : public QWidget
{
    Q_OBJECT

public:
    using Completion = std::function<QString(const QString &typed)>;

    explicit ChooserField(QWidget *parent = nullptr);

    void setCompletion(Completion completion);
    QLineEdit *lineEdit() const;
    QToolButton *button() const { return m_button; }
    QString text() const;
    void setText(const QString &text);
    void setReadOnly(bool readOnly);

signals:
    void chooserRequested();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    TypeAheadEdit *m_edit = nullptr;
    QToolButton *m_button = nullptr;
};

// Completion from a chooser list read when the field is entered.
ChooserField::Completion ListCompletion(std::function<ChooserList()> source);

// A field that names an entry of a chooser list, left by the user: an empty text clears `key`,
// the text of an entry takes that entry, any other text opens the chooser with it. False when
// the chooser was cancelled (the field keeps the focus and `key` is unchanged).
bool LeaveListField(QWidget *parent, Prompter &prompter, ChooserField *field, const ChooserList &list,
                    std::int64_t &key);
// The field's button: the chooser positioned on `key` or the typed text; the chosen entry goes
// into `key` and the field. False when cancelled.
bool ChooseListEntry(QWidget *parent, Prompter &prompter, ChooserField *field, const ChooserList &list,
                     std::int64_t &key, const QString &lookFor = {});

} // namespace fx::ui
