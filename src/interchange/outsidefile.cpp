#include "interchange/outsidefile.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fx {
namespace {

QString reason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// Closes the descriptor on every way out.
struct Descriptor
{
    int fd = -1;
    ~Descriptor()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

} // namespace

QString ByteSizeText(qint64 bytes)
{
    if (bytes >= 1024 * 1024 && bytes % (1024 * 1024) == 0)
        return QStringLiteral("%1 MB").arg(bytes / (1024 * 1024));
    if (bytes >= 1024 && bytes % 1024 == 0)
        return QStringLiteral("%1 KB").arg(bytes / 1024);
    return QStringLiteral("%1 bytes").arg(bytes);
}

OutsideFileRead ReadOutsideFile(const QString &path, qint64 maxBytes, const QString &what)
{
    const QString shown = QDir::toNativeSeparators(path);
    const auto refuse = [&](const QString &why) { return OutsideFileRead{std::nullopt, QStringLiteral("%1 %2 %3").arg(what, shown, why)}; };
    if (path.isEmpty())
        return {std::nullopt, QStringLiteral("No %1 was named.").arg(what.toLower())};
    // O_NONBLOCK: opening a pipe does not wait for a writer; the type is checked on the open
    // descriptor itself, so the file cannot be swapped between the check and the read.
    Descriptor d;
    d.fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (d.fd < 0)
        return refuse(QStringLiteral("cannot be opened: %1.").arg(reason(errno)));
    struct stat st {};
    if (::fstat(d.fd, &st) != 0)
        return refuse(QStringLiteral("cannot be read: %1.").arg(reason(errno)));
    if (S_ISDIR(st.st_mode))
        return refuse(QStringLiteral("is a folder, not a file."));
    if (!S_ISREG(st.st_mode))
        return refuse(QStringLiteral("is not a plain file (a device, a pipe or a socket); nothing was read."));
    if (st.st_size > maxBytes)
        return refuse(QStringLiteral("is %1, more than the %2 such a file may have; nothing was read.")
                          .arg(ByteSizeText(st.st_size), ByteSizeText(maxBytes)));
    // Reads at most one byte beyond the limit, so a file that grows while it is read is
    // still refused rather than read without end.
    QByteArray bytes;
    bytes.reserve(qsizetype(st.st_size));
    char buffer[65536];
    while (true) {
        const ssize_t n = ::read(d.fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return refuse(QStringLiteral("cannot be read: %1.").arg(reason(errno)));
        }
        if (n == 0)
            break;
        bytes.append(buffer, qsizetype(n));
        if (bytes.size() > maxBytes)
            return refuse(QStringLiteral("grew beyond the %1 such a file may have while it was read; nothing was read.")
                              .arg(ByteSizeText(maxBytes)));
    }
    return {std::move(bytes), QString()};
}

} // namespace fx
