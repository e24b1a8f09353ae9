#pragma once

// Helpers shared by the fuzz targets: the input as text and as a list of words.

#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstdint>

namespace fx::fuzz {

inline QString Text(const uint8_t *data, size_t size)
{
    return QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
}

// The input cut at every newline: one word (or field) a line.
inline QStringList Lines(const uint8_t *data, size_t size)
{
    return Text(data, size).split(u'\n');
}

// Stops the fuzzer at a broken invariant with the offending values on standard error.
[[noreturn]] void Fail(const char *what, const QString &detail);

} // namespace fx::fuzz
