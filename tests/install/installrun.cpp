/*
 * Starts a program with the environment a user's shell would give it (a private home, XDG folders
 * under that home, and no FIXARIUM_HOME), then gathers its exit code and output. Describe turns
 * such a run into a failed check's message.
 */
#include "installrun.h"

#include <QProcess>
#include <QProcessEnvironment>

namespace fx::test {

Run RunAsUser(const QString &program, const QStringList &arguments, const QString &home, const QString &xdgDataDirs)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("FIXARIUM_HOME"));
    env.insert(QStringLiteral("HOME"), home);
    env.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/.local/share"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
    env.insert(QStringLiteral("XDG_DATA_DIRS"), xdgDataDirs.isEmpty() ? home + QStringLiteral("/nothing") : xdgDataDirs);
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(program, arguments);
    Run r;
    // If the program has not finished within five minutes, the run comes back with exit code -1
    // and empty output.
    if (!p.waitForFinished(300000))
        return r;
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

QString Describe(const Run &r)
{
    return QStringLiteral("exit %1\n%2\n%3").arg(r.exitCode).arg(r.out, r.err);
}

} // namespace fx::test
