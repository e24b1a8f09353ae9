#include "shell/recentfiles.h"

#include "store/settings.h"

#include <QDir>
#include <QFileInfo>

namespace fx {
namespace {

// A key of its own: the mere presence of the Settings key changes the update-check default.
const QString kRecentKey = QStringLiteral("SOFTWARE/Tesmoor Software Solutions/Fixarium Pro v4/Recent Files");
const QString kRecentFiles = QStringLiteral("Files");
const QString kLastFolder = QStringLiteral("Last_Folder");

// One path per line: a file name never holds a line break worth remembering.
QStringList splitLines(const QString &text)
{
    return text.split(u'\n', Qt::SkipEmptyParts);
}

} // namespace

QStringList WithRecentFile(QStringList list, const QString &path)
{
    const QString absolute = QFileInfo(path).absoluteFilePath();
    list.removeIf([&](const QString &p) { return QFileInfo(p).absoluteFilePath() == absolute; });
    list.prepend(absolute);
    while (list.size() > kRecentFileCount)
        list.removeLast();
    return list;
}

QStringList ExistingFiles(const QStringList &list)
{
    QStringList out;
    for (const QString &p : list) {
        if (QFileInfo(p).isFile())
            out << p;
    }
    return out;
}

QStringList ReadRecentFiles()
{
    return ExistingFiles(splitLines(ReadSettingText(kRecentKey, kRecentFiles)));
}

void RememberRecentFile(const QString &path)
{
    if (path.contains(u'\n'))
        return;
    WriteSettingText(kRecentKey, kRecentFiles, WithRecentFile(ReadRecentFiles(), path).join(u'\n'));
}

QString ReadLastFolder()
{
    const QString folder = ReadSettingText(kRecentKey, kLastFolder);
    return !folder.isEmpty() && QFileInfo(folder).isDir() ? folder : QString();
}

void RememberLastFolder(const QString &folder)
{
    WriteSettingText(kRecentKey, kLastFolder, folder);
}

} // namespace fx
