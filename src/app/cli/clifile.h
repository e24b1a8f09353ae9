#pragma once

#include "fileservices/opencompanyfile.h"
#include "store/assetfile.h"
#include "store/money.h"

#include <QStringList>

#include <cstdint>
#include <memory>

namespace fx::cli {

class Args;
class ConsolePrompter;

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
