/*
 * Builds two windows over the pools of the open asset file. PoolListWindow shows the assets of one
 * pool on a first tab and that pool's year-by-year ledger on a second; it rebuilds both whenever
 * the pool or the "Search in:" choice changes. In the list, a prefix search moves the selection,
 * and a row edit emits the asset's sequence number for the shell to open. PoolInformationWindow
 * shows each pool's status, rates and limits from the system settings, with one accounts grid per
 * pool that can be looked up by pool type. With lowValueOnly set, both windows are fixed to the
 * low-value pool.
 */
#include "ui/ledger/poolwindows.h"

#include "store/assetfile.h"
#include "store/codetables.h"
#include "store/systemsettings.h"
#include "ui/common/help.h"
#include "ui/ledger/groupaccountsgrid.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace fx::ui {
namespace {

// The pools in the order "Pool Type:" offers them.
constexpr int kPoolOrder[] = {PoolGeneral, PoolLongLife, PoolLowValue, PoolSoftware};

// Any value other than the first three cases gets the software development label, not only the
// software pool.
QString poolChoiceText(int poolType)
{
    switch (poolType) {
    case PoolGeneral:
        return QStringLiteral("General Pool");
    case PoolLongLife:
        return QStringLiteral("Long Life Pool");
    case PoolLowValue:
        return QStringLiteral("Low Value Pool");
    default:
        return QStringLiteral("Software Development Pool");
    }
}

// The rate's plain text at precision 2, followed by a percent sign.
QString rate(Money r)
{
    return r.toPlain(2) + u'%';
}

// A read-only grid with no row numbers and single whole-row selection; its last column stretches
// to fill the width.
QTableWidget *makeGrid(QWidget *parent, const QString &name)
{
    auto *grid = new QTableWidget(parent);
    grid->setObjectName(name);
    grid->verticalHeader()->hide();
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->horizontalHeader()->setStretchLastSection(true);
    return grid;
}

// Columns from firstAmountColumn onward are right-aligned: 3 in the asset list (Asset Cost onward)
// and 1 in the summary (every column after Year). The grid takes ownership of each new item.
void setCells(QTableWidget *grid, int row, const QStringList &texts, int firstAmountColumn)
{
    for (int c = 0; c < texts.size(); ++c) {
        auto *item = new QTableWidgetItem(texts[c]);
        if (c >= firstAmountColumn)
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grid->setItem(row, c, item);
    }
}

// A null day shows as an empty cell, for example the sale date of an asset that has not been sold.
QString dateOrBlank(Day d)
{
    return d.isNull() ? QString() : d.toString();
}

// The general and long-life pools show two rates, the low-value pool three, and any other pool
// four rates read from the software settings.
QString ratesText(const SystemSettings &s, int poolType)
{
    switch (poolType) {
    case PoolGeneral:
        return QStringLiteral("Rates: first year %1, second year on %2").arg(rate(s.generalPoolRates[0]), rate(s.generalPoolRates[1]));
    case PoolLongLife:
        return QStringLiteral("Rates: first year %1, second year on %2").arg(rate(s.longLifePoolRates[0]), rate(s.longLifePoolRates[1]));
    case PoolLowValue:
        return QStringLiteral("Rates: first year %1, second year on %2, third %3")
            .arg(rate(s.poolRates[0]), rate(s.poolRates[1]), rate(s.poolRates[2]));
    default:
        return QStringLiteral("Rates: year 1 %1, year 2 %2, year 3 %3, year 4 %4")
            .arg(rate(s.softwarePoolRates[0]), rate(s.softwarePoolRates[1]), rate(s.softwarePoolRates[2]),
                 rate(s.softwarePoolRates[3]));
    }
}

QPushButton *makeButton(QWidget *parent, const QString &name, const QString &text)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    return b;
}

} // namespace

PoolListWindow::PoolListWindow(AssetFile &file, Prompter &prompter, bool lowValueOnly, QWidget *parent)
    : DocumentView(parent), m_file(file), m_prompter(prompter), m_lowValueOnly(lowValueOnly)
{
    // The low-value variant differs in title, in the hidden pool choice, in a visible Preview
    // button and in the help it opens.
    setWindowTitle(lowValueOnly ? QStringLiteral("Low-Value Pool") : QStringLiteral("Asset Pools"));
    auto *top = new QHBoxLayout;
    m_pool = new QComboBox(this);
    m_pool->setObjectName(QStringLiteral("cboPoolType"));
    for (const int p : kPoolOrder)
        m_pool->addItem(poolChoiceText(p), p);
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("lblPoolStatus"));
    // In the low-value window the combo is still created and filled, because setPool looks the
    // pool up in it. It is only hidden and never added to the layout.
    if (!lowValueOnly) {
        top->addWidget(new QLabel(QStringLiteral("Pool Type:"), this));
        top->addWidget(m_pool);
    } else {
        m_pool->hide();
    }
    top->addWidget(new QLabel(QStringLiteral("Pool Status:"), this));
    top->addWidget(m_status);
    top->addStretch(1);

    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("tabs"));
    auto *listPage = new QWidget(m_tabs);
    // The asset grid has six columns; the last two (sale date and amount) are hidden for the
    // software pool in refresh.
    m_assets = makeGrid(listPage, QStringLiteral("gridAssets"));
    m_assets->setColumnCount(6);
    m_assets->setHorizontalHeaderLabels({QStringLiteral("Asset ID"), QStringLiteral("Description"),
                                         QStringLiteral("Date Acquired"), QStringLiteral("Asset Cost"),
                                         QStringLiteral("Date Sold"), QStringLiteral("Sale Amount")});
    m_assets->setColumnWidth(0, 110);
    m_assets->setColumnWidth(1, 300);
    for (int c = 2; c < 6; ++c)
        m_assets->setColumnWidth(c, 120);
    m_empty = new QLabel(QStringLiteral("Nothing to display"), listPage);
    m_empty->setObjectName(QStringLiteral("lblEmpty"));
    m_empty->setAlignment(Qt::AlignCenter);
    m_count = new QLabel(listPage);
    m_count->setObjectName(QStringLiteral("lblAssetCount"));
    m_lookFor = new QLineEdit(listPage);
    m_lookFor->setObjectName(QStringLiteral("txtLookFor"));
    m_searchIn = new QComboBox(listPage);
    m_searchIn->setObjectName(QStringLiteral("cboSearchIn"));
    m_searchIn->addItems({QStringLiteral("Asset ID"), QStringLiteral("Name")});
    auto *look = new QHBoxLayout;
    look->addWidget(new QLabel(QStringLiteral("Look for:"), listPage));
    look->addWidget(m_lookFor);
    look->addWidget(new QLabel(QStringLiteral("Search in:"), listPage));
    look->addWidget(m_searchIn);
    look->addStretch(1);
    look->addWidget(new QLabel(QStringLiteral("Asset Count:"), listPage));
    look->addWidget(m_count);
    auto *lv = new QVBoxLayout(listPage);
    lv->addLayout(look);
    lv->addWidget(m_assets, 1);
    // The grid and the "Nothing to display" label share this space, and fillAssets makes exactly
    // one of them visible.
    lv->addWidget(m_empty, 1);
    m_tabs->addTab(listPage, QStringLiteral("Pool List"));
    // The search line above the grid comes first.
    QWidget::setTabOrder(m_searchIn, m_assets);

    auto *summaryPage = new QWidget(m_tabs);
    m_summary = makeGrid(summaryPage, QStringLiteral("gridSummary"));
    m_rule = new QLabel(summaryPage);
    m_rule->setObjectName(QStringLiteral("lblRule"));
    m_rates = new QLabel(summaryPage);
    m_rates->setObjectName(QStringLiteral("lblRates"));
    auto *sv = new QVBoxLayout(summaryPage);
    sv->addWidget(m_rule);
    sv->addWidget(m_summary, 1);
    sv->addWidget(m_rates);
    m_tabs->addTab(summaryPage, QStringLiteral("Pool Summary"));

    m_edit = makeButton(this, QStringLiteral("cmdEdit"), QStringLiteral("&Edit"));
    QPushButton *print = makeButton(this, QStringLiteral("cmdPrint"), QStringLiteral("&Print"));
    QPushButton *preview = makeButton(this, QStringLiteral("cmdPreview"), QStringLiteral("Pre&view"));
    // Preview is offered only in the low-value window; Print is offered in both.
    preview->setVisible(lowValueOnly);
    QPushButton *close = makeButton(this, QStringLiteral("cmdClose"), QStringLiteral("Cl&ose"));
    QPushButton *help = makeButton(this, QStringLiteral("cmdHelp"), QStringLiteral("&Help"));
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_edit);
    buttons->addWidget(print);
    buttons->addWidget(preview);
    buttons->addStretch(1);
    buttons->addWidget(close);
    buttons->addWidget(help);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_tabs, 1);
    layout->addLayout(buttons);

    // Changing the pool reloads both tabs. Changing "Search in:" also does so, because the asset
    // rows are re-sorted by name or kept in loaded order.
    connect(m_pool, &QComboBox::currentIndexChanged, this, [this] { refresh(); });
    connect(m_searchIn, &QComboBox::currentIndexChanged, this, [this] { refresh(); });
    // Edit acts on a row of the asset list, so it is shown only while the first tab is current.
    connect(m_tabs, &QTabWidget::currentChanged, this, [this](int tab) { m_edit->setVisible(tab == 0); });
    // textEdited fires only for user typing, not for the setText below, so rewriting the ID does
    // not trigger another search.
    connect(m_lookFor, &QLineEdit::textEdited, this, &PoolListWindow::look);
    // On leaving the box in ID mode, the trimmed text is rewritten in the FormatAssetID form. Name
    // searches and blank text are left as typed.
    connect(m_lookFor, &QLineEdit::editingFinished, this, [this] {
        if (m_searchIn->currentIndex() == 0 && !m_lookFor->text().trimmed().isEmpty())
            m_lookFor->setText(FormatAssetID(m_lookFor->text().trimmed()));
    });
    connect(m_assets, &QTableWidget::cellDoubleClicked, this, [this](int row, int) { editRow(row); });
    connect(m_assets, &QTableWidget::cellClicked, this, [this](int row, int column) {
        if (column == 0)
            editRow(row);
    });
    connect(m_edit, &QPushButton::clicked, this, [this] { editRow(m_assets->currentRow()); });
    // reportTitle is read at click time, so the report follows the pool and tab shown at that
    // moment.
    connect(print, &QPushButton::clicked, this, [this] { emit reportRequested(reportTitle(), false); });
    connect(preview, &QPushButton::clicked, this, [this] { emit reportRequested(reportTitle(), true); });
    connect(close, &QPushButton::clicked, this, [this] { closeView(); });
    const HelpTopic topic = lowValueOnly ? HelpTopic::LowValuePool : HelpTopic::AssetPools;
    // F1 opens the window's section; the Help button of "Asset Pools" the guide's contents.
    connect(help, &QPushButton::clicked, this, [this, lowValueOnly, topic] {
        if (lowValueOnly)
            OpenHelp(m_prompter, topic);
        else
            OpenUserGuide(m_prompter);
    });
    // F1 always opens the window's own help section, even in "Asset Pools", where the Help button
    // opens the guide's contents instead.
    InstallHelpKey(this, [this, topic] { OpenHelp(m_prompter, topic); });
    // setPool ends in exactly one refresh. If the index changes, it comes through
    // currentIndexChanged; otherwise setPool calls refresh directly.
    setPool(lowValueOnly ? PoolLowValue : PoolGeneral);
    resize(980, 560);
}

int PoolListWindow::poolType() const
{
    // The low-value window ignores its hidden combo; every other window takes the pool from the
    // combo's item data.
    return m_lowValueOnly ? PoolLowValue : m_pool->currentData().toInt();
}

void PoolListWindow::setPool(int poolType)
{
    // findData gives -1 for a pool that is not offered; the current choice then stays and the
    // window is only refreshed.
    const int index = m_pool->findData(poolType);
    if (index >= 0 && index != m_pool->currentIndex())
        m_pool->setCurrentIndex(index);
    else
        refresh();
}

QString PoolListWindow::reportTitle() const
{
    // Tab 0 selects the asset-list report and any other tab the summary report, so each pool has
    // two titles.
    const bool list = m_tabs->currentIndex() == 0;
    if (m_lowValueOnly)
        return list ? QStringLiteral("Low-Value Pool Statement") : QStringLiteral("Low-Value Pool Summary");
    // For example, the Long Life pool on the summary tab runs "Long Life SBE Pool Summary".
    switch (poolType()) {
    case PoolGeneral:
        return list ? QStringLiteral("Asset List for General SBE Pool") : QStringLiteral("General SBE Pool Summary");
    case PoolLongLife:
        return list ? QStringLiteral("Asset List for Long Life SBE Pool") : QStringLiteral("Long Life SBE Pool Summary");
    case PoolLowValue:
        return list ? QStringLiteral("Asset List for Low Value Pool") : QStringLiteral("Low-Value Pool Summary");
    default:
        return list ? QStringLiteral("Asset List for Software Pool") : QStringLiteral("Software Pool Summary");
    }
}

void PoolListWindow::refresh()
{
    const int pool = poolType();
    // The status line comes from the company texts, so it is re-read on every refresh.
    m_status->setText(PoolStatusText(m_file.companyTexts(), pool));
    // The software pool has no sales.
    m_assets->setColumnHidden(4, pool == PoolSoftware);
    m_assets->setColumnHidden(5, pool == PoolSoftware);
    // The asset list is filled before the summary; the two read the pool independently, so their
    // order does not matter to their results.
    fillAssets();
    fillSummary();
}

void PoolListWindow::fillAssets()
{
    // The current row is kept and clamped back into range after the reload, so a reload such as a
    // pool change selects a nearby row rather than none.
    const int keep = m_assets->currentRow();
    m_rows = LoadPooledAssets(m_file.db(), poolType());
    // With "Search in: Name" the rows are sorted by description, ignoring case. The stable sort
    // keeps the loaded order among equal names, and look() then walks the rows in this displayed
    // order.
    if (m_searchIn->currentIndex() == 1)
        std::stable_sort(m_rows.begin(), m_rows.end(), [](const PooledAssetRow &a, const PooledAssetRow &b) {
            return a.description.compare(b.description, Qt::CaseInsensitive) < 0;
        });
    const QString money = m_file.state().MoneyFormat;
    // The old items are cleared before the row count changes, so a shorter list leaves no stale
    // cells.
    m_assets->clearContents();
    m_assets->setRowCount(int(m_rows.size()));
    for (int r = 0; r < int(m_rows.size()); ++r) {
        const PooledAssetRow &a = m_rows[std::size_t(r)];
        // The sale amount is shown only when a sale date exists, even if the row carries an
        // amount.
        setCells(m_assets, r,
                 {a.assetId, a.description, dateOrBlank(a.acquired), FormatMoney(a.cost, money), dateOrBlank(a.sold),
                  a.sold.isNull() ? QString() : FormatMoney(a.saleAmount, money)},
                 3);
    }
    // For example, current row 7 with five assets reloaded selects row 4; with no assets nothing
    // is selected.
    if (!m_rows.empty())
        m_assets->selectRow(std::clamp(keep, 0, int(m_rows.size()) - 1));
    m_count->setText(QString::number(m_rows.size()));
    // The count, the grid or empty label, and the Edit button all follow whether any rows were
    // loaded.
    m_assets->setVisible(!m_rows.empty());
    m_empty->setVisible(m_rows.empty());
    m_edit->setEnabled(!m_rows.empty());
}

void PoolListWindow::fillSummary()
{
    const int pool = poolType();
    // The ledger also takes the system settings, and its rows are reloaded on every refresh.
    const std::vector<PoolLedgerRow> ledger = LoadPoolLedger(m_file.db(), m_file.settings(), pool);
    const QString money = m_file.state().MoneyFormat;
    QStringList headers;
    // Each pool kind has its own column layout and its own balance rule above the grid: the
    // low-value pool has six columns, and the software pool and every other pool have seven each.
    if (pool == PoolLowValue) {
        headers = {QStringLiteral("Year"), QStringLiteral("Opening Bal."), QStringLiteral("Assets Pooled"),
                   QStringLiteral("Depreciation"), QStringLiteral("Sale Proceeds"), QStringLiteral("Closing Bal.")};
        m_rule->setText(QStringLiteral("Opening Balance + New/Old Assets Pooled - Depreciation - Sale Proceeds = Closing Balance"));
    } else if (pool == PoolSoftware) {
        headers = {QStringLiteral("Year"), QStringLiteral("Assets Pooled"), QStringLiteral("Year 1"), QStringLiteral("Year 2"),
                   QStringLiteral("Year 3"), QStringLiteral("Year 4"), QStringLiteral("Closing Balance")};
        m_rule->setText(QStringLiteral("Assets Pooled - Depreciation of Years 1 to 4 = Closing Balance"));
    } else {
        headers = {QStringLiteral("Year"), QStringLiteral("Opening Balance"), QStringLiteral("Assets Pooled"),
                   QStringLiteral("Adjustments"), QStringLiteral("Depreciation"), QStringLiteral("Sale Proceeds"),
                   QStringLiteral("Closing Balance")};
        m_rule->setText(
            QStringLiteral("Opening Balance + Assets Pooled + Adjustments - Depreciation - Sale Proceeds = Closing Balance"));
    }
    // clear() also removes the header items, so the headers and widths are set again on each fill;
    // the column count changes with the pool.
    m_summary->clear();
    m_summary->setColumnCount(int(headers.size()));
    m_summary->setHorizontalHeaderLabels(headers);
    m_summary->setRowCount(int(ledger.size()));
    for (int c = 0; c < headers.size(); ++c)
        m_summary->setColumnWidth(c, c == 0 ? 110 : 130);
    for (int r = 0; r < int(ledger.size()); ++r) {
        const PoolLedgerRow &y = ledger[std::size_t(r)];
        // A shorthand so that every money cell uses the file's money format.
        auto m = [&](Money v) { return FormatMoney(v, money); };
        QStringList cells;
        // The cell lists follow the header list chosen above, so the header list and the cell list
        // for each pool kind must have the same length.
        if (pool == PoolLowValue)
            cells = {y.yearRange, m(y.openBalance), m(y.pooled), m(y.shownDepreciation), m(y.sales), m(y.shownClosing)};
        else if (pool == PoolSoftware)
            cells = {y.yearRange, m(y.pooled), m(y.depreciationByYear[0]), m(y.depreciationByYear[1]),
                     m(y.depreciationByYear[2]), m(y.depreciationByYear[3]), m(y.shownClosing)};
        else
            cells = {y.yearRange, m(y.openBalance), m(y.pooled), m(y.adjustments), m(y.shownDepreciation), m(y.sales),
                     m(y.shownClosing)};
        // The year range in column 0 stays left-aligned, and every amount after it is
        // right-aligned.
        setCells(m_summary, r, cells, 1);
    }
    // The rate line under the summary comes from the same text as the information window's rate
    // line.
    m_rates->setText(ratesText(m_file.settings(), pool));
}

// "Look for:" completes against the ID or the name and moves the list to the row found.
void PoolListWindow::look(const QString &typed)
{
    // Text that is empty or only spaces leaves the selection where it is.
    const QString t = typed.trimmed();
    if (t.isEmpty())
        return;
    const bool byName = m_searchIn->currentIndex() == 1;
    for (int r = 0; r < int(m_rows.size()); ++r) {
        const PooledAssetRow &a = m_rows[std::size_t(r)];
        const QString text = byName ? a.description : a.assetId;
        // In ID mode, a hit is either a case-insensitive prefix match or typed text that formats
        // to exactly the listed ID. This lets text that is not a literal prefix still find its
        // asset.
        const bool hit = byName ? text.startsWith(t, Qt::CaseInsensitive)
                                : text.startsWith(t, Qt::CaseInsensitive) || FormatAssetID(t) == text;
        // The first hit in displayed order wins; with no hit the selection does not move.
        if (hit) {
            m_assets->selectRow(r);
            return;
        }
    }
}

bool PoolListWindow::editRow(int row)
{
    // Invalid rows, including -1 from currentRow, return false and emit nothing.
    if (row < 0 || row >= int(m_rows.size()))
        return false;
    // The window does not open the asset itself; whoever is connected to the signal decides.
    emit openAssetRequested(m_rows[std::size_t(row)].assetSeq);
    return true;
}

PoolInformationWindow::PoolInformationWindow(AssetFile &file, Prompter &prompter, bool lowValueOnly, QWidget *parent)
    : DocumentView(parent), m_file(file), m_prompter(prompter)
{
    setWindowTitle(lowValueOnly ? QStringLiteral("Low-Value Pool Information") : QStringLiteral("Pool Information"));
    // The file state supplies the current year's reform flag and the money format.
    const OpenFileState &state = file.state();
    const SystemSettings &s = file.settings();
    auto *layout = new QVBoxLayout(this);
    if (lowValueOnly) {
        // The low-value variant is a single pool tab with OK, Cancel and Help, and no tab widget.
        layout->addWidget(poolTab(PoolLowValue, false), 1);
        auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, this);
        // Nothing on tblSystem is editable here: OK and Cancel both just close.
        connect(buttons, &QDialogButtonBox::accepted, this, [this] { closeView(); });
        connect(buttons, &QDialogButtonBox::rejected, this, [this] { closeView(); });
        connect(buttons, &QDialogButtonBox::helpRequested, this, [this] { OpenHelp(m_prompter, HelpTopic::AssetPools); });
        InstallHelpKey(this, [this] { OpenHelp(m_prompter, HelpTopic::AssetPools); });
        layout->addWidget(buttons);
    } else {
        m_tabs = new QTabWidget(this);
        m_tabs->setObjectName(QStringLiteral("tabs"));
        // In a year marked reform2012 the General tab carries no life-limit text and no Long Life
        // tab is added.
        const bool reform = state.ThisYear.reform2012;
        m_tabs->addTab(poolTab(PoolGeneral, !reform), QStringLiteral("General SBE Pool"));
        if (!reform)
            m_tabs->addTab(poolTab(PoolLongLife, true), QStringLiteral("Long Life SBE Pool"));
        // The Low Value and Software tabs never show life limits, whatever the year.
        QWidget *low = poolTab(PoolLowValue, false);
        m_tabs->addTab(low, QStringLiteral("Low Value Pool"));
        m_tabs->addTab(poolTab(PoolSoftware, false), QStringLiteral("Software Development Pool"));
        layout->addWidget(m_tabs, 1);
        QPushButton *close = makeButton(this, QStringLiteral("cmdClose"), QStringLiteral("Cl&ose"));
        QPushButton *help = makeButton(this, QStringLiteral("cmdHelp"), QStringLiteral("&Help"));
        auto *buttons = new QHBoxLayout;
        buttons->addStretch(1);
        buttons->addWidget(close);
        buttons->addWidget(help);
        layout->addLayout(buttons);
        connect(close, &QPushButton::clicked, this, [this] { closeView(); });
        // Help here opens the guide's contents rather than a single section.
        connect(help, &QPushButton::clicked, this, [this] { OpenUserGuide(m_prompter); });
    }
    Q_UNUSED(s)
    resize(900, 560);
}

QWidget *PoolInformationWindow::poolTab(int poolType, bool showLifeLimits)
{
    const SystemSettings &s = m_file.settings();
    auto *tab = new QWidget(this);
    // Each tab's object name is built from the negated pool type, so every pool's tab gets its own
    // name.
    tab->setObjectName(QStringLiteral("tabPool%1").arg(-poolType));
    auto *form = new QFormLayout;
    // Every tab begins with the pool's status line from the company texts.
    auto *status = new QLabel(PoolStatusText(m_file.companyTexts(), poolType), tab);
    status->setObjectName(QStringLiteral("lblStatus"));
    form->addRow(QStringLiteral("Pool Status:"), status);
    if (poolType == PoolLowValue) {
        // The pooling flag decides both this caption and whether the rows below are shown.
        auto *pooled = new QLabel(s.pooling ? QStringLiteral("New Low-Cost Assets are Pooled")
                                            : QStringLiteral("New Low-Cost Assets are Not Pooled"),
                                  tab);
        pooled->setObjectName(QStringLiteral("lblPooled"));
        form->addRow(pooled);
        // The rates and the pooling panel only when the file pools low-cost assets.
        if (s.pooling) {
            // The start year, the upper limit and the rates describe pooling, so they appear only
            // when pooling is on.
            form->addRow(QStringLiteral("Pooling started in Financial Year:"),
                         new QLabel(PoolYearRange(s.poolingStartYear), tab));
            form->addRow(QStringLiteral("Upper Limit for Low-Cost Assets:"),
                         new QLabel(FormatMoney(s.poolingLimit, m_file.state().MoneyFormat), tab));
            form->addRow(new QLabel(ratesText(s, poolType), tab));
        }
        auto *note = new QLabel(QStringLiteral("The Low-Cost Pool limit and depreciation rates can only be changed in the"
                                               " \"Start New Year\" process."),
                                tab);
        note->setWordWrap(true);
        form->addRow(note);
    } else {
        // The life-limit sentence appears only when showLifeLimits is set, and the constructor
        // sets it only outside reform2012 years.
        if (poolType == PoolGeneral && showLifeLimits)
            form->addRow(new QLabel(QStringLiteral("Assets with the Effective Life of less than %1 years will qualify for"
                                                   " entry into the General SBE Pool.")
                                        .arg(s.generalPoolLimit),
                                    tab));
        if (poolType == PoolLongLife && showLifeLimits)
            form->addRow(new QLabel(QStringLiteral("Assets with the Effective Life of less than %1 years or more will"
                                                   " qualify for entry into the Long Life SBE Pool")
                                        .arg(s.longLifePoolLimit),
                                    tab));
        // Pools other than the low-value pool always show their rate line.
        form->addRow(new QLabel(ratesText(s, poolType), tab));
    }
    // One accounts grid per tab, bound to its pool through setGroup and kept in m_grids so that
    // accounts() can find it.
    auto *grid = new GroupAccountsGrid(m_file, m_prompter, tab);
    grid->setObjectName(QStringLiteral("gridAccounts"));
    grid->setGroup(poolType);
    m_grids.push_back(grid);
    auto *v = new QVBoxLayout(tab);
    v->addLayout(form);
    v->addWidget(grid);
    v->addStretch(1);
    return tab;
}

// A linear search that returns the first grid whose group matches. It returns null when that pool
// has no tab, such as the long-life pool in a reform2012 year.
GroupAccountsGrid *PoolInformationWindow::accounts(int poolType) const
{
    for (GroupAccountsGrid *g : m_grids)
        if (g->group() == poolType)
            return g;
    return nullptr;
}

} // namespace fx::ui
