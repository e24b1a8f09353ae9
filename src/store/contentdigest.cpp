/*
 * Computes one digest of `size` bytes by cutting them into segments of `segmentBytes`, hashing
 * each segment with libsodium's generic hash (BLAKE2b), then hashing the 8-byte little-endian size
 * followed by every segment digest in segment order. The calling thread and up to `threads - 1`
 * helper threads share one DigestWork: an atomic counter hands each thread its next segment, each
 * thread writes only its own segments' slots in `digests`, and an atomic flag stops them all. Only
 * the calling thread reports progress, but the share it reports counts the bytes every thread has
 * read. Helpers are always joined before a result is built or an exception leaves.
 */
#include "store/contentdigest.h"

#include <sodium.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <system_error>
#include <thread>
#include <vector>

namespace fx {
namespace {

// The largest read handed to `read` at once; a segment of 8 MiB is read in eight parts of 1 MiB.
constexpr qint64 kReadPartBytes = qint64(1) << 20;

using SegmentDigest = std::array<unsigned char, crypto_generichash_BYTES>;

// What the threads share: the next segment to take, the bytes read, and whether to stop.
struct DigestWork
{
    // Total bytes to hash; the last segment ends here and may be shorter than the others.
    qint64 size = 0;
    qint64 segmentBytes = 0;
    // At least 1, so empty content still yields one digest, of no bytes.
    int segments = 0;
    // One slot per segment, indexed by segment number, so the combined hash does not depend on
    // which thread finished first.
    std::vector<SegmentDigest> digests;
    // Fetch-and-add on this gives each segment to exactly one thread.
    std::atomic<int> next{0};
    // Bytes read by all threads together, the numerator of the progress share.
    std::atomic<qint64> read{0};
    // Set on a failed read, an exception or a false answer from `going`; every thread checks it
    // between parts and between segments.
    std::atomic<bool> stop{false};
};

// Takes segments until none is left or the work stops; `afterPart` runs after each part read.
void hashSegments(DigestWork &w, const ReadBytesAt &read, const std::function<void()> &afterPart)
{
    // A segment smaller than 1 MiB gets a buffer of only its own size.
    std::vector<char> buffer(std::size_t(std::min(kReadPartBytes, w.segmentBytes)));
    // A number at or past `segments` means every segment is already taken, so the thread ends.
    for (int segment = w.next++; segment < w.segments && !w.stop; segment = w.next++) {
        crypto_generichash_state state;
        crypto_generichash_init(&state, nullptr, 0, crypto_generichash_BYTES);
        // For segment 2 of 8 MiB segments with size 20 MiB this gives end = min(20, 24) MiB = 20
        // MiB.
        const qint64 end = std::min(w.size, (segment + 1) * w.segmentBytes);
        for (qint64 at = segment * w.segmentBytes; at < end && !w.stop;) {
            const int part = int(std::min<qint64>(qint64(buffer.size()), end - at));
            // The segment is left unfinished; since `stop` is set the caller discards every digest
            // and returns empty.
            if (!read(at, buffer.data(), part)) {
                w.stop = true;
                return;
            }
            crypto_generichash_update(&state, reinterpret_cast<const unsigned char *>(buffer.data()),
                                      static_cast<unsigned long long>(part));
            at += part;
            w.read += part;
            // Only the calling thread passes a callback, so progress is asked on that thread
            // alone.
            if (afterPart)
                afterPart();
        }
        crypto_generichash_final(&state, w.digests[std::size_t(segment)].data(), crypto_generichash_BYTES);
    }
}

} // namespace

// Returns empty when sodium cannot start, when `size` is negative or `segmentBytes` is not
// positive, or when the work was stopped.
QByteArray SegmentedDigest(qint64 size, const ReadBytesAt &read, int threads, const std::function<bool(double done)> &going,
                           qint64 segmentBytes)
{
    // sodium_init runs once per process, guarded by the static's one-time initialisation.
    static const bool ready = sodium_init() >= 0;
    if (!ready || size < 0 || segmentBytes <= 0)
        return {};
    DigestWork w;
    w.size = size;
    w.segmentBytes = segmentBytes;
    // Rounds up: size 20 MiB with 8 MiB segments gives (20 + 7) / 8 = 3 segments; size 0 gives 1.
    w.segments = int(std::max<qint64>(1, (size + segmentBytes - 1) / segmentBytes));
    w.digests.resize(std::size_t(w.segments));

    std::vector<std::thread> helpers;
    const auto joinHelpers = [&] {
        for (std::thread &t : helpers)
            t.join();
        helpers.clear();
    };
    // With 4 threads asked and 3 segments the clamp gives 3, so 2 helpers start; a helper per
    // segment is the most that can be busy.
    for (int i = 1; i < std::clamp(threads, 1, w.segments); ++i) {
        try {
            // The helper holds references to `w` and `read`, which is why every path below joins
            // the helpers before leaving this function.
            helpers.emplace_back([&] {
                // A helper that cannot go on (no memory for its buffer) stops the digest: empty.
                try {
                    hashSegments(w, read, {});
                } catch (...) {
                    w.stop = true;
                }
            });
        } catch (const std::system_error &) {
            break; // no more threads to be had: the ones started and this one do the work
        }
    }
    try {
        hashSegments(w, read, [&] {
            // The divisor of at least 1 keeps a zero size from dividing by zero; with 3 MiB read
            // of 12 MiB, `going` is told 0.25.
            if (going && !going(double(w.read) / double(std::max<qint64>(size, 1))))
                w.stop = true;
        });
    } catch (...) {
        w.stop = true;
        joinHelpers();
        throw;
    }
    joinHelpers();
    if (w.stop)
        return {};

    crypto_generichash_state state;
    crypto_generichash_init(&state, nullptr, 0, crypto_generichash_BYTES);
    // The size is fed as 8 bytes, least significant first, so contents of different lengths differ
    // even when their segment digests would agree.
    unsigned char sizeBytes[8];
    for (int i = 0; i < 8; ++i)
        sizeBytes[i] = static_cast<unsigned char>(quint64(size) >> (8 * i));
    crypto_generichash_update(&state, sizeBytes, sizeof sizeBytes);
    for (const SegmentDigest &d : w.digests)
        crypto_generichash_update(&state, d.data(), d.size());
    QByteArray digest(crypto_generichash_BYTES, Qt::Uninitialized);
    crypto_generichash_final(&state, reinterpret_cast<unsigned char *>(digest.data()), std::size_t(digest.size()));
    return digest;
}

} // namespace fx
