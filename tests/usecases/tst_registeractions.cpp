/*
 * Checks the register actions for service log entries, policies and custom-list entries against a
 * fresh company file for each test or data row. init builds that file in a temporary folder with
 * two detail assets, one header asset and a service-provider card, and cleanup closes the file
 * before removing its folder. Each test drives an action through a ScriptedPrompter: its scripted
 * answers reply to the confirmations, and the questions and messages it records are compared word
 * for word. The tables are then read directly to check what was written, or that nothing was.
 */
#include "assetfixture.h"
#include "testsupport.h"

#include "register/customlists.h"
#include "store/codetables.h"
#include "store/database.h"
#include "usecases/customlistactions.h"
#include "usecases/policyactions.h"
#include "usecases/servicelogactions.h"

using namespace fx;
using namespace fx::test;

// Saving and deleting service entries, policies and custom-list entries: the checks in their
// order with their texts, what is written, and what is refused.
class tst_RegisterActions : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void serviceRefusals_data();
    void serviceRefusals();
    void serviceSaveAndNextDate();
    void serviceDelete();
    void policySaveAndAssign();
    void policyDeleteRefusedWhileInUse();
    void customListSave_data();
    void customListSave();
    void customListDelete();

private:
    // Valid only between init and cleanup, while m_file holds an open company file.
    Database &db() { return m_file->db(); }
    // The table name is concatenated into the SQL text, so only literal table names from these
    // tests are passed.
    qint64 count(const QString &table) { return db().ScalarInt(QStringLiteral("SELECT COUNT(*) FROM ") + table); }
    // Gives a null Day while the asset has no next service date; serviceRefusals relies on this to
    // show that a refused save wrote none.
    Day nextServiceOf(std::int64_t asset)
    {
        return db().ScalarDate(QStringLiteral("SELECT Asset_Next_Service_Due FROM tblAsset WHERE Asset_Seq = ?"),
                               {static_cast<long long>(asset)});
    }

    // Owns the temporary folder; cleanup resets it after m_file so the file is closed before its
    // folder goes.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<AssetFile> m_file;
    // Reassigned in init so questions, answers and messages of one test or data row never carry
    // into the next.
    ScriptedPrompter m_prompter;
    // m_asset and m_other are detail assets that differ only in their id; m_header is a header
    // asset; m_insurer is the card used both as service provider and as insurer.
    std::int64_t m_asset = 0;
    std::int64_t m_other = 0;
    std::int64_t m_header = 0;
    std::int64_t m_insurer = 0;
};

void tst_RegisterActions::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_file = MakeCompanyFile(m_dir->path());
    // MakeCompanyFile can give no file; QVERIFY then stops init and the test is skipped as failed.
    QVERIFY(m_file);
    m_prompter = ScriptedPrompter();
    m_asset = AddDetailAsset(*m_file, QStringLiteral("1"), Day::fromYmd(2015, 8, 1), Money::fromUnits(1100));
    m_other = AddDetailAsset(*m_file, QStringLiteral("2"), Day::fromYmd(2015, 8, 1), Money::fromUnits(1100));
    m_header = AddHeaderAsset(*m_file, QStringLiteral("H"));
    // The card is of the service-provider type, yet the policy tests use it as the insurer.
    m_insurer = AddCard(db(), CardServiceProvider, QStringLiteral("Allsafe Insurance"));
}

void tst_RegisterActions::cleanup()
{
    // File first, folder second: the reverse order would remove the folder under an open file.
    m_file.reset();
    m_dir.reset();
}

void tst_RegisterActions::serviceRefusals_data()
{
    // The code is mapped to a key in serviceRefusals: 1 gives m_asset, 2 gives m_header, anything
    // else 0.
    QTest::addColumn<int>("asset"); // 0 none, 1 the detail asset, 2 a header
    QTest::addColumn<bool>("dated");
    QTest::addColumn<QString>("details");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("field");
    // Everything is missing, yet only the asset message is expected: the asset is checked first
    // and the first failing check ends the save.
    QTest::newRow("no asset, the first check") << 0 << false << QString() << "Please select Asset." << int(ServiceField::Asset);
    // A header asset is refused with the same text and field as no asset at all, even with a date
    // and details.
    QTest::newRow("a header is no asset to service") << 2 << true << "x" << "Please select Asset." << int(ServiceField::Asset);
    QTest::newRow("no date") << 1 << false << "Oil" << "Please enter Service Date." << int(ServiceField::Date);
    // Details of only spaces and a CR LF count as blank.
    QTest::newRow("blank details") << 1 << true << " \r\n " << "Please enter Service Details." << int(ServiceField::Details);
}

void tst_RegisterActions::serviceRefusals()
{
    QFETCH(int, asset);
    QFETCH(bool, dated);
    QFETCH(QString, details);
    QFETCH(QString, message);
    QFETCH(int, field);
    ServiceEntryInput input;
    input.assetSeq = asset == 1 ? m_asset : asset == 2 ? m_header : 0;
    input.date = dated ? Day::fromYmd(2016, 3, 1) : Day();
    input.description = details;
    // Set in every row, so the null next date checked at the end shows that a refused save writes
    // nothing to the asset either.
    input.nextServiceDue = Day::fromYmd(2016, 9, 1);
    const ServiceSaveResult result = SaveServiceEntry(db(), m_prompter, input);
    QCOMPARE(int(result.status), int(ActionStatus::Refused));
    QCOMPARE(int(result.field), field);
    // Exactly one message: the save stops at the first failing check.
    QCOMPARE(m_prompter.messages, QStringList{message});
    QCOMPARE(count(QStringLiteral("tblService")), 0);
    QVERIFY(nextServiceOf(m_asset).isNull());
}

void tst_RegisterActions::serviceSaveAndNextDate()
{
    ServiceEntryInput input;
    input.assetSeq = m_asset;
    input.date = Day::fromYmd(2016, 3, 1);
    input.description = QStringLiteral("Oil change\r\nFilters; 'quoted' \"text\"");
    input.providerSeq = m_insurer;
    input.nextServiceDue = Day::fromYmd(2016, 9, 1);
    // No key is set, so this saves a new entry; the asset's next-due date is taken from the entry.
    ServiceSaveResult result = SaveServiceEntry(db(), m_prompter, input);
    QCOMPARE(int(result.status), int(ActionStatus::Done));
    QCOMPARE(nextServiceOf(m_asset), Day::fromYmd(2016, 9, 1));
    // A description with CR LF, a semicolon and both kinds of quote reads back unchanged.
    QCOMPARE(db().ScalarText(QStringLiteral("SELECT Service_Description FROM tblService WHERE Service_Seq = ?"),
                             {static_cast<long long>(result.key)}),
             input.description);

    // The asset window shows the asset: the date is its to keep, the row stays as it is.
    input.key = result.key;
    input.assetSeq = m_other; // an existing entry keeps its asset
    input.date = Day::fromYmd(2016, 3, 2);
    input.nextServiceDue = Day::fromYmd(2016, 12, 1);
    // With this off, the asset keeps 2016-09-01 although the entry now says 2016-12-01.
    input.writeNextServiceToAsset = false;
    result = SaveServiceEntry(db(), m_prompter, input);
    QCOMPARE(int(result.status), int(ActionStatus::Done));
    // The result reports the asset stored on the entry, m_asset, not the m_other that was passed
    // in.
    QCOMPARE(result.assetSeq, m_asset);
    QCOMPARE(nextServiceOf(m_asset), Day::fromYmd(2016, 9, 1));
    QCOMPARE(db().ScalarInt(QStringLiteral("SELECT Service_Asset_Seq FROM tblService")), m_asset);
    QCOMPARE(db().ScalarDate(QStringLiteral("SELECT Service_Date FROM tblService")), Day::fromYmd(2016, 3, 2));
    // The second save updated the existing row; no second row was added.
    QCOMPARE(count(QStringLiteral("tblService")), 1);
}

void tst_RegisterActions::serviceDelete()
{
    // The row is inserted directly, so the delete is tested on its own, without SaveServiceEntry.
    db().exec(QStringLiteral("INSERT INTO tblService (Service_Asset_Seq, Service_Date, Service_Description) VALUES (?, ?, 'x')"),
              {static_cast<long long>(m_asset), Day::fromYmd(2016, 1, 1)});
    const std::int64_t key = db().lastInsertId();
    // Answers are used in order: No for the first delete's question, Yes for the second.
    m_prompter.answers = {Answer::No, Answer::Yes};
    QCOMPARE(int(DeleteServiceEntry(db(), m_prompter, key)), int(ActionStatus::Refused));
    QCOMPARE(count(QStringLiteral("tblService")), 1);
    QCOMPARE(int(DeleteServiceEntry(db(), m_prompter, key)), int(ActionStatus::Done));
    QCOMPARE(count(QStringLiteral("tblService")), 0);
    // Only the first question's text is checked, exactly as the action asks it.
    QCOMPARE(m_prompter.questions.value(0), QStringLiteral("Do you want to delete this Servce Log entry?"));
}

void tst_RegisterActions::policySaveAndAssign()
{
    PolicyRecord p;
    // A number of only spaces is refused and points at the Number field.
    p.number = QStringLiteral("   ");
    PolicySaveResult result = SavePolicy(db(), m_prompter, p, std::nullopt);
    QCOMPARE(int(result.field), int(PolicyField::Number));
    // A number holding a quote and SQL text passes the number check and is refused next for the
    // missing insurer; later it is stored and read back exactly as given.
    p.number = QStringLiteral("POL-1'; DROP TABLE tblAsset; --");
    result = SavePolicy(db(), m_prompter, p, std::nullopt);
    QCOMPARE(int(result.field), int(PolicyField::Insurer));
    // One message per refused save, the number check coming before the insurer check; neither save
    // wrote a row.
    QCOMPARE(m_prompter.messages, (QStringList{"Policy Number cannot be left blank.", "Select Insurer."}));
    QCOMPARE(count(QStringLiteral("tblPolicy")), 0);

    p.insurerSeq = m_insurer;
    // 12345678 cents is 123,456.78; LoadPolicy must return it to the cent.
    p.sumInsured = Money::fromCents(12345678);
    p.expiry = Day::fromYmd(2016, 6, 30);
    // A vector names the assets to put on the policy; the refused saves above passed std::nullopt.
    result = SavePolicy(db(), m_prompter, p, std::vector<std::int64_t>{m_asset});
    QCOMPARE(int(result.status), int(ActionStatus::Done));
    const std::optional<PolicyRecord> saved = LoadPolicy(db(), result.key);
    QVERIFY(saved);
    QCOMPARE(saved->number, p.number);
    QCOMPARE(saved->sumInsured, p.sumInsured);
    QCOMPARE(saved->expiry, p.expiry);
    QCOMPARE(AssetsOnPolicy(db(), result.key), 1);

    // Another policy took asset 2 meanwhile: this policy's new assignment leaves it there.
    PolicyRecord other = p;
    other.number = QStringLiteral("POL-2");
    const PolicySaveResult second = SavePolicy(db(), m_prompter, other, std::vector<std::int64_t>{m_other});
    p.key = result.key;
    // The list names only m_other, which the second policy holds, so it stays there; m_asset, not
    // listed, leaves this policy, which ends with no assets.
    result = SavePolicy(db(), m_prompter, p, std::vector<std::int64_t>{m_other});
    QCOMPARE(int(result.status), int(ActionStatus::Done));
    QCOMPARE(AssetsOnPolicy(db(), result.key), 0);
    QCOMPARE(AssetsOnPolicy(db(), second.key), 1);
    QCOMPARE(count(QStringLiteral("tblPolicy")), 2);
}

void tst_RegisterActions::policyDeleteRefusedWhileInUse()
{
    PolicyRecord p;
    p.number = QStringLiteral("P7");
    p.insurerSeq = m_insurer;
    // The policy is saved holding m_asset; only its key is kept, the status is not checked.
    const std::int64_t key = SavePolicy(db(), m_prompter, p, std::vector<std::int64_t>{m_asset}).key;
    // Every question is answered Yes, so the refusal must come from the in-use check.
    m_prompter.defaultAnswer = Answer::Yes;
    QCOMPARE(int(DeletePolicy(db(), m_prompter, key)), int(ActionStatus::Refused));
    // The confirmation is asked before the in-use check, and the refusal message follows the Yes.
    QCOMPARE(m_prompter.questions, QStringList{"Do you want to delete Policy P7?"});
    QCOMPARE(m_prompter.messages, QStringList{"This Asset Policy has Assets and cannot be deleted."});
    p.key = key;
    // An empty list takes every asset off the policy, so the next delete goes through.
    SavePolicy(db(), m_prompter, p, std::vector<std::int64_t>{});
    QCOMPARE(int(DeletePolicy(db(), m_prompter, key)), int(ActionStatus::Done));
    QCOMPARE(count(QStringLiteral("tblPolicy")), 0);
}

void tst_RegisterActions::customListSave_data()
{
    QTest::addColumn<int>("list");
    QTest::addColumn<bool>("editRed"); // edit the entry "Red" of list 1, else add a new one
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("duplicate");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QStringList>("entries"); // of list 1 afterwards
    // LoadCustomListEntries returns entries sorted by description: Red is inserted before Blue yet
    // loads after it.
    const QStringList before{"Blue", "Red"};
    // Saving an entry with its own text is not a duplicate of itself.
    QTest::newRow("saved again with its own text") << 1 << true << "Red" << int(ActionStatus::Done) << false << QString()
                                                   << before;
    // A change of letter case alone saves and replaces the stored text.
    QTest::newRow("only the letter case changed") << 1 << true << "RED" << int(ActionStatus::Done) << false << QString()
                                                  << QStringList{"Blue", "RED"};
    // Texts of other entries are compared without regard to letter case.
    QTest::newRow("renamed to another entry's text") << 1 << true << "blue" << int(ActionStatus::Refused) << true
                                                     << "This entry is already in your list." << before;
    QTest::newRow("a new entry in any letter case") << 1 << false << "rEd" << int(ActionStatus::Refused) << true
                                                    << "This entry is already in your list." << before;
    // Duplicates are looked for only in the same list; list 1 is left as it was.
    QTest::newRow("the same text in another list") << 2 << false << "Red" << int(ActionStatus::Done) << false << QString()
                                                   << before;
    // A blank text gets its own message and is not reported as a duplicate.
    QTest::newRow("empty") << 1 << false << "  " << int(ActionStatus::Refused) << false
                           << "Please enter description for this custom list entry." << before;
    // The text is trimmed before the duplicate check and before it is stored.
    QTest::newRow("new, trimmed") << 1 << false << " Green " << int(ActionStatus::Done) << false << QString()
                                  << QStringList{"Blue", "Green", "Red"};
}

void tst_RegisterActions::customListSave()
{
    QFETCH(int, list);
    QFETCH(bool, editRed);
    QFETCH(QString, text);
    QFETCH(int, status);
    QFETCH(bool, duplicate);
    QFETCH(QString, message);
    QFETCH(QStringList, entries);
    // init runs before every data row, so each row starts from a new file holding just Red and
    // Blue in list 1.
    db().exec(QStringLiteral("INSERT INTO tblCustomList (CustomList_Number, CustomList_Description) VALUES (1, 'Red'),"
                             " (1, 'Blue')"));
    const std::int64_t red = db().ScalarInt(QStringLiteral("SELECT CustomList_Seq FROM tblCustomList WHERE CustomList_Description = 'Red'"));
    // A key of 0 adds a new entry; the key of Red edits that one.
    const CustomListSaveResult result = SaveCustomListEntry(db(), m_prompter, list, editRed ? red : 0, text);
    QCOMPARE(int(result.status), status);
    QCOMPARE(result.duplicate, duplicate);
    // value(0) gives an empty QString when nothing was shown, matching the rows that expect no
    // message.
    QCOMPARE(m_prompter.messages.value(0), message);
    QStringList found;
    // Only list 1 is read, even in the row that saves to list 2, to show that list 1 is untouched.
    for (const CustomListEntry &e : LoadCustomListEntries(db(), 1))
        found << e.description;
    QCOMPARE(found, entries);
}

void tst_RegisterActions::customListDelete()
{
    // An entry of list 2, assigned to an asset below through Asset_CustomList_2_Seq.
    db().exec(QStringLiteral("INSERT INTO tblCustomList (CustomList_Number, CustomList_Description) VALUES (2, 'Level 3')"));
    const std::int64_t key = db().lastInsertId();
    db().exec(QStringLiteral("UPDATE tblAsset SET Asset_CustomList_2_Seq = ? WHERE Asset_Seq = ?"),
              {static_cast<long long>(key), static_cast<long long>(m_asset)});
    m_prompter.defaultAnswer = Answer::Yes;
    // The question is asked and answered Yes before the refusal for an entry still assigned to an
    // asset.
    QCOMPARE(int(DeleteCustomListEntry(db(), m_prompter, key)), int(ActionStatus::Refused));
    QCOMPARE(m_prompter.questions, QStringList{"Do you want to delete Level 3 from the Custom List?"});
    QCOMPARE(m_prompter.messages, QStringList{"This item is assigned to an asset and cannot be deleted."});
    // Setting the column to 0 on every asset frees the entry, so the second delete removes it.
    db().exec(QStringLiteral("UPDATE tblAsset SET Asset_CustomList_2_Seq = 0"));
    QCOMPARE(int(DeleteCustomListEntry(db(), m_prompter, key)), int(ActionStatus::Done));
    QCOMPARE(count(QStringLiteral("tblCustomList")), 0);
}

FX_TEST_MAIN(tst_RegisterActions)
#include "tst_registeractions.moc"
