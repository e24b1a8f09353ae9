/*
 * Performs HTTPS requests synchronously. The three public calls fill a Request and pass it to
 * Send, which checks the address and builds a local QNetworkAccessManager with the configured
 * proxy. Send then starts a GET or POST and runs a local event loop until the reply finishes or is
 * aborted. While it waits, arriving bytes go either to the caller's device or into the answer
 * body, which maxBytes bounds. Afterwards the time-out, write and size flags, Qt's error, the
 * final scheme and the status are folded into one error text, and ok is set only when that text is
 * empty.
 */
#include "fileservices/httpsclient.h"

#include <QEventLoop>
#include <QIODevice>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>

namespace fx {
namespace {

enum class Method { Get, Post };

struct Request
{
    Method method = Method::Get;
    QByteArray form;
    // Checked against the running body length. With 0, any non-empty body is refused.
    qint64 maxBytes = 0;       // for answers kept in memory
    QIODevice *out = nullptr;  // for downloads
    // When false, only the request's transfer time-out applies, and that one restarts whenever
    // data moves.
    bool wholeDeadline = true; // small answers: the time-out covers the whole request
    DownloadProgress progress;
};

HttpsAnswer Send(const QString &address, const NetworkOptions &options, const Request &request)
{
    HttpsAnswer answer;
    const QUrl url(address, QUrl::StrictMode);
    // StrictMode rejects malformed addresses. Any scheme but https, or an empty host, returns here
    // without a network call.
    if (!url.isValid() || url.scheme() != u"https" || url.host().isEmpty()) {
        answer.error = QStringLiteral("Only https addresses are used: %1").arg(address);
        return answer;
    }

    // NoProxy is set explicitly when no proxy host is configured, so neither an application-wide
    // nor a system proxy is used.
    QNetworkAccessManager manager;
    if (options.proxy && !options.proxy->host.isEmpty()) {
        manager.setProxy(QNetworkProxy(QNetworkProxy::HttpProxy, options.proxy->host, quint16(options.proxy->port),
                                       options.proxy->userName, options.proxy->password));
    } else {
        manager.setProxy(QNetworkProxy::NoProxy);
    }
    // Redirects from https to http are not followed. The final URL is checked again after the
    // reply.
    manager.setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);

    QNetworkRequest req(url);
    req.setTransferTimeout(options.timeoutMs);
    // Always fetched from the network, never from a cache.
    req.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    // Plain HTTP/1.1, so that the connection closes after each answer.
    req.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    req.setMaximumRedirectsAllowed(5);
    QNetworkReply *reply = nullptr;
    if (request.method == Method::Post) {
        req.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/x-www-form-urlencoded"));
        req.setRawHeader("Connection", "close");
        reply = manager.post(req, request.form);
    } else {
        reply = manager.get(req);
    }

    QEventLoop loop;
    QTimer deadline;
    deadline.setSingleShot(true);
    bool failedWrite = false;
    bool tooLong = false;
    // Each chunk is taken as it arrives. For a download, a short write aborts the reply. For an
    // in-memory answer, the growing body is checked against maxBytes: with maxBytes 1000 and
    // chunks of 600 and 500, the body reaches 1100 and the reply is aborted.
    QObject::connect(reply, &QNetworkReply::readyRead, &loop, [&] {
        const QByteArray chunk = reply->readAll();
        if (request.out) {
            if (request.out->write(chunk) != chunk.size()) {
                failedWrite = true;
                reply->abort();
            }
            return;
        }
        answer.body += chunk;
        if (answer.body.size() > request.maxBytes) {
            tooLong = true;
            reply->abort();
        }
    });
    if (request.progress)
        QObject::connect(reply, &QNetworkReply::downloadProgress, &loop, [&](qint64 received, qint64 total) {
            request.progress(received, total);
        });
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // The deadline fires only when it was started, that is, for requests with wholeDeadline set.
    QObject::connect(&deadline, &QTimer::timeout, &loop, [&] {
        answer.timedOut = true;
        reply->abort();
    });
    if (request.wholeDeadline)
        deadline.start(options.timeoutMs);
    // The loop runs only while the reply is pending. ExcludeUserInputEvents keeps clicks and key
    // presses queued while the request waits.
    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    deadline.stop();

    // Stays 0 when no HTTP answer arrived.
    answer.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QNetworkReply::NetworkError error = reply->error();
    // The transfer time-out of the request ends it as cancelled or as timed out.
    if ((error == QNetworkReply::OperationCanceledError || error == QNetworkReply::TimeoutError) && !failedWrite && !tooLong)
        answer.timedOut = true;
    // The checks run in this order so that the first cause wins. A time-out or one of the
    // handlers' own aborts is named before Qt's generic error text.
    if (answer.timedOut)
        answer.error = QStringLiteral("The server did not answer in time.");
    else if (failedWrite)
        answer.error = QStringLiteral("The download could not be written: ") + request.out->errorString();
    else if (tooLong)
        answer.error = QStringLiteral("The answer is longer than expected.");
    else if (error != QNetworkReply::NoError)
        answer.error = reply->errorString();
    else if (reply->url().scheme() != u"https")
        answer.error = QStringLiteral("The server sent the request to an address that is not https.");
    else if (answer.status < 200 || answer.status > 299)
        answer.error = QStringLiteral("The server answered with status %1.").arg(answer.status);
    answer.ok = answer.error.isEmpty();
    // A failed request never hands back a partial body.
    if (!answer.ok)
        answer.body.clear();
    delete reply;
    return answer;
}

} // namespace

HttpsAnswer HttpsPost(const QString &address, const QByteArray &form, const NetworkOptions &options, qint64 maxBytes)
{
    Request r;
    r.method = Method::Post;
    r.form = form;
    r.maxBytes = maxBytes;
    return Send(address, options, r);
}

HttpsAnswer HttpsGet(const QString &address, const NetworkOptions &options, qint64 maxBytes)
{
    Request r;
    r.maxBytes = maxBytes;
    return Send(address, options, r);
}

HttpsAnswer HttpsDownload(const QString &address, QIODevice &out, const NetworkOptions &options,
                          const DownloadProgress &progress)
{
    Request r;
    r.out = &out;
    // A long but steady download is never cut off; only a stall longer than the time-out ends it.
    r.wholeDeadline = false;
    r.progress = progress;
    return Send(address, options, r);
}

} // namespace fx
