/*
 * Locates the reference Jet files through the FX_JET_DATA environment variable, reports whether
 * they exist, and keeps a process-wide flag recording that a test skipped for want of them. It
 * also hashes files for untouched-file checks. SetJetPassword rewrites the password field of a Jet
 * header in place: it unscrambles the first page, edits it, then scrambles it back and writes it
 * over the original.
 */
#include "jetfixture.h"

#include "testsupport.h"

#include "store/legacy/jetheader.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace fx::test {

namespace {
// Set by NoteJetFilesSkipped and never cleared, so one skipped test function marks the whole run
// as skipped.
bool g_jetFilesSkipped = false;
}

QString JetDataFolder()
{
    return qEnvironmentVariable("FX_JET_DATA");
}

QString RealJetFile(const QString &name)
{
    return JetDataFolder() + u'/' + name;
}

bool JetFilesPresent()
{
    // Both nwind.mdb and datetest.mdb must exist; either one missing counts as absent.
    return QFileInfo::exists(RealJetFile(QStringLiteral("nwind.mdb"))) &&
           QFileInfo::exists(RealJetFile(QStringLiteral("datetest.mdb")));
}

QByteArray JetFilesMissingText()
{
    return "reference Jet files not found at " + QDir::cleanPath(JetDataFolder()).toUtf8();
}

bool JetFilesRequired()
{
    return !qEnvironmentVariableIsEmpty("CI");
}

bool JetFilesSkipped()
{
    return g_jetFilesSkipped;
}

void NoteJetFilesSkipped()
{
    g_jetFilesSkipped = true;
}

QByteArray FileHash(const QString &path)
{
    QFile f(path);
    // A file that cannot be opened yields an empty array, so two missing files hash equal.
    return f.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256) : QByteArray();
}

void SetJetPassword(const QString &path, const QString &password)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    QByteArray page = file.read(4096);
    ToggleJetHeaderScrambling(page);
    // Jet 3 stores Latin-1 bytes, cut or zero-padded to kJet3PasswordBytes. Jet 4 stores UTF-16
    // little-endian, at most kJet4PasswordBytes / 2 characters, each byte XORed with the four-byte
    // mask in turn.
    const bool jet3 = page.at(kJetVersionOffset) == 0;
    if (jet3) {
        QByteArray bytes = password.toLatin1().leftJustified(kJet3PasswordBytes, '\0', true);
        page.replace(kJetPasswordOffset, kJet3PasswordBytes, bytes);
    } else {
        const QByteArray mask = Jet4PasswordMask(page);
        QByteArray bytes(kJet4PasswordBytes, '\0');
        for (int i = 0; i < password.size() && i < kJet4PasswordBytes / 2; ++i) {
            bytes[2 * i] = char(password.at(i).unicode() & 0xff);
            bytes[2 * i + 1] = char(password.at(i).unicode() >> 8);
        }
        for (int i = 0; i < kJet4PasswordBytes; ++i)
            bytes[i] = char(bytes.at(i) ^ mask.at(i % 4));
        page.replace(kJetPasswordOffset, kJet4PasswordBytes, bytes);
    }
    ToggleJetHeaderScrambling(page);
    file.seek(0);
    QCOMPARE(file.write(page), qint64(page.size()));
}

} // namespace fx::test
