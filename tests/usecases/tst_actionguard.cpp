/*
 * Runs one action through RunAction on a fresh database for each way it can end: returning true,
 * returning false, a failing SQL statement, or a thrown exception. The row the action inserts must
 * survive only when it returns true. Both errors must show the caption, the cause and "Nothing was
 * changed." as the first message. No transaction may be left open in any case.
 */
#include "store/database.h"
#include "store/prompter.h"
#include "usecases/actionguard.h"

#include <QTemporaryDir>
#include <QTest>

#include <stdexcept>

using namespace fx;

class TestActionGuard : public QObject
{
    Q_OBJECT

private slots:
    void outcomes_data()
    {
        // The action branches on this value, so each row drives one path through the same lambda.
        QTest::addColumn<int>("ending"); // 0 done, 1 refused, 2 database error, 3 other error
        QTest::addColumn<int>("status");
        QTest::addColumn<qint64>("rowsAfter");
        QTest::addColumn<QString>("message");
        QTest::newRow("done") << 0 << int(ActionStatus::Done) << qint64(1) << QString();
        QTest::newRow("refused") << 1 << int(ActionStatus::Refused) << qint64(0) << QString();
        QTest::newRow("database error") << 2 << int(ActionStatus::Failed) << qint64(0)
                                        << QStringLiteral("Saving the account failed: no such table: tblMissing\n"
                                                          "Nothing was changed.");
        QTest::newRow("other error") << 3 << int(ActionStatus::Failed) << qint64(0)
                                     << QStringLiteral("Saving the account failed: amount out of range\n"
                                                       "Nothing was changed.");
    }
    void outcomes()
    {
        QFETCH(int, ending);
        QFETCH(int, status);
        QFETCH(qint64, rowsAfter);
        QFETCH(QString, message);
        QTemporaryDir dir;
        auto db = Database::open(dir.filePath(QStringLiteral("f.db")), OpenMode::Create);
        db->exec(QStringLiteral("CREATE TABLE t (x)"));
        ScriptedPrompter prompter;
        // The insert into t runs first in every ending, so the row count afterwards shows whether
        // the work was kept or rolled back.
        const ActionStatus result = RunAction(*db, prompter, QStringLiteral("Saving the account"), [&] {
            db->exec(QStringLiteral("INSERT INTO t VALUES (1)"));
            if (ending == 2)
                db->exec(QStringLiteral("INSERT INTO tblMissing VALUES (1)"));
            if (ending == 3)
                throw std::overflow_error("amount out of range");
            return ending == 0;
        });
        QCOMPARE(int(result), status);
        QCOMPARE(db->ScalarInt(QStringLiteral("SELECT COUNT(*) FROM t")), rowsAfter);
        // value(0) gives an empty string when no message was shown, which is what the done and
        // refused rows expect.
        QCOMPARE(prompter.messages.value(0), message);
        QVERIFY(!db->inTransaction());
    }
};

QTEST_GUILESS_MAIN(TestActionGuard)
#include "tst_actionguard.moc"
