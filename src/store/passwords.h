#pragma once

#include <QString>

#include <optional>

namespace fx {

class Database;
class Prompter;

// What a password lets its user do while the file is open.
struct AccessRights
{
    bool CanRunEndOfYear = true;
    bool CanImport = true;
    bool CanDelete = true;
};

// Password texts are kept in tblPass as salted Argon2id hashes and are never shown back.
QString HashPassword(const QString &password);
// True when `typed` is the password whose stored form is `stored` (a hash, or the clear text
// of a file written before passwords were hashed).
bool PasswordMatches(const QString &stored, const QString &typed);
bool IsPasswordHash(const QString &stored);

// One row of tblPass.
struct PasswordRow
{
    qint64 rowId = 0;
    QString stored;
    bool master = false;
    bool restrictEndOfYear = false; // Pass_1
    bool restrictImport = false;    // Pass_2
    bool restrictDelete = false;    // Pass_3
};

// The password list of an asset file.
class PasswordList
{
public:
    explicit PasswordList(Database &db) : m_db(db) {}

    Database &db() const { return m_db; }

    bool isEmpty();
    int count();
    // The rows ordered by Pass_Master then insertion (sub-passwords first).
    QList<PasswordRow> rows();
    // The row that `typed` opens; with masterOnly only the master row qualifies.
    std::optional<PasswordRow> find(const QString &typed, bool masterOnly);

    // Checks a new password and stores its hash. Returns the message that refuses it, or an
    // empty text on success.
    QString record(const QString &typed, bool master);
    void setRestrictions(qint64 rowId, bool endOfYear, bool import, bool deleteRecords);
    void remove(qint64 rowId);
    // Replaces clear-text passwords of older files by their hashes.
    void hashClearTextPasswords();

private:
    Database &m_db;
};

// The password gate: nothing to ask when the file has no passwords; otherwise asks until a
// password opens the file or the user cancels (nothing returned).
std::optional<AccessRights> CheckPassword(Database &db, bool masterOnly, Prompter &prompter);

} // namespace fx
