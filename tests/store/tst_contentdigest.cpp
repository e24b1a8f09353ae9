// The content digest: the same for any number of threads, changed by any byte, and empty when a
// read fails or the reading is stopped.
#include "store/contentdigest.h"

#include <QRandomGenerator>
#include <QTest>

#include <atomic>
#include <cstring>
#include <stdexcept>

using namespace fx;

namespace {

ReadBytesAt readFrom(const QByteArray &bytes)
{
    return [&bytes](qint64 at, char *into, int count) {
        if (at < 0 || at + count > bytes.size())
            return false;
        std::memcpy(into, bytes.constData() + at, std::size_t(count));
        return true;
    };
}

QByteArray randomBytes(qint64 size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    QRandomGenerator random(7);
    for (char &c : bytes)
        c = char(random.bounded(256));
    return bytes;
}

} // namespace

class tst_ContentDigest : public QObject
{
    Q_OBJECT

private slots:
    void sameOnAnyThreadsChangedByAnyByte_data()
    {
        QTest::addColumn<qint64>("size");
        QTest::addColumn<qint64>("segment");
        QTest::newRow("smaller than a segment") << qint64(100) << qint64(64);
        QTest::newRow("whole segments") << qint64(256) << qint64(64);
        QTest::newRow("one byte past a segment") << qint64(257) << qint64(64);
        QTest::newRow("segments read in parts") << (qint64(5) << 20) + 3 << (qint64(2) << 20);
    }

    void sameOnAnyThreadsChangedByAnyByte()
    {
        QFETCH(qint64, size);
        QFETCH(qint64, segment);
        QByteArray bytes = randomBytes(size);
        const QByteArray one = SegmentedDigest(size, readFrom(bytes), 1, {}, segment);
        QCOMPARE(one.size(), 32);
        for (const int threads : {2, 3, 8})
            QCOMPARE(SegmentedDigest(size, readFrom(bytes), threads, {}, segment), one);
        // The first byte, the last of a segment, the first of the next, the last of the content.
        for (const qint64 at : {qint64(0), std::min(segment, size) - 1, std::min(segment, size - 1), size - 1}) {
            bytes[at] = char(bytes[at] ^ 1);
            QVERIFY2(SegmentedDigest(size, readFrom(bytes), 2, {}, segment) != one, qPrintable(QString::number(at)));
            bytes[at] = char(bytes[at] ^ 1);
        }
        // The same segments' digests with a byte more or less are another content.
        QVERIFY(SegmentedDigest(size - 1, readFrom(bytes), 2, {}, segment) != one);
    }

    void emptyWhenReadingFailsOrStops()
    {
        const qint64 size = qint64(9) << 20;
        const QByteArray bytes = randomBytes(size);
        std::atomic<int> reads{0};
        const ReadBytesAt failing = [&](qint64 at, char *into, int count) {
            return ++reads < 6 && readFrom(bytes)(at, into, count);
        };
        QVERIFY(SegmentedDigest(size, failing, 3, {}, qint64(1) << 20).isEmpty());

        double seen = -1;
        const auto stopHalfway = [&](double done) {
            seen = done;
            return done < 0.5;
        };
        QVERIFY(SegmentedDigest(size, readFrom(bytes), 2, stopHalfway, qint64(1) << 20).isEmpty());
        QVERIFY(seen >= 0.5); // the other thread may have read the rest meanwhile

        // Going's exception leaves once the other threads have stopped.
        const auto throwing = [](double) -> bool { throw std::runtime_error("stop"); };
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, SegmentedDigest(size, readFrom(bytes), 4, throwing, qint64(1) << 20));

        int told = 0;
        QVERIFY(!SegmentedDigest(size, readFrom(bytes), 2, [&](double) { return ++told > 0; }, qint64(1) << 20).isEmpty());
        QVERIFY(told > 0);
    }
};

QTEST_GUILESS_MAIN(tst_ContentDigest)
#include "tst_contentdigest.moc"
