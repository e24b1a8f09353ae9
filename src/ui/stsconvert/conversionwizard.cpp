/*
 * Runs a page-by-page dialog over a ConversionSession that copies a chosen data file to a new file
 * and converts it under the STS rules. The session decides which page is current and what follows;
 * the wizard only draws that page and passes user actions on. On each move, takeFields writes the
 * page's widgets into the session's choices, the session steps with next() or back(), and showPage
 * calls fillPage to load the new page's widgets from the session. List pages share one grid
 * builder; their buttons call the session and then refill the grid, keeping the current row by
 * key. Finish runs the conversion through a RunPrompter that draws on the progress page. Closing
 * or cancelling before the All Done page cancels the session.
 */
#include "ui/stsconvert/conversionwizard.h"

#include "store/codetables.h"
#include "store/prompter.h"
#include "stsconvert/conversionfile.h"
#include "ui/common/dialogrunner.h"
#include "ui/common/fields.h"
#include "ui/common/filechooser.h"
#include "ui/common/waitcursor.h"
#include "ui/common/wizardframe.h"
#include "ui/stsconvert/lifedialogs.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace fx::ui {
namespace {

// The open dialog for the source file and the save dialog for the new file both receive this same
// filter.
const QString kFileFilter = QStringLiteral("Korv Fixarium Data File|*.DAT");

// Gives the text for the frame's title label. Page ids without a case get an empty title.
QString pageTitle(int page)
{
    switch (page) {
    case PageWarning:
        return QStringLiteral("Welcome");
    case PageNewFileName:
        return QStringLiteral("New File");
    case PageFullDepreciationValue:
        return QStringLiteral("Full Depreciation");
    case PageAssetGroupLife:
        return QStringLiteral("Asset Group Effective Life");
    case PageAssetLife:
        return QStringLiteral("Asset Effective Life");
    case PageLongLifeAssets:
        return QStringLiteral("Long Life Assets");
    case PageStsConversionYear:
        return QStringLiteral("Business Type");
    case PageAllDone:
        return QStringLiteral("All Done");
    case PageGeneralPool:
        return QStringLiteral("General Pool");
    case PageLongLifePool:
        return QStringLiteral("Long Life Pool");
    case PageSoftwarePool:
        return QStringLiteral("Software Pool");
    case PageLowCostPool:
        return QStringLiteral("Low-Cost Pool");
    case PageReadyToGo:
        return QStringLiteral("Ready to Go!");
    case PageProgress:
        return QStringLiteral("Processing, please wait ...");
    case Page2002:
        return QStringLiteral("WARNING!");
    case PageUnder300:
        return QStringLiteral("Assets of $300 or Less");
    case PageEquals1000:
        return QStringLiteral("Pooled Assets Costing $1,000");
    case PageFullDepreciationOver1000:
        return QStringLiteral("Fully Depreciated Assets of $1,000 or More");
    case PageFullDepreciationOver300:
        return QStringLiteral("Fully Depreciated Assets over $300");
    default:
        return {};
    }
}

// Maps an asset list page to the session list it shows. Any other id, PageFullDepreciationOver300
// included, falls to FullDepreciationOver300, so callers pass only asset list pages.
ConversionList listOfPage(int page)
{
    switch (page) {
    case PageAssetLife:
        return ConversionList::RateAssets;
    case PageLongLifeAssets:
        return ConversionList::LongLifeCandidates;
    case PageUnder300:
        return ConversionList::Under300;
    case PageEquals1000:
        return ConversionList::Equals1000;
    case PageFullDepreciationOver1000:
        return ConversionList::FullDepreciationOver1000;
    default:
        return ConversionList::FullDepreciationOver300;
    }
}

// On these two pages assets are ticked rather than edited. Their grids get a leading Selected
// column, and makeListPage gives them the four Select buttons.
bool pickerPage(int page)
{
    return page == PageLongLifeAssets || page == PageUnder300;
}

// Builds a read-only cell. A non-zero key is stored in Qt::UserRole so row actions find the record
// by key rather than by row position. With key 0 nothing is stored, and currentKey later reads
// that back as 0.
QTableWidgetItem *item(const QString &text, std::int64_t key = 0)
{
    auto *i = new QTableWidgetItem(text);
    i->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    if (key != 0)
        i->setData(Qt::UserRole, QVariant::fromValue<qint64>(key));
    return i;
}

// The key of the grid's current row (0: none).
std::int64_t currentKey(const QTableWidget *grid)
{
    // Column 0 carries the key on every page: the group name, the Selected cell, or the Asset ID
    // when there is no Selected column.
    const int row = grid->currentRow();
    return row >= 0 && grid->item(row, 0) ? grid->item(row, 0)->data(Qt::UserRole).toLongLong() : 0;
}

// Puts the current row back on the row of `key` after a refill (else the nearest row).
void restoreCurrent(QTableWidget *grid, std::int64_t key, int fallbackRow)
{
    // The search by key finds the record even if the session returned it at another position. If
    // the key is not found, the old row index is clamped. For example, old row 7 in a grid now
    // holding 5 rows becomes row 4, and no old row (-1) becomes row 0.
    for (int r = 0; r < grid->rowCount(); ++r) {
        if (grid->item(r, 0) && grid->item(r, 0)->data(Qt::UserRole).toLongLong() == key) {
            grid->selectRow(r);
            return;
        }
    }
    if (grid->rowCount() > 0)
        grid->selectRow(std::clamp(fallbackRow, 0, grid->rowCount() - 1));
}

// Always two decimals, for example 2.5 becomes "2.50". Used for both lives and rates.
QString yearsText(double years)
{
    return QString::number(years, 'f', 2);
}

// The box is preset from a stored Money value; takeFields reads it back with SpinBoxMoney.
QDoubleSpinBox *rateBox(QWidget *parent, Money value)
{
    QDoubleSpinBox *box = MakeRateBox(parent);
    SetSpinBoxMoney(box, value);
    return box;
}

} // namespace

// The run's progress on the progress page: the overall bar, the step's label and bar;
// messages and questions go to the wizard's prompter.
class ConversionWizard::RunPrompter : public DetailProgressPrompter
{
public:
    // The progress widgets it drives (m_overall, m_stepLabel, m_step) are built when the
    // constructor makes the progress page, so they exist before any run starts.
    RunPrompter(ConversionWizard &wizard, Prompter &outer) : DetailProgressPrompter(outer), m_wizard(wizard) {}
    // The run's title argument is ignored. Only the overall bar is reset, to 0 of `steps`.
    void progressBegin(const QString &, int steps) override
    {
        m_wizard.m_overall->setRange(0, steps);
        m_wizard.m_overall->setValue(0);
        pump();
    }
    void progressStep(int done) override
    {
        m_wizard.m_overall->setValue(done);
        pump();
    }
    void progressLabel(const QString &text) override
    {
        m_wizard.m_stepLabel->setText(text);
        pump();
    }
    // The range is at least 0..1. With 0 steps the bar shows empty instead of a 0..0 range, which
    // QProgressBar draws as a busy indicator.
    void progressDetail(int done, int steps, const QString &) override
    {
        m_wizard.m_step->setRange(0, std::max(steps, 1));
        m_wizard.m_step->setValue(done);
        pump();
    }

private:
    // The window repaints between items of the run; input stays blocked (no button is shown).
    static void pump() { QApplication::processEvents(QEventLoop::ExcludeUserInputEvents); }

    ConversionWizard &m_wizard;
};

// makePage reads m_session->choices() to preset the pool pages' boxes, so the session has to exist
// before the page loop runs.
ConversionWizard::ConversionWizard(Prompter &prompter, FileChooser &files, QWidget *parent)
    : WizardDialog(parent), m_prompter(prompter), m_files(files), m_session(std::make_unique<ConversionSession>(prompter)),
      m_runPrompter(std::make_unique<RunPrompter>(*this, prompter))
{
    setWindowTitle(QStringLiteral("Korv Fixarium Pro Upgrade Assistant"));
    m_stack = new QStackedWidget(this);
    // Only the listed page ids get a widget. showPage indexes m_pages with the session's current
    // page, so the session must only land on ids in this list.
    for (int page : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 19, 20, 21, 22}) {
        QWidget *w = makePage(page);
        m_pages[page] = w;
        m_stack->addWidget(w);
    }
    // showPage comes last because it sets the visibility and enabled state of the frame buttons
    // built here.
    buildFrame(m_stack);
    m_frame.back->setText(QStringLiteral("< Bac&k"));
    m_frame.next->setText(QStringLiteral("Ne&xt >"));
    m_frame.finish->setText(QStringLiteral("F&inish"));
    m_frame.cancel->setText(QStringLiteral("Cancel"));
    connectButtons(this);
    resize(720, 520);
    showPage();
}

ConversionWizard::~ConversionWizard()
{
    // A wizard closed before it finished leaves no new file behind.
    if (m_session->page() != PageAllDone)
        m_session->cancel();
}

// Uses find instead of operator[], so an unknown page returns null without adding an entry to
// m_pages.
QWidget *ConversionWizard::pageWidget(int page) const
{
    const auto it = m_pages.find(page);
    return it == m_pages.end() ? nullptr : it->second;
}

// Returns null for pages without a grid. editRow and selectRow check for that before touching a
// row.
QTableWidget *ConversionWizard::table(int page) const
{
    const auto it = m_tables.find(page);
    return it == m_tables.end() ? nullptr : it->second;
}

// Every list page gets a read-only grid with single-row selection, registered in m_tables under
// its page id. `picker` adds the four Select buttons, and `edit` adds an Edit button plus
// double-click editing. PageAssetLife also gets the group-values button. Each button captures the
// page id and acts on the session, never on the cells directly.
QWidget *ConversionWizard::makeListPage(int page, const QString &text, bool picker, bool edit)
{
    auto *w = new QWidget(this);
    auto *layout = new QVBoxLayout(w);
    layout->addWidget(MakeParagraph(text, w));
    auto *grid = new QTableWidget(w);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->verticalHeader()->hide();
    grid->horizontalHeader()->setStretchLastSection(true);
    m_tables[page] = grid;
    layout->addWidget(grid, 1);
    auto *buttons = new QHBoxLayout;
    if (picker) {
        auto add = [&](const QString &caption, auto action) {
            auto *b = new QPushButton(caption, w);
            // Turning off auto-default keeps Enter on the frame's default Next or Finish button,
            // even after one of these row buttons has had focus.
            b->setAutoDefault(false);
            connect(b, &QPushButton::clicked, this, action);
            buttons->addWidget(b);
        };
        add(QStringLiteral("&Select"), [this, page] { selectRow(page, true); });
        add(QStringLiteral("&Unselect"), [this, page] { selectRow(page, false); });
        add(QStringLiteral("Select &All"), [this, page] { selectAll(page, true); });
        add(QStringLiteral("U&nselect All"), [this, page] { selectAll(page, false); });
    }
    if (edit) {
        auto *b = new QPushButton(QStringLiteral("&Edit"), w);
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, [this, page] { editRow(page); });
        connect(grid, &QTableWidget::cellDoubleClicked, this, [this, page] { editRow(page); });
        buttons->addWidget(b);
    }
    if (page == PageAssetLife) {
        auto *b = new QPushButton(QStringLiteral("Replace all with &Group Values"), w);
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, &ConversionWizard::replaceWithGroupValues);
        buttons->addWidget(b);
    }
    buttons->addStretch(1);
    layout->addLayout(buttons);
    return w;
}

// List pages return early through makeListPage. Every other page is a plain column whose input
// widgets are kept in members for fillPage and takeFields. A final stretch keeps the content at
// the top. Ids without a case get an empty page.
QWidget *ConversionWizard::makePage(int page)
{
    switch (page) {
    case PageAssetGroupLife:
        return makeListPage(page,
                            QStringLiteral("Check the effective lives of your asset groups. Assets depreciated by rate "
                                           "take the lives of their group. Select a group and press Edit to change its "
                                           "lives."),
                            false, true);
    case PageAssetLife:
        return makeListPage(page,
                            QStringLiteral("These assets are depreciated by rate and need an effective life. Select an "
                                           "asset and press Edit to change its lives."),
                            false, true);
    case PageLongLifeAssets:
        return makeListPage(page,
                            QStringLiteral("These assets have a tax effective life above the general pool limit. The "
                                           "selected assets will be assigned to the Long Life pool; the others stay "
                                           "individually depreciated."),
                            true, false);
    case PageUnder300:
        return makeListPage(page,
                            QStringLiteral("These assets of this financial year cost $300 or less. Select the assets "
                                           "that are to be fully depreciated."),
                            true, false);
    case PageEquals1000:
        return makeListPage(page,
                            QStringLiteral("These assets cost exactly $1,000 and can no longer stay in the Low-Value "
                                           "pool. Give each of them another depreciation method."),
                            false, true);
    case PageFullDepreciationOver1000:
        return makeListPage(page,
                            QStringLiteral("These assets cost $1,000 or more and are fully depreciated. Give each of "
                                           "them another depreciation method."),
                            false, true);
    case PageFullDepreciationOver300:
        return makeListPage(page,
                            QStringLiteral("These assets cost more than $300 and are fully depreciated. Give each of "
                                           "them another depreciation method."),
                            false, true);
    default:
        break;
    }

    auto *w = new QWidget(this);
    auto *layout = new QVBoxLayout(w);
    switch (page) {
    case PageWarning:
        layout->addWidget(MakeParagraph(
            QStringLiteral("This assistant converts a Korv Fixarium data file of version 2.4 into a new data file for "
                           "Korv Fixarium Pro, applying the Simplified Tax System (STS) rules.\n\nThe file you choose is "
                           "not changed: the conversion writes a new file under a name you give. Press Next to choose "
                           "the file to convert."),
            w));
        break;
    case PageNewFileName:
        layout->addWidget(MakeParagraph(QStringLiteral("Press Next to give the name of the new data file. The new file "
                                                       "is a copy of the file you chose; the questions that follow are "
                                                       "answered in the new file only."),
                                        w));
        break;
    case PageFullDepreciationValue: {
        auto *row = new QHBoxLayout;
        m_limitBefore = new QLabel(w);
        m_fullLimit = MakeDollarBox(w);
        m_limitAfter = new QLabel(w);
        row->addWidget(m_limitBefore);
        row->addWidget(m_fullLimit);
        row->addWidget(m_limitAfter);
        row->addStretch(1);
        layout->addLayout(row);
        // Left empty here. fillPage writes the wording around the amount each time the page is
        // shown, because it depends on k.sts.
        m_limitExplanation = MakeParagraph(QString(), w);
        layout->addWidget(m_limitExplanation);
        break;
    }
    case PageStsConversionYear: {
        layout->addWidget(MakeParagraph(QStringLiteral("Choose the business type of this file for the current financial "
                                                       "year."),
                                        w));
        m_sts = new QRadioButton(QStringLiteral("STS Business Type"), w);
        m_nonSts = new QRadioButton(QStringLiteral("Non STS Business Type"), w);
        auto *group = new QButtonGroup(w);
        group->addButton(m_sts);
        group->addButton(m_nonSts);
        // This is only the starting state; fillPage sets the checked button from the session's
        // choice.
        m_sts->setChecked(true);
        layout->addWidget(m_sts);
        layout->addWidget(m_nonSts);
        break;
    }
    case PageAllDone:
        layout->addWidget(MakeParagraph(QStringLiteral("All Done"), w));
        break;
    case PageGeneralPool: {
        QFormLayout *form = MakePageForm();
        m_generalLimit = new QSpinBox(w);
        // The 1 to 999 range bounds what takeFields can store as generalPoolLimit.
        m_generalLimit->setRange(1, 999);
        m_generalLimit->setValue(m_session->choices().generalPoolLimit);
        form->addRow(QStringLiteral("General pool limit (years):"), m_generalLimit);
        for (int i = 0; i < 3; ++i) {
            m_generalRates[i] = rateBox(w, m_session->choices().generalPoolRates[std::size_t(i)]);
            form->addRow(QStringLiteral("Rate, year %1:").arg(i + 1), m_generalRates[i]);
        }
        m_generalFull = new QCheckBox(QStringLiteral("Depreciate pool fully when balance falls below $1,000"), w);
        m_generalFull->setChecked(m_session->choices().generalPoolFull);
        form->addRow(m_generalFull);
        layout->addLayout(form);
        break;
    }
    case PageLongLifePool: {
        QFormLayout *form = MakePageForm();
        // This is a label, not a box. fillPage shows the general pool limit here, and takeFields
        // stores nothing from this page's limit.
        m_longLifeLimit = new QLabel(w);
        form->addRow(QStringLiteral("Long life pool limit (years):"), m_longLifeLimit);
        for (int i = 0; i < 3; ++i) {
            m_longLifeRates[i] = rateBox(w, m_session->choices().longLifePoolRates[std::size_t(i)]);
            form->addRow(QStringLiteral("Rate, year %1:").arg(i + 1), m_longLifeRates[i]);
        }
        m_longLifeFull = new QCheckBox(QStringLiteral("Depreciate pool fully when balance falls below $1,000"), w);
        m_longLifeFull->setChecked(m_session->choices().longLifePoolFull);
        form->addRow(m_longLifeFull);
        layout->addLayout(form);
        break;
    }
    case PageSoftwarePool: {
        QFormLayout *form = MakePageForm();
        // The software pool has four yearly rates and the other pools three. takeFields loops with
        // the same counts.
        for (int i = 0; i < 4; ++i) {
            m_softwareRates[i] = rateBox(w, m_session->choices().softwarePoolRates[std::size_t(i)]);
            form->addRow(QStringLiteral("Rate, year %1:").arg(i + 1), m_softwareRates[i]);
        }
        layout->addLayout(form);
        break;
    }
    case PageLowCostPool: {
        m_pooling = new QCheckBox(QStringLiteral("Pool all new low-cost assets from this Financial Year"), w);
        m_poolingLabel = new QLabel(w);
        layout->addWidget(m_pooling);
        layout->addWidget(m_poolingLabel);
        // The limit and rates sit in one container so that onPoolingToggled and fillPage can show
        // or hide them together.
        m_lowCostSettings = new QWidget(w);
        QFormLayout *form = MakePageForm(m_lowCostSettings);
        m_poolingLimit = MakeDollarBox(m_lowCostSettings);
        SetSpinBoxMoney(m_poolingLimit, m_session->choices().lowCostPoolLimit);
        form->addRow(QStringLiteral("Low-cost pool limit:"), m_poolingLimit);
        for (int i = 0; i < 3; ++i) {
            m_poolRates[i] = rateBox(m_lowCostSettings, m_session->choices().lowCostPoolRates[std::size_t(i)]);
            form->addRow(QStringLiteral("Rate, year %1:").arg(i + 1), m_poolRates[i]);
        }
        layout->addWidget(m_lowCostSettings);
        connect(m_pooling, &QCheckBox::toggled, this, &ConversionWizard::onPoolingToggled);
        break;
    }
    case PageReadyToGo:
        layout->addWidget(MakeParagraph(QStringLiteral("Ready to Go!\n\nPress Finish to convert the new file."), w));
        break;
    case PageProgress:
        // finish() switches to this page, and RunPrompter drives these bars and the label during
        // the run.
        m_overall = new QProgressBar(w);
        m_stepLabel = new QLabel(w);
        m_step = new QProgressBar(w);
        layout->addWidget(m_overall);
        layout->addWidget(m_stepLabel);
        layout->addWidget(m_step);
        layout->addWidget(new QLabel(QStringLiteral("Processing, please wait ..."), w));
        break;
    case Page2002:
        layout->addWidget(MakeParagraph(
            QStringLiteral("WARNING!\n\nThe current financial year of this file is under the new tax rules that apply "
                           "from 1 July 2001: small businesses may choose the Simplified Tax System (STS), and the "
                           "depreciation of assets changes with the choice. The following pages ask how this file is to "
                           "be converted."),
            w));
        break;
    default:
        break;
    }
    layout->addStretch(1);
    return w;
}

// The session may refuse the change: setPooling returns the state it kept. If that differs from
// the tick, the box is set back with m_settingPooling raised, so this slot ignores its own toggle
// and does not call the session again. For example, ticking the box when the session returns false
// leaves it unticked and the settings hidden.
void ConversionWizard::onPoolingToggled(bool checked)
{
    if (m_settingPooling)
        return;
    const bool pooled = m_session->setPooling(checked);
    if (pooled != checked) {
        m_settingPooling = true;
        m_pooling->setChecked(pooled);
        m_settingPooling = false;
    }
    m_lowCostSettings->setVisible(pooled);
}

// Loads the session's state into the given page's widgets. It runs on every showPage and after
// each list action, so it must give the same result when repeated. Grids are rebuilt from scratch
// each time. The pool rate pages have no case and keep whatever their boxes hold.
void ConversionWizard::fillPage(int page)
{
    ConversionSession &s = *m_session;
    const ConversionChoices &k = s.choices();
    switch (page) {
    case PageFullDepreciationValue:
        // The same box edits one of two limits, depending on k.sts. The STS wording is "less than"
        // the amount; the non-STS wording is the amount "or less".
        if (k.sts) {
            m_limitBefore->setText(QStringLiteral("Assets acquired for less than"));
            m_limitAfter->setText(QStringLiteral("will be fully depreciated in one year."));
            m_limitExplanation->setText(QStringLiteral(
                "Under the STS rules, assets of this financial year costing less than this amount are written off in "
                "the year; assets costing this amount or more go into the General or Long Life pool."));
        } else {
            m_limitBefore->setText(QStringLiteral("Assets acquired for "));
            m_limitAfter->setText(QStringLiteral("or less will be fully depreciated in one year."));
            m_limitExplanation->setText(QStringLiteral(
                "Outside the STS rules, assets of this financial year costing this amount or less may be written off in "
                "the year."));
        }
        SetSpinBoxMoney(m_fullLimit, k.fullLimit());
        break;
    case PageStsConversionYear:
        (k.sts ? m_sts : m_nonSts)->setChecked(true);
        break;
    case PageLowCostPool:
        // The flag stops the programmatic setChecked from reaching onPoolingToggled and calling
        // setPooling back.
        m_settingPooling = true;
        m_pooling->setChecked(k.pooling);
        m_settingPooling = false;
        // When the session reports poolingIsLabel, the pooling choice is shown as text instead of
        // a box the user can tick.
        m_pooling->setVisible(!s.poolingIsLabel());
        m_poolingLabel->setVisible(s.poolingIsLabel());
        m_poolingLabel->setText(s.poolingLabel());
        m_lowCostSettings->setVisible(k.pooling);
        break;
    case PageLongLifePool:
        m_longLifeLimit->setText(QString::number(k.generalPoolLimit));
        break;
    case PageAssetGroupLife: {
        // The key and row are read before clear(), so restoreCurrent can put the current row back
        // on the same group after the refill.
        QTableWidget *grid = m_tables[page];
        const std::int64_t key = currentKey(grid);
        const int row = grid->currentRow();
        const std::vector<ConversionGroup> groups = s.groups();
        // clear() also drops the header labels, so the column count and headers are set again on
        // every fill.
        grid->clear();
        grid->setColumnCount(5);
        grid->setHorizontalHeaderLabels({QStringLiteral("Group"), QStringLiteral("Book Life"), QStringLiteral("Book Rate"),
                                         QStringLiteral("Tax Life"), QStringLiteral("Tax Rate")});
        grid->setRowCount(int(groups.size()));
        for (int r = 0; r < int(groups.size()); ++r) {
            const ConversionGroup &g = groups[std::size_t(r)];
            grid->setItem(r, 0, item(g.name, g.seq));
            grid->setItem(r, 1, item(yearsText(g.bookLife)));
            grid->setItem(r, 2, item(yearsText(g.bookRate)));
            grid->setItem(r, 3, item(yearsText(g.taxLife)));
            grid->setItem(r, 4, item(yearsText(g.taxRate)));
        }
        restoreCurrent(grid, key, row);
        break;
    }
    case PageAssetLife:
    case PageLongLifeAssets:
    case PageUnder300:
    case PageEquals1000:
    case PageFullDepreciationOver1000:
    case PageFullDepreciationOver300: {
        QTableWidget *grid = m_tables[page];
        const std::int64_t key = currentKey(grid);
        const int row = grid->currentRow();
        // The list is fetched fresh on each fill, so selection flags and edited lives always
        // reflect the session's current data.
        const std::vector<ConversionAsset> assets = s.list(listOfPage(page));
        const bool picker = pickerPage(page);
        QStringList headers;
        if (picker)
            headers << QStringLiteral("Selected");
        headers << QStringLiteral("Asset ID") << QStringLiteral("Description") << QStringLiteral("Acquired")
                << QStringLiteral("Cost") << QStringLiteral("Book Life") << QStringLiteral("Tax Life")
                << QStringLiteral("Tax Method");
        grid->clear();
        grid->setColumnCount(int(headers.size()));
        grid->setHorizontalHeaderLabels(headers);
        grid->setRowCount(int(assets.size()));
        for (int r = 0; r < int(assets.size()); ++r) {
            const ConversionAsset &a = assets[std::size_t(r)];
            int c = 0;
            // On picker pages both the Selected cell and the Asset ID cell carry the key. Without
            // a picker, the Asset ID cell in column 0 carries it.
            if (picker)
                grid->setItem(r, c++, item(a.selected ? QStringLiteral("Yes") : QStringLiteral("No"), a.seq));
            grid->setItem(r, c++, item(a.id, a.seq));
            grid->setItem(r, c++, item(a.description));
            grid->setItem(r, c++, item(a.acquired.toString()));
            grid->setItem(r, c++, item(a.cost.toPlain(2)));
            grid->setItem(r, c++, item(yearsText(a.bookLife)));
            grid->setItem(r, c++, item(yearsText(a.taxLife)));
            grid->setItem(r, c++, item(MethodName(a.taxMethod)));
        }
        restoreCurrent(grid, key, row);
        break;
    }
    default:
        break;
    }
}

// Writes the page's widgets back into the session's choices. goNext and goBack call it for the
// page being left, before the session moves. Pages with nothing to take, such as list pages whose
// actions reach the session at once, fall to default.
void ConversionWizard::takeFields(int page)
{
    ConversionChoices &k = m_session->choices();
    switch (page) {
    case PageFullDepreciationValue:
        (k.sts ? k.stsFullLimit : k.nonStsFullLimit) = SpinBoxMoney(m_fullLimit);
        break;
    case PageStsConversionYear:
        k.sts = m_sts->isChecked();
        break;
    case PageGeneralPool:
        k.generalPoolLimit = m_generalLimit->value();
        for (int i = 0; i < 3; ++i)
            k.generalPoolRates[std::size_t(i)] = SpinBoxMoney(m_generalRates[i]);
        k.generalPoolFull = m_generalFull->isChecked();
        break;
    case PageLongLifePool:
        for (int i = 0; i < 3; ++i)
            k.longLifePoolRates[std::size_t(i)] = SpinBoxMoney(m_longLifeRates[i]);
        k.longLifePoolFull = m_longLifeFull->isChecked();
        break;
    case PageSoftwarePool:
        for (int i = 0; i < 4; ++i)
            k.softwarePoolRates[std::size_t(i)] = SpinBoxMoney(m_softwareRates[i]);
        break;
    // The pooling tick itself is not read here, because onPoolingToggled passes it to the session
    // as it changes.
    case PageLowCostPool:
        k.lowCostPoolLimit = SpinBoxMoney(m_poolingLimit);
        for (int i = 0; i < 3; ++i)
            k.lowCostPoolRates[std::size_t(i)] = SpinBoxMoney(m_poolRates[i]);
        break;
    default:
        break;
    }
}

// The whole page state follows m_session->page(): the refill, the visible widget, the title and
// the buttons. During the run and on All Done, Back, Next and Cancel are hidden. Finish is enabled
// only on Ready to Go and All Done, and on All Done it reads Close.
void ConversionWizard::showPage()
{
    const int page = m_session->page();
    fillPage(page);
    m_stack->setCurrentWidget(m_pages[page]);
    m_frame.title->setText(pageTitle(page));
    const bool running = page == PageProgress;
    const bool done = page == PageAllDone;
    m_frame.back->setVisible(!running && !done);
    m_frame.next->setVisible(!running && !done);
    m_frame.cancel->setVisible(!running && !done);
    // The page > 0 check keeps Back disabled on page 0 even if canGoBack() returns true.
    m_frame.back->setEnabled(page > 0 && m_session->canGoBack());
    m_frame.next->setEnabled(m_session->canGoNext());
    m_frame.finish->setEnabled(page == PageReadyToGo || done);
    m_frame.finish->setText(done ? QStringLiteral("Close") : QStringLiteral("F&inish"));
    (m_frame.next->isEnabled() ? m_frame.next : m_frame.finish)->setDefault(true);
}

// The first two pages ask for a path before the session moves. A cancelled file dialog returns an
// empty optional and leaves the wizard on the same page. After that the page's fields are taken,
// the session steps under a wait cursor, and the new page is shown.
void ConversionWizard::goNext()
{
    const int page = m_session->page();
    if (page == PageWarning) {
        const auto path = m_files.openFile(this, QStringLiteral("Korv Fixarium File"), QString(), kFileFilter);
        if (!path)
            return;
        m_session->setSourcePath(*path);
    } else if (page == PageNewFileName) {
        // The save dialog starts in the source file's folder and, like the open dialog, uses the
        // DAT filter.
        const auto path = m_files.saveFile(this, QStringLiteral("New Korv Fixarium File"),
                                           QFileInfo(m_session->sourcePath()).absolutePath(), QString(), kFileFilter,
                                           QStringLiteral("DAT"));
        if (!path)
            return;
        // The replace question comes up only for an existing file that is not the source; choosing
        // the source's own path goes to the session without a question. Any answer other than Yes
        // stays on the page and stores no new path.
        if (QFileInfo::exists(*path) && !IsSameFilePath(*path, m_session->sourcePath())
            && m_prompter.question(QStringLiteral("%1 already exists.\nDo you want to replace it?")
                                       .arg(QDir::toNativeSeparators(*path)),
                                   Buttons::YesNo)
                   != Answer::Yes)
            return;
        m_session->setNewPath(*path);
    }
    // Fields are taken only after the path checks pass, so a cancelled dialog changes nothing in
    // the session.
    takeFields(page);
    {
        // The block limits the wait cursor to the session's step; showPage runs with the normal
        // cursor.
        WaitCursor wait;
        m_session->next();
    }
    showPage();
}

// Taking the fields before going back keeps what was typed on this page in the session's choices.
void ConversionWizard::goBack()
{
    takeFields(m_session->page());
    m_session->back();
    showPage();
}

// Finish does two things: on All Done it closes with accept(), and on Ready to Go it runs the
// conversion. It does nothing on any other page. Before the run the progress page is shown
// directly, with Back, Next and Cancel hidden and Close disabled, so the run cannot be left.
// Afterwards showPage shows whatever page the session ended on.
void ConversionWizard::finish()
{
    if (m_session->page() == PageAllDone) {
        accept();
        return;
    }
    if (m_session->page() != PageReadyToGo)
        return;
    m_stack->setCurrentWidget(m_pages[PageProgress]);
    m_frame.title->setText(pageTitle(PageProgress));
    for (QPushButton *b : {m_frame.back, m_frame.next, m_frame.cancel})
        b->hide();
    m_frame.finish->setText(QStringLiteral("Close"));
    m_frame.finish->setEnabled(false);
    {
        WaitCursor wait;
        // RunPrompter updates the bars and repaints between items without taking user input. The
        // call returns only when the run is over.
        m_session->finish(m_runPrompter.get());
    }
    showPage();
}

// The session is cancelled first, then the dialog closes with the Rejected result.
void ConversionWizard::cancelWizard()
{
    m_session->cancel();
    reject();
}

// The title-bar close is refused while the session is on the progress page. On any other page
// before All Done, the session is cancelled before the window closes.
void ConversionWizard::closeEvent(QCloseEvent *event)
{
    if (m_session->page() == PageProgress) {
        event->ignore();
        return;
    }
    if (m_session->page() != PageAllDone)
        m_session->cancel();
    QDialog::closeEvent(event);
}

// Finds the record by the key in column 0 of the current row and opens the matching life or method
// dialog. The dialog's callback applies the values through the session. The grid is then refilled
// whatever the outcome. The range-for keeps the vector returned by groups() or list() alive for
// the whole loop, so `g` and `a`, captured by reference in the callbacks, stay valid while the
// dialog runs.
void ConversionWizard::editRow(int page)
{
    QTableWidget *grid = table(page);
    if (!grid || grid->currentRow() < 0)
        return;
    const std::int64_t key = grid->item(grid->currentRow(), 0)->data(Qt::UserRole).toLongLong();
    ConversionSession &s = *m_session;
    if (page == PageAssetGroupLife) {
        for (const ConversionGroup &g : s.groups()) {
            if (g.seq != key)
                continue;
            // Buildings groups get no dialog: their current lives are sent back unchanged.
            if (g.type == GroupBuildings) {
                // The session refuses a buildings group with its message.
                s.editGroupLives(g.seq, g.bookLife, g.taxLife);
                return;
            }
            LifeDialog dialog(LifeDialog::Kind::GroupLife, g.name, {g.bookLife, g.taxLife, -1, 0},
                              [&](const LifeDialog::Values &v) { return s.editGroupLives(g.seq, v.bookLife, v.taxLife); },
                              this);
            RunDialog(dialog);
            break;
        }
    } else {
        for (const ConversionAsset &a : s.list(listOfPage(page))) {
            if (a.seq != key)
                continue;
            const QString name = a.id + QStringLiteral("  ") + a.description;
            if (page == PageAssetLife) {
                LifeDialog dialog(LifeDialog::Kind::AssetLife, name, {a.bookLife, a.taxLife, -1, 0},
                                  [&](const LifeDialog::Values &v) { return s.editAssetLives(a.seq, v.bookLife, v.taxLife); },
                                  this);
                RunDialog(dialog);
            } else {
                // Asset Method pages use the method dialog, which edits the tax method, the
                // calculated flag and the tax life. Methods past MethodNonDepreciable are offered
                // to it as 0.
                LifeDialog dialog(LifeDialog::Kind::AssetMethod, name,
                                  {a.bookLife, a.taxLife, a.taxMethod <= MethodNonDepreciable ? a.taxMethod : 0,
                                   a.taxCalculated},
                                  [&](const LifeDialog::Values &v) {
                                      return s.editAssetMethod(a.seq, v.method, v.calculated, v.taxLife);
                                  },
                                  this);
                RunDialog(dialog);
            }
            break;
        }
    }
    // The refill happens even after a cancelled dialog, and restoreCurrent keeps the edited row
    // current.
    fillPage(page);
}

// Marks the current row's asset in the long-life or the under-300 list, depending on the page. The
// refill then shows the new Yes or No, and restoreCurrent keeps the same row current.
void ConversionWizard::selectRow(int page, bool selected)
{
    QTableWidget *grid = table(page);
    if (!grid || grid->currentRow() < 0)
        return;
    const std::int64_t key = grid->item(grid->currentRow(), 0)->data(Qt::UserRole).toLongLong();
    if (page == PageLongLifeAssets)
        m_session->setLongLifeSelected(key, selected);
    else
        m_session->setUnder300Selected(key, selected);
    fillPage(page);
}

// Ticks or unticks the whole list for the page in one session call, then refills the grid.
void ConversionWizard::selectAll(int page, bool selected)
{
    if (page == PageLongLifeAssets)
        m_session->setAllLongLifeSelected(selected);
    else
        m_session->setAllUnder300Selected(selected);
    fillPage(page);
}

// Only the Asset Life page has this button. The session replaces the lives, and that page's grid
// is refilled to show them.
void ConversionWizard::replaceWithGroupValues()
{
    m_session->replaceLivesWithGroupValues();
    fillPage(PageAssetLife);
}

} // namespace fx::ui
