/*
 * Judges a restored entry by its first bytes. RestoredSizeProblem weighs the size the archive
 * declares against the folder's free space. RestoredFileStream keeps the entry's head back until
 * it holds 2048 bytes or the whole declared size; decide() then accepts an SQLite file carrying
 * this program's application id, or a Jet file, and sets the byte limit to the declared size.
 * After that, take() passes bytes straight through while counting them against the limit. The
 * first problem sticks, and every later call hands back nothing.
 */
#include "fileservices/restoredfile.h"

#include "store/legacy/jetheader.h"
#include "store/schema.h"

#include <QDir>
#include <QStorageInfo>
#include <QtEndian>

namespace fx {
namespace {

constexpr int kSqliteHeaderSize = 100;
constexpr int kHeadSize = 2048; // enough for a Jet file's first page
// One megabyte is kept free beyond the entry's size.
constexpr qint64 kFreeSpaceMargin = 1 << 20;
const QByteArray kSqliteMagic("SQLite format 3\0", 16);

quint32 bigEndian32(const QByteArray &head, int at)
{
    return qFromBigEndian<quint32>(head.constData() + at);
}

QString megabytes(qint64 bytes)
{
    // Rounds up to whole megabytes: 1 byte gives 1, and 1048577 bytes give 2.
    return QString::number((bytes + (1 << 20) - 1) >> 20);
}

} // namespace

QString RestoredSizeProblem(qint64 size, const QString &folder)
{
    if (size < 0)
        return QStringLiteral("the archive does not say how large its data file is.");
    if (size == 0)
        return QStringLiteral("its data file is empty.");
    const QStorageInfo storage(folder);
    // When the folder's storage cannot be read, free is -1 and the space check is skipped rather
    // than refusing.
    const qint64 free = storage.isValid() ? storage.bytesAvailable() : -1;
    // A 10 MB entry with 10.5 MB free is refused, since only 9.5 MB remain above the margin.
    if (free >= 0 && size > free - kFreeSpaceMargin)
        return QStringLiteral("its data file needs %1 MB, and %2 has %3 MB free.")
            .arg(megabytes(size), QDir::toNativeSeparators(folder), megabytes(free));
    return {};
}

QByteArray RestoredFileStream::take(const char *data, qint64 size)
{
    if (!m_problem.isEmpty())
        return {};
    // m_limit stays -1 until the header is judged; until then the bytes gather in m_head.
    if (m_limit < 0) {
        m_head.append(data, size);
        // The head is held until 2048 bytes are in or the whole declared entry is; a file smaller
        // than the head is judged by finish() instead.
        if (m_head.size() < kHeadSize && m_head.size() < m_declared)
            return {};
        QByteArray head = releaseHead();
        // The whole head is counted against the limit at once, so a head that already runs past
        // the declared size is refused.
        return m_problem.isEmpty() && withinLimit() ? head : QByteArray();
    }
    m_taken += size;
    return withinLimit() ? QByteArray(data, size) : QByteArray();
}

QByteArray RestoredFileStream::finish()
{
    // Only a head that is still held back is released; once the limit is set, every byte was
    // already handed back.
    if (!m_problem.isEmpty() || m_limit >= 0)
        return {};
    return releaseHead();
}

// The held first bytes, once they say what the file is; nothing when they refuse it.
QByteArray RestoredFileStream::releaseHead()
{
    decide();
    if (!m_problem.isEmpty())
        return {};
    QByteArray head;
    // The swap leaves m_head empty, and it is not used again.
    head.swap(m_head);
    m_taken = head.size();
    return head;
}

// False, with the problem noted, once more bytes came than the header declares.
bool RestoredFileStream::withinLimit()
{
    if (m_taken <= m_limit)
        return true;
    m_problem = QStringLiteral("it is longer than its header says.");
    return false;
}

void RestoredFileStream::decide()
{
    const QByteArray &h = m_head;
    // The 16-byte magic and the fields of the 100-byte header are read as the SQLite file format
    // lays them out.
    if (h.startsWith(kSqliteMagic)) {
        if (h.size() < kSqliteHeaderSize) {
            m_problem = QStringLiteral("it is cut short inside its header.");
            return;
        }
        const quint16 raw = qFromBigEndian<quint16>(h.constData() + 16);
        // The page size is big-endian at offset 16, where 1 stands for 65536. It must be a power
        // of two from 512 up: 4096 passes, and 3000 fails because 3000 & 2999 is not zero.
        const qint64 pageSize = raw == 1 ? 65536 : raw;
        if (pageSize < 512 || pageSize > 65536 || (pageSize & (pageSize - 1)) != 0) {
            m_problem = QStringLiteral("its header gives a page size of %1 bytes.").arg(raw);
            return;
        }
        // Offsets 18 and 19 are the write and read format versions (1 for a rollback journal, 2
        // for a write-ahead log); offsets 21 to 23 are the payload fractions, which SQLite fixes
        // at 64, 32 and 32.
        const int write = quint8(h[18]), read = quint8(h[19]);
        if (write < 1 || write > 2 || read < 1 || read > 2 || quint8(h[21]) != 64 || quint8(h[22]) != 32
            || quint8(h[23]) != 32) {
            m_problem = QStringLiteral("its header is damaged.");
            return;
        }
        // Offset 68 is the header's application id, which must be this program's.
        if (qint32(bigEndian32(h, 68)) != kAssetFileApplicationId) {
            m_problem = QStringLiteral("it is a database of another program.");
            return;
        }
        // The size in the header counts when the header was written by a version that keeps it.
        const quint32 pages = bigEndian32(h, 28);
        // Offset 28 gives the size in pages. It is trusted only when the version-valid-for number
        // at 92 equals the change counter at 24: 25 pages of 4096 bytes must then match a declared
        // 102400.
        const qint64 fromHeader = bigEndian32(h, 92) == bigEndian32(h, 24) && pages > 0 ? qint64(pages) * pageSize : -1;
        if (fromHeader >= 0 && fromHeader != m_declared) {
            m_problem = QStringLiteral("its header gives its size as %1 bytes, the archive as %2 bytes.")
                            .arg(fromHeader)
                            .arg(m_declared);
            return;
        }
        // Without a trusted size in the header, the declared size must still be a whole number of
        // pages.
        if (m_declared % pageSize != 0) {
            m_problem = QStringLiteral("its size of %1 bytes is not a whole number of its %2-byte pages.")
                            .arg(m_declared)
                            .arg(pageSize);
            return;
        }
        // The head is changed before it is handed back, so the file that is written declares a
        // rollback journal.
        m_head[18] = 1;
        m_head[19] = 1;
        m_limit = m_declared;
        return;
    }
    if (const std::optional<JetHeader> jet = ParseJetHeader(h)) {
        // Jet version 3 uses 2048-byte pages and later versions 4096, so a declared 10240 bytes
        // fits version 3 but not a later one.
        const qint64 pageSize = jet->jetVersion == 3 ? 2048 : 4096;
        if (m_declared % pageSize != 0) {
            m_problem = QStringLiteral("its size of %1 bytes is not a whole number of Jet pages.").arg(m_declared);
            return;
        }
        m_limit = m_declared;
        return;
    }
    m_problem = QStringLiteral("its first bytes are not those of a Fixarium data file.");
}

} // namespace fx
