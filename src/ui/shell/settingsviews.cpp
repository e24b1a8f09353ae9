/*
 * Builds three settings screens over the open asset file: Company Information and Preferences as
 * document views, and Custom Field and List Names as a modal dialog. Each constructor fills its
 * widgets from the file's SystemSettings, or from default settings when no file is open.
 * Preferences also reads the main window's ShellSettings and the stored update addresses. Each
 * ok() starts again from the file's current settings, overwrites only the fields its screen edits,
 * and passes the result to a usecase save call. A failed save leaves the screen open and moves
 * focus toward the field at fault; a successful one closes it.
 */
#include "ui/shell/settingsviews.h"

#include "fileservices/updatesettings.h"
#include "shell/newfileassistant.h"
#include "shell/secretstore.h"
#include "store/assetfile.h"
#include "store/prompter.h"
#include "ui/common/fields.h"
#include "ui/common/help.h"
#include "ui/shell/mainwindow.h"
#include "ui/shell/passworddialogs.h"
#include "usecases/settingsactions.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace fx::ui {
namespace {

// OK is both default and auto-default, so Enter in a field presses OK. Callers connect accepted,
// rejected and helpRequested themselves.
QDialogButtonBox *okCancelHelp(QWidget *parent)
{
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, parent);
    buttons->button(QDialogButtonBox::Ok)->setDefault(true);
    buttons->button(QDialogButtonBox::Ok)->setAutoDefault(true);
    return buttons;
}

// Shows a value the screen cannot change. The text can be selected with the mouse for copying but
// cannot be edited, and the bold weight sets it apart from the editable fields.
QLabel *readOnlyLabel(QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    label->setStyleSheet(QStringLiteral("font-weight: 600;"));
    return label;
}

} // namespace

// ---------------------------------------------------------------------------------------

CompanyInformationView::CompanyInformationView(MainWindow &window, QWidget *parent) : DocumentView(parent), m_window(window)
{
    // With no open file, m_settings keeps its default values and the form starts empty; ok() then
    // refuses to save.
    AssetFile *file = m_window.assetFile();
    if (file) {
        // Settings are reloaded before they are copied, so the form is filled from the reloaded
        // values.
        file->ReloadSettings();
        m_settings = file->settings();
    }

    m_name = new QLineEdit(this);
    // Typing stops at 50 characters.
    m_name->setMaxLength(50);
    m_address = MakeAddressEdit(this);
    m_phone = new QLineEdit(this);
    m_abn = MakeMaskedEdit(kAbnMask, this);
    m_abnBranch = MakeMaskedEdit(kAbnBranchMask, this);
    m_acn = MakeMaskedEdit(kAcnMask, this);
    m_tfn = MakeMaskedEdit(kTfnMask, this);
    m_epoch = new QSpinBox(this);
    // Only 0 to 99 can be entered, which matches the two-digit year described by the labels on
    // either side.
    m_epoch->setRange(0, 99);
    m_epoch->setFixedWidth(70);

    m_name->setText(m_settings.companyName);
    SetAddressEditText(m_address, m_settings.address);
    m_phone->setText(m_settings.phone);
    SetMaskedEditText(m_abn, m_settings.abn);
    SetMaskedEditText(m_abnBranch, m_settings.abnBranch);
    SetMaskedEditText(m_acn, m_settings.acn);
    SetMaskedEditText(m_tfn, m_settings.tfn);
    m_epoch->setValue(m_settings.epoch);

    // The four labels are indexed by position. Entries 1 to 3 take their text from
    // CompanySettingsTextsFor, while entry 0 is the year number itself.
    const CompanySettingsTexts texts = CompanySettingsTextsFor(m_settings);
    for (int i = 0; i < 4; ++i)
        m_readOnly << readOnlyLabel(this);
    m_readOnly[0]->setText(QString::number(m_settings.currentYear));
    m_readOnly[1]->setText(texts.LastMonth);
    m_readOnly[2]->setText(texts.TypeOfBusiness);
    m_readOnly[3]->setText(texts.Country);

    auto *identity = new QGroupBox(QStringLiteral("Company"), this);
    auto *form = new QFormLayout(identity);
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    form->addRow(QStringLiteral("Company &Name:"), m_name);
    form->addRow(QStringLiteral("&Address:"), m_address);
    form->addRow(QStringLiteral("&Phone Number:"), m_phone);
    form->addRow(QStringLiteral("A&BN:"), m_abn);
    form->addRow(QStringLiteral("ABN B&ranch:"), m_abnBranch);
    form->addRow(QStringLiteral("A&CN:"), m_acn);
    form->addRow(QStringLiteral("&Tax File Number:"), m_tfn);

    auto *dates = new QGroupBox(QStringLiteral("Date Entry"), this);
    auto *epochRow = new QHBoxLayout(dates);
    auto *before = new QLabel(QStringLiteral("For 2 digit year, if year is &greater than"), dates);
    // The buddy makes the G mnemonic in the label move focus to the spin box.
    before->setBuddy(m_epoch);
    epochRow->addWidget(before);
    epochRow->addWidget(m_epoch);
    epochRow->addWidget(new QLabel(QStringLiteral("default to previous century"), dates));
    epochRow->addStretch(1);

    auto *period = new QGroupBox(QStringLiteral("Financial Year"), this);
    auto *periodForm = new QFormLayout(period);
    periodForm->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    periodForm->addRow(QStringLiteral("Current Financial Year:"), m_readOnly[0]);
    periodForm->addRow(QStringLiteral("Last Month of Financial Year:"), m_readOnly[1]);
    periodForm->addRow(QStringLiteral("Type of Business:"), m_readOnly[2]);
    periodForm->addRow(QStringLiteral("Country:"), m_readOnly[3]);

    auto *buttons = okCancelHelp(this);
    // The bool returned by ok() is discarded here; after a failed save the view simply stays open.
    connect(buttons, &QDialogButtonBox::accepted, this, [this] { ok(); });
    connect(buttons, &QDialogButtonBox::rejected, this, &CompanyInformationView::cancel);
    const auto help = [this] { OpenHelp(m_window.prompter(), HelpTopic::CompanyInformation); };
    connect(buttons, &QDialogButtonBox::helpRequested, this, help);
    // One lambda serves both the Help button and the help key, so both open the Company
    // Information topic.
    InstallHelpKey(this, help);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 14, 16, 12);
    layout->setSpacing(10);
    layout->addWidget(identity);
    layout->addWidget(dates);
    layout->addWidget(period);
    layout->addStretch(1);
    layout->addWidget(buttons);
    resize(560, 600);
    m_name->setFocus();
}

// Starts from file->settings() rather than m_settings. Every setting this view does not edit, such
// as the current year, is kept as the file now holds it, and only the eight edited fields are
// overwritten.
bool CompanyInformationView::ok()
{
    AssetFile *file = m_window.assetFile();
    if (!file)
        return false;
    SystemSettings s = file->settings();
    s.companyName = m_name->text();
    s.address = AddressEditText(m_address);
    s.phone = m_phone->text();
    s.abn = MaskedEditText(m_abn);
    s.abnBranch = MaskedEditText(m_abnBranch);
    s.acn = MaskedEditText(m_acn);
    s.tfn = MaskedEditText(m_tfn);
    s.epoch = m_epoch->value();
    // The use case receives the whole settings record. If done() is false, the view stays open.
    const auto saved = usecase::SaveCompanyInformation(*file, m_window.prompter(), s);
    if (!saved.done()) {
        // If the failed result carries a detail, focus returns to Company Name; otherwise focus
        // stays where it was.
        if (saved.detail)
            m_name->setFocus();
        return false;
    }
    // Display formats are reapplied only after a successful save, before the view closes.
    m_window.applyDisplayFormats();
    closeView();
    return true;
}

void CompanyInformationView::cancel()
{
    // Nothing is written back here, because the file is changed only in ok().
    closeView();
}

// ---------------------------------------------------------------------------------------

PreferencesView::PreferencesView(MainWindow &window, QWidget *parent) : DocumentView(parent), m_window(window)
{
    AssetFile *file = m_window.assetFile();
    // Without an open file, the file-level options show default values while the shell-level
    // options still come from the main window.
    const SystemSettings s = file ? file->settings() : SystemSettings();
    const ShellSettings &shell = m_window.shellSettings();

    m_tabs = new QTabWidget(this);

    auto *general = new QWidget(m_tabs);
    m_todo = new QCheckBox(QStringLiteral("Display To Do List when Starting Korv Fixarium Pro"), general);
    m_currency = new QCheckBox(QStringLiteral("Show Currency Symbols in Windows"), general);
    m_updates = new QCheckBox(QStringLiteral("Check for program updates when program starts"), general);
    m_resetSamples = new QCheckBox(QStringLiteral("Reset Sample Company files to their original form"), general);
    auto *generalLayout = new QVBoxLayout(general);
    // The first two General options are file settings and the last two are shell settings. ok()
    // writes them to different records.
    for (QCheckBox *c : {m_todo, m_currency, m_updates, m_resetSamples})
        generalLayout->addWidget(c);
    generalLayout->addStretch(1);
    m_tabs->addTab(general, QStringLiteral("General"));

    auto *operations = new QWidget(m_tabs);
    m_userNumbering = new QRadioButton(QStringLiteral("User-defined Numbering for the Asset ID"), operations);
    m_systemNumbering = new QRadioButton(QStringLiteral("System-defined Numbering for the Asset ID"), operations);
    auto *operationsLayout = new QVBoxLayout(operations);
    operationsLayout->addWidget(m_userNumbering);
    operationsLayout->addWidget(m_systemNumbering);
    operationsLayout->addStretch(1);
    m_tabs->addTab(operations, QStringLiteral("Operations"));

    auto *reports = new QWidget(m_tabs);
    m_filter = new QCheckBox(QStringLiteral("Always Display Filters before Printing Reports"), reports);
    m_tfnOnSchedule = new QCheckBox(QStringLiteral("Display Tax File Number in the Depreciation Schedule"), reports);
    auto *reportsLayout = new QVBoxLayout(reports);
    reportsLayout->addWidget(m_filter);
    reportsLayout->addWidget(m_tfnOnSchedule);
    reportsLayout->addStretch(1);
    m_tabs->addTab(reports, QStringLiteral("Reports"));

    auto *security = new QWidget(m_tabs);
    m_promptBackup = new QCheckBox(QStringLiteral("Prompt for Data Backup when Closing"), security);
    m_promptSession = new QCheckBox(QStringLiteral("Prompt for Session Report when Closing"), security);
    m_openPassword = new QCheckBox(QStringLiteral("Open Fixarium with a Master Password"), security);
    m_password = new QPushButton(QStringLiteral("&Password"), security);
    auto *securityLayout = new QVBoxLayout(security);
    for (QCheckBox *c : {m_promptBackup, m_promptSession, m_openPassword})
        securityLayout->addWidget(c);
    auto *passwordRow = new QHBoxLayout;
    passwordRow->addWidget(m_password);
    passwordRow->addStretch(1);
    securityLayout->addSpacing(8);
    securityLayout->addLayout(passwordRow);
    securityLayout->addStretch(1);
    m_tabs->addTab(security, QStringLiteral("Security"));
    // The Password button acts at once through ManagePasswords, whether or not this view is later
    // confirmed or cancelled.
    connect(m_password, &QPushButton::clicked, this, [this] { ManagePasswords(m_window, this); });

    auto *internet = new QWidget(m_tabs);
    m_useProxy = new QCheckBox(QStringLiteral("Using Proxy Server"), internet);
    m_proxyBox = new QGroupBox(internet);
    m_server = new QLineEdit(m_proxyBox);
    m_port = new QLineEdit(m_proxyBox);
    // Port input is limited to 0 to 65535. An empty field becomes 0 in ok().
    m_port->setValidator(new QIntValidator(0, 65535, m_port));
    m_port->setMaximumWidth(90);
    m_user = new QLineEdit(m_proxyBox);
    m_proxyPassword = new QLineEdit(m_proxyBox);
    // The stored proxy password is never loaded into this field. It starts empty, and only what is
    // typed is passed to the save.
    m_proxyPassword->setEchoMode(QLineEdit::Password);
    m_proxyPassword->setPlaceholderText(QStringLiteral("not shown; type to change"));
    auto *proxyForm = new QFormLayout(m_proxyBox);
    proxyForm->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    proxyForm->addRow(QStringLiteral("&Server:"), m_server);
    proxyForm->addRow(QStringLiteral("P&ort:"), m_port);
    proxyForm->addRow(QStringLiteral("&User Name:"), m_user);
    proxyForm->addRow(QStringLiteral("Pass&word:"), m_proxyPassword);
    m_detect = new QPushButton(QStringLiteral("&Detect Proxy Server"), internet);
    // Where program updates come from: nothing is asked for until an address is set.
    auto *updatesBox = new QGroupBox(QStringLiteral("Program Updates"), internet);
    m_updateService = new QLineEdit(updatesBox);
    m_updatePackage = new QLineEdit(updatesBox);
    for (QLineEdit *e : {m_updateService, m_updatePackage})
        e->setPlaceholderText(QStringLiteral("https://"));
    auto *updatesForm = new QFormLayout(updatesBox);
    updatesForm->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    updatesForm->addRow(QStringLiteral("Version Ser&vice:"), m_updateService);
    updatesForm->addRow(QStringLiteral("Update Pac&kage:"), m_updatePackage);
    auto *internetLayout = new QVBoxLayout(internet);
    internetLayout->addWidget(m_useProxy);
    internetLayout->addWidget(m_proxyBox);
    auto *detectRow = new QHBoxLayout;
    detectRow->addWidget(m_detect);
    detectRow->addStretch(1);
    internetLayout->addLayout(detectRow);
    internetLayout->addWidget(updatesBox);
    internetLayout->addStretch(1);
    m_tabs->addTab(internet, QStringLiteral("Internet Access"));
    // Toggling Using Proxy Server shows or hides the group of proxy details.
    connect(m_useProxy, &QCheckBox::toggled, m_proxyBox, &QWidget::setVisible);
    connect(m_detect, &QPushButton::clicked, this, &PreferencesView::detect);

    m_todo->setChecked(s.todoAtStart);
    m_currency->setChecked(s.currencyInWindows);
    m_updates->setChecked(shell.checkForUpdates);
    m_resetSamples->setChecked(shell.resetSamples);
    (s.autoNumbering == 1 ? m_systemNumbering : m_userNumbering)->setChecked(true);
    m_filter->setChecked(s.filterBeforePrint);
    m_tfnOnSchedule->setChecked(s.taxOnSchedule);
    m_promptBackup->setChecked(s.promptBackup);
    m_promptSession->setChecked(s.promptSession);
    m_openPassword->setChecked(s.openPassword);
    m_useProxy->setChecked(shell.proxy.use);
    // Visibility is set explicitly because setChecked(false) on an unchecked box emits no toggled
    // signal. Without this call the group would keep its default visibility.
    m_proxyBox->setVisible(shell.proxy.use);
    m_server->setText(shell.proxy.server);
    // A stored port of 0 appears as the text "0".
    m_port->setText(QString::number(shell.proxy.port));
    m_user->setText(shell.proxy.userName);
    // The update addresses belong to neither settings record and are read separately.
    const UpdateSettings update = ReadUpdateSettings();
    m_updateService->setText(update.versionService);
    m_updatePackage->setText(update.package);

    auto *buttons = okCancelHelp(this);
    connect(buttons, &QDialogButtonBox::accepted, this, [this] { ok(); });
    connect(buttons, &QDialogButtonBox::rejected, this, &PreferencesView::cancel);
    const auto help = [this] { OpenHelp(m_window.prompter(), HelpTopic::Preferences); };
    connect(buttons, &QDialogButtonBox::helpRequested, this, help);
    InstallHelpKey(this, help);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 14, 16, 12);
    layout->setSpacing(10);
    layout->addWidget(m_tabs, 1);
    layout->addWidget(buttons);
    resize(540, 400);
}

// Builds two records. The first is SystemSettings, taken from the file's current settings and
// updated from the form. The second is a PreferencesEdit holding a copy of the shell settings plus
// the proxy password and the update addresses. The address check runs first and returns before
// anything is saved.
bool PreferencesView::ok()
{
    AssetFile *file = m_window.assetFile();
    if (!file)
        return false;
    SystemSettings s = file->settings();
    s.todoAtStart = m_todo->isChecked();
    s.currencyInWindows = m_currency->isChecked();
    // Written back as exactly 1 or 0, so any other stored value becomes 0 unless system numbering
    // is chosen.
    s.autoNumbering = m_systemNumbering->isChecked() ? 1 : 0;
    s.filterBeforePrint = m_filter->isChecked();
    s.taxOnSchedule = m_tfnOnSchedule->isChecked();
    s.promptBackup = m_promptBackup->isChecked();
    s.promptSession = m_promptSession->isChecked();
    s.openPassword = m_openPassword->isChecked();

    PreferencesEdit edit;
    edit.shell = m_window.shellSettings();
    edit.shell.checkForUpdates = m_updates->isChecked();
    edit.shell.resetSamples = m_resetSamples->isChecked();
    edit.shell.proxy.use = m_useProxy->isChecked();
    edit.shell.proxy.server = m_server->text().trimmed();
    // toInt() returns 0 for empty text. The validator keeps any other entry within the port range.
    edit.shell.proxy.port = m_port->text().trimmed().toInt();
    edit.shell.proxy.userName = m_user->text().trimmed();
    // Unlike the other proxy fields, the password is not trimmed, so leading or trailing spaces
    // reach the save unchanged.
    edit.proxyPassword = m_proxyPassword->text();
    edit.updateService = m_updateService->text().trimmed();
    edit.updatePackage = m_updatePackage->text().trimmed();
    // A FieldProblem that tests true stops the save, and its field name decides which box gets
    // focus.
    if (const FieldProblem p = CheckUpdateAddresses(edit.updateService, edit.updatePackage)) {
        m_window.prompter().message(p.message, MessageKind::Warning);
        // The last tab is Internet Access, index 4 of the five tabs added above, where both update
        // fields sit.
        m_tabs->setCurrentIndex(m_tabs->count() - 1);
        (p.field == u"updateService" ? m_updateService : m_updatePackage)->setFocus();
        return false;
    }

    // Besides the two edited records, the save receives the window's current shell settings and
    // its secrets.
    const bool saved =
        usecase::SavePreferences(*file, m_window.prompter(), s, edit, m_window.shellSettings(), m_window.secrets()).done();
    // The typed proxy password is cleared whether or not the save succeeded, so after a failed
    // save it must be typed again.
    m_proxyPassword->clear();
    if (!saved)
        return false;
    m_window.applyDisplayFormats();
    // After a successful save the menus are updated along with the display formats.
    m_window.updateMenus();
    closeView();
    return true;
}

void PreferencesView::cancel()
{
    closeView();
}

// Fills the proxy fields from DetectSystemProxy(). When no proxy is found, every field is reset
// (the port to "0") and a message is shown. Found values, including the password, replace whatever
// was typed. The Using Proxy Server box is left unchanged in both cases.
void PreferencesView::detect()
{
    const auto proxy = DetectSystemProxy();
    if (!proxy) {
        m_server->clear();
        m_port->setText(QStringLiteral("0"));
        m_user->clear();
        m_proxyPassword->clear();
        m_window.prompter().message(NoProxyDetectedMessage());
        return;
    }
    m_server->setText(proxy->server);
    m_port->setText(QString::number(proxy->port));
    m_user->setText(proxy->userName);
    m_proxyPassword->setText(proxy->password);
}

// ---------------------------------------------------------------------------------------

CustomNamesDialog::CustomNamesDialog(MainWindow &window, QWidget *parent) : QDialog(parent), m_window(window)
{
    setWindowTitle(QStringLiteral("Custom Field and List Names"));
    AssetFile *file = m_window.assetFile();
    // As in the other views, default settings fill the form when no file is open.
    const SystemSettings s = file ? file->settings() : SystemSettings();
    auto *fieldsBox = new QGroupBox(QStringLiteral("Custom Fields"), this);
    auto *fieldsForm = new QFormLayout(fieldsBox);
    auto *listsBox = new QGroupBox(QStringLiteral("Custom Lists"), this);
    auto *listsForm = new QFormLayout(listsBox);
    // Three custom fields and three custom lists, each limited to 50 characters. The labels count
    // from 1 while the arrays index from 0.
    for (int i = 0; i < 3; ++i) {
        m_fields[i] = new QLineEdit(s.customFields[i], fieldsBox);
        m_fields[i]->setMaxLength(50);
        fieldsForm->addRow(QStringLiteral("Name of Custom Field # %1:").arg(i + 1), m_fields[i]);
        m_lists[i] = new QLineEdit(s.customLists[i], listsBox);
        m_lists[i]->setMaxLength(50);
        listsForm->addRow(QStringLiteral("Name of Custom List # %1:").arg(i + 1), m_lists[i]);
    }
    // One label width for both boxes, so their entries line up.
    int labelWidth = 0;
    // Each label here is the QLabel that addRow created from its string, so the LabelRole item has
    // a widget for every row.
    for (QFormLayout *f : {fieldsForm, listsForm}) {
        for (int row = 0; row < f->rowCount(); ++row)
            labelWidth = qMax(labelWidth, f->itemAt(row, QFormLayout::LabelRole)->widget()->sizeHint().width());
    }
    for (QFormLayout *f : {fieldsForm, listsForm}) {
        for (int row = 0; row < f->rowCount(); ++row)
            f->itemAt(row, QFormLayout::LabelRole)->widget()->setMinimumWidth(labelWidth);
    }
    auto *buttons = okCancelHelp(this);
    connect(buttons, &QDialogButtonBox::accepted, this, [this] { ok(); });
    // Cancel rejects directly; only OK goes through the save.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    const auto help = [this] { OpenHelp(m_window.prompter(), HelpTopic::CustomNames); };
    connect(buttons, &QDialogButtonBox::helpRequested, this, help);
    InstallHelpKey(this, help);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(18, 16, 18, 14);
    layout->setSpacing(10);
    layout->addWidget(fieldsBox);
    layout->addWidget(listsBox);
    layout->addWidget(buttons);
    setMinimumWidth(460);
}

// Copies the six names into arrays and passes them to SaveCustomNames. The dialog closes with
// accept() only when the save is done.
bool CustomNamesDialog::ok()
{
    AssetFile *file = m_window.assetFile();
    if (!file)
        return false;
    std::array<QString, 3> fields, lists;
    for (int i = 0; i < 3; ++i) {
        fields[i] = m_fields[i]->text();
        lists[i] = m_lists[i]->text();
    }
    const auto saved = usecase::SaveCustomNames(*file, m_window.prompter(), fields, lists);
    if (!saved.done()) {
        if (const FieldProblem &p = saved.detail) {
            // The last character of the field name gives the slot. For example, "customField2"
            // gives "2", which becomes index 1. A name starting with customField selects m_fields,
            // and any other name selects m_lists.
            const int index = p.field.right(1).toInt() - 1;
            (p.field.startsWith(u"customField") ? m_fields : m_lists)[index]->setFocus();
        }
        return false;
    }
    accept();
    return true;
}

} // namespace fx::ui
