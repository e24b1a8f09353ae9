/*
 * Lists the asset groups and edits one group: its name, its type, its general ledger accounts and
 * its book and tax depreciation. The entry window keeps one SideWidgets set per side in m_side,
 * indexed by SideBook and SideTax, and buildSide creates both before anything else uses them.
 * openGroup loads a group or starts a new one and hands it to show(), which fills the widgets.
 * entry() reads the widgets back into a GroupEntry. Changing the type runs entry(), ApplyGroupType
 * and show() in turn. Editing life or rate recomputes the other box from the side's method. OK
 * first commits the leave checks, then saves through usecase::SaveGroup and emits saved; a failed
 * save focuses the field it names.
 */
#include "ui/register/groupwindows.h"

#include "ledger/groupaccounts.h"
#include "store/assetfile.h"
#include "store/codetables.h"
#include "store/database.h"
#include "store/prompter.h"
#include "ui/common/help.h"
#include "ui/common/leavechecks.h"
#include "ui/ledger/groupaccountsgrid.h"
#include "usecases/registeractions.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace fx::ui {
namespace {

QString numberText(double value)
{
    // Always two decimals; for example 12.5 becomes "12.50".
    return QString::number(value, 'f', 2);
}

QLineEdit *numberEdit(QWidget *parent, const QString &name)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The validator allows an optional minus sign, up to four digits and up to four decimals, so
    // "-1234.5678" is accepted and "12345" is not.
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("-?\\d{0,4}(\\.\\d{0,4})?")), e));
    // The box is as wide as "0000000.00" plus 16 pixels of margin.
    e->setMaximumWidth(e->fontMetrics().horizontalAdvance(QStringLiteral("0000000.00")) + 16);
    return e;
}

// These are the methods offered in each side's method box, in this order. Each item's data is the
// method code that show() looks up and entry() reads back.
const int kGroupMethods[] = {MethodDiminishingValue, MethodPrimeCost, MethodNonDepreciable};

} // namespace

// --- list ---------------------------------------------------------------------------------------

GroupListModel::GroupListModel(QObject *parent)
    : RowListModel({QString(), QStringLiteral("Asset Group Name"), QStringLiteral("Group Type")}, parent)
{
}

void GroupListModel::reload(Database &db)
{
    setRows(LoadGroupList(db));
}

QString GroupListModel::cell(const GroupListRow &row, int column) const
{
    switch (column) {
    case 0:
        return ListArrow();
    case 1:
        return row.name;
    default:
        // Column 2, and any column after it, shows the group type's short name.
        return GroupTypeShortName(row.groupType);
    }
}

GroupListWindow::GroupListWindow(AssetFile &file, Prompter &prompter, QWidget *parent)
    : RecordListWindow(file, prompter, QStringLiteral("Asset Group List"), QStringLiteral("Asset Group"), parent)
{
    m_model = new GroupListModel(this);
    setModel(m_model);
    setColumnWidths(1, {320});
    m_lookFor = addLookFor(QStringLiteral("&Look for:"), 1);
    m_lookFor->setMaxLength(50);
    setHelpTopic(kHelpTopic);
    refresh();
    resize(560, 440);
}

void GroupListWindow::refresh()
{
    // The key and the row are taken before the reload, so selectKept can be given both the group's
    // new row and its old position.
    const std::int64_t keep = currentGroup();
    const int keepRow = currentRow();
    m_model->reload(file().db());
    selectKept(m_model->rowOf(keep), keepRow);
}

bool GroupListWindow::canDeleteEntry() const
{
    return file().state().Rights.CanDelete && currentGroup() != 0;
}

std::int64_t GroupListWindow::currentGroup() const
{
    // Yields 0 when there is no model or no current row.
    const GroupListRow *r = m_model ? m_model->rowAt(currentRow()) : nullptr;
    return r ? r->key : 0;
}

void GroupListWindow::newRecord()
{
    // A new group is requested with key 0 and the new flag set.
    emit editRequested(0, true);
}

void GroupListWindow::editRecord()
{
    if (const std::int64_t key = currentGroup())
        emit editRequested(key, false);
}

void GroupListWindow::deleteRecord()
{
    const std::int64_t key = currentGroup();
    if (key == 0 || !file().state().Rights.CanDelete)
        return;
    const int row = currentRow();
    // The model is reloaded only when the delete is done. The deleted group has no row, so -1 is
    // passed along with the row it occupied.
    if (usecase::DeleteGroup(file(), prompter(), key).done()) {
        m_model->reload(file().db());
        selectKept(-1, row);
    }
}

// --- entry --------------------------------------------------------------------------------------

GroupEntryWindow::GroupEntryWindow(AssetFile &file, Prompter &prompter, QWidget *parent)
    : DocumentView(parent), m_file(file), m_prompter(prompter)
{
    setWindowTitle(QStringLiteral("Asset Group Entry"));
    m_checks = new LeaveChecks(this, &m_prompter);
    auto *heading = new QLabel(QStringLiteral("Asset Group & General Ledger Accounts"), this);
    QFont f = heading->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.2);
    heading->setFont(f);

    auto *nameLabel = new QLabel(QStringLiteral("Asset Group &Name: "), this);
    m_name = new QLineEdit(this);
    m_name->setObjectName(QStringLiteral("txtName"));
    m_name->setMaxLength(50);
    nameLabel->setBuddy(m_name);
    auto *typeLabel = new QLabel(QStringLiteral("Group &Type: "), this);
    m_type = new QComboBox(this);
    m_type->setObjectName(QStringLiteral("cboType"));
    typeLabel->setBuddy(m_type);
    m_typeText = new QLabel(this);
    m_typeText->setObjectName(QStringLiteral("lblType"));
    m_accounts = new GroupAccountsGrid(file, prompter, this);

    auto *top = new QGridLayout;
    top->addWidget(nameLabel, 0, 0);
    top->addWidget(m_name, 0, 1);
    top->addWidget(typeLabel, 1, 0);
    auto *typeRow = new QHBoxLayout;
    typeRow->addWidget(m_type);
    typeRow->addWidget(m_typeText);
    typeRow->addStretch(1);
    top->addLayout(typeRow, 1, 1);
    top->setColumnStretch(1, 1);

    // The depreciation panel: book, and tax on its two pages.
    m_panel = new QWidget(this);
    auto *bookBox = new QGroupBox(QStringLiteral("Book Depreciation"), m_panel);
    auto *bookLayout = new QVBoxLayout(bookBox);
    bookLayout->addWidget(buildSide(SideBook, bookBox));
    bookLayout->addStretch(1);
    auto *taxBox = new QGroupBox(QStringLiteral("Tax Depreciation"), m_panel);
    m_taxPages = new QTabWidget(taxBox);
    m_taxPages->setObjectName(QStringLiteral("tabTax"));
    auto *defaultPage = new QWidget(m_taxPages);
    auto *defaultLayout = new QVBoxLayout(defaultPage);
    defaultLayout->addWidget(buildSide(SideTax, defaultPage));
    auto *note = new QLabel(QStringLiteral("It is recommended that you enter the Commissioner's Effective Life determination in"
                                           " the Effective Life (Years) field.  If there is a difference between the Life"
                                           " entered here and the Asset Information window, it is reflected as a self"
                                           " assessment in the Capital Allowances Schedule."),
                            defaultPage);
    note->setWordWrap(true);
    defaultLayout->addWidget(note);
    defaultLayout->addStretch(1);
    auto *softwarePage = new QWidget(m_taxPages);
    auto *softwareLayout = new QVBoxLayout(softwarePage);
    auto *softwareNote =
        new QLabel(QStringLiteral("All Software Development Assets will be assigned to Software Development Pool"), softwarePage);
    softwareNote->setWordWrap(true);
    softwareLayout->addWidget(softwareNote);
    softwareLayout->addStretch(1);
    m_taxPages->addTab(defaultPage, QStringLiteral("Default"));
    m_taxPages->addTab(softwarePage, QStringLiteral("Software Development"));
    auto *taxLayout = new QVBoxLayout(taxBox);
    taxLayout->addWidget(m_taxPages);
    auto *panelLayout = new QHBoxLayout(m_panel);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    panelLayout->addWidget(bookBox, 1);
    panelLayout->addWidget(taxBox, 1);

    m_ok = new QPushButton(QStringLiteral("&OK"), this);
    m_ok->setObjectName(QStringLiteral("cmdOK"));
    m_ok->setDefault(true);
    m_cancel = new QPushButton(QStringLiteral("&Cancel"), this);
    m_cancel->setObjectName(QStringLiteral("cmdCancel"));
    m_cancel->setAutoDefault(false);
    auto *help = new QPushButton(QStringLiteral("&Help"), this);
    help->setObjectName(QStringLiteral("cmdHelp"));
    help->setAutoDefault(false);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    buttons->addWidget(help);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addLayout(top);
    layout->addWidget(m_accounts);
    layout->addWidget(m_panel, 1);
    layout->addLayout(buttons);

    // activated fires only on a user choice. The setCurrentIndex calls in openGroup and show()
    // therefore never run applyType.
    connect(m_type, &QComboBox::activated, this, [this](int index) { applyType(m_type->itemData(index).toInt()); });
    connect(m_ok, &QPushButton::clicked, this, &GroupEntryWindow::okClicked);
    connect(m_cancel, &QPushButton::clicked, this, &GroupEntryWindow::closeView);
    connect(help, &QPushButton::clicked, this, [this] { OpenHelp(m_prompter, kHelpTopic); });
    InstallHelpKey(this, [this] { OpenHelp(m_prompter, kHelpTopic); });
    m_checks->skipTowards(m_cancel);
    // Both sides already exist here because buildSide ran above. The lambdas hold references into
    // the member array m_side, so the references live as long as the window.
    for (int side = 0; side < 2; ++side) {
        SideWidgets &w = m_side[std::size_t(side)];
        // A short life is only a warning; a rate outside 0 to 100 keeps the focus.
        m_checks->add(w.life, [this, &w] {
            // A short life only raises a warning: the check still returns true, whereas a rate
            // problem returns false.
            const QString warning = GroupLifeWarning(w.method->currentData().toInt(), w.life->text().toDouble());
            if (!warning.isEmpty())
                m_prompter.message(warning, MessageKind::Warning);
            return true;
        });
        m_checks->add(w.rate, [this, &w] {
            const QString problem = GroupRateProblem(w.rate->text().toDouble());
            if (problem.isEmpty())
                return true;
            m_prompter.message(problem, MessageKind::Warning);
            return false;
        });
    }
    resize(760, 600);
    // Starts on a blank new group, so the window is in a consistent state before any setArgument
    // call.
    openGroup(0, true);
}

QWidget *GroupEntryWindow::buildSide(int side, QWidget *parent)
{
    // The prefix produces object names such as "cboBookMethod" and "txtTaxLife".
    const QString prefix = side == SideBook ? QStringLiteral("Book") : QStringLiteral("Tax");
    SideWidgets &w = m_side[std::size_t(side)];
    auto *box = new QWidget(parent);
    w.method = new QComboBox(box);
    w.method->setObjectName(QStringLiteral("cbo%1Method").arg(prefix));
    for (int m : kGroupMethods)
        w.method->addItem(MethodName(m), m);
    w.rateTypeLabel = new QLabel(QStringLiteral("Rate Type"), box);
    w.rateType = new QComboBox(box);
    w.rateType->setObjectName(QStringLiteral("cbo%1RateType").arg(prefix));
    // Index 0 is rate and index 1 is life; show() and entry() both rely on this order.
    w.rateType->addItems({QStringLiteral("Rate (%)"), QStringLiteral("Effective Life (Years)")});
    w.lifeLabel = new QLabel(QStringLiteral("Effective Life (Years)"), box);
    w.life = numberEdit(box, QStringLiteral("txt%1Life").arg(prefix));
    w.rateLabel = new QLabel(QStringLiteral("Rate (%)"), box);
    w.rate = numberEdit(box, QStringLiteral("txt%1Rate").arg(prefix));
    w.basisLabel = new QLabel(QStringLiteral("Calculated"), box);
    w.basis = new QComboBox(box);
    w.basis->setObjectName(QStringLiteral("cbo%1Basis").arg(prefix));
    // Index 0 is Daily and index 1 is Monthly, the order that show() and entry() use.
    w.basis->addItems({QStringLiteral("Daily"), QStringLiteral("Monthly")});
    auto *g = new QGridLayout(box);
    g->setContentsMargins(0, 0, 0, 0);
    g->addWidget(new QLabel(QStringLiteral("Depreciation Method"), box), 0, 0);
    g->addWidget(w.method, 0, 1);
    g->addWidget(w.rateTypeLabel, 1, 0);
    g->addWidget(w.rateType, 1, 1);
    g->addWidget(w.lifeLabel, 2, 0);
    g->addWidget(w.life, 2, 1);
    g->addWidget(w.rateLabel, 3, 0);
    g->addWidget(w.rate, 3, 1);
    g->addWidget(w.basisLabel, 4, 0);
    g->addWidget(w.basis, 4, 1);
    g->setColumnStretch(2, 1);
    // After a method change, the box that is not being entered is recomputed by the new method's
    // formula: the rate from the life when the side works by life, otherwise the life from the
    // rate.
    connect(w.method, &QComboBox::activated, this, [this, side] {
        layoutSide(side);
        // The other box follows the method's formula.
        if (m_side[std::size_t(side)].rateType->currentIndex() == RateTypeLife)
            lifeEdited(side);
        else
            rateEdited(side);
    });
    connect(w.rateType, &QComboBox::activated, this, [this, side] { layoutSide(side); });
    connect(w.life, &QLineEdit::textEdited, this, [this, side] { lifeEdited(side); });
    connect(w.rate, &QLineEdit::textEdited, this, [this, side] { rateEdited(side); });
    return box;
}

void GroupEntryWindow::setArgument(const QVariant &argument)
{
    const QVariantMap map = argument.toMap();
    const std::int64_t key = map.value(QStringLiteral("group")).toLongLong();
    // Key 0 always opens a new group; any other key is new only when the map's "new" flag is set.
    openGroup(key, key == 0 || map.value(QStringLiteral("new")).toBool());
}

void GroupEntryWindow::openGroup(std::int64_t groupKey, bool isNew)
{
    // Clears the leave checks still pending, so none from the previous group are carried over.
    m_checks->clearPending();
    std::optional<GroupEntry> loaded;
    if (!isNew)
        loaded = LoadGroupEntry(m_file.db(), groupKey);
    // A group that fails to load is also treated as new.
    m_new = !loaded;
    GroupEntry g = loaded ? *loaded : NewGroupEntry();
    if (m_new) {
        // The new group's accounts start as the default accounts, kept aside until it is saved.
        usecase::StartNewGroupAccounts(m_file, m_prompter);
        g.key = 0;
    }
    m_key = g.key;
    // A new group's account grid works on the scratch set; a stored group's grid works on its own
    // key.
    m_accounts->setGroup(m_new ? kScratchGroupSet : m_key);

    // A group in use cannot change type: the type box is hidden and the type is shown as plain
    // text instead.
    const bool inUse = !m_new && GroupInUse(m_file.db(), m_key);
    m_type->clear();
    // The choices depend on this year's software pool setting. The group's own type is appended
    // when it is not among them, so findData below can still select it.
    std::vector<int> types = GroupTypeChoices(m_file.state().ThisYear.softwarePool);
    if (std::find(types.begin(), types.end(), g.groupType) == types.end())
        types.push_back(g.groupType);
    for (int t : types)
        m_type->addItem(GroupTypeName(t), t);
    m_type->setCurrentIndex(m_type->findData(g.groupType));
    m_type->setVisible(!inUse);
    m_typeText->setVisible(inUse);
    m_typeText->setText(GroupTypeName(g.groupType));

    // The type's layout first, then the stored settings.
    GroupEntry shown = g;
    // ApplyGroupType runs first to set the type's layout, then the stored book and tax settings
    // overwrite what it set. Types whose tax is on the Software Development page always show a
    // non-depreciable tax method.
    ApplyGroupType(shown, g.groupType);
    shown.book = g.book;
    shown.tax = g.tax;
    if (GroupTaxOnSoftwarePage(g.groupType))
        shown.tax.method = MethodNonDepreciable;
    show(shown);
    m_name->setFocus();
}

void GroupEntryWindow::show(const GroupEntry &g)
{
    m_name->setText(g.name);
    for (int side = 0; side < 2; ++side) {
        const GroupSide &s = side == SideBook ? g.book : g.tax;
        SideWidgets &w = m_side[std::size_t(side)];
        const int index = w.method->findData(s.method);
        // An unknown method code falls back to the first item, diminishing value.
        w.method->setCurrentIndex(index < 0 ? 0 : index);
        w.rateType->setCurrentIndex(s.rateType == RateTypeRate ? 0 : 1);
        w.life->setText(numberText(s.life));
        w.rate->setText(numberText(s.rate));
        w.basis->setCurrentIndex(s.calculated == BasisMonthly ? 1 : 0);
    }
    // For software-page types only the Software Development tab is enabled and shown; for every
    // other type, only Default is.
    m_panel->setVisible(GroupPanelShown(g.groupType));
    const bool software = GroupTaxOnSoftwarePage(g.groupType);
    m_taxPages->setTabEnabled(0, !software);
    m_taxPages->setTabEnabled(1, software);
    m_taxPages->setCurrentIndex(software ? 1 : 0);
    // Runs after the values are set, so visibility follows the loaded method and rate type.
    layoutSide(SideBook);
    layoutSide(SideTax);
}

void GroupEntryWindow::applyType(int groupType)
{
    // Whatever the user has entered so far passes through ApplyGroupType before it is shown again.
    GroupEntry g = entry();
    ApplyGroupType(g, groupType);
    show(g);
}

void GroupEntryWindow::layoutSide(int side)
{
    SideWidgets &w = m_side[std::size_t(side)];
    // A method that shows no rates hides all eight rate widgets of its side.
    const bool shown = GroupSideShowsRates(w.method->currentData().toInt());
    for (QWidget *widget : std::initializer_list<QWidget *>{w.rateTypeLabel, w.rateType, w.lifeLabel, w.life, w.rateLabel,
                                                            w.rate, w.basisLabel, w.basis})
        widget->setVisible(shown);
    // The rate type decides which box is entered and which one is derived from it.
    const bool byRate = w.rateType->currentIndex() == RateTypeRate;
    w.rate->setEnabled(byRate);
    w.rateLabel->setEnabled(byRate);
    w.life->setEnabled(!byRate);
    w.lifeLabel->setEnabled(!byRate);
}

void GroupEntryWindow::lifeEdited(int side)
{
    SideWidgets &w = m_side[std::size_t(side)];
    // The rate is rewritten only when the formula yields a value. setText does not emit
    // textEdited, so rateEdited is not triggered back in a loop.
    if (const auto rate = GroupRateFromLife(w.method->currentData().toInt(), w.life->text().toDouble()))
        w.rate->setText(numberText(*rate));
}

void GroupEntryWindow::rateEdited(int side)
{
    SideWidgets &w = m_side[std::size_t(side)];
    // Same as lifeEdited in the other direction; no value leaves the life text unchanged.
    if (const auto life = GroupLifeFromRate(w.method->currentData().toInt(), w.rate->text().toDouble()))
        w.life->setText(numberText(*life));
}

GroupEntry GroupEntryWindow::entry() const
{
    GroupEntry g;
    // Apart from m_key, every field is read from the widgets rather than from the group that was
    // loaded.
    g.key = m_key;
    g.name = m_name->text();
    g.groupType = m_type->currentData().toInt();
    for (int side = 0; side < 2; ++side) {
        const SideWidgets &w = m_side[std::size_t(side)];
        GroupSide &s = side == SideBook ? g.book : g.tax;
        s.method = w.method->currentData().toInt();
        s.rateType = w.rateType->currentIndex() == 0 ? RateTypeRate : RateTypeLife;
        s.life = w.life->text().toDouble();
        s.rate = w.rate->text().toDouble();
        s.calculated = w.basis->currentIndex() == 1 ? BasisMonthly : BasisDaily;
    }
    return g;
}

void GroupEntryWindow::okClicked()
{
    // A failed leave check keeps the window open without saving.
    if (!m_checks->commit())
        return;
    const auto result = usecase::SaveGroup(m_file, m_prompter, entry(), m_new ? EditMode::New : EditMode::Edit);
    if (!result.done()) {
        QWidget *field = nullptr;
        // Maps the field named by the failed save to its widget. GroupField::None leaves the focus
        // where it is.
        switch (result.detail.field) {
        case GroupField::Name:
            field = m_name;
            break;
        case GroupField::BookRate:
            field = m_side[SideBook].rate;
            break;
        case GroupField::BookLife:
            field = m_side[SideBook].life;
            break;
        case GroupField::TaxRate:
            field = m_side[SideTax].rate;
            break;
        case GroupField::TaxLife:
            field = m_side[SideTax].life;
            break;
        case GroupField::None:
            break;
        }
        if (field)
            field->setFocus();
        return;
    }
    // The returned key is stored before saved is emitted, together with the renamed flag from the
    // save.
    m_key = result.key;
    emit saved(result.key, result.detail.renamed);
    closeView();
}

void GroupEntryWindow::keyPressEvent(QKeyEvent *event)
{
    // Keys that HandleEntryKeys does not take go to the base view.
    if (!HandleEntryKeys(event, *this, m_ok))
        DocumentView::keyPressEvent(event);
}

} // namespace fx::ui
