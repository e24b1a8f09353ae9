#pragma once

#include "testsupport.h"

#include <QByteArray>
#include <QString>
#include <QTest>

namespace fx::test {

// The folder of the reference Jet files: the build's FX_JET_DATA setting (by default
// ../shared/data/jet beside the checkout); never copied into the project.
QString JetDataFolder();
// A Jet file of that folder.
QString RealJetFile(const QString &name);

// Whether the reference Jet files are there; when they are not, what is missing ("reference
// Jet files not found at <folder>"). Under CI (environment CI set) their absence is a failure,
// not a skip.
bool JetFilesPresent();
QByteArray JetFilesMissingText();
bool JetFilesRequired();
// Whether a test function skipped for want of them (the test program then exits as skipped).
bool JetFilesSkipped();
void NoteJetFilesSkipped();

// The SHA-256 of a file's bytes: what "the file was not touched" compares.
QByteArray FileHash(const QString &path);

// Writes a database password into the header of a Jet 3 or Jet 4 file, as Access stores it.
void SetJetPassword(const QString &path, const QString &password);

} // namespace fx::test

// At the start of a test function (or initTestCase) that reads the reference Jet files: skips
// it when they are absent, fails it when CI must run it.
#define FX_REQUIRE_JET_FILES()                                                                                         \
    do {                                                                                                               \
        if (!fx::test::JetFilesPresent()) {                                                                            \
            const QByteArray why = fx::test::JetFilesMissingText();                                                    \
            if (fx::test::JetFilesRequired())                                                                          \
                QFAIL((why + "; CI must run this test").constData());                                                  \
            fx::test::NoteJetFilesSkipped();                                                                           \
            QSKIP(("skipped: " + why).constData());                                                                    \
        }                                                                                                              \
    } while (false)

// The entry point of a test that reads the reference Jet files: a run without failures that
// skipped for want of them exits with the code CTest counts as skipped (fx_test_needs_jet_files).
#define FX_JET_TEST_MAIN(TestObject)                                                                                   \
    int main(int argc, char *argv[])                                                                                   \
    {                                                                                                                  \
        QStandardPaths::setTestModeEnabled(true);                                                                      \
        QCoreApplication app(argc, argv);                                                                              \
        TestObject tc;                                                                                                 \
        QTEST_SET_MAIN_SOURCE_PATH                                                                                     \
        const int failed = QTest::qExec(&tc, argc, argv);                                                              \
        return failed == 0 && fx::test::JetFilesSkipped() ? FX_SKIPPED_EXIT_CODE : failed;                             \
    }
