#pragma once

// The program's HTTPS requests (the update check): only https addresses, the certificate of
// the server checked against the system's trusted authorities, the proxy of the preferences,
// and a time-out so a server that does not answer never holds the program up.

#include "fileservices/updatesettings.h"

#include <QByteArray>
#include <QString>

#include <functional>

class QIODevice;

namespace fx {

struct HttpsAnswer
{
    bool ok = false;       // a complete answer with a 2xx status
    int status = 0;        // the HTTP status, 0 when there was none
    QByteArray body;       // POST and GET: the answer's content
    QString error;         // why it failed
    bool timedOut = false; // the server did not answer in time
};

// Sends an HTML form (application/x-www-form-urlencoded) by POST with keep-alive off. An
// answer longer than `maxBytes` is refused.
HttpsAnswer HttpsPost(const QString &address, const QByteArray &form, const NetworkOptions &options, qint64 maxBytes);
// Fetches a small document by GET.
HttpsAnswer HttpsGet(const QString &address, const NetworkOptions &options, qint64 maxBytes);

// Receives bytes of a download: how many so far and the announced total (-1 when unknown).
using DownloadProgress = std::function<void(qint64 received, qint64 total)>;
// Fetches a file by GET, writing it to `out` as it arrives; the time-out applies to silence
// between bytes, not to the whole download. The body of the answer stays empty.
HttpsAnswer HttpsDownload(const QString &address, QIODevice &out, const NetworkOptions &options,
                          const DownloadProgress &progress = {});

} // namespace fx
