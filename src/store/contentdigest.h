#pragma once

// The digest an asset file's sound content is remembered by: BLAKE2b-256 of the content's size
// and of the BLAKE2b-256 of each of its segments, in order. The segments are hashed on several
// threads at once; the digest does not depend on how many.

#include <QByteArray>

#include <functional>

namespace fx {

// Reads `count` bytes at `at` into `into`; false when they cannot be read. It is called from
// several threads at once.
using ReadBytesAt = std::function<bool(qint64 at, char *into, int count)>;

constexpr qint64 kDigestSegmentBytes = qint64(8) << 20;

// The digest of the `size` bytes `read` gives, on at most `threads` threads (the calling thread
// among them). Empty when a read fails or `going`, told the share read so far (0 to 1) on the
// calling thread after each part it reads, answers false. An exception from `going` stops the
// other threads before it leaves.
QByteArray SegmentedDigest(qint64 size, const ReadBytesAt &read, int threads,
                           const std::function<bool(double done)> &going = {},
                           qint64 segmentBytes = kDigestSegmentBytes);

} // namespace fx
