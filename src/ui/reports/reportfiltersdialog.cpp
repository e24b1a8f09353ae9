/*
 * Builds the report filter dialog, with one group box per kind of filter, each shown only when the
 * report entry asks for it. The file also holds a month strip widget and the look-up sources the
 * fields use. The constructor creates every panel, hidden or not, so fill and collect can use
 * every widget without checking. fill copies the stored ReportParameters into the widgets and
 * collect reads them back into FilterAnswers. Defaults resets the parameters and refills; OK
 * collects and, on a bad date, warns and stays open, and otherwise passes the answers through
 * StoreFilterAnswers and writes the result back to the caller's parameters. Month cells count from
 * the financial year's first month.
 */
#include "ui/reports/reportfiltersdialog.h"

#include "ui/common/fields.h"

#include "ledger/grouplist.h"
#include "register/choosers.h"
#include "store/assetfile.h"
#include "store/codetables.h"
#include "store/database.h"
#include "ui/common/dialogprompter.h"
#include "ui/common/help.h"
#include "ui/reports/lookupfield.h"
#include "ui/reports/reportsdesktop.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QShortcut>
#include <QVBoxLayout>

namespace fx::ui {

namespace {

// The fill for strip cells up to the selected one; text on these cells is drawn white.
constexpr QColor kStripFill(0x00, 0x40, 0x80);

// This gives a calendar month's place in the financial year, from 0 to 11. With a first month of
// 7, month 3 gives (3 - 7 + 12) % 12 = 8, and month 7 gives 0.
int cellOfMonth(int month, int firstMonth)
{
    return (month - firstMonth + 12) % 12;
}

QString dateText(Day d)
{
    // A null day shows as empty text.
    return d.isNull() ? QString() : d.toString();
}

// Builds a one-row table of 44-pixel cells with no headers, no editing and no scroll bars, sized
// to fit its cells exactly; the report levels and the months use it.
QTableWidget *cellRow(const QStringList &captions, QWidget *parent)
{
    auto *t = new QTableWidget(1, int(captions.size()), parent);
    t->horizontalHeader()->hide();
    t->verticalHeader()->hide();
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setSelectionBehavior(QAbstractItemView::SelectItems);
    t->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    t->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    for (int c = 0; c < captions.size(); ++c) {
        auto *item = new QTableWidgetItem(captions[c]);
        item->setTextAlignment(Qt::AlignCenter);
        t->setItem(0, c, item);
        t->setColumnWidth(c, 44);
    }
    // The height and width are fixed to the cells plus both frame edges, so no empty space or
    // scrolling appears.
    t->setFixedHeight(t->rowHeight(0) + 2 * t->frameWidth());
    t->setFixedWidth(44 * int(captions.size()) + 2 * t->frameWidth());
    return t;
}

} // namespace

QList<LookupRecord> GroupRecords(AssetFile &file)
{
    QList<LookupRecord> out;
    for (const GroupListRow &g : LoadGroupList(file.db()))
        out << LookupRecord{g.key, g.name, QString()};
    return out;
}

QList<LookupRecord> CardRecords(AssetFile &file, int cardType)
{
    QList<LookupRecord> out;
    for (const TypeAheadHit &card : CardsOfType(file.db(), cardType))
        out << LookupRecord{card.key, card.text, QString()};
    return out;
}

LookupSource AssetLookupSource(AssetFile &file)
{
    // The source keeps a pointer to the file's database, so it must not be used after that
    // database is gone.
    Database *db = &file.db();
    const auto record = [](const AssetIdRow &a) { return LookupRecord{a.key, a.displayId, a.description}; };
    LookupSource source;
    source.find = [db, record](const QString &text) -> std::optional<LookupRecord> {
        const auto a = DetailAssetWithDisplayId(*db, text);
        return a ? std::optional(record(*a)) : std::nullopt;
    };
    source.ofKey = [db, record](std::int64_t seq) -> std::optional<LookupRecord> {
        const auto a = DetailAssetOfKey(*db, seq);
        return a ? std::optional(record(*a)) : std::nullopt;
    };
    source.complete = [db, record](const QString &text, int limit) {
        QList<LookupRecord> out;
        for (const AssetIdRow &a : DetailAssetIdsStartingWith(*db, text, limit))
            out << record(a);
        return out;
    };
    // The scan position travels in the QVariant as a three-item list (numeric, id, key) and is
    // rebuilt into an AssetIdPosition on the next call; null starts from the beginning.
    source.scan = [db, record](const QString &text, const QVariant &after, int rows) {
        std::optional<AssetIdPosition> from;
        if (!after.isNull()) {
            const QVariantList at = after.toList();
            from = AssetIdPosition{at.value(0).toLongLong(), at.value(1).toString(), at.value(2).toLongLong()};
        }
        const AssetIdPart part = DetailAssetIdsContaining(*db, text, from, rows);
        LookupPart out;
        for (const AssetIdRow &a : part.matches)
            out.matches << record(a);
        // A null reached tells the chooser the end was reached.
        if (part.reached)
            out.reached = QVariantList{qlonglong(part.reached->numeric), part.reached->id, qlonglong(part.reached->key)};
        return out;
    };
    return source;
}

// ---------------------------------------------------------------------------------------------

MonthStrip::MonthStrip(const QStringList &monthNames, QWidget *parent) : QWidget(parent), m_names(monthNames)
{
    setMouseTracking(false);
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(QStringLiteral("Report for period"));
}

QSize MonthStrip::sizeHint() const
{
    return QSize(12 * 40, fontMetrics().height() + 10);
}

QSize MonthStrip::minimumSizeHint() const
{
    return QSize(12 * 30, fontMetrics().height() + 10);
}

void MonthStrip::setSelectedCell(int cell)
{
    // -1 means no month is selected, and other values are clamped into -1 to 11.
    m_cell = std::clamp(cell, -1, 11);
    update();
}

int MonthStrip::cellAt(int x) const
{
    // The cell width is rounded and kept at least 1, so a zero-width strip does not divide by
    // zero; x past the last cell gives cell 11. At a width of 480, cells are 40 wide and x 95
    // gives cell 2.
    const int cellWidth = std::max(1, qRound(width() / 12.0));
    return std::clamp(x / cellWidth, 0, 11);
}

void MonthStrip::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const double w = width() / 12.0;
    for (int c = 0; c < 12; ++c) {
        const QRectF r(c * w, 0, w, height() - 1);
        // Every cell up to and including the selected one is filled, so the strip shows a period
        // from the year's first month to the chosen month; -1 fills none.
        const bool filled = c <= m_cell;
        p.fillRect(r, filled ? kStripFill : palette().base().color());
        p.setPen(palette().mid().color());
        p.drawRect(r);
        p.setPen(filled ? Qt::white : palette().text().color());
        p.drawText(r, Qt::AlignCenter, m_names.value(c));
    }
    if (hasFocus()) {
        p.setPen(QPen(palette().highlight().color(), 1, Qt::DotLine));
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

void MonthStrip::mousePressEvent(QMouseEvent *event)
{
    // A press always emits, even when the cell does not change.
    setSelectedCell(cellAt(int(event->position().x())));
    emit cellChosen(m_cell);
}

void MonthStrip::mouseMoveEvent(QMouseEvent *event)
{
    // Only drags with the left button held move the selection.
    if (!(event->buttons() & Qt::LeftButton))
        return;
    // Dragging left of the strip selects the first cell, and the signal fires only when the cell
    // changes.
    const int cell = cellAt(int(std::max(0.0, event->position().x())));
    if (cell != m_cell) {
        setSelectedCell(cell);
        emit cellChosen(m_cell);
    }
}

// ---------------------------------------------------------------------------------------------

ReportFiltersDialog::ReportFiltersDialog(const ReportEntry &entry, AssetFile &file, ReportParameters &params, QWidget *parent)
    : QDialog(parent), m_entry(entry), m_file(file), m_params(params)
{
    setWindowTitle(QStringLiteral("Report Filters"));
    setObjectName(QStringLiteral("ReportFilters"));
    auto *layout = new QVBoxLayout(this);
    auto *caption = new QLabel(entry.title, this);
    caption->setObjectName(QStringLiteral("caption"));
    QFont f = caption->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() + 2);
    caption->setFont(f);
    caption->setAlignment(Qt::AlignCenter);
    layout->addWidget(caption);

    const bool rec = entry.reconciliation;
    // The financial year starts in FinYearStart's month when it is set, and otherwise in
    // FirstMonth; that month is the first cell of the strip and of the month row.
    const int firstMonth = file.state().FinYearStart.isNull() ? file.state().FirstMonth : file.state().FinYearStart.month();
    const QStringList months = FinancialYearMonthNames(firstMonth);

    // Selected group.
    QGroupBox *box = addPanel(QStringLiteral("Group"), QStringLiteral("Asset Group"), entry.asks(Ask::SelectedGroup));
    {
        // Every panel's widgets are built even when the panel is hidden, because fill and collect
        // use them all.
        auto *g = new QGridLayout(box);
        m_groupAll = new QButtonGroup(box);
        auto *all = new QRadioButton(QStringLiteral("All Asset Groups"), box);
        auto *one = new QRadioButton(QStringLiteral("Selected Asset Group:"), box);
        m_groupAll->addButton(all, 0);
        m_groupAll->addButton(one, 1);
        m_group = new LookupField(QStringLiteral("Choose an Asset Group"), box);
        m_group->setRecords(GroupRecords(file));
        g->addWidget(all, 0, 0);
        g->addWidget(one, 1, 0);
        g->addWidget(m_group, 1, 1);
        // Choosing a group checks the Selected button, and checking All empties the field, so
        // collect stores key 0.
        connect(m_group, &LookupField::chosen, this, [one] { one->setChecked(true); });
        connect(all, &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                m_group->clear();
        });
    }

    // Selected card or location.
    const bool locationPanel = entry.asks(Ask::SelectedLocation);
    // This panel serves as the location panel when the entry asks for a location, and it is shown
    // for a card too.
    box = addPanel(QStringLiteral("Card"), locationPanel ? QStringLiteral("Location") : QStringLiteral("Card"),
                   entry.asks(Ask::SelectedCard) || locationPanel);
    {
        auto *g = new QGridLayout(box);
        m_cardAll = new QButtonGroup(box);
        auto *all = new QRadioButton(locationPanel ? QStringLiteral("All Locations") : QStringLiteral("All Cards"), box);
        auto *one = new QRadioButton(locationPanel ? QStringLiteral("Selected Location") : QStringLiteral("Selected Card"), box);
        m_cardAll->addButton(all, 0);
        m_cardAll->addButton(one, 1);
        m_card = new LookupField(locationPanel ? QStringLiteral("Choose a Location") : QStringLiteral("Choose a Card"), box);
        g->addWidget(all, 0, 0);
        g->addWidget(one, 1, 0);
        g->addWidget(m_card, 1, 1);
        connect(m_card, &LookupField::chosen, this, [one] { one->setChecked(true); });
        connect(all, &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                m_card->clear();
        });
    }

    // Book, notional or actual values; "Group by" in the reconciliation variant.
    box = addPanel(QStringLiteral("BookNotionalActual"), rec ? QStringLiteral("Group by") : QStringLiteral("Report on"),
                   entry.asks(Ask::BookNotionalActual) || rec);
    // Button ids are the stored values: 0 and 1 for booked and found, or 0 to 2 for book, notional
    // and actual.
    m_bookNotionalActual = rec ? radios(box, {QStringLiteral("Location Booked"), QStringLiteral("Location Found")})
                               : radios(box, {QStringLiteral("Asset Book Values"), QStringLiteral("Asset Notional Values"),
                                              QStringLiteral("Asset Actual Values")});

    // Date range.
    box = addPanel(QStringLiteral("DateRange"), QStringLiteral("Date Range"), entry.asks(Ask::DateRange));
    {
        auto *form = new QFormLayout(box);
        m_dateFrom = new DayField(box);
        m_dateTo = new DayField(box);
        // Both date fields take the file's Epoch as their pivot, and collect passes that pivot to
        // TypedDayProblem.
        m_dateFrom->setPivot(file.state().Epoch);
        m_dateTo->setPivot(file.state().Epoch);
        form->addRow(QStringLiteral("Date From:"), m_dateFrom);
        form->addRow(QStringLiteral("Date To:"), m_dateTo);
    }

    // Report for period: the month strip.
    box = addPanel(QStringLiteral("Period"), QStringLiteral("Report for period"),
                   entry.asks(Ask::DepreciatedTo) || entry.asks(Ask::MonthTo));
    {
        auto *v = new QVBoxLayout(box);
        m_strip = new MonthStrip(months, box);
        v->addWidget(m_strip);
    }

    // Report level.
    const int levels = std::max(2, entry.reportLevels);
    box = addPanel(QStringLiteral("ReportLevel"), QStringLiteral("Report Level"), entry.asks(Ask::ReportLevel));
    {
        auto *v = new QVBoxLayout(box);
        QStringList captions;
        // There are always at least two level cells, with captions running from 1 to levels.
        for (int i = 1; i <= levels; ++i)
            captions << QStringLiteral("  %1").arg(i);
        m_levels = cellRow(captions, box);
        m_levels->setSelectionMode(QAbstractItemView::SingleSelection);
        v->addWidget(m_levels, 0, Qt::AlignLeft);
    }

    // Asset range.
    box = addPanel(QStringLiteral("AssetRange"), QStringLiteral("Assets"), entry.asks(Ask::SelectedAsset));
    {
        auto *g = new QGridLayout(box);
        m_assetAll = new QButtonGroup(box);
        auto *all = new QRadioButton(QStringLiteral("All Assets"), box);
        auto *range = new QRadioButton(QStringLiteral("Asset Range:"), box);
        m_assetAll->addButton(all, 0);
        m_assetAll->addButton(range, 1);
        // The register can be long: the fields read the assets as the user types.
        const LookupSource assets = AssetLookupSource(file);
        m_assetFrom = new LookupField(QStringLiteral("Choose an Asset"), box);
        m_assetTo = new LookupField(QStringLiteral("Choose an Asset"), box);
        m_assetFrom->setSource(assets);
        m_assetTo->setSource(assets);
        m_assetFromNote = new QLabel(box);
        m_assetToNote = new QLabel(box);
        g->addWidget(all, 0, 0);
        g->addWidget(range, 1, 0);
        g->addWidget(new QLabel(QStringLiteral("From"), box), 1, 1);
        g->addWidget(m_assetFrom, 1, 2);
        g->addWidget(m_assetFromNote, 1, 3);
        g->addWidget(new QLabel(QStringLiteral("To"), box), 2, 1);
        g->addWidget(m_assetTo, 2, 2);
        g->addWidget(m_assetToNote, 2, 3);
        g->setColumnStretch(3, 1);
        // From and To get the same handlers: choosing an asset checks Asset Range and shows the
        // asset's description beside its field.
        for (auto [field, note] : {std::pair{m_assetFrom, m_assetFromNote}, std::pair{m_assetTo, m_assetToNote}}) {
            connect(field, &LookupField::chosen, this, [range, note](std::int64_t, const QString &, const QString &text) {
                range->setChecked(true);
                note->setText(text);
            });
        }
        // All Assets empties both fields and both notes, so their keys become 0.
        connect(all, &QRadioButton::toggled, this, [this](bool on) {
            if (!on)
                return;
            m_assetFrom->clear();
            m_assetTo->clear();
            m_assetFromNote->clear();
            m_assetToNote->clear();
        });
    }

    // Months: a range of month cells.
    box = addPanel(QStringLiteral("Months"), QStringLiteral("Months"),
                   entry.asks(Ask::Months) || entry.asks(Ask::DepreciatedPeriod));
    {
        auto *v = new QVBoxLayout(box);
        m_months = cellRow(months, box);
        // A contiguous selection lets the user pick a run of months, and collect takes its
        // leftmost and rightmost columns.
        m_months->setSelectionMode(QAbstractItemView::ContiguousSelection);
        v->addWidget(m_months, 0, Qt::AlignLeft);
    }

    // Book or tax values; reconciled or not in the reconciliation variant.
    box = addPanel(QStringLiteral("BookTax"), rec ? QStringLiteral("Show") : QStringLiteral("Report on"),
                   entry.asks(Ask::BookTax) || rec);
    m_bookTax = rec ? radios(box, {QStringLiteral("All Assets"), QStringLiteral("Assets Reconciled"),
                                   QStringLiteral("Assets Not Reconciled")})
                    : radios(box, {QStringLiteral("Asset Book Values"), QStringLiteral("Asset Tax Values")});

    // Asset list selection and order.
    box = addPanel(QStringLiteral("AssetList"), QStringLiteral("Asset Selection"), entry.asks(Ask::AssetListSelectAssets));
    {
        auto *form = new QFormLayout(box);
        m_selection = new QComboBox(box);
        m_selection->addItems(AssetSelectionTexts());
        m_order = new QComboBox(box);
        m_order->addItems(AssetOrderTexts());
        form->addRow(QStringLiteral("Select:"), m_selection);
        form->addRow(QStringLiteral("Order by:"), m_order);
    }

    box = addPanel(QStringLiteral("Journals"), QStringLiteral("Journals"), entry.asks(Ask::Journals));
    m_journals = radios(box, JournalChoiceTexts());
    box = addPanel(QStringLiteral("Transactions"), QStringLiteral("Transactions"), entry.asks(Ask::Transactions));
    // The transaction choices are laid out in two columns.
    m_transactions = radios(box, TransactionChoiceTexts(), 2);
    box = addPanel(QStringLiteral("CardType"), QStringLiteral("Card Type"), entry.asks(Ask::CardType));
    m_cardType = radios(box, {QStringLiteral("Locations"), QStringLiteral("Cost Centres"), QStringLiteral("Vendor"),
                              QStringLiteral("Custodian")});
    // Card type ids 0 to 3 map to card types 1 to 4. Clicking one reloads the card list and goes
    // back to All Cards, except when the panel is for locations.
    connect(m_cardType, &QButtonGroup::idClicked, this, [this](int id) {
        if (!m_entry.asks(Ask::SelectedLocation)) {
            loadCards(id + 1);
            m_cardAll->button(0)->setChecked(true);
        }
    });
    box = addPanel(QStringLiteral("HeaderSort"), QStringLiteral("Header Order"), entry.asks(Ask::AssetListSelectedHeaderSort));
    m_headerSort = radios(box, {QStringLiteral("Header ID"), QStringLiteral("Header Name")});

    box = addPanel(QStringLiteral("CardIdentifiers"), QStringLiteral("Cards"), entry.asks(Ask::CardTypeIdentifiers));
    {
        auto *form = new QFormLayout(box);
        m_identifierCardType = new QComboBox(box);
        // The index, from 0 to 5, is what collect stores as cardTypeFilter.
        m_identifierCardType->addItems({QStringLiteral("All Cards"), QStringLiteral("Locations"), QStringLiteral("Cost Centres"),
                                        QStringLiteral("Vendor"), QStringLiteral("Custodian"), QStringLiteral("Service Provider")});
        m_identifiers = new QLineEdit(box);
        m_identifiers->setMaxLength(26);
        m_postCode = new QLineEdit(box);
        m_postCode->setMaxLength(5);
        form->addRow(QStringLiteral("Card Type:"), m_identifierCardType);
        form->addRow(QStringLiteral("Identifiers:"), m_identifiers);
        form->addRow(QStringLiteral("Post Code:"), m_postCode);
    }
    box = addPanel(QStringLiteral("DepnMethod"), QStringLiteral("Depreciation Methods"), entry.asks(Ask::DepnMethod));
    m_depnMethod = radios(box, {QStringLiteral("All Methods"), QStringLiteral("Full Depreciation on Purchase"),
                                QStringLiteral("Prime Cost and Diminishing Value")});

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    QPushButton *defaults = buttons->addButton(QStringLiteral("&Defaults"), QDialogButtonBox::ResetRole);
    defaults->setObjectName(QStringLiteral("defaults"));
    layout->addStretch(1);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &ReportFiltersDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(defaults, &QPushButton::clicked, this, &ReportFiltersDialog::resetToDefaults);
    // fill runs after every widget exists, since it touches all of them.
    fill();
    // The help key opens the Report Filters help topic.
    connect(new QShortcut(QKeySequence::HelpContents, this), &QShortcut::activated, this, [this] {
        DialogPrompter prompter(this);
        OpenHelp(prompter, HelpTopic::ReportFilters);
    });
}

QGroupBox *ReportFiltersDialog::addPanel(const QString &name, const QString &title, bool shown)
{
    auto *box = new QGroupBox(title, this);
    box->setObjectName(QStringLiteral("panel") + name);
    box->setVisible(shown);
    // This relies on the dialog's layout being the QVBoxLayout made first in the constructor.
    // Panels appear in creation order, above the stretch and buttons added last.
    static_cast<QVBoxLayout *>(layout())->addWidget(box);
    m_panels.insert(name, box);
    // The shown flag is kept on the box, and the box is registered by name for panel().
    box->setProperty("shownByFlags", shown);
    return box;
}

QGroupBox *ReportFiltersDialog::panel(const QString &name) const
{
    return m_panels.value(name);
}

QButtonGroup *ReportFiltersDialog::radios(QGroupBox *box, const QStringList &texts, int columns)
{
    auto *group = new QButtonGroup(box);
    auto *grid = new QGridLayout(box);
    // Buttons fill each column top to bottom: 10 texts in 2 columns make 5 rows, and button i goes
    // to row i % 5, column i / 5.
    const int rows = int((texts.size() + columns - 1) / columns);
    for (int i = 0; i < texts.size(); ++i) {
        auto *b = new QRadioButton(texts[i], box);
        // Each button's id is its index in texts, which is the value fill checks and collect
        // stores.
        group->addButton(b, i);
        grid->addWidget(b, i % rows, i / rows);
    }
    return group;
}

void ReportFiltersDialog::loadCards(int cardType)
{
    m_card->setRecords(CardRecords(m_file, cardType));
    // The field is cleared because its key belonged to the previous card type.
    m_card->clear();
}

void ReportFiltersDialog::fill()
{
    const ReportParameters &p = m_params;
    const OpenFileState &state = m_file.state();
    const int firstMonth = state.FinYearStart.isNull() ? state.FirstMonth : state.FinYearStart.month();

    m_group->setSeq(p.groupSeq);
    // Selected is checked only when the stored key was found; an unknown key falls back to All.
    m_groupAll->button(m_group->seq() > 0 ? 1 : 0)->setChecked(true);

    const bool location = m_entry.asks(Ask::SelectedLocation);
    // Location reports load location cards; other reports load the stored card type, clamped to 1
    // to 4.
    loadCards(location ? int(CardLocation) : std::clamp(p.cardType, 1, 4));
    m_card->setSeq(location ? p.locationSeq : p.cardSeq);
    m_cardAll->button(m_card->seq() > 0 ? 1 : 0)->setChecked(true);

    if (m_entry.reconciliation)
        m_bookNotionalActual->button(std::clamp(p.locationBookedFound, 0, 1))->setChecked(true);
    else
        m_bookNotionalActual->button(std::clamp(p.bookNotionalActual, 0, 2))->setChecked(true);
    m_dateFrom->setText(dateText(p.dateFrom));
    m_dateTo->setText(dateText(p.dateTo));

    // The strip shows monthTo only when the entry asks for MonthTo without DepreciatedTo, and
    // shows depreciatedTo otherwise.
    const Day stripDate = m_entry.asks(Ask::MonthTo) && !m_entry.asks(Ask::DepreciatedTo) ? p.monthTo : p.depreciatedTo;
    // A depreciatedTo in March with a year starting in July gives cell 8, filling July to March; a
    // null date selects no cell.
    m_strip->setSelectedCell(stripDate.isNull() ? -1 : cellOfMonth(stripDate.month(), firstMonth));

    const int levels = m_levels->columnCount();
    // The level comes from the two-level or three-level setting, and a stored level of 0 or one
    // past the cells picks the last cell: with 3 cells, a stored 5 becomes 3, which is column 2.
    int level = m_entry.reportLevels == 2 ? p.reportLevelOf2 : p.reportLevelOf3;
    if (level <= 0 || level > levels)
        level = levels;
    m_levels->clearSelection();
    m_levels->setCurrentCell(0, level - 1);

    // setText resolves the key from the text, so a stored ID that no asset has leaves key 0 and an
    // empty note.
    m_assetFrom->setText(p.assetIdFrom.isEmpty() ? QString() : FormatAssetID(p.assetIdFrom));
    m_assetTo->setText(p.assetIdTo.isEmpty() ? QString() : FormatAssetID(p.assetIdTo));
    auto noteOf = [](LookupField *f) {
        const auto r = f->match();
        return r ? r->note : QString();
    };
    m_assetFromNote->setText(noteOf(m_assetFrom));
    m_assetToNote->setText(noteOf(m_assetTo));
    // Range is checked whenever a From ID is stored, even one that matches no asset.
    m_assetAll->button(p.assetIdFrom.isEmpty() ? 0 : 1)->setChecked(true);

    m_months->clearSelection();
    // The stored months are clamped to 1 to 12 and turned into cells, and the range is ordered.
    // With the year starting in July, a From of 3 and a To of 8 give cells 8 and 1, which select
    // columns 1 to 8.
    const int fromCell = cellOfMonth(std::clamp(p.monthFrom, 1, 12), firstMonth);
    const int toCell = cellOfMonth(std::clamp(p.monthToNumber, 1, 12), firstMonth);
    m_months->setRangeSelected(QTableWidgetSelectionRange(0, std::min(fromCell, toCell), 0, std::max(fromCell, toCell)), true);

    if (m_entry.reconciliation)
        m_bookTax->button(std::clamp(p.reconciled, 0, 2))->setChecked(true);
    else
        m_bookTax->button(std::clamp(p.bookTax, 0, 1))->setChecked(true);
    // Each stored choice is clamped into its widget's range, so a stray value still checks some
    // button instead of asking button() for an id it lacks.
    m_selection->setCurrentIndex(std::clamp(p.assetSelection, 0, 2));
    m_order->setCurrentIndex(std::clamp(p.assetOrder, 0, 4));
    m_journals->button(std::clamp(p.journals, 0, 2))->setChecked(true);
    m_transactions->button(std::clamp(p.transactions, 0, 9))->setChecked(true);
    // Card types 1 to 4 map to buttons 0 to 3.
    m_cardType->button(std::clamp(p.cardType, 1, 4) - 1)->setChecked(true);
    m_headerSort->button(std::clamp(p.headerOrder, 0, 1))->setChecked(true);
    m_identifierCardType->setCurrentIndex(std::clamp(p.cardTypeFilter, 0, 5));
    m_identifiers->setText(p.identifiers);
    m_postCode->setText(p.postCode);
    m_depnMethod->button(std::clamp(p.depnMethod, 0, 2))->setChecked(true);
}

void ReportFiltersDialog::resetToDefaults()
{
    // The reset writes straight into the caller's parameters, so the defaults stay even if the
    // dialog is then cancelled.
    ResetReportParameters(m_params, m_file.state());
    fill();
}

void ReportFiltersDialog::placeFor(QWidget *mainWindow, int openDocumentWindows)
{
    if (!mainWindow)
        return;
    // Each open document window moves the dialog 23 pixels right and down from (28, 64) in the
    // main window: 2 windows give (74, 110).
    const int step = 23 * std::max(0, openDocumentWindows);
    move(mainWindow->mapToGlobal(QPoint(28 + step, 64 + step)));
}

std::optional<FilterAnswers> ReportFiltersDialog::collect(QString *problem) const
{
    FilterAnswers a;
    // Collection starts from the stored parameters, so values the dialog does not set keep what
    // they had.
    a.values = m_params;
    ReportParameters &v = a.values;
    // A key is stored only when Selected is checked, and the name only along with a key.
    v.groupSeq = m_groupAll->checkedId() == 1 ? m_group->seq() : 0;
    v.groupName = v.groupSeq > 0 ? m_group->text() : QString();
    const bool location = m_entry.asks(Ask::SelectedLocation);
    const std::int64_t cardSeq = m_cardAll->checkedId() == 1 ? m_card->seq() : 0;
    if (location) {
        v.locationSeq = cardSeq;
        v.locationName = cardSeq > 0 ? m_card->text() : QStringLiteral("All Locations");
    } else {
        v.cardSeq = cardSeq;
        v.cardName = cardSeq > 0 ? m_card->text() : QString();
    }
    if (m_entry.reconciliation) {
        // checkedId is -1 when no button is checked; max turns that into choice 0.
        v.locationBookedFound = std::max(0, m_bookNotionalActual->checkedId());
        v.reconciled = std::max(0, m_bookTax->checkedId());
    } else {
        v.bookNotionalActual = std::max(0, m_bookNotionalActual->checkedId());
        v.bookTax = std::max(0, m_bookTax->checkedId());
    }
    // Dates are checked only when the date panel is asked for. The first bad field gets focus, and
    // the problem is its own text or, when it has none, TypedDayProblem's.
    if (m_entry.asks(Ask::DateRange)) {
        for (auto [edit, target] : {std::pair{m_dateFrom, &v.dateFrom}, std::pair{m_dateTo, &v.dateTo}}) {
            if (!edit->isValidText()) {
                if (problem)
                    *problem = edit->problem().isEmpty() ? TypedDayProblem(edit->text(), edit->pivot()) : edit->problem();
                edit->setFocus();
                return std::nullopt;
            }
            *target = edit->value();
        }
    }
    a.stripMonthCell = m_strip->selectedCell();
    const QList<QTableWidgetSelectionRange> ranges = m_months->selectedRanges();
    if (!ranges.isEmpty()) {
        // The bounds start at from 11 and to 0 so any range narrows them; with no selection,
        // rowFromCell and rowToCell keep FilterAnswers' defaults.
        int from = 11, to = 0;
        for (const auto &r : ranges) {
            from = std::min(from, r.leftColumn());
            to = std::max(to, r.rightColumn());
        }
        a.rowFromCell = from;
        a.rowToCell = to;
    }
    const QList<QTableWidgetItem *> levelItems = m_levels->selectedItems();
    // The current column is used when no cell is selected.
    a.levelCell = levelItems.isEmpty() ? m_levels->currentColumn() : levelItems.first()->column();
    // All assets also applies when Range is checked but From is empty; the typed IDs are stored
    // either way.
    a.allAssets = m_assetAll->checkedId() != 1 || m_assetFrom->text().isEmpty();
    v.assetIdFrom = m_assetFrom->text();
    v.assetIdTo = m_assetTo->text();
    v.assetSelection = m_selection->currentIndex();
    v.assetOrder = m_order->currentIndex();
    v.journals = std::max(0, m_journals->checkedId());
    v.transactions = std::max(0, m_transactions->checkedId());
    // Location reports keep the stored card type, since the card type buttons do not apply to
    // them.
    if (!location)
        v.cardType = m_cardType->checkedId() + 1;
    v.headerOrder = std::max(0, m_headerSort->checkedId());
    v.cardTypeFilter = m_identifierCardType->currentIndex();
    v.identifiers = m_identifiers->text().trimmed();
    v.postCode = m_postCode->text().trimmed();
    v.depnMethod = std::max(0, m_depnMethod->checkedId());
    return a;
}

void ReportFiltersDialog::accept()
{
    QString problem;
    const auto answers = collect(&problem);
    if (!answers) {
        // The dialog stays open with the fields as typed.
        DialogPrompter(this).message(problem, MessageKind::Warning);
        return;
    }
    // The answers are stored into a copy, which replaces the caller's parameters only after
    // StoreFilterAnswers returns.
    ReportParameters stored = m_params;
    StoreFilterAnswers(m_entry, *answers, m_file.state(), stored);
    // The selected card's type is the card type the dialog showed.
    m_params = stored;
    QDialog::accept();
}

} // namespace fx::ui
