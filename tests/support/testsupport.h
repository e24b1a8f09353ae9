#pragma once

#include "fileservices/newcompanyfile.h"
#include "store/assetfile.h"
#include "store/prompter.h"

#include <QStandardPaths>
#include <QString>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace fx::test {

// A fresh company file made from the template in a temporary folder.
std::unique_ptr<AssetFile> MakeCompanyFile(const QString &folder, const NewCompanyOptions &options = {},
                                           const QString &name = QStringLiteral("company.dat"));
// A fresh "company.dat" with the default options in `folder` (one left by an earlier test is
// replaced), closed; its path, empty when it could not be made.
QString FreshCompanyFile(const QString &folder);
NewCompanyOptions CompanyOptions(int year = 2016, int lastMonth = 6, bool sbe = false, bool largeBusiness = true);

// Runs one SQL statement on a closed file (as an outside tool would).
void ExecOnFile(const QString &path, const QString &sql, const SqlParams &params = {});

// Every row of every table, as text: what "the file is exactly as it was" compares.
QString DumpFile(Database &db);

// fixarium-cli run as a user would run it: its exit status (-1 when it did not finish within
// a minute), standard output and standard error (trimmed). `launcher` runs it through another
// program (such as setpriv, to run it as another user).
struct CliRun
{
    int code = -1;
    QString out;
    QString err;
    QStringList lines() const { return out.split(u'\n', Qt::SkipEmptyParts); }
};
CliRun RunCli(const QStringList &arguments, int timeoutMs = 60000, const QStringList &launcher = {});

// The rows of tblAssetList that the views show (count above 0), each as one text, sorted:
// what an incremental upkeep must agree on with a full rebuild.
QStringList AssetListRows(Database &db);
// The same rows after a full rebuild; the file's own list is left as it was.
QStringList RebuiltAssetListRows(Database &db);

// The same run reduced to its exit status, with standard output split into lines.
int RunCliStatus(const QStringList &arguments, QStringList *out = nullptr, QString *err = nullptr, int timeoutMs = 60000);

// An outside file of a hostile kind in `folder`, named by `kind`: "folder", "fifo" (a pipe with
// no writer), "large" (one byte over `limit`), or an absolute path used as it is ("/dev/zero");
// any other kind names a file that does not exist. Its path.
QString MakeHostileOutsideFile(const QString &folder, const QString &kind, qint64 limit);

// The whole content of a file (empty when it cannot be read).
QByteArray FileBytes(const QString &path);

// Every row of every table of the asset file but those named in `skip`, one text per row in
// table and key order: what "the data" of a file is when two states are compared.
QStringList TableDump(Database &db, const QStringList &skip = {});

// Lifts Qt Test's default limit on one test function, unless the environment sets one: for the
// harnesses whose long runs take far longer (CTest's timeout still bounds the whole program).
inline void AllowLongTestFunctions()
{
    if (!qEnvironmentVariableIsSet("QTEST_FUNCTION_TIMEOUT"))
        qputenv("QTEST_FUNCTION_TIMEOUT", "86400000");
}

} // namespace fx::test

// Test entry points: keep tests away from the user's folders and settings.
#define FX_TEST_MAIN_WITH(AppClass, TestObject)                                                                        \
    int main(int argc, char *argv[])                                                                                   \
    {                                                                                                                  \
        QStandardPaths::setTestModeEnabled(true);                                                                      \
        AppClass app(argc, argv);                                                                                      \
        TestObject tc;                                                                                                 \
        QTEST_SET_MAIN_SOURCE_PATH                                                                                     \
        return QTest::qExec(&tc, argc, argv);                                                                          \
    }
#define FX_TEST_MAIN(TestObject) FX_TEST_MAIN_WITH(QCoreApplication, TestObject)
// Tests that lay out or paint text (reports) need fonts: a GUI application without windows.
#define FX_GUI_TEST_MAIN(TestObject) FX_TEST_MAIN_WITH(QGuiApplication, TestObject)
// Widget tests include <QApplication> themselves.
#define FX_WIDGET_TEST_MAIN(TestObject) FX_TEST_MAIN_WITH(QApplication, TestObject)
