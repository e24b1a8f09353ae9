#pragma once

#include <QStringList>

namespace fx::cli {

// One command of fixarium-cli: its words, a usage line and what runs it. A command returns
// the exit status: 0 done, 1 refused or failed; usage mistakes throw UsageError (status 2).
struct Command
{
    const char *name;
    const char *usage;
    int (*run)(const QStringList &arguments);
    bool needsGui = false; // fonts and painting (reports): runs under a headless QGuiApplication
};

int RunNew(const QStringList &arguments);
int RunInfo(const QStringList &arguments);
int RunSql(const QStringList &arguments);
int RunReportCommand(const QStringList &arguments);
int RunReportsCommand(const QStringList &arguments);

// Every command, in the order help lists them.
inline constexpr Command kCommands[] = {
    {"new", "new FILE --company NAME --year YYYY --last-month M [--sbe] [--large-business] [--overwrite]", RunNew},
    {"info", "info FILE [--password P ...]", RunInfo},
    {"sql", "sql FILE \"SELECT ...\"", RunSql},
    {"report", "report FILE \"TITLE\" (--pdf OUT | --csv OUT | --xlsx OUT) [--param NAME=VALUE ...] [--password P] [--debug]"
               " [--insurance]",
     RunReportCommand, true},
    {"reports", "reports [--insurance] [--parameters]", RunReportsCommand},
};

} // namespace fx::cli
