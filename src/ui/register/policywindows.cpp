/*
 * Builds the insurance policy list and the policy entry window. PolicyListWindow shows the rows
 * from LoadPolicyList, turns new and edit into editRequested signals and deletes through
 * DeletePolicy. PolicyEntryWindow edits one policy on two tabs: the details fields, and a grid of
 * assets in which the user ticks those this policy insures. The ticks go into m_assignment, loaded
 * afresh for each policy and read and changed through InsuredAssetsModel; SavePolicy receives the
 * insured asset list only when that assignment has changed. The grid is rebuilt by requeryAssets
 * whenever the sort, the selection, the display values or the this-policy-only box changes.
 */
#include "ui/register/policywindows.h"

#include "domain/records.h"
#include "register/choosers.h"
#include "store/assetfile.h"
#include "store/codetables.h"
#include "store/prompter.h"
#include "ui/common/dialogbuttons.h"
#include "ui/common/fields.h"
#include "ui/common/help.h"
#include "ui/common/leavechecks.h"
#include "ui/register/chooserwidgets.h"
#include "usecases/policyactions.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace fx::ui {
namespace {

// Loads the card for the key and returns its display name; the entry window fills the insurer
// field with it.
QString cardName(Database &db, std::int64_t cardSeq)
{
    TCard card;
    card.load(db, cardSeq);
    return card.displayName();
}

} // namespace

// --- list ---------------------------------------------------------------------------------------

PolicyListModel::PolicyListModel(QObject *parent)
    : RowListModel({QString(), QStringLiteral("Policy Number"), QStringLiteral("Policy Name"), QStringLiteral("Insurer"),
                    QStringLiteral("Expiry Date"), QStringLiteral("Sum Insured")},
                   parent)
{
}

// Column 0 is the list arrow; every column past 4 falls to the default case, the sum insured,
// formatted with the money format last set.
QString PolicyListModel::cell(const PolicyListRow &row, int column) const
{
    switch (column) {
    case 0:
        return ListArrow();
    case 1:
        return row.number;
    case 2:
        return row.name;
    case 3:
        return row.insurer;
    case 4:
        return row.expiry.toString();
    default:
        return FormatMoney(row.sumInsured, m_moneyFormat);
    }
}

PolicyListWindow::PolicyListWindow(AssetFile &file, Prompter &prompter, QWidget *parent)
    : RecordListWindow(file, prompter, QStringLiteral("Insurance Policy List"), QStringLiteral("Policy List"), parent)
{
    // The money format is set before the first refresh so amounts are formatted correctly from the
    // start.
    m_model = new PolicyListModel(this);
    m_model->setMoneyFormat(file.state().MoneyFormat);
    setModel(m_model);
    setColumnWidths(1, {140, 220, 200, 100});
    addLookFor(QStringLiteral("&Look for:"), 1)->setMaxLength(100);
    setHelpTopic(kHelpTopic);
    refresh();
    resize(820, 440);
}

std::int64_t PolicyListWindow::currentPolicy() const
{
    // 0 stands for "no policy" when no row is current; editRecord and deleteRecord do nothing on
    // it.
    const PolicyListRow *r = m_model->rowAt(currentRow());
    return r ? r->key : 0;
}

void PolicyListWindow::refresh()
{
    reloadRows(*m_model, currentPolicy(), LoadPolicyList(file().db()));
}

// A change of money format only needs the rows formatted again, so the list is reloaded.
void PolicyListWindow::displayFormatsChanged(const OpenFileState &state)
{
    m_model->setMoneyFormat(state.MoneyFormat);
    refresh();
}

void PolicyListWindow::newRecord()
{
    emit editRequested(0, true);
}

void PolicyListWindow::editRecord()
{
    if (const std::int64_t key = currentPolicy())
        emit editRequested(key, false);
}

void PolicyListWindow::deleteRecord()
{
    const std::int64_t key = currentPolicy();
    // Nothing happens without a current row or without the file's delete right; the list reloads
    // only when DeletePolicy reports Done.
    if (key == 0 || !file().state().Rights.CanDelete)
        return;
    if (DeletePolicy(file().db(), prompter(), key) == ActionStatus::Done)
        refresh();
}

// --- insured assets -----------------------------------------------------------------------------

InsuredAssetsModel::InsuredAssetsModel(PolicyAssignment &assignment, QObject *parent)
    : QAbstractTableModel(parent), m_assignment(assignment)
{
}

void InsuredAssetsModel::setRows(std::vector<AssetListRow> rows, const AssetListViewOptions &options,
                                 const QString &moneyFormat)
{
    // Rows, options and money format change inside one reset, so the view never pairs new rows
    // with old options.
    beginResetModel();
    m_rows = std::move(rows);
    m_options = options;
    m_moneyFormat = moneyFormat;
    endResetModel();
}

const AssetListRow *InsuredAssetsModel::rowAt(int row) const
{
    // Out-of-range rows, including -1 from an invalid index, give null rather than touching the
    // vector.
    return row >= 0 && row < int(m_rows.size()) ? &m_rows[std::size_t(row)] : nullptr;
}

void InsuredAssetsModel::setPolicyNumber(const QString &number)
{
    // Insured rows show this number, so each keystroke in the number box repaints the Policy
    // Number column for every row; with no rows there is nothing to signal.
    m_policyNumber = number;
    if (!m_rows.empty())
        emit dataChanged(index(0, PolicyNumber), index(rowCount() - 1, PolicyNumber));
}

bool InsuredAssetsModel::toggle(int row)
{
    // Only detail rows can be ticked, and only when the assignment accepts the toggle for that
    // asset; false means nothing changed.
    const AssetListRow *r = rowAt(row);
    if (!r || !r->isDetail() || !m_assignment.toggle(r->assetSeq))
        return false;
    // The repainted range runs from Policy Number to Insured, both of which depend on the tick.
    emit dataChanged(index(row, PolicyNumber), index(row, Insured));
    return true;
}

int InsuredAssetsModel::rowCount(const QModelIndex &parent) const
{
    // A flat table: only the invisible root has rows or columns.
    return parent.isValid() ? 0 : int(m_rows.size());
}

int InsuredAssetsModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant InsuredAssetsModel::data(const QModelIndex &index, int role) const
{
    const AssetListRow *r = rowAt(index.row());
    if (!r)
        return {};
    const bool detail = r->isDetail();
    // A row gets a check box only when it is a detail row the assignment allows to be insured; for
    // other rows no check state is returned, so none is drawn.
    const bool tickable = detail && m_assignment.canInsure(r->assetSeq);
    if (role == Qt::CheckStateRole && index.column() == Insured && tickable)
        return m_assignment.isInsured(r->assetSeq) ? Qt::Checked : Qt::Unchecked;
    if (role == Qt::TextAlignmentRole && (index.column() == Cost || index.column() == Owdv))
        return int(Qt::AlignRight | Qt::AlignVCenter);
    // Branch rows, the grouping headings, are drawn bold.
    if (role == Qt::FontRole && r->isBranch()) {
        QFont bold;
        bold.setBold(true);
        return bold;
    }
    if (role != Qt::DisplayRole)
        return {};
    switch (index.column()) {
    case Id:
        return AssetListRowId(*r);
    case Name:
        return AssetListIndentedDescription(*r, m_options);
    case Acquired:
        return detail ? r->acquired.toString() : QString();
    case Cost:
        return detail ? FormatMoney(r->cost, m_moneyFormat) : QString();
    case Owdv:
        return AssetListOwdvText(*r, m_options.display, m_moneyFormat);
    case PolicyNumber:
        if (!detail)
            return QString();
        // An insured asset shows the number typed for this policy, even before it is saved; an
        // uninsured one shows otherPolicyNumber from the assignment.
        return m_assignment.isInsured(r->assetSeq) ? m_policyNumber : m_assignment.otherPolicyNumber(r->assetSeq);
    default:
        return QString();
    }
}

QVariant InsuredAssetsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    static const QStringList headings{QStringLiteral("Asset ID"),   QStringLiteral("Name"),
                                      QStringLiteral("Date Acquired"), QStringLiteral("Asset Cost"),
                                      QStringLiteral("OWDV"),       QStringLiteral("Policy Number"),
                                      QStringLiteral("Insured")};
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return headings.value(section);
    return {};
}

// --- entry --------------------------------------------------------------------------------------

const QList<AssetListSort> &PolicyEntryWindow::InsuredAssetSorts()
{
    // The order of this list is the order of the "Sort by:" entries; a combo index maps back to a
    // sort through it, and setSort maps a sort to an index with indexOf.
    static const QList<AssetListSort> sorts{AssetListSort::AssetGroup, AssetListSort::Location, AssetListSort::CostCentre,
                                            AssetListSort::Vendor,     AssetListSort::Custodian, AssetListSort::AssetId,
                                            AssetListSort::Name};
    return sorts;
}

PolicyEntryWindow::PolicyEntryWindow(AssetFile &file, Prompter &prompter, QWidget *parent)
    : DocumentView(parent), m_file(file), m_prompter(prompter)
{
    setWindowTitle(QStringLiteral("Insurance Policy Entry"));
    m_checks = new LeaveChecks(this, &m_prompter);
    // The financial year start is copied once, when the window is built.
    m_options.finYearStart = file.state().FinYearStart;
    m_assets = new InsuredAssetsModel(m_assignment, this);
    m_pages = new QTabWidget(this);
    m_pages->setObjectName(QStringLiteral("pages"));
    m_pages->addTab(buildDetailsPage(), QStringLiteral("Policy &Details"));
    m_pages->addTab(buildAssetsPage(), QStringLiteral("&Insured Assets"));

    const EntryButtons buttons = MakeEntryButtons(this);
    m_ok = buttons.ok;
    m_cancel = buttons.cancel;
    QPushButton *help = buttons.help;
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_pages, 1);
    layout->addLayout(buttons.row);

    m_checks->skipTowards(m_cancel);
    connect(m_ok, &QPushButton::clicked, this, &PolicyEntryWindow::okClicked);
    connect(m_cancel, &QPushButton::clicked, this, &PolicyEntryWindow::closeView);
    connect(help, &QPushButton::clicked, this, [this] { OpenHelp(m_prompter, kHelpTopic); });
    InstallHelpKey(this, [this] { OpenHelp(m_prompter, kHelpTopic); });
    resize(960, 580);
    // Starts on an empty new policy so the window is filled before any setArgument call.
    openPolicy(0, true);
}

QWidget *PolicyEntryWindow::buildDetailsPage()
{
    auto *page = new QWidget(m_pages);
    m_number = MakeTextBox(page, "txtPolicyNumber", 100);
    m_name = MakeTextBox(page, "txtPolicyName", 100);
    m_sumInsured = MakeMoneyBox(page, "txtSumInsured");
    m_premium = MakeMoneyBox(page, "txtAnnualPremium");
    m_holder = MakeTextBox(page, "txtPolicyHolder", 100);
    m_inception = MakeDayBox(page, "txtInceptionDate");
    m_notes = new QPlainTextEdit(page);
    m_notes->setObjectName(QStringLiteral("txtOtherInformation"));
    m_notes->setTabChangesFocus(true);
    m_insurer = new ChooserField(page);
    m_insurer->lineEdit()->setObjectName(QStringLiteral("txtInsurer"));
    m_insurer->lineEdit()->setMaxLength(81);
    m_expiry = MakeDayBox(page, "txtExpiryDate");
    m_excess = MakeMoneyBox(page, "txtExcessValue");

    auto *g = new QGridLayout(page);
    // Places a label and its field side by side; the buddy defaults to the field, and the insurer
    // passes its line edit because the ChooserField itself is a wrapper.
    auto add = [g, page](int row, int column, const QString &text, QWidget *field, QWidget *buddy = nullptr) {
        auto *label = new QLabel(text, page);
        label->setBuddy(buddy ? buddy : field);
        g->addWidget(label, row, column, Qt::AlignTop);
        g->addWidget(field, row, column + 1);
    };
    add(0, 0, QStringLiteral("Policy &Number:"), m_number);
    add(1, 0, QStringLiteral("Policy Na&me:"), m_name);
    add(2, 0, QStringLiteral("&Sum Insured:"), m_sumInsured);
    add(3, 0, QStringLiteral("Annual &Premium:"), m_premium);
    add(4, 0, QStringLiteral("Policy Holde&r:"), m_holder);
    add(5, 0, QStringLiteral("Incep&tion Date:"), m_inception);
    add(6, 0, QStringLiteral("Other In&formation:"), m_notes);
    add(0, 2, QStringLiteral("Ins&urer:"), m_insurer, m_insurer->lineEdit());
    add(1, 2, QStringLiteral("E&xpiry Date:"), m_expiry);
    add(2, 2, QStringLiteral("Excess &Value:"), m_excess);
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);
    g->setColumnMinimumWidth(2, 110);
    g->setRowStretch(6, 1);
    // Focus runs down the left column to the notes, then down the right column from the insurer.
    QWidget::setTabOrder(m_number, m_name);
    QWidget::setTabOrder(m_name, m_sumInsured);
    QWidget::setTabOrder(m_sumInsured, m_premium);
    QWidget::setTabOrder(m_premium, m_holder);
    QWidget::setTabOrder(m_holder, m_inception);
    QWidget::setTabOrder(m_inception, m_notes);
    QWidget::setTabOrder(m_notes, m_insurer->lineEdit());
    QWidget::setTabOrder(m_insurer->lineEdit(), m_expiry);
    QWidget::setTabOrder(m_expiry, m_excess);

    // The completion list is built by the lambda from the service-provider cards rather than once
    // here, so cards added while the window is open are included.
    m_insurer->setCompletion(ListCompletion([this] { return CardChooserList(m_file.db(), CardServiceProvider); }));
    // When focus leaves the insurer box, LeaveListField checks the text against the same card
    // list, with m_insurerSeq passed to it.
    m_checks->add(m_insurer->lineEdit(), [this] {
        return LeaveListField(this, m_prompter, m_insurer, CardChooserList(m_file.db(), CardServiceProvider),
                              m_insurerSeq);
    });
    connect(m_insurer, &ChooserField::chooserRequested, this, [this] {
        ChooseListEntry(this, m_prompter, m_insurer, CardChooserList(m_file.db(), CardServiceProvider), m_insurerSeq);
    });
    // Every edit of the number goes to the model, so the grid shows the new number on insured rows
    // at once.
    connect(m_number, &QLineEdit::textChanged, m_assets, &InsuredAssetsModel::setPolicyNumber);
    return page;
}

QWidget *PolicyEntryWindow::buildAssetsPage()
{
    auto *page = new QWidget(m_pages);
    m_sortBy = new QComboBox(page);
    m_sortBy->setObjectName(QStringLiteral("cboSortBy"));
    for (AssetListSort sort : InsuredAssetSorts())
        m_sortBy->addItem(SortCaption(sort));
    m_select = new QComboBox(page);
    m_select->setObjectName(QStringLiteral("cboSelect"));
    m_select->setMinimumContentsLength(24);
    m_display = new QComboBox(page);
    m_display->setObjectName(QStringLiteral("cboDisplayValues"));
    m_display->addItems({QStringLiteral("Book"), QStringLiteral("Tax")});
    auto *lookFor = new TypeAheadEdit(page);
    m_lookFor = lookFor;
    m_lookFor->setObjectName(QStringLiteral("txtLookFor"));
    m_thisPolicyOnly = new QCheckBox(QStringLiteral("Display &Assets for this Policy Only"), page);
    m_thisPolicyOnly->setObjectName(QStringLiteral("chkThisPolicyOnly"));
    m_assetView = new QTableView(page);
    m_assetView->setObjectName(QStringLiteral("grdAssets"));
    ConfigureRecordGrid(m_assetView);
    m_assetView->setModel(m_assets);
    m_assetView->setColumnWidth(InsuredAssetsModel::Id, 100);
    m_assetView->setColumnWidth(InsuredAssetsModel::Name, 240);
    m_assetView->setColumnWidth(InsuredAssetsModel::Acquired, 100);
    m_assetView->setColumnWidth(InsuredAssetsModel::Cost, 110);
    m_assetView->setColumnWidth(InsuredAssetsModel::Owdv, 110);
    m_assetView->setColumnWidth(InsuredAssetsModel::PolicyNumber, 110);
    m_assetView->installEventFilter(this);

    auto *controls = new QHBoxLayout;
    AddLabelledField(controls, QStringLiteral("So&rt by:"), m_sortBy);
    AddLabelledField(controls, QStringLiteral("Se&lect:"), m_select);
    AddLabelledField(controls, QStringLiteral("Displa&y Values:"), m_display);
    AddLabelledField(controls, QStringLiteral("Loo&k for:"), m_lookFor);
    controls->addStretch(1);
    auto *layout = new QVBoxLayout(page);
    layout->addLayout(controls);
    layout->addWidget(m_thisPolicyOnly);
    layout->addWidget(m_assetView, 1);

    // With the Name sort the typed text is matched by FindRowByName; otherwise the first detail
    // row whose asset ID or row ID starts with it, ignoring case, is taken. The match becomes the
    // current row and the text returned is the value that matched, e.g. typing "ab" against asset
    // ID "AB-12" returns "AB-12"; no match returns an empty string.
    lookFor->setLookUp([this](const QString &typed) {
        const std::vector<AssetListRow> &rows = m_assets->rows();
        int found = -1;
        if (m_options.sort == AssetListSort::Name) {
            found = FindRowByName(rows, typed);
        } else {
            for (std::size_t i = 0; i < rows.size() && found < 0; ++i) {
                if (rows[i].isDetail() && (rows[i].assetId.startsWith(typed, Qt::CaseInsensitive)
                                           || AssetListRowId(rows[i]).startsWith(typed, Qt::CaseInsensitive)))
                    found = int(i);
            }
        }
        if (found < 0)
            return QString();
        m_assetView->setCurrentIndex(m_assets->index(found, InsuredAssetsModel::Id));
        const AssetListRow &row = rows[std::size_t(found)];
        return m_options.sort == AssetListSort::Name ? row.assetDescription
               : row.assetId.startsWith(typed, Qt::CaseInsensitive) ? row.assetId
                                                                    : AssetListRowId(row);
    });
    // A new sort rebuilds the "Select:" entries before requerying; the other controls only
    // requery.
    connect(m_sortBy, &QComboBox::currentIndexChanged, this, &PolicyEntryWindow::sortChanged);
    connect(m_select, &QComboBox::currentIndexChanged, this, &PolicyEntryWindow::requeryAssets);
    connect(m_display, &QComboBox::currentIndexChanged, this, &PolicyEntryWindow::requeryAssets);
    connect(m_thisPolicyOnly, &QCheckBox::toggled, this, &PolicyEntryWindow::requeryAssets);
    // Only a click in the Insured column toggles; clicks elsewhere just move the current row.
    connect(m_assetView, &QTableView::clicked, this, [this](const QModelIndex &index) {
        if (index.column() == InsuredAssetsModel::Insured)
            m_assets->toggle(index.row());
    });
    return page;
}

void PolicyEntryWindow::setArgument(const QVariant &argument)
{
    const QVariantMap map = argument.toMap();
    const std::int64_t key = map.value(QStringLiteral("policy")).toLongLong();
    // A key of 0 always opens a new policy, whatever "new" says; an argument that is not a map
    // gives key 0 as well.
    openPolicy(key, key == 0 || map.value(QStringLiteral("new")).toBool());
}

void PolicyEntryWindow::openPolicy(std::int64_t policyKey, bool isNew)
{
    // Pending leave checks are cleared before the fields are overwritten with the other policy.
    m_checks->clearPending();
    std::optional<PolicyRecord> policy;
    if (!isNew)
        policy = LoadPolicy(m_file.db(), policyKey);
    // When the load returns nothing, a default record is shown, the same as for a new policy. show
    // sets m_key, which the assignment load below reads, so this call must come first.
    show(policy ? *policy : PolicyRecord());
    // The window's own copy of who is insured: cancelling leaves the assets as they were.
    m_assignment.load(m_file.db(), m_key);
    // The box is unticked and the sort set back to the first entry with signals blocked, so
    // sortChanged runs exactly once, explicitly, below.
    m_thisPolicyOnly->setChecked(false);
    {
        const QSignalBlocker block(m_sortBy);
        m_sortBy->setCurrentIndex(0);
    }
    sortChanged();
    m_pages->setCurrentIndex(0);
    m_number->setFocus();
}

void PolicyEntryWindow::show(const PolicyRecord &p)
{
    m_key = p.key;
    m_insurerSeq = p.insurerSeq;
    m_number->setText(p.number);
    m_name->setText(p.name);
    m_sumInsured->setValue(p.sumInsured);
    m_premium->setValue(p.annualPremium);
    m_holder->setText(p.holder);
    m_inception->setValue(p.inception);
    SetAddressEditText(m_notes, p.notes);
    m_insurer->setText(cardName(m_file.db(), p.insurerSeq));
    m_expiry->setValue(p.expiry);
    m_excess->setValue(p.excess);
    m_assets->setPolicyNumber(p.number);
}

PolicyRecord PolicyEntryWindow::record() const
{
    PolicyRecord p;
    p.key = m_key;
    // Only the number is trimmed; the other texts are saved as typed.
    p.number = m_number->text().trimmed();
    p.name = m_name->text();
    p.holder = m_holder->text();
    p.inception = m_inception->value();
    p.expiry = m_expiry->value();
    // Text that typedValue can read wins; otherwise the box's stored value is used.
    p.sumInsured = m_sumInsured->typedValue().value_or(m_sumInsured->value());
    p.annualPremium = m_premium->typedValue().value_or(m_premium->value());
    p.excess = m_excess->typedValue().value_or(m_excess->value());
    p.notes = AddressEditText(m_notes);
    p.insurerSeq = m_insurerSeq;
    return p;
}

void PolicyEntryWindow::setSort(AssetListSort sort)
{
    // A sort missing from the list gives index -1, which clears the combo; sortChanged then clamps
    // to 0 and falls back to the first sort, the asset group.
    m_sortBy->setCurrentIndex(int(InsuredAssetSorts().indexOf(sort)));
}

void PolicyEntryWindow::setThisPolicyOnly(bool only)
{
    m_thisPolicyOnly->setChecked(only);
}

void PolicyEntryWindow::sortChanged()
{
    // -1, from an empty or cleared combo, is clamped to the first sort.
    m_options.sort = InsuredAssetSorts().value(std::max(m_sortBy->currentIndex(), 0));
    // "Select:" offers the groups or cards of a grouping sort, or the filters of a flat one.
    const QSignalBlocker block(m_select);
    m_select->clear();
    if (IsGroupingSort(m_options.sort)) {
        // The first entry selects everything and carries key 0, which requeryAssets passes on as
        // the selected key.
        m_select->addItem(SelectAllCaption(m_options.sort), qint64(0));
        for (const TypeAheadHit &entry : SelectorEntries(m_file.db(), m_options.sort))
            m_select->addItem(entry.text, qint64(entry.key));
    } else {
        // A flat sort offers the first three filter captions, each carrying its index, which
        // requeryAssets turns into an AssetListFilter.
        for (int i = 0; i < 3; ++i)
            m_select->addItem(FilterCaptions().value(i), i);
    }
    // Signals on the combo are still blocked here, so the requery is called directly.
    m_select->setCurrentIndex(0);
    requeryAssets();
}

void PolicyEntryWindow::requeryAssets()
{
    // Index 1 is Tax; any other index, -1 included, shows book values.
    m_options.display = m_display->currentIndex() == 1 ? AssetListDisplay::Tax : AssetListDisplay::Book;
    // Both parts are reset and only the one that fits the sort is set, so a key from a grouping
    // sort never lingers under a flat one.
    m_options.selected = 0;
    m_options.filter = AssetListFilter::AllAssets;
    if (IsGroupingSort(m_options.sort))
        m_options.selected = m_select->currentData().toLongLong();
    else
        m_options.filter = AssetListFilter(std::max(m_select->currentIndex(), 0));
    std::vector<AssetListRow> rows = LoadAssetListRows(m_file.db(), AssetListQuery(m_options));
    if (m_thisPolicyOnly->isChecked())
        std::erase_if(rows, [this](const AssetListRow &r) { return !r.isDetail() || !m_assignment.isInsured(r.assetSeq); });
    m_assets->setRows(std::move(rows), m_options, m_file.state().MoneyFormat);
}

void PolicyEntryWindow::displayFormatsChanged(const OpenFileState &)
{
    requeryAssets();
}

void PolicyEntryWindow::okClicked()
{
    // The leave checks are committed first; if one refuses its field, nothing is saved.
    if (!m_checks->commit())
        return;
    const PolicyRecord p = record();
    std::optional<std::vector<std::int64_t>> insured;
    // Only a changed assignment is sent; otherwise insured stays empty and SavePolicy gets no
    // asset list.
    if (m_assignment.changed())
        insured = m_assignment.insuredAssets();
    const PolicySaveResult result = SavePolicy(m_file.db(), m_prompter, p, insured);
    if (result.status != ActionStatus::Done) {
        // On a field error the Details tab comes forward, with focus on the number for a number
        // error and on the insurer for any other field.
        if (result.field != PolicyField::None) {
            m_pages->setCurrentIndex(0);
            if (result.field == PolicyField::Number)
                m_number->setFocus();
            else
                m_insurer->setFocus();
        }
        return;
    }
    // The key comes from the result because a new policy has its key only after the save.
    m_key = result.key;
    emit saved(result.key);
    closeView();
}

bool PolicyEntryWindow::eventFilter(QObject *watched, QEvent *event)
{
    // Space ticks or unticks the current asset.
    if (watched == m_assetView && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Space) {
        m_assets->toggle(m_assetView->currentIndex().row());
        // The key press is consumed so the table does not handle Space as well.
        return true;
    }
    return DocumentView::eventFilter(watched, event);
}

void PolicyEntryWindow::keyPressEvent(QKeyEvent *event)
{
    // Keys that HandleEntryKeys does not take go on to the base class.
    if (!HandleEntryKeys(event, *this, m_ok))
        DocumentView::keyPressEvent(event);
}

} // namespace fx::ui
