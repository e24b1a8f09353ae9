#pragma once

#include <QString>
#include <QStringList>

namespace fx {

// How many recently opened asset files the File menu offers.
inline constexpr int kRecentFileCount = 5;

// The list with `path` put first: an earlier mention of the same file goes, and the list keeps
// at most kRecentFileCount entries.
QStringList WithRecentFile(QStringList list, const QString &path);
// The entries that still exist as files, in their order.
QStringList ExistingFiles(const QStringList &list);

// The recently opened asset files of this user, most recent first, missing files dropped.
QStringList ReadRecentFiles();
// Puts a file that was just opened at the top of the user's list.
void RememberRecentFile(const QString &path);

// The folder of the last file opened, kept across runs; empty when none was kept or the
// folder has gone.
QString ReadLastFolder();
void RememberLastFolder(const QString &folder);

} // namespace fx
