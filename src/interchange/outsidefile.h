#pragma once

// Reading a file that comes from outside the program (an import file, a conversion file, a
// scanner's file): only a plain file is opened, never a device, a pipe or a folder, and never
// more than a stated number of bytes is read. The open does not wait for a writer, so a pipe
// named in place of a file is refused at once instead of blocking.

#include <QByteArray>
#include <QString>

#include <optional>

namespace fx {

struct OutsideFileRead
{
    std::optional<QByteArray> bytes;
    QString error; // why the file was not read: it names the file and the cause
};

// The whole file, when it is a plain file of at most `maxBytes` bytes. `what` names the kind
// of file in the refusal ("The import file").
OutsideFileRead ReadOutsideFile(const QString &path, qint64 maxBytes, const QString &what);

// A size as the refusals write it: "16 MB", "512 KB".
QString ByteSizeText(qint64 bytes);

} // namespace fx
