#pragma once

#include <QString>

namespace fx {

// The program's folders. Each path ends with a slash.
// The user's asset files, backups and sample companies ("Fixarium Pro" under Documents);
// created when missing.
QString DocumentsFolder();
// Working copies of the template and the report catalogue; not created here.
QString AppDataFolder();
// Asset pictures ("Graphics" under the documents folder).
QString PicturesFolder();
// The user's own pictures folder, where a picture is looked for before it is linked.
QString UserPicturesFolder();
// A private folder under the system's temporary folder; created when missing.
QString TempFolder(const QString &name);
// Where the program's data lies ("Application Data", "Documents", "Help"): FIXARIUM_HOME when
// set (tests), the program's own folder in the build tree, the data folder of the install
// prefix (share/fixarium-pro beside bin/), or that folder on the XDG data path.
QString InstallFolder();
// The install folder's "Application Data" (template, report catalogue, import error texts).
QString InstallAppDataFolder();
// The install folder's "Documents" (the sample company files).
QString InstallDocumentsFolder();

// Copies a file, creating missing folders and replacing the target (or, with
// `replaceExisting` false, failing when the target exists); true at once when both paths are
// the same file. The copy is written beside the target and renamed into place when complete.
// The reason of a failure goes to `error` when given.
bool CopyFile(const QString &from, const QString &to, bool replaceExisting = true, QString *error = nullptr);
// Whether anything is at the path: a file, a folder or a link (a dangling one included).
bool PathTaken(const QString &path);
// Deletes every file in a folder (clearing the read-only attribute first).
void EmptyFolder(const QString &folder);
// Empties a folder and removes it.
void RemoveFolder(const QString &folder);

// The program's version as four numbers joined by points, and the major version.
QString ProgramVersion();
int ProgramMajorVersion();

// Text of import error number n from "IMPERROR.TXT" in the application-data folder, copied
// from the install folder when missing.
QString ImportErrorText(int number);

} // namespace fx
