#include "reports/dataset.h"
#include "store/database.h"

#include <QDate>
#include <QTemporaryDir>
#include <QTest>

using namespace fx;

// The compact rows give back every value as it went in, and a data set read from the file
// holds what the statement's own values are.
class tst_DataRows : public QObject
{
    Q_OBJECT

private slots:
    void valuesComeBackAsTheyWent_data();
    void valuesComeBackAsTheyWent();
    void rowsOfDifferentLengthsAndChanges();
    void readerKeepsWhatTheStatementGives();
};

void tst_DataRows::valuesComeBackAsTheyWent_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::newRow("nothing") << QVariant();
    QTest::newRow("whole number") << QVariant::fromValue<qint64>(-9'223'372'036'854'775'807LL);
    QTest::newRow("real") << QVariant(-0.1);
    QTest::newRow("text") << QVariant(QStringLiteral("Ute – 4×4 “Hilux” 😀"));
    QTest::newRow("empty text") << QVariant(QStringLiteral(""));
    QTest::newRow("null text") << QVariant(QString());
    QTest::newRow("bytes with a zero") << QVariant(QByteArray("a\0b", 3));
    QTest::newRow("int") << QVariant(7);
    QTest::newRow("bool") << QVariant(true);
    QTest::newRow("date") << QVariant(QDate(2026, 6, 30));
}

void tst_DataRows::valuesComeBackAsTheyWent()
{
    QFETCH(QVariant, value);
    // Three rows, so a value equal to the one above it is kept once and still comes back.
    DataRows rows;
    for (int i = 0; i < 3; ++i)
        rows << QVariantList{value, QStringLiteral("same"), QVariant::fromValue<qint64>(i)};
    for (int i = 0; i < 3; ++i) {
        const QVariant back = rows.value(i, 0);
        QCOMPARE(back.typeId(), value.typeId());
        QCOMPARE(back, value);
        if (value.typeId() == QMetaType::QString)
            QCOMPARE(back.toString().isNull(), value.toString().isNull());
        QCOMPARE(rows.value(i, 1), QVariant(QStringLiteral("same")));
        QCOMPARE(rows.value(i, 2), QVariant::fromValue<qint64>(i));
    }
    QCOMPARE(rows.value(3, 0), QVariant());
    QCOMPARE(rows.value(0, 3), QVariant());
}

void tst_DataRows::rowsOfDifferentLengthsAndChanges()
{
    // A longer row widens the rows already held, across more than one block of rows.
    DataRows rows;
    const int n = 2500;
    for (int i = 0; i < n; ++i)
        rows << QVariantList{QString::number(i)};
    rows << QVariantList{QStringLiteral("wide"), 1.5, QVariant::fromValue<qint64>(2)};
    QCOMPARE(rows.size(), n + 1);
    QCOMPARE(rows.width(), 3);
    QCOMPARE(rows.value(n - 1, 0), QVariant(QString::number(n - 1)));
    QCOMPARE(rows.value(n - 1, 1), QVariant());
    QCOMPARE(rows.last(), (QVariantList{QStringLiteral("wide"), 1.5, QVariant::fromValue<qint64>(2)}));

    // A copy shares the rows until one of them changes; a changed text is not the one above.
    DataRows copy = rows;
    copy.setValue(1, 0, QStringLiteral("0"));
    copy.setValue(2, 2, QVariant::fromValue<qint64>(9));
    QCOMPARE(rows.value(1, 0), QVariant(QStringLiteral("1")));
    QCOMPARE(rows.value(2, 2), QVariant());
    QCOMPARE(copy.value(1, 0), QVariant(QStringLiteral("0")));
    QCOMPARE(copy.value(0, 0), QVariant(QStringLiteral("0")));
    QCOMPARE(copy.value(2, 2), QVariant::fromValue<qint64>(9));
    QVERIFY(copy != rows);
    copy.setValue(1, 0, QStringLiteral("1"));
    copy.setValue(2, 2, QVariant());
    QVERIFY(copy == rows);

    // Rows of no values, more than a block of them, then one with a value.
    DataRows empty;
    for (int i = 0; i < 1100; ++i)
        empty << QVariantList{};
    empty << QVariantList{QStringLiteral("x")};
    QCOMPARE(empty.row(5), QVariantList{QVariant()});
    QCOMPARE(empty.value(1100, 0), QVariant(QStringLiteral("x")));

    copy << copy;
    QCOMPARE(copy.size(), 2 * (n + 1));
    QCOMPARE(copy.value(n + 1, 0), QVariant(QStringLiteral("0")));
    copy.clear();
    QVERIFY(copy.isEmpty());
    QCOMPARE(rows.size(), n + 1);
}

void tst_DataRows::readerKeepsWhatTheStatementGives()
{
    QTemporaryDir dir;
    const auto opened = Database::open(dir.filePath(QStringLiteral("rows.dat")), OpenMode::Create);
    Database &db = *opened;
    db.exec(QStringLiteral("CREATE TABLE t (a, b)"));
    const QList<QPair<SqlParam, SqlParam>> values = {
        {std::int64_t(1), QStringLiteral("x")},    {2.25, QStringLiteral("x")},
        {nullptr, QStringLiteral("")},             {QStringLiteral("text"), nullptr},
        {SqlBlob{QByteArray("\0\1", 2)}, 3.0},     {std::int64_t(-5), QStringLiteral("é")},
    };
    for (const auto &[a, b] : values)
        db.prepare(QStringLiteral("INSERT INTO t VALUES (?, ?)")).bind(1, a).bind(2, b).run();
    const QString sql = QStringLiteral("SELECT a, b, a || b AS c FROM t ORDER BY rowid");
    const DataTable table = LoadDataTable(db, sql);
    Statement st = db.prepare(sql);
    int r = 0;
    for (; st.next(); ++r) {
        for (int c = 0; c < 3; ++c) {
            const QVariant expected = st.toVariant(c);
            QCOMPARE(table.value(r, c).typeId(), expected.typeId());
            QCOMPARE(table.value(r, c), expected);
        }
    }
    QCOMPARE(table.rowCount(), r);
    // Computed and undeclared: the kind of its first value that is not NULL.
    QCOMPARE(table.columns[2].kind, ValueKind::Text);
}

QTEST_GUILESS_MAIN(tst_DataRows)
#include "tst_datarows.moc"
