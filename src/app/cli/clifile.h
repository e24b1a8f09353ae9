#pragma once

#include "fileservices/opencompanyfile.h"
#include "usage.h"

#include "store/assetfile.h"
#include "store/money.h"

#include <QStringList>

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <utility>

namespace fx::cli {

class Args;
class ConsolePrompter;

// The option every command that opens an asset file takes.
inline const OptionSpec kPasswordOption{"password", "P", "answers the file's password prompt; give it again for each try",
                                        nullptr, OptionSpec::Repeatable};

// What a command does with a file it names.
enum class FileUse {
    Read,           // reads a file of any kind (a backup archive)
    ReadAssetFile,  // reads an asset file without changing it
    WriteAssetFile, // opens an asset file as the desktop program does, which writes to it
    CreateFile,     // writes a new file (or replaces one when the command allows it)
};

// Why the file named on the command line cannot be used, in words that say what to do: no
// such file, a folder, no permission to read or write it (or its folder, where SQLite keeps
// its journal), held by another program, not an asset file; for a file to be written, a
// folder in the way or a folder that is missing or cannot be written. Empty when it can be used.
QString CommandFileProblem(const QString &path, FileUse use);
// The first problem of several files, in the order given (the files a command reads, then the
// ones it writes). Empty when every one can be used.
QString CommandFilesProblem(std::initializer_list<std::pair<QString, FileUse>> files);

// How the command line upgrades an older file: the transitional assistant's unattended path.
// Its backup goes to `backupPath` (the proposed place when empty); the listed assets'
// transactions are deleted only with `deleteTransactions`, after their "Asset History"
// reports have been written as PDF files beside the backup.
struct CommandLineUpgrade
{
    QString backupPath;
    bool deleteTransactions = false;
};
UpgradeFrontEnd CommandLineUpgradeFrontEnd(const CommandLineUpgrade &choices, ConsolePrompter &prompter);

// Opens the file named by the command's first word through every gate of an ordinary open,
// answering password prompts from the --password options in order. An older file is upgraded
// (a Jet file copied into a new asset file first) as the desktop program does. Nothing when
// refused (the reason has gone to standard error).
std::unique_ptr<AssetFile> OpenFileForCommand(const Args &args, ConsolePrompter &prompter,
                                              const CommandLineUpgrade &upgrade = {});

// Connects read-only to the asset file named by the command's first word after the password
// gate, without loading or changing it. Nothing when refused (the reason has gone to standard
// error).
std::unique_ptr<Database> ReadFileForCommand(const Args &args, ConsolePrompter &prompter);

// A refusal: the text goes to standard error through the prompter; returns the exit status 1.
int Refuse(ConsolePrompter &prompter, const QString &text);

// Writes one line of a tab-separated listing; tabs and line breaks inside a field become
// blanks so every record stays on one line.
void PrintTabbedRow(const QStringList &fields);

// Writes one "Name: value" line. A backslash, line break or carriage return inside the value
// is written as \\, \n or \r, so a value can never start a false line of its own.
void PrintNameValue(const QString &name, const QString &value);
// The escaping of PrintNameValue.
QString EscapeLineBreaks(const QString &value);

// An amount as plain decimal text: two decimals, four when it has fractions of a cent.
QString PlainAmount(Money amount);

} // namespace fx::cli
