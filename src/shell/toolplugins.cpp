/*
 * Reads the tools registered under the settings' Tools key and runs one of them. Before a library
 * is loaded, its path must be absolute and must resolve to an existing regular file. That file and
 * its folder must belong to this user or to root, and neither may be writable by group or others.
 * RunToolPlugin repeats these checks, loads the resolved path, calls the fixed entry point and
 * unloads. Each failure comes back as a message, and an empty text means the tool ran.
 */
#include "shell/toolplugins.h"

#include "store/settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLibrary>

#include <sys/stat.h>
#include <unistd.h>

namespace fx {
namespace {

QString refused(const ToolPlugin &tool, const QString &why)
{
    return QStringLiteral("The tool \"%1\" was not loaded: %2").arg(tool.name, why);
}

// Empty when the owner and the write permissions of a path are safe.
QString ownershipProblem(const QString &path, const QString &what)
{
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return QStringLiteral("its %1 \"%2\" cannot be read.").arg(what, path);
    // A file owned by root passes, as does one owned by the real user id from getuid.
    if (st.st_uid != ::getuid() && st.st_uid != 0)
        return QStringLiteral("its %1 \"%2\" belongs to another user.").arg(what, path);
    // Only the group and other write bits are refused; the owner's own write bit is allowed.
    if (st.st_mode & (S_IWGRP | S_IWOTH))
        return QStringLiteral("other users can change its %1 \"%2\".").arg(what, path);
    return QString();
}

} // namespace

QList<ToolPlugin> ReadToolPlugins()
{
    QList<ToolPlugin> tools;
    for (const QString &name : SettingsSubKeys(kToolsKey))
        tools << ToolPlugin{name, ReadSettingText(kToolsKey + u'/' + name, QStringLiteral("DLL"))};
    return tools;
}

QString CheckToolLibrary(const ToolPlugin &tool)
{
    if (tool.path.isEmpty())
        return refused(tool, QStringLiteral("no library is registered for it."));
    if (QDir::isRelativePath(tool.path))
        return refused(tool, QStringLiteral("its library \"%1\" is not given with an absolute path.").arg(tool.path));
    const QFileInfo info(tool.path);
    if (!info.exists())
        return refused(tool, QStringLiteral("its library \"%1\" does not exist.").arg(tool.path));
    // Links are resolved so the checks below look at the file itself rather than at a link to it.
    const QString real = info.canonicalFilePath();
    if (!QFileInfo(real).isFile())
        return refused(tool, QStringLiteral("\"%1\" is not a library file.").arg(tool.path));
    QString problem = ownershipProblem(real, QStringLiteral("library"));
    if (problem.isEmpty())
        problem = ownershipProblem(QFileInfo(real).absolutePath(), QStringLiteral("folder"));
    return problem.isEmpty() ? QString() : refused(tool, problem);
}

QString RunToolPlugin(const ToolPlugin &tool)
{
    const QString problem = CheckToolLibrary(tool);
    if (!problem.isEmpty())
        return problem;
    // The resolved path is loaded rather than tool.path, so it matches what the checks examined.
    QLibrary library(QFileInfo(tool.path).canonicalFilePath());
    if (!library.load())
        return refused(tool, QStringLiteral("its library could not be loaded (%1).").arg(library.errorString()));
    using Entry = void (*)();
    const auto entry = reinterpret_cast<Entry>(library.resolve(kToolEntryPoint));
    if (!entry) {
        // QLibrary does not unload when destroyed, so every exit after a successful load unloads
        // explicitly.
        library.unload();
        return refused(tool, QStringLiteral("its library does not provide the procedure %1.").arg(QLatin1String(kToolEntryPoint)));
    }
    entry();
    library.unload();
    return QString();
}

} // namespace fx
