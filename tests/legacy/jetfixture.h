#pragma once

#include <QByteArray>
#include <QString>

namespace fx::test {

// A Jet file of the shared reference data (../shared/data/jet); never copied into the project.
QString RealJetFile(const QString &name);

// The SHA-256 of a file's bytes: what "the file was not touched" compares.
QByteArray FileHash(const QString &path);

// Writes a database password into the header of a Jet 3 or Jet 4 file, as Access stores it.
void SetJetPassword(const QString &path, const QString &password);

} // namespace fx::test
