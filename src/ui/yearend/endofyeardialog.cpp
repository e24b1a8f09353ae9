/*
 * Runs the start-new-year wizard as a stack of pages, one per EoyPage number. m_wizard decides
 * which page is current and what each button may do, and showPage makes the stack, title, buttons,
 * grids and focus match it. loadChoices copies the wizard's choices into every page's widgets
 * once, with m_loading silencing their handlers. storeChoices reads back only the current page,
 * and only on Next. Finish runs StartNewYear synchronously through Progress, which forwards
 * questions to the program's prompter and repaints the bars while the rows are processed.
 */
#include "ui/yearend/endofyeardialog.h"

#include "domain/lifeedits.h"
#include "store/assetfile.h"
#include "store/prompter.h"
#include "ui/common/dialogrunner.h"
#include "ui/common/fields.h"
#include "ui/common/help.h"
#include "ui/common/recordlistwindow.h"
#include "ui/common/rowlistmodel.h"
#include "ui/common/wizardframe.h"
#include "ui/domain/lifeeditdialog.h"
#include "usecases/startnewyear.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QElapsedTimer>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace fx::ui {

namespace {

// Always two decimals, for example 2.5 gives "2.50" and 40 gives "40.00".
QString lifeText(double years)
{
    return QString::number(years, 'f', 2);
}

// The three pool labels are shared by the low-cost, general and long-life pool pages; the software
// pool uses its own four.
const char *const kPoolRateLabels[3] = {"Rate in the First Year for New Assets Pooled:",
                                        "Rate in the First Year for Old Assets Pooled:",
                                        "Rate from the Second Year for assets continuing in the Pool:"};
const char *const kSoftwareRateLabels[4] = {"Rate in the First Year:", "Rate in the Second Year:",
                                            "Rate in the Third Year:", "Rate in the Fourth Year:"};

// Columns fit their contents, and the last one stretches to fill whatever width is left.
QTableView *makeGrid(QWidget *parent, QAbstractItemModel *model)
{
    auto *view = new QTableView(parent);
    view->setModel(model);
    ConfigureRecordGrid(view);
    view->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    view->horizontalHeader()->setStretchLastSection(true);
    return view;
}

// With autoDefault off, a focused page button never becomes the dialog's default, so Enter keeps
// going to the frame's default button.
QPushButton *button(const QString &text, QWidget *parent)
{
    auto *b = new QPushButton(text, parent);
    b->setAutoDefault(false);
    return b;
}

// Three or four rate boxes under their labels.
void addRates(QFormLayout *form, QWidget *parent, QList<QDoubleSpinBox *> &boxes, const char *const *labels, int count)
{
    for (int i = 0; i < count; ++i) {
        boxes << MakeRateBox(parent);
        form->addRow(QString::fromLatin1(labels[i]), boxes.last());
    }
}

// Reads boxes[0] to boxes[N-1], so the list needs at least N boxes; addRates gives exactly that
// when its count equals N.
template<std::size_t N>
void loadRates(const QList<QDoubleSpinBox *> &boxes, const std::array<Money, N> &rates)
{
    for (std::size_t i = 0; i < N; ++i)
        SetSpinBoxMoney(boxes[qsizetype(i)], rates[i]);
}

template<std::size_t N>
void storeRates(const QList<QDoubleSpinBox *> &boxes, std::array<Money, N> &rates)
{
    for (std::size_t i = 0; i < N; ++i)
        rates[i] = SpinBoxMoney(boxes[qsizetype(i)]);
}

} // namespace

// The rows of a lives grid: two columns that name the row, then the book and tax method and
// effective life.
template<typename Row>
class EoyLivesModel : public RowListModel<Row>
{
public:
    EoyLivesModel(const QString &first, const QString &second, QObject *parent)
        : RowListModel<Row>({first, second, QStringLiteral("Book Method"), QStringLiteral("Book Life"),
                             QStringLiteral("Tax Method"), QStringLiteral("Tax Life")},
                            parent)
    {
    }

protected:
    // Column 5, and any index past it, falls into the default case and shows the tax life.
    QString cell(const Row &r, int column) const override
    {
        switch (column) {
        case 0:
            return naming(r).first;
        case 1:
            return naming(r).second;
        case 2:
            return r.lives.bookMethod;
        case 3:
            return lifeText(r.lives.bookLife);
        case 4:
            return r.lives.taxMethod;
        default:
            return lifeText(r.lives.taxLife);
        }
    }

private:
    // Overload resolution picks the naming from the row type at compile time: groups show name and
    // type text, assets show id and description.
    static std::pair<QString, QString> naming(const EoyGroupRow &r) { return {r.name, r.typeText}; }
    static std::pair<QString, QString> naming(const EoyAssetRow &r) { return {r.id, r.description}; }
};

class EoyGroupModel : public EoyLivesModel<EoyGroupRow>
{
public:
    explicit EoyGroupModel(QObject *parent)
        : EoyLivesModel(QStringLiteral("Asset Group"), QStringLiteral("Group Type"), parent)
    {
    }
};

class EoyAssetModel : public EoyLivesModel<EoyAssetRow>
{
public:
    explicit EoyAssetModel(QObject *parent) : EoyLivesModel(QStringLiteral("Asset ID"), QStringLiteral("Name"), parent) {}
};

// The long-life grid shows only the tax life, plus a Yes/No column taken from each row's selected
// flag.
class EoyLongLifeModel : public RowListModel<EoyAssetRow>
{
public:
    explicit EoyLongLifeModel(QObject *parent)
        : RowListModel({QStringLiteral("Asset ID"), QStringLiteral("Name"), QStringLiteral("Tax Life"), QStringLiteral("Tick")},
                       parent)
    {
    }

protected:
    QString cell(const EoyAssetRow &r, int column) const override
    {
        switch (column) {
        case 0:
            return r.id;
        case 1:
            return r.description;
        case 2:
            return lifeText(r.lives.taxLife);
        default:
            return r.selected ? QStringLiteral("Yes") : QStringLiteral("No");
        }
    }
};

// The rollover's prompter: messages and questions go to the program's prompter, progress to
// the two bars and labels of the progress page.
class EndOfYearDialog::Progress : public Prompter
{
public:
    Progress(EndOfYearDialog &dialog, Prompter &outer) : m_dialog(dialog), m_outer(outer) {}

    // Messages, questions and text prompts pass straight through to the outer prompter; only the
    // progress calls touch this dialog.
    void message(const QString &text, MessageKind kind) override { m_outer.message(text, kind); }
    Answer question(const QString &text, Buttons buttons) override { return m_outer.question(text, buttons); }
    std::optional<QString> askText(const QString &title, const QString &prompt, const QString &initial) override
    {
        return m_outer.askText(title, prompt, initial);
    }
    std::optional<QString> askPassword(const QString &prompt) override { return m_outer.askPassword(prompt); }
    void progressBegin(const QString &, int steps) override
    {
        // A floor of one step keeps the range from becoming 0 to 0, which QProgressBar would draw
        // as a busy indicator.
        m_dialog.m_stepBar->setRange(0, std::max(steps, 1));
        m_dialog.m_stepBar->setValue(0);
        pump(true);
    }
    void progressStep(int done) override
    {
        m_dialog.m_stepBar->setValue(done);
        pump(true);
    }
    void progressLabel(const QString &text) override
    {
        m_dialog.m_stepLabel->setText(text);
        pump(true);
    }
    void progressDetail(int done, int steps, const QString &text) override
    {
        m_dialog.m_rowBar->setRange(0, std::max(steps, 1));
        // The value is clamped to the maximum. For example, progressDetail(12, 10, …) shows 10 of
        // 10, and zero steps gives a range of 0 to 1.
        m_dialog.m_rowBar->setValue(std::min(done, std::max(steps, 1)));
        m_dialog.m_rowLabel->setText(text);
        pump(false);
    }

private:
    // Lets the window repaint: at every step, and for the rows at most every 50 ms.
    void pump(bool always)
    {
        // The first call always pumps because the timer is not yet valid. Row updates after that
        // pump only when at least 50 ms have passed since the last pump.
        if (!always && m_timer.isValid() && m_timer.elapsed() < 50)
            return;
        m_timer.start();
        // User input is excluded, so clicks and keys are not handled mid-rollover while paint and
        // timer events still run.
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }

    EndOfYearDialog &m_dialog;
    Prompter &m_outer;
    QElapsedTimer m_timer;
};

EndOfYearDialog::EndOfYearDialog(AssetFile &file, Prompter &prompter, QWidget *parent)
    : WizardDialog(parent), m_file(file), m_prompter(prompter), m_wizard(file, prompter)
{
    setObjectName(QStringLiteral("frmEOY"));
    setWindowTitle(QStringLiteral("Start a New Year"));
    // Progress keeps references to this dialog and to prompter, so it must not outlive either; the
    // unique_ptr member ties it to the dialog.
    m_progress = std::make_unique<Progress>(*this, prompter);
    m_groups = new EoyGroupModel(this);
    m_assets = new EoyAssetModel(this);
    m_longLife = new EoyLongLifeModel(this);

    // The pages in page-number order; tabs are hidden, only Back and Next move.
    m_stack = new QStackedWidget(this);
    // The stack index equals the page number only because the page constants run consecutively
    // from EoyPageWarning to EoyPageProgress; showPage depends on this.
    for (int page = EoyPageWarning; page <= EoyPageProgress; ++page)
        m_stack->addWidget(makePage(page));
    buildFrame(m_stack, true);
    m_title = m_frame.title;
    // Wires the frame's buttons to goNext, goBack, finish and cancelWizard.
    connectButtons(this);
    m_frame.help->setObjectName(QStringLiteral("cmdHelp"));
    connect(m_frame.help, &QPushButton::clicked, this, [this] { OpenHelp(m_prompter, HelpTopic::StartNewYear); });
    InstallHelpKey(this, [this] { OpenHelp(m_prompter, HelpTopic::StartNewYear); });
    resize(760, 560);
    // The two SBE choices are one setting.
    const auto linkSbe = [this](QRadioButton *a, QRadioButton *b, bool sbe) {
        connect(a, &QRadioButton::toggled, this, [this, b, sbe](bool on) {
            if (!on || m_loading)
                return;
            m_wizard.choices.sbe = sbe;
            const QSignalBlocker block(b);
            b->setChecked(true);
        });
    };
    linkSbe(m_sbe, m_sbe2, true);
    linkSbe(m_sbe2, m_sbe, true);
    linkSbe(m_nonSbe, m_nonSbe2, false);
    linkSbe(m_nonSbe2, m_nonSbe, false);
    // Must come after every page is built, because it sets widgets on all of them.
    loadChoices();
    showPage();
}

EndOfYearDialog::~EndOfYearDialog() = default;

QString EndOfYearDialog::pageTitle() const
{
    return m_title->text();
}

QWidget *EndOfYearDialog::makePage(int page)
{
    auto *w = new QWidget(m_stack);
    auto *v = new QVBoxLayout(w);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(12);
    switch (page) {
    case EoyPageWarning:
        v->addWidget(MakeParagraph(QStringLiteral("Make a backup copy of your Fixarium Pro data before starting a new year."), w));
        break;
    case EoyPageBusinessType:
        m_large = new QRadioButton(QStringLiteral("&Large Business Taxpayer"), w);
        m_small = new QRadioButton(QStringLiteral("&Small Business Taxpayer"), w);
        v->addWidget(m_large);
        v->addWidget(m_small);
        break;
    case EoyPageEnteringSbe:
        m_sbe = new QRadioButton(QStringLiteral("&SBE Type"), w);
        m_nonSbe = new QRadioButton(QStringLiteral("&Non-SBE Type"), w);
        v->addWidget(m_sbe);
        v->addWidget(m_nonSbe);
        break;
    case EoyPageSbeTypeChange: {
        auto *row = new QHBoxLayout;
        row->addWidget(new QLabel(QStringLiteral("Your business is defined as a"), w));
        m_businessType = new QLabel(w);
        QFont bold = m_businessType->font();
        bold.setBold(true);
        m_businessType->setFont(bold);
        row->addWidget(m_businessType, 1);
        v->addLayout(row);
        m_businessTypeOption = MakeParagraph(QString(), w);
        v->addWidget(m_businessTypeOption);
        m_sbe2 = new QRadioButton(QStringLiteral("&Small Business Entity (SBE) Taxpayer"), w);
        m_nonSbe2 = new QRadioButton(QStringLiteral("&Non Small Business Entity (Non SBE) Taxpayer"), w);
        v->addWidget(m_sbe2);
        v->addWidget(m_nonSbe2);
        break;
    }
    // The grid pages return early and skip the trailing stretch, so the grid, added with stretch
    // 1, takes the spare height.
    case EoyPageGroupLives: {
        m_groupGrid = makeGrid(w, m_groups);
        v->addWidget(m_groupGrid, 1);
        auto *edit = button(QStringLiteral("&Edit"), w);
        auto *row = new QHBoxLayout;
        row->addStretch(1);
        row->addWidget(edit);
        v->addLayout(row);
        connect(edit, &QPushButton::clicked, this, &EndOfYearDialog::editGroup);
        connect(m_groupGrid, &QTableView::doubleClicked, this, &EndOfYearDialog::editGroup);
        return w;
    }
    case EoyPageAssetLives: {
        m_assetGrid = makeGrid(w, m_assets);
        v->addWidget(m_assetGrid, 1);
        auto *edit = button(QStringLiteral("&Edit"), w);
        auto *replace = button(QStringLiteral("Replace all with &Group Values"), w);
        auto *row = new QHBoxLayout;
        row->addStretch(1);
        row->addWidget(replace);
        row->addWidget(edit);
        v->addLayout(row);
        connect(edit, &QPushButton::clicked, this, &EndOfYearDialog::editAsset);
        connect(m_assetGrid, &QTableView::doubleClicked, this, &EndOfYearDialog::editAsset);
        connect(replace, &QPushButton::clicked, this, &EndOfYearDialog::replaceWithGroupValues);
        return w;
    }
    case EoyPageLongLifeAssets: {
        v->addWidget(MakeParagraph(
            QStringLiteral("You have the option to keep assets acquired before 1/7/2001 with an Effective Life of more than 25 "
                           "years out of the Long Life SBE Pool.  This means that such assets will be depreciated "
                           "individually just like Non-SBE assets.  Simply unselect those assets you do not want to "
                           "assign to the Long Life SBE Pool."),
            w));
        m_longLifeGrid = makeGrid(w, m_longLife);
        v->addWidget(m_longLifeGrid, 1);
        auto *row = new QHBoxLayout;
        row->addStretch(1);
        // Each entry's selected and all flags go to selectLongLife. The lambda captures the entry
        // by value, so the loop variable is not referenced after the loop.
        const struct
        {
            const char *text;
            bool selected;
            bool all;
        } buttons[] = {{"&Select", true, false}, {"&Unselect", false, false}, {"Select &All", true, true},
                       {"U&nselect All", false, true}};
        for (const auto &b : buttons) {
            auto *pb = button(QString::fromLatin1(b.text), w);
            row->addWidget(pb);
            connect(pb, &QPushButton::clicked, this, [this, b] { selectLongLife(b.selected, b.all); });
        }
        v->addLayout(row);
        return w;
    }
    case EoyPageLowValuePool: {
        m_pooling = new QCheckBox(QStringLiteral("&Pool all new low-cost assets from the next Financial Year"), w);
        m_pooledLabel = new QLabel(QStringLiteral("All new Low-Cost Assets are Pooled"), w);
        v->addWidget(m_pooling);
        v->addWidget(m_pooledLabel);
        m_poolingPanel = new QWidget(w);
        auto *panel = new QVBoxLayout(m_poolingPanel);
        panel->setContentsMargins(0, 0, 0, 0);
        auto *limitRow = new QHBoxLayout;
        auto *limitLabel = new QLabel(QStringLiteral("Low-Cost Assets &less than"), m_poolingPanel);
        m_poolingLimit = MakeDollarBox(m_poolingPanel);
        limitLabel->setBuddy(m_poolingLimit);
        limitRow->addWidget(limitLabel);
        limitRow->addWidget(m_poolingLimit);
        limitRow->addWidget(new QLabel(QStringLiteral("will be pooled."), m_poolingPanel));
        limitRow->addStretch(1);
        panel->addLayout(limitRow);
        auto *f = MakePageForm();
        addRates(f, m_poolingPanel, m_poolRates, kPoolRateLabels, 3);
        panel->addLayout(f);
        v->addWidget(m_poolingPanel);
        // The wizard may refuse the change. setPooling returns the state actually taken, the box
        // is reset to it under a signal blocker so this handler does not run again, and the panel
        // follows the real state.
        connect(m_pooling, &QCheckBox::toggled, this, [this](bool on) {
            if (m_loading)
                return;
            const bool pooled = m_wizard.setPooling(on);
            if (pooled != on) {
                const QSignalBlocker block(m_pooling);
                m_pooling->setChecked(pooled);
            }
            m_poolingPanel->setVisible(pooled);
        });
        break;
    }
    case EoyPageGeneralPool: {
        m_generalText = MakeParagraph(QString(), w);
        v->addWidget(m_generalText);
        v->addWidget(MakeParagraph(QStringLiteral("Fixarium uses the rates defined below for the purpose of calculating "
                                                  "depreciation for the pool.  You must ensure that the rates are current "
                                                  "as per the legislation in force."),
                                   w));
        auto *f = MakePageForm();
        m_generalLimit = new QSpinBox(w);
        m_generalLimit->setRange(1, 999);
        m_generalLimit->setSuffix(QStringLiteral(" years"));
        m_generalLimit->setFixedWidth(110);
        f->addRow(QStringLiteral("Effective Life &Limit:"), m_generalLimit);
        // The form's label is fetched so it can be hidden together with the box. qobject_cast
        // yields null if it is not a QLabel, which showPage checks.
        m_generalLimitLabel = qobject_cast<QLabel *>(f->labelForField(m_generalLimit));
        addRates(f, w, m_generalRates, kPoolRateLabels, 3);
        v->addLayout(f);
        // The leading ampersand makes the first character of the text the mnemonic.
        m_generalFull = new QCheckBox(u'&' + m_wizard.generalPoolFullText(), w);
        v->addWidget(m_generalFull);
        break;
    }
    case EoyPageLongLifePool: {
        auto *f = MakePageForm();
        m_longLifeLimit = new QLabel(w);
        f->addRow(QStringLiteral("Effective Life Limit (years):"), m_longLifeLimit);
        addRates(f, w, m_longLifeRates, kPoolRateLabels, 3);
        v->addLayout(f);
        m_longLifeFull = new QCheckBox(u'&' + EndOfYearWizard::longLifePoolFullText(), w);
        v->addWidget(m_longLifeFull);
        break;
    }
    case EoyPageSoftwarePool: {
        v->addWidget(MakeParagraph(QStringLiteral("Software Development Pool"), w));
        auto *f = MakePageForm();
        addRates(f, w, m_softwareRates, kSoftwareRateLabels, 4);
        v->addLayout(f);
        break;
    }
    case EoyPageReady: {
        auto *f = MakePageForm();
        m_closingYear = new QLabel(w);
        m_newYear = new QLabel(w);
        f->addRow(QStringLiteral("Financial Year just completed"), m_closingYear);
        f->addRow(QStringLiteral("New Financial Year"), m_newYear);
        v->addLayout(f);
        v->addWidget(MakeParagraph(QStringLiteral("Click Finish to close the financial year just completed and start the "
                                                  "new one. This cannot be undone."),
                                   w));
        break;
    }
    case EoyPageProgress:
        m_stepLabel = new QLabel(w);
        m_stepBar = new QProgressBar(w);
        m_rowLabel = new QLabel(w);
        m_rowBar = new QProgressBar(w);
        m_rowBar->setTextVisible(false);
        v->addWidget(m_stepLabel);
        v->addWidget(m_stepBar);
        v->addWidget(m_rowLabel);
        v->addWidget(m_rowBar);
        break;
    default:
        break;
    }
    v->addStretch(1);
    return w;
}

void EndOfYearDialog::loadChoices()
{
    // While m_loading is set, the SBE and pooling handlers return early, so filling widgets from
    // the choices neither writes back nor calls setPooling.
    m_loading = true;
    const RolloverChoices &c = m_wizard.choices;
    (c.largeBusiness ? m_large : m_small)->setChecked(true);
    (c.sbe ? m_sbe : m_nonSbe)->setChecked(true);
    (c.sbe ? m_sbe2 : m_nonSbe2)->setChecked(true);
    m_pooling->setChecked(c.pooling);
    SetSpinBoxMoney(m_poolingLimit, c.poolingLimit);
    loadRates(m_poolRates, c.poolRates);
    m_generalLimit->setValue(c.generalPoolLimit);
    loadRates(m_generalRates, c.generalPoolRates);
    m_generalFull->setChecked(c.generalPoolFull);
    loadRates(m_longLifeRates, c.longLifePoolRates);
    m_longLifeFull->setChecked(c.longLifePoolFull);
    loadRates(m_softwareRates, c.softwarePoolRates);
    m_businessType->setText(m_wizard.businessTypeText());
    m_businessTypeOption->setText(m_wizard.businessTypeOptionText());
    m_closingYear->setText(QString::number(m_wizard.closingYear()));
    m_newYear->setText(QString::number(m_wizard.newYear()));
    m_loading = false;
}

// Reads only the widgets of the current page, so the other pages keep their stored choices. Back
// does not call this, so edits on a page left with Back stay in its widgets until Next is pressed
// from that page.
void EndOfYearDialog::storeChoices()
{
    RolloverChoices &c = m_wizard.choices;
    switch (m_wizard.page()) {
    case EoyPageBusinessType:
        c.largeBusiness = m_large->isChecked();
        break;
    case EoyPageEnteringSbe:
        c.sbe = m_sbe->isChecked();
        break;
    case EoyPageSbeTypeChange:
        c.sbe = m_sbe2->isChecked();
        break;
    case EoyPageLowValuePool:
        // The limit and rates are kept only while choices.pooling is set; otherwise the stored
        // values stay as they were.
        if (c.pooling) {
            c.poolingLimit = SpinBoxMoney(m_poolingLimit);
            storeRates(m_poolRates, c.poolRates);
        }
        break;
    case EoyPageGeneralPool:
        // A hidden limit box is not read, so its stale value cannot overwrite the choice.
        if (m_wizard.generalPoolLimitShown())
            c.generalPoolLimit = m_generalLimit->value();
        storeRates(m_generalRates, c.generalPoolRates);
        c.generalPoolFull = m_generalFull->isChecked();
        break;
    case EoyPageLongLifePool:
        storeRates(m_longLifeRates, c.longLifePoolRates);
        c.longLifePoolFull = m_longLifeFull->isChecked();
        break;
    case EoyPageSoftwarePool:
        storeRates(m_softwareRates, c.softwarePoolRates);
        break;
    default:
        break;
    }
}

void EndOfYearDialog::refreshGrids()
{
    // Only the current page's model is reloaded from the wizard; pages without a grid leave
    // everything as is.
    switch (m_wizard.page()) {
    case EoyPageGroupLives:
        m_groups->setRows(m_wizard.groupRows());
        break;
    case EoyPageAssetLives:
        m_assets->setRows(m_wizard.rateAssetRows());
        break;
    case EoyPageLongLifeAssets:
        m_longLife->setRows(m_wizard.longLifeRows());
        break;
    default:
        return;
    }
}

void EndOfYearDialog::showPage()
{
    const int page = m_wizard.page();
    // Works because page numbers and stack indices coincide, as built in the constructor.
    m_stack->setCurrentIndex(page);
    m_title->setText(EoyPageTitle(page));
    const bool processing = page == EoyPageProgress;
    m_frame.back->setEnabled(m_wizard.canGoBack());
    m_frame.next->setEnabled(m_wizard.nextEnabled());
    m_frame.finish->setEnabled(m_wizard.finishEnabled());
    setDefaultButtonFor(m_wizard.finishEnabled());
    // Cancel is disabled on the progress page, and reject refuses that page as well, so the
    // rollover cannot be abandoned once started.
    m_frame.cancel->setEnabled(!processing);
    refreshGrids();
    switch (page) {
    case EoyPageLowValuePool: {
        const bool atOpening = m_wizard.poolingAtOpening();
        m_pooling->setVisible(!atOpening);
        m_pooledLabel->setVisible(atOpening);
        m_poolingPanel->setVisible(m_wizard.choices.pooling);
        break;
    }
    case EoyPageGeneralPool: {
        const bool shown = m_wizard.generalPoolLimitShown();
        m_generalText->setText(m_wizard.generalPoolText());
        m_generalLimit->setVisible(shown);
        if (m_generalLimitLabel)
            m_generalLimitLabel->setVisible(shown);
        break;
    }
    case EoyPageLongLifePool:
        m_longLifeLimit->setText(m_wizard.longLifeLimitText());
        break;
    default:
        break;
    }
    // The first control of the page takes the focus; pages without one leave it on the buttons.
    QWidget *current = m_stack->currentWidget();
    // Labels and buttons are skipped, as are children hidden within the page. On the grid pages
    // the grid gets the focus; on the warning page nothing qualifies, so Finish gets it if enabled
    // and Next otherwise.
    for (QWidget *child : current->findChildren<QWidget *>()) {
        if ((child->focusPolicy() & Qt::TabFocus) && child->isVisibleTo(current) && !qobject_cast<QLabel *>(child)
            && !qobject_cast<QPushButton *>(child)) {
            child->setFocus();
            return;
        }
    }
    (m_frame.finish->isEnabled() ? m_frame.finish : m_frame.next)->setFocus();
}

void EndOfYearDialog::goNext()
{
    // The method rechecks the wizard itself, so a call that does not come from an enabled button
    // does nothing.
    if (!m_wizard.nextEnabled())
        return;
    // Choices are stored before the wizard moves, so it advances with what was just entered on
    // this page.
    storeChoices();
    m_wizard.next();
    showPage();
}

void EndOfYearDialog::goBack()
{
    if (!m_wizard.canGoBack())
        return;
    m_wizard.back();
    showPage();
}

void EndOfYearDialog::finish()
{
    if (!m_wizard.finishEnabled())
        return;
    // Moving to the progress page and showing it before the long call disables Back and Cancel and
    // puts the bars on screen.
    m_wizard.startProcessing();
    showPage();
    // Runs on the GUI thread; the window stays painted only through Progress::pump.
    const StartNewYearOutcome outcome = StartNewYear(m_wizard, *m_progress);
    if (outcome.status == ActionStatus::Done) {
        // The dialog is closed first, so the summary message appears over the main window rather
        // than over the wizard.
        accept();
        // The rollover can take under a second: say that it happened and what it did.
        m_prompter.message(NewYearStartedText(outcome.result));
        return;
    }
    // On any outcome other than Done, the page is redrawn from wherever the wizard now stands.
    showPage();
}

void EndOfYearDialog::cancelWizard()
{
    reject();
}

void EndOfYearDialog::reject()
{
    // Overrides reject so that Escape and the window's close button also pass through this guard,
    // and nothing closes the dialog during processing.
    if (m_wizard.page() == EoyPageProgress)
        return;
    m_wizard.cancel();
    QDialog::reject();
}

void EndOfYearDialog::editGroup()
{
    // With no current row the index is -1, and the null row that results ends the edit; groups the
    // wizard won't allow to be edited are refused the same way.
    const EoyGroupRow *row = m_groups->rowAt(m_groupGrid->currentIndex().row());
    if (!row || !m_wizard.canEditGroupLives(*row))
        return;
    const std::optional<LifeEdit> edit = LoadGroupLives(m_file.db(), row->key);
    if (!edit)
        return;
    // The key is copied before the dialog runs because row points into the model, which
    // refreshGrids refills; the key is what finds the edited row again.
    const std::int64_t key = row->key;
    LifeEditDialog dialog(LifeEditDialog::Kind::Group, *edit, &m_prompter, this);
    if (RunDialog(dialog) != QDialog::Accepted)
        return;
    m_wizard.saveGroupLives(dialog.edit());
    refreshGrids();
    // rowOf finds the edited group's new position so it stays selected after the reload.
    m_groupGrid->selectRow(m_groups->rowOf(key));
}

void EndOfYearDialog::editAsset()
{
    // Unlike groups, assets are not checked with the wizard before editing; only a missing row or
    // missing lives stops the edit.
    const EoyAssetRow *row = m_assets->rowAt(m_assetGrid->currentIndex().row());
    if (!row)
        return;
    const std::optional<LifeEdit> edit = LoadAssetLives(m_file.db(), row->key);
    if (!edit)
        return;
    const std::int64_t key = row->key;
    LifeEditDialog dialog(LifeEditDialog::Kind::Asset, *edit, &m_prompter, this);
    if (RunDialog(dialog) != QDialog::Accepted)
        return;
    m_wizard.saveAssetLives(dialog.edit());
    refreshGrids();
    m_assetGrid->selectRow(m_assets->rowOf(key));
}

void EndOfYearDialog::replaceWithGroupValues()
{
    // The wizard changes the asset lives itself, and the grid is then reloaded to show the result.
    m_wizard.replaceWithGroupValues();
    refreshGrids();
}

void EndOfYearDialog::selectLongLife(bool selected, bool allRows)
{
    std::vector<std::int64_t> keys;
    const int current = m_longLifeGrid->currentIndex().row();
    // Collects the key of every row when allRows is set, otherwise only the row at the current
    // index. With no current row (-1), nothing is collected.
    for (const EoyAssetRow &r : m_longLife->rows()) {
        if (allRows || m_longLife->rowOf(r.key) == current)
            keys.push_back(r.key);
    }
    m_wizard.selectForLongLifePool(keys, selected);
    refreshGrids();
    // The same row index is selected again after the reload, so the cursor stays put for repeated
    // Select or Unselect clicks.
    if (current >= 0)
        m_longLifeGrid->selectRow(current);
}

} // namespace fx::ui
