// Tools plug-ins: registered in the settings, loaded only from safe places.
#include "testsupport.h"

#include "shell/toolplugins.h"
#include "store/settings.h"

#include <QFile>
#include <QSettings>

#include <sys/stat.h>
#include <unistd.h>

using namespace fx;

class tst_ToolPlugins : public QObject
{
    Q_OBJECT

private slots:
    void registeredTools();
    void refusals_data();
    void refusals();
    void runsTheEntryPoint();
    void libraryWithoutEntryPoint();
};

void tst_ToolPlugins::registeredTools()
{
    // Clearing the user-scope INI settings first keeps tools left by earlier runs out of the empty
    // check.
    QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Fixarium"), QStringLiteral("Fixarium Pro")).clear();
    QVERIFY(ReadToolPlugins().isEmpty());
    // Each tool is a subkey under kToolsKey named for the tool, holding the library path in its
    // DLL value.
    WriteSettingText(kToolsKey + QStringLiteral("/Asset Counter"), QStringLiteral("DLL"), QStringLiteral("/opt/tools/counter.so"));
    WriteSettingText(kToolsKey + QStringLiteral("/Labels"), QStringLiteral("DLL"), QStringLiteral("/opt/tools/labels.so"));
    const QList<ToolPlugin> tools = ReadToolPlugins();
    QCOMPARE(tools.size(), 2);
    QCOMPARE(tools[0].name, QStringLiteral("Asset Counter"));
    QCOMPARE(tools[0].path, QStringLiteral("/opt/tools/counter.so"));
}

void tst_ToolPlugins::refusals_data()
{
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QString>("reason");
    // Each row breaks one condition of an otherwise accepted setup. The reason is the phrase the
    // refusal must contain, and an empty reason means the library is accepted.
    QTest::newRow("relative path") << "relative" << "is not given with an absolute path";
    QTest::newRow("missing") << "missing" << "does not exist";
    QTest::newRow("others may write the file") << "fileWritable" << "other users can change its library";
    QTest::newRow("others may write the folder") << "folderWritable" << "other users can change its folder";
    QTest::newRow("another owner") << "otherOwner" << "belongs to another user";
    QTest::newRow("safe") << "safe" << "";
}

void tst_ToolPlugins::refusals()
{
    QFETCH(QString, setup);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("tools"));
    // The folder and the copied library are set to 0755 explicitly, so the umask cannot leave
    // write bits that the safe row would trip on.
    QVERIFY(QDir().mkpath(folder));
    ::chmod(QFile::encodeName(folder).constData(), 0755);
    const QString copy = folder + QStringLiteral("/tool.so");
    QVERIFY(QFile::copy(QStringLiteral(FX_TOOL_GOOD), copy));
    ::chmod(QFile::encodeName(copy).constData(), 0755);
    ToolPlugin tool{QStringLiteral("Counter"), copy};
    // Each row makes one change: a relative path, a missing file, 0757 so others can write the
    // library, 0775 so the group can write the folder, or chown to another owner. The chown fails
    // without root, and that row is then skipped.
    if (setup == u"relative")
        tool.path = QStringLiteral("tools/tool.so");
    else if (setup == u"missing")
        tool.path = folder + QStringLiteral("/none.so");
    else if (setup == u"fileWritable")
        ::chmod(QFile::encodeName(copy).constData(), 0757);
    else if (setup == u"folderWritable")
        ::chmod(QFile::encodeName(folder).constData(), 0775);
    else if (setup == u"otherOwner" && ::chown(QFile::encodeName(copy).constData(), 65534, 65534) != 0)
        QSKIP("Changing a file's owner needs root.");
    const QString problem = CheckToolLibrary(tool);
    if (reason.isEmpty()) {
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
    } else {
        // Every refusal starts with the same prefix naming the tool, followed by the reason.
        QVERIFY2(problem.startsWith(QStringLiteral("The tool \"Counter\" was not loaded: ")), qPrintable(problem));
        QVERIFY2(problem.contains(reason), qPrintable(problem));
        // RunToolPlugin returns the same text, so running a tool goes through this check first.
        QCOMPARE(RunToolPlugin(tool), problem);
    }
}

void tst_ToolPlugins::runsTheEntryPoint()
{
    QTemporaryDir dir;
    const QString mark = dir.filePath(QStringLiteral("mark"));
    // The good test library is expected to create the file named by FX_TOOL_MARK, so the mark
    // existing afterwards shows that its entry point ran.
    qputenv("FX_TOOL_MARK", QFile::encodeName(mark));
    const QString problem = RunToolPlugin({QStringLiteral("Counter"), QStringLiteral(FX_TOOL_GOOD)});
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    QVERIFY(QFile::exists(mark));
}

void tst_ToolPlugins::libraryWithoutEntryPoint()
{
    // A library that lacks the QUORVV4 procedure yields a message naming the missing procedure.
    const QString problem = RunToolPlugin({QStringLiteral("Odd"), QStringLiteral(FX_TOOL_NO_ENTRY)});
    QVERIFY(problem.contains(QStringLiteral("does not provide the procedure QUORVV4")));
}

FX_TEST_MAIN(tst_ToolPlugins)
#include "tst_toolplugins.moc"
