#pragma once

// What the benchmarks read of this process and this machine from /proc.

#include <QByteArray>
#include <QFile>
#include <QString>

namespace fx::bench {

// A memory figure of /proc/self/status in MB: "VmHWM:" the peak, "VmRSS:" now; 0 when unread.
inline double statusMegabytes(const char *field)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : f.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(int(qstrlen(field))).trimmed().split(' ').value(0).toDouble() / 1024.0;
    }
    return 0;
}

// The load averages of the last 1, 5 and 15 minutes; "?" when unread.
inline QString loadAverage()
{
    QFile f(QStringLiteral("/proc/loadavg"));
    return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()).section(u' ', 0, 2) : QStringLiteral("?");
}

} // namespace fx::bench
