/*
 * Stores, checks and manages the passwords of an asset file in tblPass, using libsodium's Argon2
 * password hashing. PasswordMatches accepts both hashed and older clear-text entries. PasswordList
 * reads and edits rows through the database it is given. CheckPassword asks the prompter again and
 * again until a password matches or the user cancels, and turns the matching row's restriction
 * flags into AccessRights.
 */
#include "store/passwords.h"

#include "store/database.h"
#include "store/prompter.h"

#include <sodium.h>

#include <stdexcept>

namespace fx {
namespace {

const QString kWrongPassword = QStringLiteral("I'm sorry... The password was incorrect. Please try again.");
const QString kBlankSubPassword = QStringLiteral("To delete this password, click Delete in the Password window.");
const QString kDuplicatePassword = QStringLiteral("Duplicate password.");
const QString kBlankMasterPassword =
    QStringLiteral("Please enter a master password. An empty password cannot protect this file.");

void ensureSodium()
{
    // The static local runs sodium_init once per process; a failure is remembered, and every later
    // call throws again.
    static const bool ready = sodium_init() >= 0;
    if (!ready)
        throw std::runtime_error("The password library could not be initialised.");
}

} // namespace

bool IsPasswordHash(const QString &stored)
{
    // Stored text starting with "$argon2" is treated as a hash; anything else is clear text.
    return stored.startsWith(QStringLiteral("$argon2"));
}

QString HashPassword(const QString &password)
{
    ensureSodium();
    const QByteArray utf8 = password.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    // The interactive limits keep hashing quick enough for a dialog; the output is a
    // NUL-terminated ASCII string that carries its own salt and parameters.
    if (crypto_pwhash_str(out, utf8.constData(), static_cast<unsigned long long>(utf8.size()),
                          crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        throw std::runtime_error("Not enough memory to protect the password.");
    return QString::fromLatin1(out);
}

bool PasswordMatches(const QString &stored, const QString &typed)
{
    // An empty stored value matches nothing, not even an empty typed text.
    if (stored.isEmpty())
        return false;
    // Clear text from older files must match exactly, case and spaces included.
    if (!IsPasswordHash(stored))
        return stored == typed;
    ensureSodium();
    const QByteArray hash = stored.toLatin1();
    const QByteArray utf8 = typed.toUtf8();
    // Verification returns 0 only on a match; the salt and cost are read from the stored string.
    return crypto_pwhash_str_verify(hash.constData(), utf8.constData(), static_cast<unsigned long long>(utf8.size())) == 0;
}

bool PasswordList::isEmpty()
{
    return count() == 0;
}

int PasswordList::count()
{
    return int(m_db.ScalarInt(QStringLiteral("SELECT COUNT(*) FROM tblPass")));
}

QList<PasswordRow> PasswordList::rows()
{
    QList<PasswordRow> out;
    Statement q = m_db.prepare(QStringLiteral(
        "SELECT rowid, Pass_ID, Pass_Master, Pass_1, Pass_2, Pass_3 FROM tblPass ORDER BY Pass_Master, rowid"));
    while (q.next()) {
        PasswordRow r;
        r.rowId = q.toInt(0);
        r.stored = q.toText(1);
        r.master = q.toBool(2);
        r.restrictEndOfYear = q.toBool(3);
        r.restrictImport = q.toBool(4);
        r.restrictDelete = q.toBool(5);
        out << r;
    }
    return out;
}

std::optional<PasswordRow> PasswordList::find(const QString &typed, bool masterOnly)
{
    // Each row costs one hash verification; with masterOnly, sub-password rows are skipped before
    // verifying.
    for (const PasswordRow &r : rows()) {
        if (masterOnly && !r.master)
            continue;
        if (PasswordMatches(r.stored, typed))
            return r;
    }
    return std::nullopt;
}

QString PasswordList::record(const QString &typed, bool master)
{
    // A master password must not be empty but may be all spaces; a sub-password must contain
    // something besides spaces.
    if (master) {
        if (typed.isEmpty())
            return kBlankMasterPassword;
    } else if (typed.trimmed().isEmpty()) {
        return kBlankSubPassword;
    }
    // The duplicate test covers every row, master or not, so a sub-password equal to the master is
    // refused too.
    if (find(master ? typed : typed.trimmed(), false))
        return kDuplicatePassword;
    // Only the hash and the master flag are written; restrictions are set afterwards through
    // setRestrictions.
    m_db.exec(QStringLiteral("INSERT INTO tblPass (Pass_ID, Pass_Master) VALUES (?, ?)"), {HashPassword(typed), master});
    return QString();
}

void PasswordList::setRestrictions(qint64 rowId, bool endOfYear, bool import, bool deleteRecords)
{
    // The Pass_Master = 0 condition means a master row's rowId changes nothing.
    m_db.exec(QStringLiteral("UPDATE tblPass SET Pass_1 = ?, Pass_2 = ?, Pass_3 = ? WHERE rowid = ? AND Pass_Master = 0"),
              {endOfYear, import, deleteRecords, rowId});
}

void PasswordList::remove(qint64 rowId)
{
    m_db.exec(QStringLiteral("DELETE FROM tblPass WHERE rowid = ?"), {rowId});
}

void PasswordList::hashClearTextPasswords()
{
    for (const PasswordRow &r : rows()) {
        // Hashed and empty values are skipped, so a second run changes nothing more.
        if (!IsPasswordHash(r.stored) && !r.stored.isEmpty())
            m_db.exec(QStringLiteral("UPDATE tblPass SET Pass_ID = ? WHERE rowid = ?"), {HashPassword(r.stored), r.rowId});
    }
}

std::optional<AccessRights> CheckPassword(Database &db, bool masterOnly, Prompter &prompter)
{
    PasswordList list(db);
    // A file without passwords opens with every right granted, which are the AccessRights
    // defaults.
    if (list.isEmpty())
        return AccessRights{};
    const QString prompt = masterOnly ? QStringLiteral("Please enter your Master Password now:")
                                      : QStringLiteral("Please enter your Password now:");
    for (;;) {
        const std::optional<QString> typed = prompter.askPassword(prompt);
        if (!typed)
            return std::nullopt;
        if (const auto row = list.find(*typed, masterOnly)) {
            AccessRights rights;
            // A set restriction flag denies the matching right.
            rights.CanRunEndOfYear = !row->restrictEndOfYear;
            rights.CanImport = !row->restrictImport;
            rights.CanDelete = !row->restrictDelete;
            return rights;
        }
        // After a wrong password the warning is shown and the loop asks again.
        prompter.message(kWrongPassword, MessageKind::Warning);
    }
}

} // namespace fx
