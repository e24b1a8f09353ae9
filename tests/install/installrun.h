#pragma once

#include <QString>
#include <QStringList>

namespace fx::test {

// What a program run by the install tests did.
struct Run
{
    int exitCode = -1; // -1 when it crashed or did not finish
    QString out;
    QString err;
};

// Runs a program with the environment a user's shell would give it: no test folders, a
// private home, and the XDG data path given (or none that holds the program's data).
Run RunAsUser(const QString &program, const QStringList &arguments, const QString &home, const QString &xdgDataDirs = {});

// "exit N", then its standard output and error: a failed check's message.
QString Describe(const Run &run);

} // namespace fx::test
