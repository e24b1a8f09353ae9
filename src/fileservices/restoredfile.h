#pragma once

// The asset file of a backup archive as it is read: the first bytes must be those of an asset
// file (or of a Jet company file of the original program), and their header bounds the rest.

#include <QByteArray>
#include <QString>

namespace fx {

// Why an entry of `size` bytes (as the archive gives it) cannot be restored into `folder`:
// the archive does not give its size, it is empty, or the folder lacks the free space for it.
// Empty when it can.
QString RestoredSizeProblem(qint64 size, const QString &folder);

// Takes the entry's bytes in order and hands back what is to be written, stopping at the first
// bytes that cannot be an asset file: a header that is neither an asset file's nor a Jet
// file's, a page size or size that does not fit the header, more bytes than the header and
// the archive say. A file kept with a write-ahead log is handed back as one with the
// program's rollback journal (its content is whole in the file: a backup holds no log).
class RestoredFileStream
{
public:
    explicit RestoredFileStream(qint64 declaredSize) : m_declared(declaredSize) {}

    // The bytes to write now (the header is held back until it is whole); empty with
    // problem() set when the entry is to be refused.
    QByteArray take(const char *data, qint64 size);
    // At the end of the entry: what was held back.
    QByteArray finish();
    QString problem() const { return m_problem; }

private:
    void decide();
    QByteArray releaseHead();
    bool withinLimit();

    qint64 m_declared;
    qint64 m_limit = -1; // the bytes the header allows, once it was read
    qint64 m_taken = 0;
    QByteArray m_head;
    QString m_problem;
};

} // namespace fx
