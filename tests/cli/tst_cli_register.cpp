#include "assetfixture.h"
#include "testsupport.h"

#include "store/codetables.h"
#include "store/database.h"

using namespace fx;
using namespace fx::test;

// fixarium-cli service add and todo, run as a user would run them.
class tst_CliRegister : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void serviceAdd();
    void serviceRefusals_data();
    void serviceRefusals();
    void toDo();

private:
    QTemporaryDir m_dir;
    QString m_path;
};

void tst_CliRegister::init()
{
    // Qt Test runs init before each slot. The previous slot's file is removed so that
    // MakeCompanyFile starts over and no service row carries across slots.
    QFile::remove(QDir(m_dir.path()).filePath(QStringLiteral("company.dat")));
    auto file = MakeCompanyFile(m_dir.path());
    QVERIFY(file);
    m_path = file->path();
    Database &db = file->db();
    const std::int64_t first = AddDetailAsset(*file, QStringLiteral("1"), Day::fromYmd(2015, 8, 1), Money::fromUnits(1100));
    const std::int64_t second = AddDetailAsset(*file, QStringLiteral("2"), Day::fromYmd(2015, 8, 1), Money::fromUnits(1100));
    AddHeaderAsset(*file, QStringLiteral("H"));
    const std::int64_t provider = AddCard(db, CardServiceProvider, QStringLiteral("Fixit"), QStringLiteral("Jo"));
    // Asset 1 has service due 31/03/2016, a warranty date of 01/04/2016, the provider and contact
    // C-1. Asset 2 has service due 29/02/2016, a warranty date of 01/03/2016 and serial S9.
    db.exec(QStringLiteral("UPDATE tblAsset SET Asset_Next_Service_Due = ?, Asset_ServiceProvider_Seq = ?,"
                           " Asset_Service_Contact = 'C-1', Asset_Warranty_Date = ? WHERE Asset_Seq = ?"),
            {Day::fromYmd(2016, 3, 31), static_cast<long long>(provider), Day::fromYmd(2016, 4, 1),
             static_cast<long long>(first)});
    db.exec(QStringLiteral("UPDATE tblAsset SET Asset_Next_Service_Due = ?, Asset_Warranty_Date = ?, Asset_Serial_No = 'S9'"
                           " WHERE Asset_Seq = ?"),
            {Day::fromYmd(2016, 2, 29), Day::fromYmd(2016, 3, 1), static_cast<long long>(second)});
    // P-1 expires on 15/03/2016 with the card as insurer; P-2 expires on 01/04/2016 with insurer
    // 0.
    db.exec(QStringLiteral("INSERT INTO tblPolicy (Policy_Number, Policy_Name, Policy_Expiry_Date, Insurer_Seq, Policy_Holder)"
                           " VALUES ('P-1', 'Contents', ?, ?, 'Riverbend'), ('P-2', 'Fleet', ?, 0, '')"),
            {Day::fromYmd(2016, 3, 15), static_cast<long long>(provider), Day::fromYmd(2016, 4, 1)});
}

void tst_CliRegister::serviceAdd()
{
    QStringList out;
    // The \\n in the source reaches the tool as a backslash followed by n, and the tool stores it
    // as a CR LF line break. The provider is found from the lower-case fixit jo. --next takes
    // dd/mm/yyyy, while --date takes ISO form.
    QCOMPARE(RunCliStatus({"service", "add", m_path, "--asset", "0000000002", "--date", "2016-03-01", "--description",
                  "Oil change\\nnew filters", "--provider", "fixit jo", "--next", "01/09/2016"},
                 &out),
             0);
    QCOMPARE(out, QStringList{"1"});
    QCOMPARE(RunCliStatus({"sql", m_path,
                  "SELECT Service_Asset_Seq, Service_Date, replace(Service_Description, char(13) || char(10), '|'),"
                  " Service_Provider_Seq FROM tblService"},
                 &out),
             0);
    // out.value(1) skips the heading. The date is stored as a Day number, and the query shows the
    // line break as |.
    QCOMPARE(out.value(1), QStringLiteral("2\t%1\tOil change|new filters\t1").arg(Day::fromYmd(2016, 3, 1).number()));
    QCOMPARE(RunCliStatus({"sql", m_path, "SELECT Asset_Next_Service_Due FROM tblAsset WHERE Asset_Seq = 2"}, &out), 0);
    QCOMPARE(out.value(1).toInt(), Day::fromYmd(2016, 9, 1).number());
}

void tst_CliRegister::serviceRefusals_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("error");
    QTest::newRow("no such asset") << QStringList{"--asset", "77", "--date", "2016-03-01", "--description", "x"} << 1
                                   << "There is no detail asset with the ID \"77\".";
    // A header asset's ID gets the same message as an unknown ID.
    QTest::newRow("a header") << QStringList{"--asset", "H", "--date", "2016-03-01", "--description", "x"} << 1
                              << "There is no detail asset with the ID \"H\".";
    QTest::newRow("no such provider")
        << QStringList{"--asset", "1", "--date", "2016-03-01", "--description", "x", "--provider", "Nobody"} << 1
        << "There is no service provider named \"Nobody\".";
    QTest::newRow("blank details") << QStringList{"--asset", "1", "--date", "2016-03-01", "--description", "  "} << 1
                                   << "Please enter Service Details.";
    // A date that cannot be read is a command mistake with status 2, and its message is not
    // compared.
    QTest::newRow("not a date") << QStringList{"--asset", "1", "--date", "soon", "--description", "x"} << 2 << QString();
}

void tst_CliRegister::serviceRefusals()
{
    QFETCH(QStringList, options);
    QFETCH(int, status);
    QFETCH(QString, error);
    QString err;
    QCOMPARE(RunCliStatus(QStringList{"service", "add", m_path} + options, nullptr, &err), status);
    if (!error.isEmpty())
        QCOMPARE(err, error);
    QStringList out;
    RunCliStatus({"sql", m_path, "SELECT COUNT(*) FROM tblService"}, &out);
    // Whatever the refusal, no service row is written.
    QCOMPARE(out.value(1), QStringLiteral("0"));
}

void tst_CliRegister::toDo()
{
    QStringList out;
    // Only asset 1's service on 31/03 and asset 2's warranty on 01/03 fall within 1 to 31 March.
    // Asset 2's service on 29/02 and asset 1's warranty on 01/04 fall outside, which gives exactly
    // these two lines.
    QCOMPARE(RunCliStatus({"todo", m_path, "--from", "2016-03-01", "--to", "31/03/2016"}, &out), 0);
    QCOMPARE(out, (QStringList{"Service\t0000000001\tItem 1\t31/03/2016\tFixit Jo\tC-1",
                               "Warranty\t0000000002\tItem 2\t01/03/2016\t\tS9"}));
    // --insurance adds P-1, which expires on 15/03; P-2 expires on 01/04, after the period.
    QCOMPARE(RunCliStatus({"todo", m_path, "--from", "2016-03-01", "--to", "2016-03-31", "--insurance"}, &out), 0);
    QCOMPARE(out.size(), 3);
    QCOMPARE(out[2], QStringLiteral("Insurance\tP-1\tContents\t15/03/2016\tFixit Jo\tRiverbend"));
    // A period that starts after it ends is a command mistake, status 2.
    QCOMPARE(RunCliStatus({"todo", m_path, "--from", "2016-04-01", "--to", "2016-03-01"}), 2);
}

FX_TEST_MAIN(tst_CliRegister)
#include "tst_cli_register.moc"
