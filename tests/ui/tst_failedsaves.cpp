// A save that the file refuses, from a dialog and from the asset window: the message names what
// failed, nothing is written, the window stays for another try and the program goes on. An
// error that escapes a window's handler is caught at the top of the program.
#include "uitest.h"

#include "domain/assetrow.h"
#include "store/database.h"
#include "ui/ledger/accountdialog.h"
#include "ui/register/assetwindow.h"
#include "ui/shell/application.h"

#include <QPushButton>
#include <QTabWidget>

#include <stdexcept>

using namespace fx;
using namespace fx::test;
using namespace fx::ui;

namespace {

// A statement that fails: every insert into the table is refused.
void refuseInserts(Database &db, const QString &table)
{
    db.exec(QStringLiteral("CREATE TRIGGER refuse_%1 BEFORE INSERT ON %1 BEGIN SELECT RAISE(ABORT, 'disk I/O error'); END")
                .arg(table));
}

void acceptInserts(Database &db, const QString &table)
{
    db.exec(QStringLiteral("DROP TRIGGER refuse_%1").arg(table));
}

qint64 count(Database &db, const char *table)
{
    return db.ScalarInt(QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(table));
}

} // namespace

class tst_FailedSaves : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void accountDialog();
    void assetWindow();
    void escapedErrorIsShown();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<AssetFile> m_file;
    ScriptedPrompter m_prompter;
    ScriptedFileChooser m_files;
};

void tst_FailedSaves::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_file = MakeCompanyFile(m_dir->path());
    QVERIFY(m_file);
    m_prompter = ScriptedPrompter();
}

void tst_FailedSaves::cleanup()
{
    m_file.reset();
    m_dir.reset();
}

void tst_FailedSaves::accountDialog()
{
    Database &db = m_file->db();
    const qint64 accounts = count(db, "tblAccount");
    refuseInserts(db, QStringLiteral("tblAccount"));
    AccountDialog d(*m_file, m_prompter, EditMode::New, 0, 7);
    d.open();
    d.numberEdit()->setText(QStringLiteral("6-9999"));
    d.nameEdit()->setText(QStringLiteral("Spare Expense"));
    QTest::mouseClick(d.findChild<QPushButton *>(QStringLiteral("cmdOK")), Qt::LeftButton);
    QCOMPARE(m_prompter.messages,
             QStringList{QStringLiteral("Saving the account failed: disk I/O error\nNothing was changed.")});
    QVERIFY(d.isVisible());
    QCOMPARE(count(db, "tblAccount"), accounts);
    QVERIFY(!db.inTransaction());

    // The program goes on: once the file takes writes again the same OK saves.
    acceptInserts(db, QStringLiteral("tblAccount"));
    QTest::mouseClick(d.findChild<QPushButton *>(QStringLiteral("cmdOK")), Qt::LeftButton);
    QCOMPARE(d.result(), int(QDialog::Accepted));
    QCOMPARE(count(db, "tblAccount"), accounts + 1);
}

void tst_FailedSaves::assetWindow()
{
    Database &db = m_file->db();
    refuseInserts(db, QStringLiteral("tblJournal"));
    AssetWindow w(*m_file, m_prompter, m_files, false, false);
    activate(w);
    w.openAsset(0);
    typeInto(child(&w, "txtName"), QStringLiteral("Desk"));
    typeInto(child(&w, "txtGroup"), QStringLiteral("Furniture and Fittings"));
    moveTo(child(&w, "txtName"));
    w.pages()->setCurrentIndex(int(EntryPage::Acquisition));
    typeInto(child(&w, "txtDate"), QStringLiteral("01/09/2015"));
    moveTo(child(&w, "txtCost"));
    typeInto(child(&w, "txtCost"), QStringLiteral("1100"));
    moveTo(child(&w, "txtTaxCode"));
    child<QPushButton>(&w, "cmdOK")->click();
    // The asset row was written before the journal failed: all of it rolled back.
    QCOMPARE(m_prompter.messages, QStringList{QStringLiteral("Saving the asset failed: disk I/O error\nNothing was changed.")});
    QVERIFY(w.isVisible());
    for (const char *table : {"tblAsset", "tblTransaction", "tblJournal", "tblHistory", "tblLife", "tblAssetList"})
        QCOMPARE(count(db, table), 0);
    QCOMPARE(w.form().asset().seq, 0);

    acceptInserts(db, QStringLiteral("tblJournal"));
    m_prompter.messages.clear();
    child<QPushButton>(&w, "cmdOK")->click();
    QCOMPARE(m_prompter.messages, QStringList());
    const auto row = LoadAssetRow(db, 1);
    QVERIFY(row);
    QCOMPARE(row->description, QStringLiteral("Desk"));
    QVERIFY(count(db, "tblJournal") > 0);
}

// The last line of defence: an error that escapes a window's handler becomes a message and
// the next action runs.
void tst_FailedSaves::escapedErrorIsShown()
{
    auto *application = qobject_cast<ProgramApplication *>(QCoreApplication::instance());
    QVERIFY(application);
    application->setPrompter(&m_prompter);
    QPushButton button(QStringLiteral("Go"));
    int clicks = 0;
    connect(&button, &QPushButton::clicked, &button, [&clicks] {
        if (++clicks == 1)
            throw std::runtime_error("the rates table is damaged");
    });
    button.show();
    QTest::mouseClick(&button, Qt::LeftButton);
    QCOMPARE(m_prompter.messages,
             QStringList{QStringLiteral("The action stopped: the rates table is damaged\nWhat it had not finished was undone.")});
    QTest::mouseClick(&button, Qt::LeftButton);
    QCOMPARE(clicks, 2);
    QCOMPARE(m_prompter.messages.size(), 1);
    application->setPrompter(nullptr);
}

FX_TEST_MAIN_WITH(ProgramApplication, tst_FailedSaves)
#include "tst_failedsaves.moc"
