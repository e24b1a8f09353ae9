// Company Information, Preferences and Custom Field and List Names.
#include "uitest.h"

#include "store/database.h"
#include "store/settings.h"
#include "ui/common/fields.h"
#include "ui/shell/settingsviews.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>

using namespace fx;
using namespace fx::test;
using namespace fx::ui;

namespace {

// A window with two amount boxes: one with the money format, one blank-zero.
class AmountView : public DocumentView
{
public:
    // Sets a value only on the first box; the second is left untouched, so it is expected to
    // render as empty text.
    AmountView()
    {
        amount = new MoneyField(this, 0);
        blankZero = new MoneyField(this, 1);
        // The raw value 12345000 is expected to show as "$1,234.50", which makes one raw unit a
        // ten-thousandth of a currency unit: 12345000 / 10000 = 1234.50.
        amount->setValue(Money::fromRaw(12345000));
        resize(200, 80);
    }
    // Both boxes are public so the tests can read their rendered text after preferences change.
    MoneyField *amount;
    MoneyField *blankZero;
};

} // namespace

class tst_SettingsViews : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void companyInformation();
    void companyNameOfSpacesAccepted();
    void customNames();
    void preferencesSaveAndRerenderAmounts();
    void preferencesCancelWritesNothing();
    void proxyBoxesFollowTheTick();

private:
    MainWindow &openWindow();
    // Recreated for each test in init; it holds the company file the window opens.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<ShellFixture> m_shell;
};

// Clears stored user settings first, so keys written by an earlier test cannot make the
// key-existence checks pass or fail.
void tst_SettingsViews::init()
{
    ClearUserSettings();
    m_dir = std::make_unique<QTemporaryDir>();
    m_shell = std::make_unique<ShellFixture>();
}

// Only the shell is dropped here; the temporary directory lives on until the next init replaces
// it.
void tst_SettingsViews::cleanup()
{
    m_shell.reset();
}

// Registers the "Amounts" view before the window is made, so OpenView can find it by that name.
MainWindow &tst_SettingsViews::openWindow()
{
    m_shell->registry.addView(QStringLiteral("Amounts"), [](MainWindow &, const QVariant &) { return new AmountView; });
    MainWindow &w = m_shell->make();
    const QString path = MakeCompanyFile(m_dir->path())->path();
    // QVERIFY returns from the function it is in, and this function returns a reference, so it is
    // wrapped in a void lambda; a failure leaves only the lambda and the test carries on.
    [&] { QVERIFY(w.openAssetFile(path)); }();
    return w;
}

void tst_SettingsViews::companyInformation()
{
    MainWindow &w = openWindow();
    QMdiSubWindow *sub = w.OpenView(QStringLiteral("Company Information"));
    auto *view = qobject_cast<CompanyInformationView *>(sub->widget());
    QVERIFY(view);
    QCOMPARE(view->companyName()->text(), QStringLiteral("Test Company Pty Ltd"));
    QCOMPARE(view->readOnlyValue(0)->text(), QStringLiteral("2016"));
    QCOMPARE(view->readOnlyValue(1)->text(), QStringLiteral("June"));
    QCOMPARE(view->readOnlyValue(2)->text(), QStringLiteral("Non-SBE Business Taxpayer"));
    QCOMPARE(view->readOnlyValue(3)->text(), QStringLiteral("Australia"));
    QCOMPARE(view->epoch()->value(), 50);

    // A cleared company name must be refused: the prompt is shown, focus moves to the name box and
    // the stored name stays unchanged, even with another field edited.
    view->companyName()->clear();
    view->phone()->setText(QStringLiteral("08 9000 0000"));
    QVERIFY(!view->ok());
    QCOMPARE(m_shell->prompter.messages.last(), QStringLiteral("Please enter your Company Name"));
    QCOMPARE(view->window()->focusWidget(), view->companyName());
    QCOMPARE(w.assetFile()->settings().companyName, QStringLiteral("Test Company Pty Ltd"));

    view->companyName()->setText(QStringLiteral("Acme"));
    // The newline typed here is expected to be stored as CR LF.
    view->address()->setPlainText(QStringLiteral("1 Main St\nPerth"));
    // Eleven plain digits are expected to be stored grouped as 2-3-3-3 with spaces.
    view->abn()->setText(QStringLiteral("12345678901"));
    view->epoch()->setValue(30);
    QVERIFY(view->ok());
    QTRY_VERIFY(!w.findView(QStringLiteral("Company Information")));
    const SystemSettings s = LoadSystemSettings(w.assetFile()->db());
    QCOMPARE(s.companyName, QStringLiteral("Acme"));
    QCOMPARE(s.address, QStringLiteral("1 Main St\r\nPerth"));
    QCOMPARE(s.abn, QStringLiteral("12 345 678 901"));
    QCOMPARE(s.acn, QString());
    QCOMPARE(s.epoch, 30);
    // The epoch must reach the open file's live state as well as the database.
    QCOMPARE(w.assetFile()->state().Epoch, 30);
}

void tst_SettingsViews::companyNameOfSpacesAccepted()
{
    MainWindow &w = openWindow();
    auto *view = qobject_cast<CompanyInformationView *>(w.OpenView(QStringLiteral("Company Information"))->widget());
    // Only a truly empty name is refused; three spaces pass without a prompt and are stored
    // untrimmed, as the check after cancel shows.
    view->companyName()->setText(QStringLiteral("   "));
    QVERIFY(view->ok());
    QVERIFY(m_shell->prompter.messages.isEmpty());
    // Cancel discards edits.
    view = qobject_cast<CompanyInformationView *>(w.OpenView(QStringLiteral("Company Information"))->widget());
    view->companyName()->setText(QStringLiteral("Changed"));
    // Cancel must leave the value saved by the earlier ok, so the edit made here is dropped.
    view->cancel();
    QCOMPARE(LoadSystemSettings(w.assetFile()->db()).companyName, QStringLiteral("   "));
}

void tst_SettingsViews::customNames()
{
    MainWindow &w = openWindow();
    CustomNamesDialog dialog(w);
    dialog.open();
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Custom Field and List Names"));
    for (int i = 0; i < 3; ++i) {
        // The padding around each field name is expected to be trimmed, giving "Field 1".
        dialog.fieldName(i)->setText(QStringLiteral(" Field %1 ").arg(i + 1));
        dialog.listName(i)->setText(QStringLiteral("List %1").arg(i + 1));
    }
    // A list name of spaces only counts as blank here, unlike the company name.
    dialog.listName(1)->setText(QStringLiteral("   "));
    QVERIFY(!dialog.ok());
    QCOMPARE(m_shell->prompter.messages.last(), QStringLiteral("This Custom List cannot be left blank"));
    QCOMPARE(dialog.focusWidget(), dialog.listName(1));
    // List 2 is still blank, yet the message now names the field, so blank fields are checked
    // before blank lists.
    dialog.fieldName(2)->clear();
    QVERIFY(!dialog.ok());
    QCOMPARE(m_shell->prompter.messages.last(), QStringLiteral("This Custom Field cannot be left blank"));
    QCOMPARE(dialog.focusWidget(), dialog.fieldName(2));
    dialog.fieldName(2)->setText(QStringLiteral("Colour"));
    dialog.listName(1)->setText(QStringLiteral("Sites"));
    QVERIFY(dialog.ok());
    // A successful ok must also accept the dialog.
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    const SystemSettings s = LoadSystemSettings(w.assetFile()->db());
    QCOMPARE(s.customFields[0], QStringLiteral("Field 1"));
    QCOMPARE(s.customFields[2], QStringLiteral("Colour"));
    QCOMPARE(s.customLists[1], QStringLiteral("Sites"));
}

void tst_SettingsViews::preferencesSaveAndRerenderAmounts()
{
    MainWindow &w = openWindow();
    auto *amounts = static_cast<AmountView *>(w.OpenView(QStringLiteral("Amounts"))->widget());
    QCOMPARE(amounts->amount->text(), QStringLiteral("$1,234.50"));
    QCOMPARE(amounts->blankZero->text(), QString());

    auto *prefs = qobject_cast<PreferencesView *>(w.OpenView(QStringLiteral("Preferences"))->widget());
    QStringList tabs;
    for (int i = 0; i < prefs->tabs()->count(); ++i)
        tabs << prefs->tabs()->tabText(i);
    QCOMPARE(tabs, QStringList({"General", "Operations", "Reports", "Security", "Internet Access"}));
    QVERIFY(prefs->currencySymbols()->isChecked());
    // Turning off currency symbols must re-render amounts in views that are already open, dropping
    // the "$" on ok.
    prefs->currencySymbols()->setChecked(false);
    prefs->systemNumbering()->setChecked(true);
    prefs->promptSession()->setChecked(false);
    prefs->checkForUpdates()->setChecked(false);
    prefs->resetSamples()->setChecked(true);
    QVERIFY(prefs->ok());
    QCOMPARE(amounts->amount->text(), QStringLiteral("1,234.50"));
    const SystemSettings s = LoadSystemSettings(w.assetFile()->db());
    QVERIFY(!s.currencyInWindows);
    QCOMPARE(s.autoNumbering, 1);
    QVERIFY(!s.promptSession);
    // These choices go to the user settings store, not the company database, and Use_Proxy is
    // written as "No" even though it was never touched.
    QCOMPARE(ReadSettingText(kSettingsKey, QStringLiteral("Check_For_Updates")), QStringLiteral("No"));
    QCOMPARE(ReadSettingText(kSettingsKey, QStringLiteral("Reset_Riverbend")), QStringLiteral("Yes"));
    QCOMPARE(ReadSettingText(kProxyKey, QStringLiteral("Use_Proxy")), QStringLiteral("No"));
    QVERIFY(!w.shellSettings().checkForUpdates);
    // The view closes after ok returns, so this waits rather than checking at once.
    QTRY_VERIFY(!w.findView(QStringLiteral("Preferences")));
}

void tst_SettingsViews::preferencesCancelWritesNothing()
{
    MainWindow &w = openWindow();
    auto *prefs = qobject_cast<PreferencesView *>(w.OpenView(QStringLiteral("Preferences"))->widget());
    prefs->useProxy()->setChecked(true);
    prefs->proxyServer()->setText(QStringLiteral("proxy.local"));
    prefs->currencySymbols()->setChecked(false);
    // Cancel must leave both user settings keys absent, the database flag unchanged and the
    // shell's proxy setting off.
    prefs->cancel();
    QVERIFY(!SettingsKeyExists(kProxyKey));
    QVERIFY(!SettingsKeyExists(kSettingsKey));
    QVERIFY(LoadSystemSettings(w.assetFile()->db()).currencyInWindows);
    QVERIFY(!w.shellSettings().proxy.use);
}

void tst_SettingsViews::proxyBoxesFollowTheTick()
{
    MainWindow &w = openWindow();
    auto *prefs = qobject_cast<PreferencesView *>(w.OpenView(QStringLiteral("Preferences"))->widget());
    // Index 4 is "Internet Access" in the tab order checked above; that page must be current, or
    // isVisible would be false whatever the tick says.
    prefs->tabs()->setCurrentIndex(4);
    // The proxy details stay hidden until the tick is set.
    QVERIFY(!prefs->proxyDetails()->isVisible());
    prefs->useProxy()->setChecked(true);
    QVERIFY(prefs->proxyDetails()->isVisible());
    QCOMPARE(prefs->proxyPassword()->echoMode(), QLineEdit::Password);
    prefs->proxyServer()->setText(QStringLiteral("proxy.local"));
    prefs->proxyPort()->setText(QStringLiteral("3128"));
    prefs->proxyUser()->setText(QStringLiteral("ann"));
    prefs->proxyPassword()->setText(QStringLiteral("secret"));
    QVERIFY(prefs->ok());
    // The proxy password is expected in the secrets store, and never as a Proxy_Password entry
    // under the proxy key.
    QCOMPARE(m_shell->secrets.read(ProxyPasswordSecretKey()).value_or(QString()), QStringLiteral("secret"));
    QCOMPARE(ReadSettingText(kProxyKey, QStringLiteral("Proxy_Server")), QStringLiteral("proxy.local"));
    QCOMPARE(ReadSettingText(kProxyKey, QStringLiteral("Proxy_Port")), QStringLiteral("3128"));
    QVERIFY(!SettingExists(kProxyKey, QStringLiteral("Proxy_Password")));
    // The password button sits on the Security page only.
    prefs = qobject_cast<PreferencesView *>(w.OpenView(QStringLiteral("Preferences"))->widget());
    QCOMPARE(prefs->passwordButton()->text(), QStringLiteral("&Password"));
    // Tab 3 is "Security" in the checked tab order.
    QVERIFY(prefs->tabs()->widget(3)->isAncestorOf(prefs->passwordButton()));
}

FX_WIDGET_TEST_MAIN(tst_SettingsViews)
#include "tst_settingsviews.moc"
