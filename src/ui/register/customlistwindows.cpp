/*
 * Shows the entries of one custom list and edits a single entry. CustomListsWindow fills its list
 * box with the defined custom lists, storing each list's number as item data, and reloads its rows
 * whenever the choice changes. New and Edit do not open anything themselves: they emit
 * editRequested with the list number and an entry key, where 0 means a new entry.
 * CustomListEntryWindow takes that pair through setArgument or openEntry, saves through
 * SaveCustomListEntry and emits saved. m_changed records user edits so that New can ask whether to
 * save them first.
 */
#include "ui/register/customlistwindows.h"

#include "store/assetfile.h"
#include "store/prompter.h"
#include "ui/common/dialogbuttons.h"
#include "ui/common/fields.h"
#include "ui/common/help.h"
#include "usecases/customlistactions.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace fx::ui {

// --- list ---------------------------------------------------------------------------------------

CustomListModel::CustomListModel(QObject *parent)
    : RowListModel({QString(), QStringLiteral("Custom List Name")}, parent)
{
}

QString CustomListModel::cell(const CustomListEntry &row, int column) const
{
    // Column 0 holds the row arrow; every other column shows the entry's description.
    return column == 0 ? ListArrow() : row.description;
}

CustomListsWindow::CustomListsWindow(AssetFile &file, Prompter &prompter, QWidget *parent)
    : RecordListWindow(file, prompter, QStringLiteral("Custom Lists"), QString(), parent)
{
    m_model = new CustomListModel(this);
    setModel(m_model);

    auto *chooserRow = new QWidget(this);
    auto *row = new QHBoxLayout(chooserRow);
    row->setContentsMargins(0, 0, 0, 0);
    m_list = new QComboBox(chooserRow);
    m_list->setObjectName(QStringLiteral("cboList"));
    m_list->setMinimumContentsLength(24);
    // Each item's data is the list's number, which listNumber() reads back.
    for (const CustomListName &list : DefinedCustomLists(file.settings()))
        m_list->addItem(list.name, list.number);
    AddLabelledField(row, QStringLiteral("Custom &List:"), m_list);
    row->addStretch(1);
    addHeaderWidget(chooserRow);
    addLookFor(QStringLiteral("Look &for:"), 1)->setMaxLength(50);
    setTabOrder(m_list, view());

    // Choosing another list reloads the rows for that list's number.
    connect(m_list, &QComboBox::currentIndexChanged, this, &CustomListsWindow::refresh);
    setHelpTopic(kHelpTopic);
    // Runs after the list box is filled, so the first load uses the list box's current list.
    refresh();
    resize(520, 440);
}

int CustomListsWindow::listNumber() const
{
    // With no current item, currentData() is an invalid QVariant and toInt() gives 0, which the
    // callers treat as "no list".
    return m_list->currentData().toInt();
}

std::int64_t CustomListsWindow::currentEntry() const
{
    const CustomListEntry *e = m_model->rowAt(currentRow());
    // Key 0 stands for "no entry selected" to every caller.
    return e ? e->key : 0;
}

void CustomListsWindow::refresh()
{
    // With no list chosen, an empty row vector is passed instead of querying for list 0.
    reloadRows(*m_model, currentEntry(),
               listNumber() > 0 ? LoadCustomListEntries(file().db(), listNumber()) : std::vector<CustomListEntry>{});
}

bool CustomListsWindow::canDeleteEntry() const
{
    return file().state().Rights.CanDelete && currentEntry() != 0;
}

void CustomListsWindow::newRecord()
{
    // Key 0 asks for a new entry; nothing is requested when no list is chosen.
    if (listNumber() > 0)
        emit editRequested(listNumber(), 0);
}

void CustomListsWindow::editRecord()
{
    if (const std::int64_t key = currentEntry())
        emit editRequested(listNumber(), key);
}

void CustomListsWindow::deleteRecord()
{
    const std::int64_t key = currentEntry();
    // Repeats the checks made by canDeleteEntry, because this method can also be reached directly
    // through deleteEntry.
    if (key == 0 || !file().state().Rights.CanDelete)
        return;
    // The rows are reloaded only when the action reports Done, so a declined or failed delete
    // leaves the list as it was.
    if (DeleteCustomListEntry(file().db(), prompter(), key) == ActionStatus::Done)
        refresh();
}

// --- entry --------------------------------------------------------------------------------------

CustomListEntryWindow::CustomListEntryWindow(AssetFile &file, Prompter &prompter, QWidget *parent)
    : DocumentView(parent), m_file(file), m_prompter(prompter)
{
    setWindowTitle(QStringLiteral("Edit Custom List"));
    m_heading = new QLabel(this);
    m_heading->setObjectName(QStringLiteral("lblListName"));
    QFont f = m_heading->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.2);
    m_heading->setFont(f);
    m_description = MakeTextBox(this, "txtDescription", 50);

    m_newButton = MakeButton(this, "cmdNew", QStringLiteral("&New"));
    const EntryButtons buttons = MakeEntryButtons(this, {m_newButton});
    m_ok = buttons.ok;
    QPushButton *cancel = buttons.cancel;
    QPushButton *help = buttons.help;

    auto *field = new QHBoxLayout;
    AddLabelledField(field, QStringLiteral("&Description:"), m_description);
    field->setStretchFactor(m_description, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_heading);
    layout->addLayout(field);
    layout->addStretch(1);
    layout->addLayout(buttons.row);

    // textEdited fires only for user edits, not for setText, so the text that openEntry loads does
    // not mark the entry as changed.
    connect(m_description, &QLineEdit::textEdited, this, [this] { m_changed = true; });
    connect(m_ok, &QPushButton::clicked, this, &CustomListEntryWindow::okClicked);
    connect(cancel, &QPushButton::clicked, this, &CustomListEntryWindow::closeView);
    connect(m_newButton, &QPushButton::clicked, this, &CustomListEntryWindow::newClicked);
    connect(help, &QPushButton::clicked, this, [this] { OpenHelp(m_prompter, kHelpTopic); });
    InstallHelpKey(this, [this] { OpenHelp(m_prompter, kHelpTopic); });
    resize(480, 160);
}

void CustomListEntryWindow::setArgument(const QVariant &argument)
{
    const QVariantMap map = argument.toMap();
    // A missing "list" falls back to list 1, and a missing "entry" gives 0, which means a new
    // entry.
    openEntry(map.value(QStringLiteral("list"), 1).toInt(), map.value(QStringLiteral("entry")).toLongLong());
}

void CustomListEntryWindow::openEntry(int listNumber, std::int64_t entryKey)
{
    // Key 0 skips the load. A load that finds nothing also leaves the window on a new entry.
    const std::optional<CustomListEntry> entry = entryKey != 0 ? LoadCustomListEntry(m_file.db(), entryKey) : std::nullopt;
    // A loaded entry keeps its own list number. Otherwise the number is clamped to 1..3 (for
    // example 5 becomes 3 and 0 becomes 1), which keeps the index below inside customLists.
    m_number = entry ? entry->number : std::clamp(listNumber, 1, 3);
    m_key = entry ? entry->key : 0;
    m_heading->setText(m_file.settings().customLists[std::size_t(m_number - 1)]);
    m_description->setText(entry ? entry->description : QString());
    m_changed = false;
    // Focus and select-all let typing replace the whole description.
    m_description->setFocus();
    m_description->selectAll();
}

bool CustomListEntryWindow::save()
{
    const CustomListSaveResult result = SaveCustomListEntry(m_file.db(), m_prompter, m_number, m_key, m_description->text());
    // A duplicate closes the window, and false tells okClicked and newClicked that nothing was
    // saved.
    if (result.duplicate) {
        closeView();
        return false;
    }
    // Any other failure keeps the window open with the description focused for correction.
    if (result.status != ActionStatus::Done) {
        m_description->setFocus();
        return false;
    }
    // Later saves from this window pass the key just returned instead of 0.
    m_key = result.key;
    m_changed = false;
    emit saved(m_number, result.key);
    return true;
}

void CustomListEntryWindow::okClicked()
{
    if (save())
        closeView();
}

void CustomListEntryWindow::newClicked()
{
    // The question is asked only after user edits. Answering No discards them; a Yes whose save
    // fails stops here, leaving the entry as it is.
    if (m_changed && m_prompter.question(QStringLiteral("Save this record?"), Buttons::YesNo) == Answer::Yes && !save())
        return;
    openEntry(m_number, 0);
}

void CustomListEntryWindow::keyPressEvent(QKeyEvent *event)
{
    // Keys that HandleEntryKeys does not take go to the base view.
    if (!HandleEntryKeys(event, *this, m_ok))
        DocumentView::keyPressEvent(event);
}

} // namespace fx::ui
