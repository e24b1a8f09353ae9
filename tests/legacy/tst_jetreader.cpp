// The legacy reader on real Jet files nobody here wrote: a Jet 3 (Access 97) sample and a
// small Jet 4 file, copied into SQLite with every table, row, key and value.
#include "jetfixture.h"
#include "testsupport.h"

#include "store/database.h"
#include "store/legacy/jetcopy.h"
#include "store/legacy/legacyimport.h"

using namespace fx;
using namespace fx::test;

class tst_JetReader : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before any test function, so each Jet file is read and copied into SQLite once and
    // every test below works on the same copies.
    void initTestCase();
    void everyTableWithItsRows_data();
    void everyTableWithItsRows();
    void valuesExactly_data();
    void valuesExactly();
    void databasePassword_data();
    void databasePassword();
    void unreadableFilesRefused_data();
    void unreadableFilesRefused();
    void notAnAssetFile();

private:
    // Uses map::at, so asking for a file other than the two copied in initTestCase throws
    // std::out_of_range instead of inserting an empty entry.
    Database &copyOf(const QString &file);

    // Holds the SQLite copies, the password-protected copies and the unreadable files the tests
    // write. It lives as long as the test object, so the copies stay on disk for every test.
    QTemporaryDir m_dir;
    // One open SQLite database per Jet file name. They stay open so the value checks can query
    // them without reopening.
    std::map<QString, std::unique_ptr<Database>> m_copies;
    // What CopyJetTables reported for each Jet file: each table's name and row count, in the order
    // it copied them.
    std::map<QString, std::vector<CopiedTable>> m_copied;
};

void tst_JetReader::initTestCase()
{
    FX_REQUIRE_JET_FILES();
    for (const QString &file : {QStringLiteral("nwind.mdb"), QStringLiteral("datetest.mdb")}) {
        // Opened with no password (std::nullopt), as neither real file carries one.
        const auto jet = JetDatabase::open(RealJetFile(file), std::nullopt);
        // Each copy gets its own file named after the Jet file, e.g. nwind.mdb.sqlite, created
        // fresh in the temporary folder.
        auto db = Database::open(m_dir.filePath(file + QStringLiteral(".sqlite")), OpenMode::Create);
        // The copy has to be recorded while db still owns the database. After the move on the next
        // line, db is empty.
        m_copied[file] = CopyJetTables(*jet, *db);
        m_copies[file] = std::move(db);
    }
}

Database &tst_JetReader::copyOf(const QString &file)
{
    return *m_copies.at(file);
}

void tst_JetReader::everyTableWithItsRows_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("tables");
    QTest::addColumn<QList<qint64>>("rows");
    // Names and counts pair up by index, e.g. "Order Details" with 2155. The order is the one both
    // CopyJetTables and tableNames must produce.
    QTest::newRow("Jet 3") << QStringLiteral("nwind.mdb")
                           << QStringList{QStringLiteral("Order Details"), QStringLiteral("Orders"),
                                          QStringLiteral("Products"), QStringLiteral("Shippers"),
                                          QStringLiteral("Categories"), QStringLiteral("Customers"),
                                          QStringLiteral("Employees"), QStringLiteral("Suppliers"),
                                          QStringLiteral("Umsätze")}
                           << QList<qint64>{2155, 830, 77, 3, 8, 91, 9, 29, 830};
    QTest::newRow("Jet 4") << QStringLiteral("datetest.mdb") << QStringList{QStringLiteral("DateTest")}
                           << QList<qint64>{6};
}

void tst_JetReader::everyTableWithItsRows()
{
    QFETCH(QString, file);
    QFETCH(QStringList, tables);
    QFETCH(QList<qint64>, rows);
    const std::vector<CopiedTable> &copied = m_copied.at(file);
    // Compared first so the loop below never indexes past the end of the copied list.
    QCOMPARE(qsizetype(copied.size()), tables.size());
    for (qsizetype i = 0; i < tables.size(); ++i) {
        QCOMPARE(copied[std::size_t(i)].name, tables[i]);
        QCOMPARE(copied[std::size_t(i)].rows, rows[i]);
        // What arrived in SQLite, counted there.
        QCOMPARE(copyOf(file).ScalarInt(QStringLiteral("SELECT COUNT(*) FROM \"%1\"").arg(tables[i])), rows[i]);
    }
    // The reader's own count agrees.
    const auto jet = JetDatabase::open(RealJetFile(file), std::nullopt);
    // The reader must list the tables in the same order the copy reported them.
    QCOMPARE(jet->tableNames(), tables);
    // Only the first table is counted again by the reader itself, e.g. "Order Details" with 2155
    // rows in the Jet 3 file.
    QCOMPARE(jet->countRows(*jet->table(tables.front())), rows.front());
}

void tst_JetReader::valuesExactly_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QVariant>("expected");
    const QString nwind = QStringLiteral("nwind.mdb");
    const QString dates = QStringLiteral("datetest.mdb");
    // Dates are expected as the day number of the given date, wrapped as qint64 like the plain
    // numbers from n, so every expected integer has the same variant type.
    auto day = [](int y, int m, int d) { return QVariant::fromValue<qint64>(Day::fromYmd(y, m, d).number()); };
    auto n = [](qint64 v) { return QVariant::fromValue<qint64>(v); };

    // Currency arrives as exact ten-thousandths.
    QTest::newRow("currency with cents") << nwind << "SELECT UnitPrice FROM Products WHERE ProductID = 5" << n(213500);
    // 34.80 times ten thousand is 348000. Likewise 213500 above is 21.35 and 127500 below is
    // 12.75.
    QTest::newRow("currency 34.80") << nwind << "SELECT UnitPrice FROM Products WHERE ProductID = 72" << n(348000);
    QTest::newRow("freight") << nwind << "SELECT Freight FROM Orders WHERE OrderID = 10330" << n(127500);
    QTest::newRow("table name with a blank")
        << nwind << "SELECT UnitPrice FROM \"Order Details\" WHERE OrderID = 10248 AND ProductID = 42" << n(98000);
    QTest::newRow("currency total") << nwind << "SELECT SUM(Freight) FROM Orders" << n(649426900);
    // Booleans arrive as 0 and 1.
    QTest::newRow("true") << nwind << "SELECT Discontinued FROM Products WHERE ProductID = 5" << n(1);
    QTest::newRow("false") << nwind << "SELECT Discontinued FROM Products WHERE ProductID = 1" << n(0);
    // Eight of the 77 products are discontinued. A true stored as anything but 1 would change the
    // sum, so the text would no longer read 8/77.
    QTest::newRow("only 0 and 1") << nwind << "SELECT SUM(Discontinued) || '/' || COUNT(*) FROM Products"
                                  << QVariant(QStringLiteral("8/77"));
    // Dates arrive as day numbers, 0 for none.
    QTest::newRow("date") << nwind << "SELECT OrderDate FROM Orders WHERE OrderID = 10248" << day(1994, 8, 4);
    QTest::newRow("no date") << nwind << "SELECT ShippedDate FROM Orders WHERE OrderID = 11077" << n(0);
    QTest::newRow("birth date") << nwind << "SELECT BirthDate FROM Employees WHERE EmployeeID = 1" << day(1948, 12, 8);
    QTest::newRow("Jet 4 date") << dates << "SELECT DateTimeCol FROM DateTest WHERE IDCol = 1" << day(2021, 12, 2);
    QTest::newRow("year 9999") << dates << "SELECT DateCol FROM DateTest WHERE IDCol = 2" << day(9999, 1, 1);
    QTest::newRow("before 1900") << dates << "SELECT DateTimeCol FROM DateTest WHERE IDCol = 3" << day(1898, 1, 1);
    QTest::newRow("before 1000") << dates << "SELECT TimeCol FROM DateTest WHERE IDCol = 4" << day(634, 1, 1);
    // Text keeps its characters, in a table name too.
    QTest::newRow("umlauts") << nwind << "SELECT ProductName FROM Products WHERE ProductID = 22"
                             << QVariant(QStringLiteral("Gustaf's Knäckebröd"));
    QTest::newRow("ring") << nwind << "SELECT City FROM Customers WHERE CustomerID = 'BERGS'"
                          << QVariant(QStringLiteral("Luleå"));
    QTest::newRow("accents") << nwind << "SELECT ShipAddress FROM Orders WHERE OrderID = 10330"
                             << QVariant(QStringLiteral("Carrera 52 con Ave. Bolívar #65-98 Llano Largo"));
    QTest::newRow("table name with umlaut") << nwind << "SELECT COUNT(*) FROM \"Umsätze\"" << n(830);
    // Checks only that the memo still holds a newline character (char 10), not the whole text.
    QTest::newRow("memo with a line break") << dates << "SELECT instr(LongTextCol, char(10)) > 0 FROM DateTest WHERE IDCol = 6"
                                            << n(1);
    // Keys and numbers as they were; a missing text stays missing.
    QTest::newRow("key") << nwind << "SELECT MAX(OrderID) FROM Orders" << n(11077);
    QTest::newRow("integer") << nwind << "SELECT UnitsInStock FROM Products WHERE ProductID = 22" << n(104);
    QTest::newRow("single") << nwind << "SELECT typeof(Discount) FROM \"Order Details\" LIMIT 1" << QVariant(QStringLiteral("real"));
    QTest::newRow("null text") << nwind << "SELECT ShipRegion IS NULL FROM Orders WHERE OrderID = 10248" << n(1);
    // OLE pictures come along as blobs.
    QTest::newRow("picture") << nwind << "SELECT typeof(Picture) || length(Picture) > 'blob1000' FROM Categories WHERE CategoryID = 1"
                             << n(1);
}

void tst_JetReader::valuesExactly()
{
    QFETCH(QString, file);
    QFETCH(QString, sql);
    QFETCH(QVariant, expected);
    // Each query here is expected to yield at least one row, and only its first column is
    // compared.
    Statement q = copyOf(file).prepareOnce(sql);
    // Without a row the comparison below would have nothing to read, so an empty result fails
    // here.
    QVERIFY(q.next());
    QCOMPARE(q.toVariant(0), expected);
}

void tst_JetReader::databasePassword_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("version");
    QTest::newRow("Jet 3") << QStringLiteral("nwind.mdb") << 3;
    QTest::newRow("Jet 4") << QStringLiteral("datetest.mdb") << 4;
}

void tst_JetReader::databasePassword()
{
    QFETCH(QString, file);
    QFETCH(int, version);
    // Reads only the file header. It is checked before use because the later lines dereference it.
    const auto header = ReadJetHeader(RealJetFile(file));
    QVERIFY(header);
    QCOMPARE(header->jetVersion, version);
    QCOMPARE(header->password, QString()); // the real files carry none

    // The protected copy is named after the source, e.g. protected-nwind.mdb, so the two data rows
    // do not overwrite each other.
    const QString protectedCopy = m_dir.filePath(QStringLiteral("protected-") + file);
    // QFile::copy does not overwrite an existing file, so any earlier copy is removed first.
    QFile::remove(protectedCopy);
    QVERIFY(QFile::copy(RealJetFile(file), protectedCopy));
    // The password goes into the copy only. The real file stays unprotected for the other tests
    // and the comparison below.
    SetJetPassword(protectedCopy, QStringLiteral("73846201"));
    QCOMPARE(ReadJetHeader(protectedCopy)->password, QStringLiteral("73846201"));

    // The right password (or none asked for) reads it; another is refused.
    QCOMPARE(JetDatabase::open(protectedCopy, QStringLiteral("73846201"))->tableNames(),
             JetDatabase::open(RealJetFile(file), std::nullopt)->tableNames());
    // std::nullopt means no password is asked for, so even the protected copy opens.
    QVERIFY(JetDatabase::open(protectedCopy, std::nullopt));
    // A wrong password must throw JetError, not return an empty database.
    QVERIFY_THROWS_EXCEPTION(JetError, JetDatabase::open(protectedCopy, QStringLiteral("12345678")));
    // A file without a password opens whatever password is expected.
    QVERIFY(JetDatabase::open(RealJetFile(file), QStringLiteral("73846201")));
}

void tst_JetReader::unreadableFilesRefused_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    // The real Jet 3 file is read here only to take its first 2048 bytes for the truncated row.
    QFile nwind(RealJetFile(QStringLiteral("nwind.mdb")));
    QVERIFY(nwind.open(QIODevice::ReadOnly));
    // Plain text under a .dat name, long enough that the refusal cannot be blamed on size alone.
    QTest::newRow("text") << "notes.dat" << QByteArray("Just some text that is long enough to have a first page.");
    QTest::newRow("truncated Jet file") << "cut.mdb" << nwind.read(2048);
    // A zero-byte file must be refused as well.
    QTest::newRow("empty") << "empty.mdb" << QByteArray();
}

void tst_JetReader::unreadableFilesRefused()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    const QString path = m_dir.filePath(name);
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    // Closed before opening, so the bytes are flushed to disk when the reader opens the path.
    f.close();
    QVERIFY_THROWS_EXCEPTION(JetError, JetDatabase::open(path, std::nullopt));
}

void tst_JetReader::notAnAssetFile()
{
    try {
        OpenLegacyAssetFile(RealJetFile(QStringLiteral("nwind.mdb")));
        // Reached only if no exception was thrown, meaning the Jet file was accepted.
        QFAIL("a Jet file without company settings was taken for a company file");
    } catch (const JetError &e) {
        // The message names the file by its base name only, not by its full path.
        QCOMPARE(e.message(), QStringLiteral("nwind.mdb is a Microsoft Access database but not a Fixarium Company File."));
    }
}

FX_JET_TEST_MAIN(tst_JetReader)
#include "tst_jetreader.moc"
