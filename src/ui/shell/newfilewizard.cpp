/*
 * Runs the new company file assistant as a stack of pages, one per page id from NewFilePages,
 * whose contents move to and from the NewFileAssistant's options. The assistant object decides the
 * page order, which pages are visited, the captions of the buttons and the checks made on Next.
 * The dialog keeps to a fixed cycle: storePage saves the current page, the assistant moves to
 * another page, then loadPage and showPage refresh the widgets. At the save page a file dialog
 * chooses the target path, and Finish or Setup hands the template working copy to
 * SaveNewCompanyFile. The dialog's result tells the caller whether a file was created and whether
 * to open the account list next.
 */
#include "ui/shell/newfilewizard.h"

#include "store/assetfile.h"
#include "store/codetables.h"
#include "store/folders.h"
#include "store/prompter.h"
#include "ui/common/fields.h"
#include "ui/common/filechooser.h"
#include "ui/common/wizardframe.h"
#include "ui/shell/mainwindow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace fx::ui {
namespace {

// Shared by the low-cost, general and long-life pool pages; index i labels rate i of each pool's
// three-rate array.
const char *const kRateLabels[3] = {"Rate in the year of allocation:", "Rate for assets moved into the pool:",
                                    "Rate for later years:"};

} // namespace

// Asset groups come from the template working copy, and the group list stays empty without one.
// Every page is built up front, and m_pageIndex maps each page id to its stack position. loadPage
// fills the widgets of every page, so it relies on all of them existing.
NewFileWizard::NewFileWizard(MainWindow &window, std::unique_ptr<AssetFile> workingCopy, QWidget *parent)
    : WizardDialog(parent), m_window(window), m_working(std::move(workingCopy)), m_assistant(QDate::currentDate())
{
    setWindowTitle(QStringLiteral("Create New Fixarium Company File Assistant"));
    if (m_working)
        m_assistant.groups = LoadTemplateGroups(m_working->db());

    m_stack = new QStackedWidget(this);
    for (int page : NewFilePages()) {
        m_pageIndex.insert(page, m_stack->count());
        m_stack->addWidget(makePage(page));
    }
    buildFrame(m_stack);
    m_title = m_frame.title;
    m_step = m_frame.subtitle;
    m_step->show();
    connectButtons(this);
    resize(720, 540);
    loadPage();
    showPage();
}

NewFileWizard::~NewFileWizard() = default;

// Hands over ownership: a second call, or a call after a failed or absent create, returns null.
std::unique_ptr<AssetFile> NewFileWizard::takeCreatedFile()
{
    return std::move(m_created);
}

QString NewFileWizard::pageTitle() const
{
    return m_title->text();
}

QWidget *NewFileWizard::makePage(int page)
{
    auto *w = new QWidget(m_stack);
    auto *v = new QVBoxLayout(w);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(12);
    switch (page) {
    case PageWelcome: {
        v->addWidget(MakeParagraph(QStringLiteral("This assistant creates a new company file. It asks for the company's details, its "
                                              "financial year, its business type and how low-cost assets are pooled, and lets "
                                              "you choose the asset groups to start with."),
                               w));
        auto *f = MakePageForm();
        m_country = new QComboBox(w);
        // The combo's item order is what options.countryIndex indexes.
        m_country->addItems(Countries());
        m_country->setMinimumWidth(240);
        f->addRow(QStringLiteral("&Country:"), m_country);
        v->addLayout(f);
        break;
    }
    case PageCompany: {
        v->addWidget(MakeParagraph(QStringLiteral("Enter the name, address and phone number of the company."), w));
        auto *f = MakePageForm();
        m_companyName = new QLineEdit(w);
        m_companyName->setMaxLength(50);
        m_address = MakeAddressEdit(w);
        m_phone = new QLineEdit(w);
        m_phone->setMaxLength(20);
        f->addRow(QStringLiteral("Company &Name:"), m_companyName);
        f->addRow(QStringLiteral("&Address:"), m_address);
        f->addRow(QStringLiteral("&Phone:"), m_phone);
        v->addLayout(f);
        break;
    }
    case PageCompanyMore: {
        v->addWidget(MakeParagraph(QStringLiteral("Enter the company's registration numbers. Leave a number blank when the company "
                                              "does not have one."),
                               w));
        auto *f = MakePageForm();
        m_abn = MakeMaskedEdit(kAbnMask, w);
        m_abnBranch = MakeMaskedEdit(kAbnBranchMask, w);
        m_acn = MakeMaskedEdit(kAcnMask, w);
        m_tfn = MakeMaskedEdit(kTfnMask, w);
        f->addRow(QStringLiteral("A&BN:"), m_abn);
        f->addRow(QStringLiteral("ABN B&ranch:"), m_abnBranch);
        f->addRow(QStringLiteral("A&CN:"), m_acn);
        f->addRow(QStringLiteral("&Tax File Number:"), m_tfn);
        v->addLayout(f);
        break;
    }
    case PageAccountingPeriod: {
        v->addWidget(MakeParagraph(QStringLiteral("Enter the financial year the company file starts in (the calendar year in which "
                                              "it ends) and the last month of the company's financial year."),
                               w));
        auto *f = MakePageForm();
        m_year = new QSpinBox(w);
        // Group separators are off so a year such as 2024 is not shown as "2,024".
        m_year->setRange(0, 9999);
        m_year->setGroupSeparatorShown(false);
        m_year->setFixedWidth(100);
        m_month = new QComboBox(w);
        // Index m-1 holds month m; loadPage and storePage convert by that offset, so index 11 is
        // month 12.
        for (int m = 1; m <= 12; ++m)
            m_month->addItem(LongMonthName(m), m);
        m_month->setMinimumWidth(160);
        f->addRow(QStringLiteral("Current Financial &Year:"), m_year);
        f->addRow(QStringLiteral("&Last Month of Financial Year:"), m_month);
        v->addLayout(f);
        break;
    }
    case PageBusinessSize: {
        v->addWidget(MakeParagraph(QStringLiteral("Choose the business type of the company for tax purposes."), w));
        // Both radio buttons share the page widget as parent, so Qt's auto-exclusivity lets only
        // one be checked.
        m_large = new QRadioButton(QStringLiteral("&Large Business Taxpayer"), w);
        m_small = new QRadioButton(QStringLiteral("&Small Business Taxpayer"), w);
        v->addWidget(m_large);
        v->addWidget(m_small);
        break;
    }
    case PageSbe: {
        v->addWidget(MakeParagraph(QStringLiteral("Choose whether the company is a small business entity for tax purposes."), w));
        m_sbe = new QRadioButton(QStringLiteral("&Small Business Entity (SBE) Taxpayer"), w);
        m_nonSbe = new QRadioButton(QStringLiteral("&Non Small Business Entity (Non SBE) Taxpayer"), w);
        v->addWidget(m_sbe);
        v->addWidget(m_nonSbe);
        break;
    }
    case PageLowValuePool: {
        m_pooling = new QCheckBox(QStringLiteral("&Pool all new low-cost assets from the next Financial Year"), w);
        v->addWidget(m_pooling);
        // The limit and rates sit in their own widget so they can be shown or hidden as a block,
        // indented 24 pixels under the checkbox.
        m_poolingDetails = new QWidget(w);
        auto *f = MakePageForm(m_poolingDetails);
        f->setContentsMargins(24, 0, 0, 0);
        m_poolingLimit = MakeDollarBox(m_poolingDetails);
        f->addRow(QStringLiteral("Low-cost &limit:"), m_poolingLimit);
        for (int i = 0; i < 3; ++i) {
            m_poolRates << MakeRateBox(m_poolingDetails);
            f->addRow(QString::fromLatin1(kRateLabels[i]), m_poolRates.last());
        }
        v->addWidget(m_poolingDetails);
        connect(m_pooling, &QCheckBox::toggled, this, &NewFileWizard::poolingToggled);
        break;
    }
    case PageGeneralPool: {
        // The text is set in showPage, because it depends on the assistant's state when the page
        // is shown.
        m_generalText = MakeParagraph(QString(), w);
        v->addWidget(m_generalText);
        auto *f = MakePageForm();
        m_generalLife = new QSpinBox(w);
        m_generalLife->setRange(1, 999);
        m_generalLife->setSuffix(QStringLiteral(" years"));
        m_generalLife->setFixedWidth(110);
        f->addRow(QStringLiteral("Effective life &limit:"), m_generalLife);
        // The label made by addRow is kept so showPage can hide it along with the field; it is
        // null when it is not a QLabel, which showPage checks.
        m_generalLifeLabel = qobject_cast<QLabel *>(f->labelForField(m_generalLife));
        for (int i = 0; i < 3; ++i) {
            m_generalRates << MakeRateBox(w);
            f->addRow(QString::fromLatin1(kRateLabels[i]), m_generalRates.last());
        }
        v->addLayout(f);
        m_generalFull = new QCheckBox(QStringLiteral("&Fully depreciate pool when balance falls below $1000.00"), w);
        v->addWidget(m_generalFull);
        break;
    }
    case PageLongLifePool: {
        m_longLifeLimit = MakeParagraph(QString(), w);
        v->addWidget(m_longLifeLimit);
        auto *f = MakePageForm();
        for (int i = 0; i < 3; ++i) {
            m_longLifeRates << MakeRateBox(w);
            f->addRow(QString::fromLatin1(kRateLabels[i]), m_longLifeRates.last());
        }
        v->addLayout(f);
        m_longLifeFull = new QCheckBox(QStringLiteral("&Fully depreciate pool when balance falls below $1000.00"), w);
        v->addWidget(m_longLifeFull);
        break;
    }
    case PageSoftwarePool: {
        v->addWidget(MakeParagraph(QStringLiteral("In-house software is depreciated in the software development pool at these "
                                              "rates for each year the expenditure is in the pool."),
                               w));
        auto *f = MakePageForm();
        for (int i = 0; i < 4; ++i) {
            m_softwareRates << MakeRateBox(w);
            f->addRow(QStringLiteral("Rate in year %1:").arg(i + 1), m_softwareRates.last());
        }
        v->addLayout(f);
        break;
    }
    case PageGroups: {
        v->addWidget(MakeParagraph(QStringLiteral("These asset groups are created in the new file. Untick the groups the company "
                                              "does not need; you can add groups later."),
                               w));
        m_allGroups = new QCheckBox(QStringLiteral("&All"), w);
        m_groups = new QListWidget(w);
        m_groups->setSpacing(2);
        // The list items follow the order of m_assistant.groups, and storePage matches them by
        // index.
        for (const TemplateGroup &g : m_assistant.groups) {
            auto *item = new QListWidgetItem(g.name, m_groups);
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
            item->setCheckState(Qt::Checked);
        }
        m_allGroups->setChecked(true);
        // Connected to clicked rather than toggled: the setChecked call in the itemChanged handler
        // below does not emit clicked, so it never re-ticks or unticks every group.
        connect(m_allGroups, &QCheckBox::clicked, this, [this](bool on) {
            for (int i = 0; i < m_groups->count(); ++i)
                m_groups->item(i)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
        });
        // "All" shows whether every group is ticked.
        connect(m_groups, &QListWidget::itemChanged, this, [this] {
            bool all = true;
            for (int i = 0; i < m_groups->count(); ++i)
                all = all && m_groups->item(i)->checkState() == Qt::Checked;
            m_allGroups->setChecked(all);
        });
        v->addWidget(m_allGroups);
        v->addWidget(m_groups, 1);
        break;
    }
    case PageSave:
        // Next on this page opens the save dialog (see goNext).
        m_saveText = MakeParagraph(QStringLiteral("Click Next to choose the folder and the name under which the new company file "
                                              "is saved. Company files have the extension .DAT."),
                               w);
        v->addWidget(m_saveText);
        break;
    case PageFinish:
        v->addWidget(MakeParagraph(QStringLiteral("Everything is ready. The new company file is created when you click Finish, "
                                              "and it opens straight away.\n\nClick Setup instead to create it and go to "
                                              "its accounts list first."),
                               w));
        break;
    default:
        break;
    }
    v->addStretch(1);
    return w;
}

// Fills the widgets of every page from the options, not just the current one. The year comes from
// yearEntry instead of the options.
void NewFileWizard::loadPage()
{
    const NewCompanyOptions &o = m_assistant.options;
    m_country->setCurrentIndex(o.countryIndex);
    m_companyName->setText(o.companyName);
    SetAddressEditText(m_address, o.address);
    m_phone->setText(o.phone);
    SetMaskedEditText(m_abn, o.abn);
    SetMaskedEditText(m_abnBranch, o.abnBranch);
    SetMaskedEditText(m_acn, o.acn);
    SetMaskedEditText(m_tfn, o.tfn);
    m_year->setValue(m_assistant.yearEntry);
    m_month->setCurrentIndex(o.lastMonth - 1);
    (o.largeBusiness ? m_large : m_small)->setChecked(true);
    (o.sbe ? m_sbe : m_nonSbe)->setChecked(true);
    // The guard stops poolingToggled from asking its question when the box is set from stored
    // options.
    m_settingPooling = true;
    m_pooling->setChecked(o.pooling);
    m_settingPooling = false;
    m_poolingDetails->setVisible(o.pooling);
    SetSpinBoxMoney(m_poolingLimit, o.poolingLimit);
    for (int i = 0; i < 3; ++i) {
        SetSpinBoxMoney(m_poolRates[i], o.poolRates[i]);
        SetSpinBoxMoney(m_generalRates[i], o.generalPoolRates[i]);
        SetSpinBoxMoney(m_longLifeRates[i], o.longLifePoolRates[i]);
    }
    for (int i = 0; i < 4; ++i)
        SetSpinBoxMoney(m_softwareRates[i], o.softwarePoolRates[i]);
    m_generalLife->setValue(o.generalPoolLifeLimit);
    m_generalFull->setChecked(o.generalPoolFull);
    m_longLifeFull->setChecked(o.longLifePoolFull);
}

// Stores only the current page's fields, before any page move.
void NewFileWizard::storePage()
{
    NewCompanyOptions &o = m_assistant.options;
    switch (m_assistant.page()) {
    case PageWelcome:
        o.countryIndex = m_country->currentIndex();
        break;
    case PageCompany:
        o.companyName = m_companyName->text();
        o.address = AddressEditText(m_address);
        o.phone = m_phone->text();
        break;
    case PageCompanyMore:
        o.abn = MaskedEditText(m_abn);
        o.abnBranch = MaskedEditText(m_abnBranch);
        o.acn = MaskedEditText(m_acn);
        o.tfn = MaskedEditText(m_tfn);
        break;
    case PageAccountingPeriod:
        m_assistant.yearEntry = m_year->value();
        o.lastMonth = m_month->currentIndex() + 1;
        break;
    case PageBusinessSize:
        o.largeBusiness = m_large->isChecked();
        break;
    case PageSbe:
        o.sbe = m_sbe->isChecked();
        break;
    case PageLowValuePool:
        o.pooling = m_pooling->isChecked();
        o.poolingLimit = SpinBoxMoney(m_poolingLimit);
        for (int i = 0; i < 3; ++i)
            o.poolRates[i] = SpinBoxMoney(m_poolRates[i]);
        break;
    case PageGeneralPool:
        // The life limit is stored only while its field is shown, so a hidden field cannot
        // overwrite a value the assistant set.
        if (m_assistant.generalPoolLimitShown())
            o.generalPoolLifeLimit = m_generalLife->value();
        for (int i = 0; i < 3; ++i)
            o.generalPoolRates[i] = SpinBoxMoney(m_generalRates[i]);
        o.generalPoolFull = m_generalFull->isChecked();
        break;
    case PageLongLifePool:
        for (int i = 0; i < 3; ++i)
            o.longLifePoolRates[i] = SpinBoxMoney(m_longLifeRates[i]);
        o.longLifePoolFull = m_longLifeFull->isChecked();
        break;
    case PageSoftwarePool:
        for (int i = 0; i < 4; ++i)
            o.softwarePoolRates[i] = SpinBoxMoney(m_softwareRates[i]);
        break;
    case PageGroups:
        // Bounded by both counts, so a list and group array of different sizes cannot run past
        // either.
        for (int i = 0; i < m_groups->count() && i < m_assistant.groups.size(); ++i)
            m_assistant.groups[i].keep = m_groups->item(i)->checkState() == Qt::Checked;
        break;
    default:
        break;
    }
}

void NewFileWizard::showPage()
{
    const int page = m_assistant.page();
    m_stack->setCurrentIndex(m_pageIndex.value(page));
    m_title->setText(NewFilePageTitle(page));
    // The step number is one more than the number of visited pages: after three visited pages the
    // subtitle reads "Step 4".
    m_step->setText(page == PageFinish ? QStringLiteral("The company file is ready to be created.")
                                       : QStringLiteral("Step %1").arg(m_assistant.visited().size() + 1));
    m_frame.back->setEnabled(m_assistant.canGoBack());
    m_frame.next->setText(m_assistant.nextCaption());
    m_frame.finish->setEnabled(m_assistant.finishEnabled());
    setDefaultButtonFor(page == PageFinish);
    if (page == PageGeneralPool) {
        const bool shown = m_assistant.generalPoolLimitShown();
        // The life limit is reloaded from the options each time, because the assistant may have
        // changed it since the last store.
        m_generalLife->setValue(m_assistant.options.generalPoolLifeLimit);
        m_generalLife->setVisible(shown);
        if (m_generalLifeLabel)
            m_generalLifeLabel->setVisible(shown);
        m_generalText->setText(m_assistant.generalPoolText());
    }
    if (page == PageLongLifePool)
        m_longLifeLimit->setText(QStringLiteral("Depreciating assets with an effective life of %1 years or more are allocated "
                                                "to the long life SBE pool. Fixarium uses the rates defined below for the "
                                                "purpose of calculating depreciation for the pool.  You must ensure that the "
                                                "rates are current as per the legislation in force.")
                                     .arg(m_assistant.options.generalPoolLifeLimit));
    if (page == PageLowValuePool)
        m_poolingDetails->setVisible(m_pooling->isChecked());
    // Focus goes to the page's first tab-focusable, visible, non-label child. The save and finish
    // pages have no inputs, so Next gets the focus there.
    if (QWidget *first = m_stack->currentWidget()->nextInFocusChain(); first && page != PageSave && page != PageFinish) {
        const QList<QWidget *> inputs = m_stack->currentWidget()->findChildren<QWidget *>();
        for (QWidget *child : inputs) {
            if (child->focusPolicy() & Qt::TabFocus && child->isVisibleTo(m_stack->currentWidget()) &&
                !qobject_cast<QLabel *>(child)) {
                child->setFocus();
                break;
            }
        }
    } else {
        m_frame.next->setFocus();
    }
}

// Maps the field names used by FieldProblem and goNext to widgets; any other name leaves the focus
// where it is.
void NewFileWizard::focusField(const QString &field)
{
    QWidget *target = nullptr;
    if (field == u"companyName")
        target = m_companyName;
    else if (field == u"abn")
        target = m_abn;
    else if (field == u"acn")
        target = m_acn;
    else if (field == u"tfn")
        target = m_tfn;
    else if (field == u"year")
        target = m_year;
    else if (field == u"poolingLimit")
        target = m_poolingLimit;
    if (target)
        target->setFocus();
}

void NewFileWizard::poolingToggled(bool on)
{
    if (m_settingPooling)
        return;
    // Only ticking the box asks the question; any answer other than Yes unticks it again, under
    // the guard so this handler does not run a second time, and the details stay hidden.
    if (on && m_window.prompter().question(NewFileAssistant::poolingQuestion(), Buttons::YesNo) != Answer::Yes) {
        m_settingPooling = true;
        m_pooling->setChecked(false);
        m_settingPooling = false;
        on = false;
    }
    m_poolingDetails->setVisible(on);
}

bool NewFileWizard::chooseFile()
{
    // The suggested name comes from the company name; when it is empty the dialog starts with no
    // name.
    const QString suggested = DefaultDataFileName(m_assistant.options.companyName).trimmed();
    const auto chosen = m_window.files().saveFile(this, QStringLiteral("Save Asset Register Data File"), DocumentsFolder(),
                                                  suggested.isEmpty() ? QString() : suggested + QStringLiteral(".DAT"),
                                                  QStringLiteral("Fixarium Data File|*.DAT"), QStringLiteral("DAT"));
    if (!chosen)
        return false;
    QString path = *chosen;
    // A name with no extension gets ".DAT": "Acme" becomes "Acme.DAT".
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".DAT");
    const QFileInfo info(path);
    if (!QFileInfo(info.absolutePath()).isWritable()) {
        m_window.prompter().message(QStringLiteral("The folder %1 cannot be written to. Please choose another folder.")
                                        .arg(QDir::toNativeSeparators(info.absolutePath())),
                                    MessageKind::Warning);
        return false;
    }
    // Reset before the checks, so a Yes given on an earlier visit does not carry over to a
    // different path.
    m_assistant.replaceChosen = false;
    if (info.exists()) {
        // A file that is in use is refused outright; otherwise replacing an existing file needs a
        // Yes.
        if (IsFileInUse(path)) {
            m_window.prompter().message(QStringLiteral("%1 is open in another program and cannot be replaced. Please choose "
                                                       "another name.")
                                            .arg(QDir::toNativeSeparators(path)),
                                        MessageKind::Warning);
            return false;
        }
        if (m_window.prompter().question(QStringLiteral("%1 already exists.\nDo you want to replace it?")
                                             .arg(QDir::toNativeSeparators(path)),
                                         Buttons::YesNo) != Answer::Yes)
            return false;
        m_assistant.replaceChosen = true;
    }
    // The stored path is absolute, and it is set only when every check passed.
    m_assistant.chosenPath = info.absoluteFilePath();
    return true;
}

void NewFileWizard::goNext()
{
    // The current page is stored before anything else, so the assistant checks what was just
    // entered.
    storePage();
    const int page = m_assistant.page();
    // On the finish page, Next creates the file with the Setup result, while Finish uses
    // WelcomeCreate.
    if (page == PageFinish) {
        create(WizardCreatedSetup);
        return;
    }
    if (page == PageSave) {
        // Cleared first, so a cancelled or refused choice leaves no path behind and Next stops on
        // this page.
        m_assistant.chosenPath.clear();
        if (!chooseFile())
            return;
    }
    // An ABN whose check digits fail is most likely mistyped: say so, and let the user keep it
    // or put it right.
    if (page == PageCompanyMore && !CheckTaxNumbers(m_assistant.options.abn, QString(), QString())) {
        // An empty problem text lets Next go on; otherwise, unless the user keeps the ABN, focus
        // returns to it and the page stays.
        if (const QString problem = AbnCheckProblem(m_assistant.options.abn); !problem.isEmpty()
            && m_window.prompter().question(problem + QStringLiteral("\n\nKeep this ABN?"), Buttons::YesNo) != Answer::Yes) {
            focusField(QStringLiteral("abn"));
            return;
        }
    }
    // A non-empty FieldProblem stops the move and points at the offending field.
    if (const FieldProblem p = m_assistant.Next()) {
        m_window.prompter().message(p.message, MessageKind::Warning);
        focusField(p.field);
        return;
    }
    loadPage();
    showPage();
}

void NewFileWizard::goBack()
{
    // Storing before going back keeps the current page's entries for when the user returns to it.
    storePage();
    m_assistant.Back();
    loadPage();
    showPage();
}

void NewFileWizard::finish()
{
    // Guarded by the assistant's own rule, even though the button should already be disabled
    // whenever this is false.
    if (m_assistant.finishEnabled())
        create(WelcomeCreate);
}

bool NewFileWizard::create(int result)
{
    QString error;
    // The working copy is moved into the save whatever its outcome, so create can succeed only
    // once. A failure shows the error, or a general message when none was given, and closes the
    // dialog with WelcomeNone.
    m_created = SaveNewCompanyFile(std::move(m_working), m_assistant.chosenPath, m_assistant.finalOptions(),
                                   m_window.prompter(), &error, m_assistant.replaceChosen);
    if (!m_created) {
        m_window.prompter().message(error.isEmpty() ? QStringLiteral("The company file could not be created.") : error,
                                    MessageKind::Error);
        done(WelcomeNone);
        return false;
    }
    done(result);
    return true;
}

void NewFileWizard::cancelWizard()
{
    // Only an Ok answer closes the dialog; otherwise the assistant carries on.
    if (m_window.prompter().question(NewFileAssistant::cancelQuestion(), Buttons::OkCancel) == Answer::Ok)
        done(WelcomeNone);
}

void NewFileWizard::reject()
{
    // Escape and the close button go through the same confirmation, so the dialog never closes
    // without asking.
    cancelWizard();
}

} // namespace fx::ui
