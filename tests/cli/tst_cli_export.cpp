// The Export Data menu from the command line, run as a user would run it: every text export
// and barcode extract, and the journals for the user's own ledger from a file written before
// accounts had ledger codes.
#include "testsupport.h"

#include "shell/textexport.h"
#include "store/database.h"
#include "store/folders.h"

#include <QDir>
#include <QFile>

using namespace fx;
using namespace fx::test;

// Runs the command-line tool through RunCli as a user would, then checks its exit status, its
// printed lines and the files it writes. kinds and fieldsAndOverwrite share the copy at m_path,
// and the other slots change copies of their own. The slots expect status 0 on success, 1 when the
// tool refuses to go on, and 2 for a command it does not accept, such as an unknown kind or field
// or a date outside the allowed range.
class tst_CliExport : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void kinds_data();
    void kinds();
    void fieldsAndOverwrite();
    void olderFileExportsWithAccountNumbers();
    void codesAreKeptByBackupImportAndRollover();

private:
    // A writable copy of a sample company in the test's folder.
    QString sampleCopy(const QString &name, const QString &sample = QStringLiteral("Riverbend Pty Ltd SBE.DAT"));
    QTemporaryDir m_dir;
    QString m_path;
};

QString tst_CliExport::sampleCopy(const QString &name, const QString &sample)
{
    const QString path = m_dir.filePath(name);
    // QFile::copy fails when the target already exists, so a copy left by an earlier call with the
    // same name is removed first.
    QFile::remove(path);
    if (!QFile::copy(InstallDocumentsFolder() + sample, path))
        return {};
    // The copy may carry the sample's read-only permissions, and the slots open it ReadWrite or
    // have the tool write to it.
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return path;
}

void tst_CliExport::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_path = sampleCopy(QStringLiteral("sample.dat"));
    QVERIFY(!m_path.isEmpty());
}

void tst_CliExport::kinds_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("firstLine");
    QTest::addColumn<QString>("countSql"); // the records the file must hold
    QTest::newRow("accounts") << "accounts" << "Account Number\tAccount Name\tAccount Type"
                              << "SELECT COUNT(*) FROM tblAccount";
    QTest::newRow("assets") << "assets" << "Asset ID\tHeader ID\tAsset Description" << "SELECT COUNT(*) FROM tblAsset WHERE Asset_Deleted = 0";
    QTest::newRow("journals") << "journals" << "Account Number\tAccount Name\tAccount Type\tDebit\tCredit\tAsset Group"
                              << "SELECT COUNT(*) FROM tblDepnJournal";
    QTest::newRow("groups") << "groups" << "Asset Group Name\tAsset at Cost Account" << "SELECT COUNT(*) FROM tblGroup";
    QTest::newRow("cards") << "cards" << "Last Name/Company Name\tFirst Name\tCard Type" << "SELECT COUNT(*) FROM tblCard";
    // The barcode kinds write no header row, so for them firstLine is the start of the first
    // record.
    QTest::newRow("location barcodes") << "location-barcodes" << "LOC" << "SELECT COUNT(*) FROM tblCard WHERE Card_Type = 1";
    QTest::newRow("asset barcodes") << "asset-barcodes" << "00000000" << "SELECT COUNT(*) FROM tblAsset WHERE Asset_Asset_Type = 128";
}

void tst_CliExport::kinds()
{
    QFETCH(QString, kind);
    QFETCH(QString, firstLine);
    QFETCH(QString, countSql);
    const QString out = m_dir.filePath(kind + QStringLiteral(".txt"));
    const CliRun run = RunCli({QStringLiteral("export"), m_path, kind, QStringLiteral("--out"), out});
    QVERIFY2(run.code == 0, qPrintable(run.err));
    // The tool prints only the output path, in native separators, so on Windows the path has
    // backslashes and is compared in that form.
    QCOMPARE(run.lines(), QStringList{QDir::toNativeSeparators(out)});
    QFile file(out);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    QVERIFY(text.endsWith(QStringLiteral("\r\n")));
    // Every line, the last one too, ends in CRLF, so the split leaves one empty string at the end.
    // For example, a, CRLF, b, CRLF splits into a, b and an empty string, and removeLast leaves
    // two lines.
    QStringList lines = text.split(QStringLiteral("\r\n"));
    lines.removeLast();
    QVERIFY2(lines.value(0).startsWith(firstLine), qPrintable(lines.value(0)));
    if (kind == u"accounts")
        QCOMPARE(lines.value(0), firstLine); // the layout of the Export Data window's fields, no more
    // With N records, a kind with a header row has N + 1 lines and a barcode kind has N, so one
    // line is taken off only for the former.
    const bool header = !kind.endsWith(QStringLiteral("barcodes"));
    auto db = Database::open(m_path, OpenMode::ReadOnly);
    QCOMPARE(qint64(lines.size() - (header ? 1 : 0)), db->ScalarInt(countSql));
}

void tst_CliExport::fieldsAndOverwrite()
{
    const QString out = m_dir.filePath(QStringLiteral("chosen.txt"));
    // The field names are given in lower case and in the reverse of their order in the header, and
    // the expected line has the name before the number, so the order given decides the columns.
    const QStringList args{QStringLiteral("export"), m_path, QStringLiteral("accounts"), QStringLiteral("--out"), out,
                           QStringLiteral("--fields"), QStringLiteral("account name, account number"),
                           QStringLiteral("--delimiter"), QStringLiteral("comma"), QStringLiteral("--no-header")};
    QCOMPARE(RunCli(args).code, 0);
    QFile file(out);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // With --no-header the first line is already a record, and the comma replaces the tab that the
    // default exports use.
    QCOMPARE(file.readLine(), QByteArray("Business Cheque Account,1-1110\r\n"));
    file.close();
    // A second run keeps the file unless told to replace it.
    const CliRun again = RunCli(args);
    QCOMPARE(again.code, 1);
    QVERIFY2(again.err.contains(QStringLiteral("give --overwrite")), qPrintable(again.err));
    QCOMPARE(RunCli(args + QStringList{QStringLiteral("--overwrite")}).code, 0);
    // The asset file itself is never written over, whatever --out names.
    for (const QString &kind : {QStringLiteral("accounts"), QStringLiteral("asset-barcodes")}) {
        const CliRun over = RunCli({QStringLiteral("export"), m_path, kind, QStringLiteral("--out"), m_path,
                                    QStringLiteral("--overwrite")});
        QCOMPARE(over.code, 1);
    }
    // --use-account-numbers is passed too, so accounts without a ledger code cannot be the reason
    // this run ends with status 1.
    const CliRun ledgerOver = RunCli({QStringLiteral("ledger-export"), m_path, QStringLiteral("--format"),
                                      QStringLiteral("plain"), QStringLiteral("--out"), m_path,
                                      QStringLiteral("--use-account-numbers"), QStringLiteral("--overwrite")});
    QCOMPARE(ledgerOver.code, 1);
    QCOMPARE(RunCli({QStringLiteral("info"), m_path}).code, 0);
    // Words it does not know are a mistake in the command.
    QCOMPARE(RunCli({QStringLiteral("export"), m_path, QStringLiteral("ledgers"), QStringLiteral("--out"), out}).code, 2);
    QCOMPARE(RunCli({QStringLiteral("export"), m_path, QStringLiteral("accounts"), QStringLiteral("--out"), out,
                     QStringLiteral("--fields"), QStringLiteral("Colour")})
                 .code,
             2);
}

// Turns a copy into a data version 8.01 file by dropping two account columns. Then it checks that
// the tool brings the file to 80200 with those columns back, and that the cloud ledger-export
// refuses until --use-account-numbers lets account numbers fill the code column.
void tst_CliExport::olderFileExportsWithAccountNumbers()
{
    // The file as data version 8.01 left it: no ledger codes or tax rates on the accounts.
    const QString path = sampleCopy(QStringLiteral("older.dat"));
    {
        auto db = Database::open(path, OpenMode::ReadWrite);
        db->exec(QStringLiteral("ALTER TABLE tblAccount DROP COLUMN Account_Ledger_Code"));
        db->exec(QStringLiteral("ALTER TABLE tblAccount DROP COLUMN Account_Tax_Rate"));
        db->exec(QStringLiteral("UPDATE tblSystem SET System_Data_Version = 80100"));
    }
    // Running accounts is what upgrades the file: the version was 80100 before this run and is
    // checked below.
    const CliRun accounts = RunCli({QStringLiteral("accounts"), path});
    QVERIFY2(accounts.code == 0, qPrintable(accounts.err));
    const QStringList lines = accounts.lines();
    QVERIFY(lines[0].endsWith(QStringLiteral("\tLedgerCode\tTaxRate")));
    QStringList numbers;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        // Every account comes back with an empty ledger code and the tax rate BAS Excluded, even
        // though those columns had been dropped.
        QVERIFY2(lines[i].endsWith(QStringLiteral("\t\tBAS Excluded")), qPrintable(lines[i]));
        // Field 1 is the account number; the numbers are kept so the export's code column can be
        // checked against them.
        numbers << lines[i].section(u'\t', 1, 1);
    }
    {
        auto db = Database::open(path, OpenMode::ReadOnly);
        QCOMPARE(db->ScalarInt(QStringLiteral("SELECT System_Data_Version FROM tblSystem")), qint64(80200));
    }

    // The accounts without a code are named and nothing is written, until the numbers may stand in.
    const QString out = m_dir.filePath(QStringLiteral("ledger.csv"));
    const QStringList args{QStringLiteral("ledger-export"), path, QStringLiteral("--format"), QStringLiteral("cloud"),
                           QStringLiteral("--out"), out};
    const CliRun refused = RunCli(args);
    QCOMPARE(refused.code, 1);
    // The refusal first lists the accounts that lack a code, and it also names the option that
    // allows the export.
    QVERIFY2(refused.err.startsWith(QStringLiteral("These accounts have no ledger code:\n")), qPrintable(refused.err));
    QVERIFY(refused.err.contains(QStringLiteral("--use-account-numbers")));
    QVERIFY(!QFile::exists(out));
    const CliRun done = RunCli(args + QStringList{QStringLiteral("--use-account-numbers")});
    QVERIFY2(done.code == 0, qPrintable(done.err));
    QCOMPARE(done.lines(), QStringList{QDir::toNativeSeparators(out)});
    QFile file(out);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readLine(), QByteArray("Narration,Date,Description,AccountCode,TaxRate,Amount\r\n"));
    int rows = 0;
    while (!file.atEnd()) {
        const QList<QByteArray> fields = file.readLine().trimmed().split(',');
        // The last three fields (code, tax rate, amount) hold no comma here, so they are read from the end.
        QVERIFY(fields.size() >= 6);
        // The code column holds an account number, because the numbers stand in for the missing
        // codes.
        QVERIFY2(numbers.contains(QString::fromUtf8(fields[fields.size() - 3])), fields.join(',').constData());
        QCOMPARE(fields[fields.size() - 2], QByteArray("BAS Excluded"));
        ++rows;
    }
    QVERIFY(rows > 10);
    // Only the current year's journals are kept.
    const CliRun early = RunCli(args + QStringList{QStringLiteral("--from"), QStringLiteral("2011-06-30")});
    QCOMPARE(early.code, 2);
    QVERIFY2(early.err.contains(QStringLiteral("The period must lie in the current financial year (01/07/2011 to 30/06/2012)")),
             qPrintable(early.err));
}

// In a copy of the second sample, sets a code and a tax rate on 1-2110 and only a code on 6-1300.
// It then follows those values through backup and restore, accounts imports without and with the
// code columns, and a rollover.
void tst_CliExport::codesAreKeptByBackupImportAndRollover()
{
    const QString path = sampleCopy(QStringLiteral("kept.dat"), QStringLiteral("Riverbend Pty Ltd Non-SBE.DAT"));
    QVERIFY(!path.isEmpty());
    {
        auto db = Database::open(path, OpenMode::ReadWrite);
        // SQLite's || joins text, so 1-2110 gets the ledger code L1-2110.
        db->exec(QStringLiteral("UPDATE tblAccount SET Account_Ledger_Code = 'L' || Account_Number,"
                                " Account_Tax_Rate = 'GST on Capital' WHERE Account_Number = '1-2110'"));
        // 6-1300 gets only a code, so its tax rate stays as it was; after the rollover it reads
        // BAS Excluded.
        db->exec(QStringLiteral("UPDATE tblAccount SET Account_Ledger_Code = '610' WHERE Account_Number = '6-1300'"));
    }
    // Runs accounts on the given file and finds the row whose field 1 equals number. It returns
    // field 15 to the end of that row, which is LedgerCode and TaxRate joined by a tab, or an
    // empty string when no row matches.
    auto accountLine = [](const QString &file, const QString &number) {
        for (const QString &line : RunCli({QStringLiteral("accounts"), file}).lines()) {
            if (line.section(u'\t', 1, 1) == number)
                return line.section(u'\t', 15);
        }
        return QString();
    };
    QCOMPARE(accountLine(path, QStringLiteral("1-2110")), QStringLiteral("L1-2110\tGST on Capital"));

    // A backup restored.
    const QString zip = m_dir.filePath(QStringLiteral("kept.zip"));
    const QString restored = m_dir.filePath(QStringLiteral("restored.dat"));
    // The backup is written to a zip and restored into a new file, so the codes below are read
    // from the restored copy, not from path.
    QCOMPARE(RunCli({QStringLiteral("backup"), path, QStringLiteral("--to"), zip}).code, 0);
    QCOMPARE(RunCli({QStringLiteral("restore"), zip, restored}).code, 0);
    QCOMPARE(accountLine(restored, QStringLiteral("1-2110")), QStringLiteral("L1-2110\tGST on Capital"));

    // An accounts import without the codes keeps them; one with them sets them.
    const QString plain = m_dir.filePath(QStringLiteral("accounts.txt"));
    QFile f(plain);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // This import has only the three basic columns and no Ledger Code or Tax Rate column.
    f.write("Account Number,Account Name,Account Type\r\n"
            "1-2110,Plant and Equipment at Cost,Assets at Cost\r\n");
    f.close();
    // --first header treats the first line as headings, and --duplicates update makes the row for
    // the existing 1-2110 update that account.
    const QStringList importArgs{QStringLiteral("import"), path, plain, QStringLiteral("--kind"), QStringLiteral("accounts"),
                                 QStringLiteral("--format"), QStringLiteral("comma"), QStringLiteral("--first"),
                                 QStringLiteral("header"), QStringLiteral("--duplicates"), QStringLiteral("update")};
    const CliRun imported = RunCli(importArgs);
    QVERIFY2(imported.code == 0, qPrintable(imported.err));
    QCOMPARE(accountLine(path, QStringLiteral("1-2110")), QStringLiteral("L1-2110\tGST on Capital"));
    // QIODevice::WriteOnly truncates the file, so the second text fully replaces the first.
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("Account Number,Account Name,Account Type,Ledger Code,Tax Rate\r\n"
            "1-2110,Plant and Equipment at Cost,Assets at Cost,P100,BAS Excluded\r\n");
    f.close();
    QCOMPARE(RunCli(importArgs).code, 0);
    QCOMPARE(accountLine(path, QStringLiteral("1-2110")), QStringLiteral("P100\tBAS Excluded"));

    // The new year keeps them.
    const CliRun rolled = RunCli({QStringLiteral("rollover"), path});
    QVERIFY2(rolled.code == 0, qPrintable(rolled.err));
    QCOMPARE(accountLine(path, QStringLiteral("1-2110")), QStringLiteral("P100\tBAS Excluded"));
    QCOMPARE(accountLine(path, QStringLiteral("6-1300")), QStringLiteral("610\tBAS Excluded"));
}

FX_TEST_MAIN(tst_CliExport)
#include "tst_cli_export.moc"
