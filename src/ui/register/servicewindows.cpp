/*
 * Provides the service log list window and the service entry window. The list filters entries by
 * an asset typed or chosen and by a date range; each real change of the filter reloads the rows
 * from the database and reselects the current entry by key. New and Edit emit editRequested with
 * an asset key and a service key (0 for a new entry), and Delete goes through DeleteServiceEntry
 * and then emits entryDeleted. The entry window loads an entry, or a blank one for an asset,
 * checks the asset and provider fields through LeaveChecks when they are left, and on OK saves
 * through SaveServiceEntry. A changed next service date is written to the asset by the save or
 * handed, through saved, to an open asset window.
 */
#include "ui/register/servicewindows.h"

#include "domain/records.h"
#include "register/assetlistview.h"
#include "register/choosers.h"
#include "store/assetfile.h"
#include "store/codetables.h"
#include "store/prompter.h"
#include "ui/common/dialogbuttons.h"
#include "ui/common/fields.h"
#include "ui/common/help.h"
#include "ui/common/leavechecks.h"
#include "ui/register/chooserwidgets.h"
#include "usecases/servicelogactions.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace fx::ui {
namespace {

// A filter whose asset typed finds nothing lists nothing.
constexpr std::int64_t kNoAsset = -1;

} // namespace

// --- list ---------------------------------------------------------------------------------------

ServiceLogModel::ServiceLogModel(QObject *parent)
    : RowListModel({QString(), QStringLiteral("Date"), QStringLiteral("Asset ID"), QStringLiteral("Details"),
                    QStringLiteral("Service Provider")},
                   parent)
{
}

// Column 0 holds the list arrow, Details shows only the first line of the description, and any
// column past 3 gives the provider.
QString ServiceLogModel::cell(const ServiceLogRow &row, int column) const
{
    switch (column) {
    case 0:
        return ListArrow();
    case 1:
        return row.date.toString();
    case 2:
        return FormatAssetID(row.assetId);
    case 3:
        return FirstLine(row.description);
    default:
        return row.provider;
    }
}

ServiceLogWindow::ServiceLogWindow(AssetFile &file, Prompter &prompter, QWidget *parent)
    : RecordListWindow(file, prompter, QStringLiteral("View Service Log"), QStringLiteral("Asset Service Log"), parent)
{
    // The rows are read once at the end, with the filter as it starts.
    m_model = new ServiceLogModel(this);
    setModel(m_model);
    setColumnWidths(1, {100, 110, 360});

    auto *filters = new QWidget(this);
    auto *row = new QHBoxLayout(filters);
    row->setContentsMargins(0, 0, 0, 0);
    m_asset = new ChooserField(filters);
    m_asset->lineEdit()->setObjectName(QStringLiteral("txtAsset"));
    m_asset->lineEdit()->setMaxLength(10);
    // The width fits ten digits, which is also the maximum length, plus room for the chooser
    // button.
    m_asset->setMaximumWidth(m_asset->fontMetrics().horizontalAdvance(QStringLiteral("0000000000")) + 48);
    m_assetName = new QLabel(filters);
    m_assetName->setObjectName(QStringLiteral("lblAssetName"));
    m_from = MakeDayBox(filters, "txtFrom");
    m_to = MakeDayBox(filters, "txtTo");
    AddLabelledField(row, QStringLiteral("&Asset:"), m_asset, m_asset->lineEdit());
    row->addWidget(m_assetName, 1);
    row->addSpacing(16);
    AddLabelledField(row, QStringLiteral("&From:"), m_from);
    AddLabelledField(row, QStringLiteral("&To:"), m_to);
    addHeaderWidget(filters);
    setTabOrder(m_asset->lineEdit(), m_from);
    setTabOrder(m_from, m_to);
    setTabOrder(m_to, view());

    // An ID that matches nothing completes to an empty string.
    m_asset->setCompletion([this](const QString &typed) {
        const auto hit = FindAssetById(this->file().db(), typed);
        return hit ? hit->text : QString();
    });
    connect(m_asset->lineEdit(), &QLineEdit::textChanged, this, &ServiceLogWindow::assetTyped);
    connect(m_asset->lineEdit(), &QLineEdit::editingFinished, this, [this] {
        // The ID reads in its display form once the box is left.
        if (m_filter.assetSeq > 0)
            m_asset->setText(FormatAssetID(m_asset->text()));
    });
    connect(m_asset, &ChooserField::chooserRequested, this, &ServiceLogWindow::chooseAsset);
    connect(m_from, &QLineEdit::editingFinished, this, &ServiceLogWindow::datesChanged);
    connect(m_to, &QLineEdit::editingFinished, this, &ServiceLogWindow::datesChanged);
    setHelpTopic(kHelpTopic);
    refresh();
    resize(820, 460);
}

// Empty text clears the asset filter (0). Text that names an asset LoadServiceAsset accepts gives
// its seq. Any other text gives kNoAsset (-1), which refresh turns into an empty list rather than
// every entry. The query runs only when this value changes, so typing more characters of an ID
// that still matches nothing does not read again.
void ServiceLogWindow::assetTyped(const QString &text)
{
    std::int64_t asset = 0;
    QString name;
    if (!text.trimmed().isEmpty()) {
        const std::int64_t found = AssetWithId(file().db(), text);
        const auto shown = found != 0 ? LoadServiceAsset(file().db(), found) : std::nullopt;
        asset = shown ? shown->seq : kNoAsset;
        name = shown ? shown->description : QString();
    }
    m_assetName->setText(name);
    if (asset != m_filter.assetSeq) {
        m_filter.assetSeq = asset;
        refresh();
    }
}

void ServiceLogWindow::chooseAsset()
{
    // The max with 0 keeps kNoAsset from being passed as the current asset. Setting the text fires
    // textChanged, so assetTyped updates the filter and the rows.
    const auto choice = ChooseAsset(this, prompter(), file().db(), AssetChooserKind::Details, m_asset->text(),
                                    std::max<std::int64_t>(m_filter.assetSeq, 0));
    if (choice)
        m_asset->setText(choice->displayId);
}

void ServiceLogWindow::datesChanged()
{
    // The old filter is kept to compare, so leaving a date box without changing it does not
    // reload.
    const ServiceLogFilter before = m_filter;
    m_filter.from = m_from->value();
    m_filter.to = m_to->value();
    if (before.from != m_filter.from || before.to != m_filter.to)
        refresh();
}

void ServiceLogWindow::refresh()
{
    // The current entry's key is taken before the reload so reloadRows can select the same entry
    // again; kNoAsset skips the query altogether.
    const ServiceLogRow *current = m_model->rowAt(currentRow());
    reloadRows(*m_model, current ? current->key : 0,
               m_filter.assetSeq == kNoAsset ? std::vector<ServiceLogRow>{} : LoadServiceLog(file().db(), m_filter));
}

bool ServiceLogWindow::canDeleteEntry() const
{
    // Deleting needs both the delete right and a selected row.
    return file().state().Rights.CanDelete && m_model->rowAt(currentRow());
}

void ServiceLogWindow::newRecord()
{
    // A new entry is for the filter's asset, or 0 when the filter is empty or matches nothing.
    emit editRequested(std::max<std::int64_t>(m_filter.assetSeq, 0), 0);
}

void ServiceLogWindow::editRecord()
{
    if (const ServiceLogRow *r = m_model->rowAt(currentRow()))
        emit editRequested(r->assetSeq, r->key);
}

void ServiceLogWindow::deleteRecord()
{
    const ServiceLogRow *r = m_model->rowAt(currentRow());
    if (!r || !file().state().Rights.CanDelete)
        return;
    // The asset is copied first because refresh reloads the model, and r points into its rows.
    const std::int64_t asset = r->assetSeq;
    // Any status other than Done leaves the list unchanged and emits nothing.
    if (DeleteServiceEntry(file().db(), prompter(), r->key) != ActionStatus::Done)
        return;
    refresh();
    emit entryDeleted(asset);
}

// --- entry --------------------------------------------------------------------------------------

ServiceEntryWindow::ServiceEntryWindow(AssetFile &file, Prompter &prompter, QWidget *parent)
    : DocumentView(parent), m_file(file), m_prompter(prompter)
{
    setWindowTitle(QStringLiteral("Service Log Entry"));
    // The checks run when focus leaves a registered field and again on OK through commit.
    m_checks = new LeaveChecks(this, &m_prompter);

    auto *assetLabel = new QLabel(QStringLiteral("&Asset ID:"), this);
    m_assetId = new ChooserField(this);
    m_assetId->lineEdit()->setObjectName(QStringLiteral("txtAssetID"));
    m_assetId->lineEdit()->setMaxLength(10);
    assetLabel->setBuddy(m_assetId->lineEdit());
    m_assetName = new QLabel(this);
    m_assetName->setObjectName(QStringLiteral("lblAssetName"));
    auto *dateLabel = new QLabel(QStringLiteral("Service &Date:"), this);
    m_date = MakeDayBox(this, "txtServiceDate");
    dateLabel->setBuddy(m_date);
    auto *providerLabel = new QLabel(QStringLiteral("Service &Provider:"), this);
    m_provider = new ChooserField(this);
    m_provider->lineEdit()->setObjectName(QStringLiteral("txtServiceProvider"));
    m_provider->lineEdit()->setMaxLength(81);
    providerLabel->setBuddy(m_provider->lineEdit());
    auto *detailsLabel = new QLabel(QStringLiteral("Service De&tails:"), this);
    m_details = new QPlainTextEdit(this);
    m_details->setObjectName(QStringLiteral("txtDetails"));
    m_details->setTabChangesFocus(true);
    detailsLabel->setBuddy(m_details);
    auto *nextLabel = new QLabel(QStringLiteral("&Next Service Due:"), this);
    m_next = MakeDayBox(this, "txtNextService");
    nextLabel->setBuddy(m_next);

    const EntryButtons buttons = MakeEntryButtons(this);
    m_ok = buttons.ok;
    m_cancel = buttons.cancel;
    QPushButton *help = buttons.help;

    auto *grid = new QGridLayout;
    grid->addWidget(assetLabel, 0, 0);
    grid->addWidget(m_assetId, 0, 1);
    grid->addWidget(m_assetName, 0, 2, 1, 2);
    grid->addWidget(dateLabel, 1, 0);
    grid->addWidget(m_date, 1, 1);
    grid->addWidget(providerLabel, 2, 0);
    grid->addWidget(m_provider, 2, 1, 1, 3);
    grid->addWidget(detailsLabel, 3, 0, Qt::AlignTop);
    grid->addWidget(m_details, 3, 1, 1, 3);
    grid->addWidget(nextLabel, 4, 0);
    grid->addWidget(m_next, 4, 1);
    grid->setColumnStretch(3, 1);
    grid->setRowStretch(3, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid, 1);
    layout->addLayout(buttons.row);
    setTabOrder(m_assetId->lineEdit(), m_date);
    setTabOrder(m_date, m_provider->lineEdit());
    setTabOrder(m_provider->lineEdit(), m_details);
    setTabOrder(m_details, m_next);
    setTabOrder(m_next, m_ok);

    m_assetId->setCompletion([this](const QString &typed) {
        const auto hit = FindAssetById(m_file.db(), typed);
        return hit ? hit->text : QString();
    });
    // The provider list is built again on each call, so cards added since the window opened
    // appear.
    m_provider->setCompletion(ListCompletion([this] { return CardChooserList(m_file.db(), CardServiceProvider); }));
    m_checks->skipTowards(m_cancel);
    // A false result from leaveAsset keeps focus in the asset field.
    m_checks->add(m_assetId->lineEdit(), [this] { return leaveAsset(); });
    m_checks->add(m_provider->lineEdit(), [this] {
        return LeaveListField(this, m_prompter, m_provider, CardChooserList(m_file.db(), CardServiceProvider),
                              m_providerSeq);
    });
    // The chooser button opens "Select Asset" with no text to look for.
    connect(m_assetId, &ChooserField::chooserRequested, this, [this] { chooseAsset(QString()); });
    connect(m_provider, &ChooserField::chooserRequested, this, [this] {
        ChooseListEntry(this, m_prompter, m_provider, CardChooserList(m_file.db(), CardServiceProvider), m_providerSeq);
    });
    connect(m_ok, &QPushButton::clicked, this, &ServiceEntryWindow::okClicked);
    connect(m_cancel, &QPushButton::clicked, this, &ServiceEntryWindow::closeView);
    connect(help, &QPushButton::clicked, this, [this] { OpenHelp(m_prompter, kHelpTopic); });
    InstallHelpKey(this, [this] { OpenHelp(m_prompter, kHelpTopic); });
    resize(640, 400);
    // The window starts as a blank new entry before any argument arrives.
    open(0, 0);
}

void ServiceEntryWindow::setArgument(const QVariant &argument)
{
    // A map opens an existing entry by its "service" key; any other value is read as an asset key
    // for a new entry, and a non-number gives 0.
    if (argument.typeId() == QMetaType::QVariantMap) {
        const QVariantMap map = argument.toMap();
        open(map.value(QStringLiteral("asset")).toLongLong(), map.value(QStringLiteral("service")).toLongLong());
    } else {
        open(argument.toLongLong(), 0);
    }
}

void ServiceEntryWindow::open(std::int64_t assetSeq, std::int64_t serviceSeq)
{
    // Checks still pending from the previous entry are dropped so they do not run against this
    // one.
    m_checks->clearPending();
    // A service key of 0, or one that does not load, gives a blank entry.
    const std::optional<ServiceRecord> record = serviceSeq != 0 ? LoadServiceRecord(m_file.db(), serviceSeq) : std::nullopt;
    m_key = record ? record->key : 0;
    m_providerSeq = record ? record->providerSeq : 0;
    m_date->setValue(record ? record->date : Day());
    SetAddressEditText(m_details, record ? record->description : QString());
    TCard provider;
    provider.load(m_file.db(), m_providerSeq);
    m_provider->setText(provider.displayName());
    // A loaded entry's own asset takes the place of the asset passed in.
    showAsset(record ? record->assetSeq : assetSeq);
    // The asset is typed or chosen only for a new entry opened without one.
    const bool assetEditable = !record && m_assetSeq == 0;
    m_assetId->setReadOnly(!assetEditable);
    if (assetEditable)
        m_assetId->setFocus();
    else
        m_date->setFocus();
}

void ServiceEntryWindow::showAsset(std::int64_t assetSeq)
{
    const std::optional<ServiceAsset> asset = assetSeq != 0 ? LoadServiceAsset(m_file.db(), assetSeq) : std::nullopt;
    m_assetSeq = asset ? asset->seq : 0;
    m_assetId->setText(asset ? FormatAssetID(asset->id) : QString());
    m_assetName->setText(asset ? asset->description : QString());
    // The asset's current due date is kept so okClicked can tell whether the user changed it.
    m_shownNext = asset ? asset->nextServiceDue : Day();
    m_next->setValue(m_shownNext);
}

bool ServiceEntryWindow::leaveAsset()
{
    // A read-only field means the asset is fixed, so there is nothing to check. Empty text clears
    // the asset. A known detail asset is loaded, or, when it is already shown, only reformatted.
    if (m_assetId->lineEdit()->isReadOnly())
        return true;
    const QString text = m_assetId->text().trimmed();
    if (text.isEmpty()) {
        showAsset(0);
        return true;
    }
    const std::int64_t found = AssetWithId(m_file.db(), text);
    if (found != 0 && LoadServiceAsset(m_file.db(), found)) {
        if (found != m_assetSeq)
            showAsset(found);
        else
            m_assetId->setText(FormatAssetID(text));
        return true;
    }
    // An ID that names no detail asset opens "Select Asset" with it; cancel keeps the focus.
    return chooseAsset(text);
}

bool ServiceEntryWindow::chooseAsset(const QString &lookFor)
{
    if (m_assetId->lineEdit()->isReadOnly())
        return true;
    const auto choice = ChooseAsset(this, m_prompter, m_file.db(), AssetChooserKind::Details, lookFor, m_assetSeq);
    // Cancelling returns false, which leaveAsset passes on to keep focus on the field.
    if (!choice)
        return false;
    showAsset(choice->key);
    return true;
}

void ServiceEntryWindow::okClicked()
{
    // Pending field checks run first; if any fails, nothing is saved.
    if (!m_checks->commit())
        return;
    ServiceEntryInput input;
    input.key = m_key;
    input.assetSeq = m_assetSeq;
    input.date = m_date->value();
    input.description = AddressEditText(m_details);
    input.providerSeq = m_providerSeq;
    // Only a date the user entered goes to the asset.
    const Day next = m_next->value();
    // If the asset showed a due date of 1 March and the box still holds 1 March, a null Day is
    // sent and nothing is written; if it was changed to 1 April, that date is sent.
    input.nextServiceDue = next != m_shownNext ? next : Day();
    // When a callback says an open asset window shows this asset, the new date goes to that window
    // through saved instead of being written by the save.
    const bool toAssetWindow = !input.nextServiceDue.isNull() && m_assetShown && m_assetShown(m_assetSeq);
    input.writeNextServiceToAsset = !toAssetWindow;
    const ServiceSaveResult result = SaveServiceEntry(m_file.db(), m_prompter, input);
    if (result.status != ActionStatus::Done) {
        // On failure the save names the field at fault, and focus moves there so the user can
        // correct it.
        switch (result.field) {
        case ServiceField::Asset:
            m_assetId->setFocus();
            break;
        case ServiceField::Date:
            m_date->setFocus();
            break;
        case ServiceField::Details:
            m_details->setFocus();
            break;
        case ServiceField::None:
            break;
        }
        return;
    }
    m_key = result.key;
    emit saved(result.key, result.assetSeq, input.nextServiceDue, toAssetWindow);
    closeView();
}

void ServiceEntryWindow::keyPressEvent(QKeyEvent *event)
{
    // HandleEntryKeys sees each key first, with OK as the default button, and only keys it leaves
    // go to the base class.
    if (!HandleEntryKeys(event, *this, m_ok))
        DocumentView::keyPressEvent(event);
}

} // namespace fx::ui
