// "Set Up Passwords" (login and create pages) and "Password Access".
#include "uitest.h"

#include "store/database.h"
#include "store/passwords.h"
#include "ui/common/dialogprompter.h"
#include "ui/shell/passworddialogs.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

using namespace fx;
using namespace fx::test;
using namespace fx::ui;

// Each test gets a new company file in a temporary folder. The dialogs are driven directly, or
// through CheckPassword and ManagePasswords with ScriptedDialogs answering each dialog as it runs.
class tst_PasswordDialogs : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void loginKeepsDialogOpenOnWrongPassword();
    void desktopGateUsesLoginPage();
    void createPageMessages();
    void accessListHidesPasswords();
    void restrictionsWrittenAtOnce();
    void deleteFromList();
    void managePasswordsAsksForMasterFirst();

private:
    // The file's passwords: the master "Opal" and the sub-password "clerk".
    PasswordList masterAndClerk();
    std::unique_ptr<QTemporaryDir> m_dir;
    // Reset by managePasswordsAsksForMasterFirst so the main window can open the same file itself.
    std::unique_ptr<AssetFile> m_file;
};

void tst_PasswordDialogs::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_file = MakeCompanyFile(m_dir->path());
    QVERIFY(m_file);
}

// The second argument of record marks the master password (true) or a sub-password (false). The
// rows go into the file's database, so callers may drop the returned list, as
// accessListHidesPasswords does.
PasswordList tst_PasswordDialogs::masterAndClerk()
{
    PasswordList list(m_file->db());
    list.record(QStringLiteral("Opal"), true);
    list.record(QStringLiteral("clerk"), false);
    return list;
}

// A wrong entry shows one message, clears the box and keeps the dialog open. The right entry
// accepts the dialog and closes it.
void tst_PasswordDialogs::loginKeepsDialogOpenOnWrongPassword()
{
    ScriptedPrompter prompter;
    SetUpPasswordsDialog dialog(SetUpPasswordsDialog::Page::Login, QStringLiteral("Please enter your Password now:"));
    // The check compares exactly, so the lower-case entry that follows is wrong.
    dialog.setLoginCheck([](const QString &typed) { return typed == u"Opal"; }, &prompter);
    dialog.open();
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Set Up Passwords"));
    QCOMPARE(dialog.passwordEdit()->echoMode(), QLineEdit::Password);
    QCOMPARE(dialog.cancelButton()->text(), QStringLiteral("C&ancel"));
    QTest::keyClicks(dialog.passwordEdit(), QStringLiteral("opal"));
    QTest::keyClick(dialog.passwordEdit(), Qt::Key_Return);
    QCOMPARE(prompter.messages, QStringList{QStringLiteral("I'm sorry... The password was incorrect. Please try again.")});
    QVERIFY(dialog.isVisible());
    QVERIFY(dialog.passwordEdit()->text().isEmpty());
    QTest::keyClicks(dialog.passwordEdit(), QStringLiteral("Opal"));
    QTest::keyClick(dialog.passwordEdit(), Qt::Key_Return);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QVERIFY(!dialog.isVisible());
}

// With a master password on file, CheckPassword runs the login page. The scripted steps give a
// wrong entry, accept the message box that follows, then give the right entry. Both login dialogs
// show the master prompt, and the three dialogs run in that order.
void tst_PasswordDialogs::desktopGateUsesLoginPage()
{
    PasswordList(m_file->db()).record(QStringLiteral("Opal"), true);
    ScriptedDialogs dialogs;
    QStringList prompts;
    // Builds a step that records the login dialog's prompt, types the given entry and accepts.
    const auto answer = [&prompts](const QString &typed) {
        return [&prompts, typed](QDialog &d) {
            auto &login = dynamic_cast<SetUpPasswordsDialog &>(d);
            prompts << login.prompt();
            login.passwordEdit()->setText(typed);
            return int(QDialog::Accepted);
        };
    };
    dialogs.steps << answer(QStringLiteral("nope")) << [](QDialog &) { return int(QDialog::Accepted); } // the message
                  << answer(QStringLiteral("Opal"));
    DialogPrompter prompter;
    const auto rights = CheckPassword(m_file->db(), true, prompter);
    QVERIFY(rights.has_value());
    QCOMPARE(prompts, QStringList({"Please enter your Master Password now:", "Please enter your Master Password now:"}));
    QCOMPARE(dialogs.titles, QStringList({"Set Up Passwords", "Fixarium Pro", "Set Up Passwords"}));
}

// The create page refuses an empty master and a mismatched confirmation while staying open. A
// matching pair raises a question, answered Ok, that does not show the password, and the password
// is then stored as the master.
void tst_PasswordDialogs::createPageMessages()
{
    PasswordList list(m_file->db());
    ScriptedPrompter prompter;
    SetUpPasswordsDialog dialog(SetUpPasswordsDialog::Page::Create, QStringLiteral("New Master Password:"));
    dialog.setRecorder(&list, true, &prompter);
    dialog.open();
    QCOMPARE(dialog.recordButton()->text(), QStringLiteral("Recor&d New Password"));
    QCOMPARE(dialog.confirmEdit()->echoMode(), QLineEdit::Password);
    dialog.submit(); // empty master
    QVERIFY(dialog.isVisible());
    QCOMPARE(prompter.messages.last(), QStringLiteral("Please enter a master password. An empty password cannot protect this file."));
    dialog.passwordEdit()->setText(QStringLiteral("Opal"));
    dialog.confirmEdit()->setText(QStringLiteral("Opla"));
    dialog.submit();
    QVERIFY(prompter.messages.last().startsWith(QStringLiteral("The two entries do not match.")));
    dialog.confirmEdit()->setText(QStringLiteral("Opal"));
    prompter.answers << Answer::Ok;
    dialog.submit();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QVERIFY(!prompter.questions.last().contains(QStringLiteral("Opal")));
    QVERIFY(list.find(QStringLiteral("Opal"), true));
}

// The master row reads **MASTER**, and the sub-password row does not show its text. The three
// restriction boxes are listed in a fixed order and are enabled only for the sub-password.
void tst_PasswordDialogs::accessListHidesPasswords()
{
    masterAndClerk();
    ScriptedPrompter prompter;
    PasswordAccessDialog dialog(m_file->db(), prompter);
    dialog.open();
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Password Access"));
    QCOMPARE(dialog.list()->count(), 2);
    QCOMPARE(dialog.list()->item(1)->text(), QStringLiteral("**MASTER**"));
    QVERIFY(!dialog.list()->item(0)->text().contains(QStringLiteral("clerk")));
    QStringList names;
    for (QCheckBox *c : dialog.restrictionBoxes())
        names << c->text();
    QCOMPARE(names, QStringList({"Start New Year", "Import Records", "Delete Records"}));
    dialog.list()->setCurrentRow(1);
    for (QCheckBox *c : dialog.restrictionBoxes())
        QVERIFY(!c->isEnabled()); // the master has no restrictions
    dialog.list()->setCurrentRow(0);
    for (QCheckBox *c : dialog.restrictionBoxes())
        QVERIFY(c->isEnabled());
}

// The restriction boxes write to the database as they are clicked, with no OK and without the
// dialog being shown. CheckPassword then turns the sub-password's restrictions into the matching
// rights.
void tst_PasswordDialogs::restrictionsWrittenAtOnce()
{
    PasswordList list = masterAndClerk();
    ScriptedPrompter prompter;
    PasswordAccessDialog dialog(m_file->db(), prompter);
    dialog.list()->setCurrentRow(0);
    dialog.restrictionBoxes()[1]->click();
    dialog.restrictionBoxes()[2]->click();
    // Box 1 is import and box 2 is delete, in the order accessListHidesPasswords checks.
    const PasswordRow clerk = *list.find(QStringLiteral("clerk"), false);
    QVERIFY(!clerk.restrictEndOfYear);
    QVERIFY(clerk.restrictImport);
    QVERIFY(clerk.restrictDelete);
    const auto rights = CheckPassword(m_file->db(), false, prompter);
    QVERIFY(!rights); // (no scripted entry: cancelled)
    // The next CheckPassword takes this entry from the prompter.
    prompter.entries << QStringLiteral("clerk");
    const auto clerkRights = CheckPassword(m_file->db(), false, prompter);
    QVERIFY(clerkRights && clerkRights->CanRunEndOfYear && !clerkRights->CanImport && !clerkRights->CanDelete);
}

// The master cannot be deleted while a sub-password remains. The sub-password goes without a
// question; the master then goes after an Ok, which empties the list and closes the dialog as
// accepted.
void tst_PasswordDialogs::deleteFromList()
{
    PasswordList list = masterAndClerk();
    ScriptedPrompter prompter;
    PasswordAccessDialog dialog(m_file->db(), prompter);
    dialog.open();
    dialog.list()->setCurrentRow(1);
    dialog.deleteButton()->click();
    QCOMPARE(prompter.messages.last(),
             QStringLiteral("You may not delete your master password until you have deleted all sub-passwords"));
    dialog.list()->setCurrentRow(0);
    dialog.deleteButton()->click();
    QCOMPARE(dialog.list()->count(), 1);
    prompter.answers << Answer::Ok;
    dialog.list()->setCurrentRow(0);
    dialog.deleteButton()->click();
    QVERIFY(list.isEmpty());
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QVERIFY(!dialog.isVisible());
}

// The main window opens the file after m_file has closed it. With no passwords, ManagePasswords
// first runs the create page and then the access list. With passwords, the master is asked for
// through the prompter, and only the access list runs.
void tst_PasswordDialogs::managePasswordsAsksForMasterFirst()
{
    ShellFixture f;
    MainWindow &w = f.make();
    const QString path = m_file->path();
    m_file.reset();
    QVERIFY(w.openAssetFile(path));
    ScriptedDialogs dialogs;
    // No passwords yet: a new master password first, then the list.
    dialogs.steps << [](QDialog &d) {
        auto &create = dynamic_cast<SetUpPasswordsDialog &>(d);
        create.passwordEdit()->setText(QStringLiteral("Opal"));
        create.confirmEdit()->setText(QStringLiteral("Opal"));
        create.submit();
        return create.result();
    } << [](QDialog &d) { return d.metaObject()->className() == QByteArray("fx::ui::PasswordAccessDialog") ? 1 : 0; };
    // Answers the question the create page asks before it records the master password.
    f.prompter.answers << Answer::Ok;
    ManagePasswords(w, &w);
    QCOMPARE(dialogs.titles, QStringList({"Set Up Passwords", "Password Access"}));
    // With passwords, the master password opens the list; a wrong one does not.
    dialogs.titles.clear();
    f.prompter.entries << QStringLiteral("Opal");
    dialogs.steps << [](QDialog &) { return 1; };
    ManagePasswords(w, &w);
    QCOMPARE(dialogs.titles, QStringList{QStringLiteral("Password Access")});
    QCOMPARE(f.prompter.prompts.last(), QStringLiteral("Please enter your Master Password now:"));
}

FX_WIDGET_TEST_MAIN(tst_PasswordDialogs)
#include "tst_passworddialogs.moc"
