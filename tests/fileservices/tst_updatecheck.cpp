/*
 * Tests the update check and the package download against an HTTPS server on the loopback address.
 * initTestCase makes an Ed25519 key pair with libsodium and a self-signed certificate with the
 * openssl command, then makes the process-wide default TLS configuration trust that certificate,
 * so it must run before any slot that connects. LoopbackServer answers each request path from its
 * replies table and records each request head, so tests can check what was sent, or that nothing
 * was. Other slots cover parsing the version service's answer and reading the update settings from
 * QSettings.
 */
#include "testsupport.h"

#include "fileservices/updatecheck.h"
#include "fileservices/updatepackage.h"
#include "store/settings.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QSettings>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QTcpServer>

#include <sodium.h>

using namespace fx;
using namespace fx::test;

namespace {

// A reply for one path: HTTP status and the whole body.
struct Served
{
    int status = 200;
    QByteArray body;
};

// An HTTPS server on the loopback address, answering each path with a fixed reply. Its
// certificate is made for the test run and trusted by this test process only.
class LoopbackServer : public QObject
{
public:
    // Keyed by the path exactly as it appears in the request line; any other path gets 404.
    QHash<QByteArray, Served> replies;
    QList<QByteArray> requests; // the head of each request received
    // Counts TLS handshakes begun, so a test can show that no connection was even tried.
    int connections = 0;

    bool start(const QSslConfiguration &tls)
    {
        m_server.setSslConfiguration(tls);
        connect(&m_server, &QTcpServer::pendingConnectionAvailable, this, [this] {
            while (QTcpSocket *socket = m_server.nextPendingConnection())
                serve(socket);
        });
        connect(&m_server, &QSslServer::startedEncryptionHandshake, this, [this] { ++connections; });
        return m_server.listen(QHostAddress::LocalHost);
    }
    quint16 port() const { return m_server.serverPort(); }
    QString address(const QByteArray &path) const
    {
        return QStringLiteral("https://127.0.0.1:%1%2").arg(m_server.serverPort()).arg(QString::fromLatin1(path));
    }

private:
    // Reads until the blank line that ends the request head, answers once, and closes; a request
    // body is neither read nor checked.
    void serve(QTcpSocket *socket)
    {
        // Bytes may arrive over several reads, so they are gathered in a heap buffer that is
        // deleted when the socket is destroyed.
        auto *buffer = new QByteArray;
        connect(socket, &QObject::destroyed, this, [buffer] { delete buffer; });
        const auto answer = [this, socket, buffer] {
            *buffer += socket->readAll();
            // Until the head is complete, waits for more data.
            const qsizetype end = buffer->indexOf("\r\n\r\n");
            if (end < 0)
                return;
            const QByteArray head = buffer->left(end);
            // The request line holds method, path and version separated by spaces, so the second
            // field is the path; a missing field gives an empty path, which matches no reply.
            const QByteArray path = head.split(' ').value(1);
            requests << head;
            const Served reply = replies.value(path, Served{404, "not found"});
            // Content-Length and Connection: close tell the client where the body ends and that
            // the connection closes after it.
            socket->write("HTTP/1.1 " + QByteArray::number(reply.status) + " X\r\nContent-Length: "
                          + QByteArray::number(reply.body.size()) + "\r\nConnection: close\r\n\r\n" + reply.body);
            socket->disconnectFromHost();
            // Cleared so that a later read on the same socket starts a new request head.
            buffer->clear();
        };
        connect(socket, &QTcpSocket::readyRead, this, answer);
        // The socket deletes itself once the client has gone.
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        // Called once now, in case the request bytes arrived before readyRead was connected.
        answer();
    }

    QSslServer m_server;
};

// Returns a detached signature of crypto_sign_BYTES bytes; no length is asked for, since that
// length is fixed.
QByteArray Sign(const QByteArray &data, const unsigned char *secretKey)
{
    QByteArray signature(crypto_sign_BYTES, Qt::Uninitialized);
    crypto_sign_detached(reinterpret_cast<unsigned char *>(signature.data()), nullptr,
                         reinterpret_cast<const unsigned char *>(data.constData()), quint64(data.size()), secretKey);
    return signature;
}

} // namespace

class TestUpdateCheck : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Server-side TLS settings holding the test certificate and key.
    QSslConfiguration m_tls;
    // A fresh key pair each run: the public key goes into the settings and the secret key signs
    // packages.
    unsigned char m_publicKey[crypto_sign_PUBLICKEYBYTES];
    unsigned char m_secretKey[crypto_sign_SECRETKEYBYTES];

    // The signature address is the package address with ".sig" added, the same rule
    // ReadUpdateSettings is shown to follow below.
    UpdateSettings settingsFor(const LoopbackServer &server) const
    {
        UpdateSettings s;
        s.versionService = server.address("/version");
        s.package = server.address("/pkg/fixarium-4.3.0.0.deb");
        s.signature = s.package + QStringLiteral(".sig");
        s.publicKey = QByteArray(reinterpret_cast<const char *>(m_publicKey), crypto_sign_PUBLICKEYBYTES);
        return s;
    }

private slots:
    void initTestCase()
    {
        // sodium_init returns a negative value on failure and must succeed before the key pair is
        // made.
        QVERIFY(sodium_init() >= 0);
        crypto_sign_keypair(m_publicKey, m_secretKey);
        // A certificate for 127.0.0.1, made for this run.
        QProcess openssl;
        openssl.setWorkingDirectory(m_dir.path());
        openssl.start(QStringLiteral("openssl"),
                      {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("ec"),
                       QStringLiteral("-pkeyopt"), QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes"),
                       QStringLiteral("-keyout"), QStringLiteral("key.pem"), QStringLiteral("-out"), QStringLiteral("cert.pem"),
                       QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-subj"), QStringLiteral("/CN=127.0.0.1"),
                       QStringLiteral("-addext"), QStringLiteral("subjectAltName=IP:127.0.0.1")});
        // Waits up to 60 seconds.
        QVERIFY(openssl.waitForFinished(60000));
        QCOMPARE(openssl.exitCode(), 0);
        QFile certFile(m_dir.filePath(QStringLiteral("cert.pem")));
        QFile keyFile(m_dir.filePath(QStringLiteral("key.pem")));
        QVERIFY(certFile.open(QIODevice::ReadOnly) && keyFile.open(QIODevice::ReadOnly));
        const QSslCertificate cert(&certFile, QSsl::Pem);
        const QSslKey key(&keyFile, QSsl::Ec, QSsl::Pem);
        QVERIFY(!cert.isNull() && !key.isNull());
        m_tls = QSslConfiguration::defaultConfiguration();
        m_tls.setLocalCertificate(cert);
        m_tls.setPrivateKey(key);
        // The server does not ask clients for certificates.
        m_tls.setPeerVerifyMode(QSslSocket::VerifyNone);
        // The client trusts the test certificate explicitly, in this process only.
        QSslConfiguration client = QSslConfiguration::defaultConfiguration();
        // Sockets made later take the default configuration, so the code under test trusts this
        // certificate without any change to its own settings.
        client.addCaCertificate(cert);
        QSslConfiguration::setDefaultConfiguration(client);
    }

    void versionAnswers_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("version"); // empty: no answer
        // The first line must be 1 and the second is ignored; the next four become the four parts
        // of the version, so 4, 2, 0 and 10 give 4.2.0.10.
        QTest::newRow("six lines") << QByteArray("1\nignored\n4\n2\n0\n10") << "4.2.0.10";
        QTest::newRow("line break after the last") << QByteArray("1\n\n4\n3\n0\n0\n") << "4.3.0.0";
        QTest::newRow("CR LF") << QByteArray("1\r\n\r\n4\r\n3\r\n1\r\n2\r\n") << "4.3.1.2";
        // Parts that do not read as numbers become 0: "x", "-1" and "70000" each give 0, so the
        // result is 4.0.0.0.
        QTest::newRow("numbers that do not read") << QByteArray("1\n\n4\nx\n-1\n70000") << "4.0.0.0";
        // Exactly six lines are needed, apart from a final line break; five or seven lines give no
        // answer.
        QTest::newRow("five lines") << QByteArray("1\n\n4\n3\n0") << "";
        QTest::newRow("seven lines") << QByteArray("1\n\n4\n3\n0\n0\n0") << "";
        QTest::newRow("first line not 1") << QByteArray("0\n\n4\n3\n0\n0") << "";
        QTest::newRow("empty") << QByteArray() << "";
        QTest::newRow("a web page") << QByteArray("<html><body>Not found</body></html>") << "";
    }
    void versionAnswers()
    {
        QFETCH(QByteArray, answer);
        QFETCH(QString, version);
        const auto parsed = ParseVersionAnswer(answer);
        // No answer compares as an empty string.
        QCOMPARE(parsed ? parsed->text() : QString(), version);
    }

    // The check against the loopback version service: what is asked and said, silent or not.
    void check_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("program");
        QTest::addColumn<bool>("interactive");
        QTest::addColumn<int>("result");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<QStringList>("questions");
        const QStringList none;
        // The one message that interactive failures show.
        const QStringList error{UpdateCheckErrorMessage()};
        QTest::newRow("no update") << 200 << QByteArray("1\n\n4\n2\n0\n9\n") << "4.2.0.10" << true
                                   << int(UpdateCheckResult::UpToDate) << QStringList{LatestVersionMessage()} << none;
        // The same version, checked silently: nothing is shown at all.
        QTest::newRow("no update, silent") << 200 << QByteArray("1\n\n4\n2\n0\n10\n") << "4.2.0.10" << false
                                           << int(UpdateCheckResult::UpToDate) << none << none;
        // A newer version asks even when the check is not interactive; the scripted No declines
        // it.
        QTest::newRow("newer, asked even at start-up") << 200 << QByteArray("1\n\n4\n3\n0\n0\n") << "4.2.0.9" << false
                                                       << int(UpdateCheckResult::Declined) << none
                                                       << QStringList{NewVersionQuestion()};
        QTest::newRow("build decides last") << 200 << QByteArray("1\n\n4\n2\n0\n11\n") << "4.2.0.10" << true
                                            << int(UpdateCheckResult::Declined) << none << QStringList{NewVersionQuestion()};
        QTest::newRow("malformed answer") << 200 << QByteArray("1\n\n4\n3\n0\n") << "4.2.0.9" << true
                                          << int(UpdateCheckResult::NoAnswer) << error << none;
        // A first line of 2 makes the answer malformed, and a silent check reports it only through
        // the result.
        QTest::newRow("malformed answer, silent") << 200 << QByteArray("2\n\n4\n3\n0\n0") << "4.2.0.9" << false
                                                  << int(UpdateCheckResult::NoAnswer) << none << none;
        // Status 500 counts as no answer even with a well-formed body.
        QTest::newRow("server error") << 500 << QByteArray("1\n\n4\n3\n0\n0") << "4.2.0.9" << true
                                      << int(UpdateCheckResult::NoAnswer) << error << none;
    }
    void check()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, answer);
        QFETCH(QString, program);
        QFETCH(bool, interactive);
        QFETCH(int, result);
        QFETCH(QStringList, messages);
        QFETCH(QStringList, questions);
        // A new server for each row, so requests holds only this row's request.
        LoopbackServer server;
        QVERIFY(server.start(m_tls));
        server.replies.insert("/version", {status, answer});
        UpdateCheckRequest request;
        request.interactive = interactive;
        request.settings = settingsFor(server);
        request.programVersion = ParseVersionNumbers(program);
        int downloads = 0;
        // Counts calls; with the scripted No, or with no question asked, it must never run.
        request.download = [&] { return ++downloads > 0; };
        ScriptedPrompter prompter;
        prompter.answers = {Answer::No};
        QCOMPARE(int(CheckForUpdates(request, prompter)), result);
        QCOMPARE(prompter.messages, messages);
        QCOMPARE(prompter.questions, questions);
        QCOMPARE(downloads, 0);
        // Exactly one request per check, failed ones included.
        QCOMPARE(server.requests.size(), 1);
        const QByteArray head = server.requests[0].toLower();
        // The check posts form data to the version path and asks the server to close after
        // answering; the head is lowered so header names compare regardless of case.
        QVERIFY(head.startsWith("post /version "));
        QVERIFY(head.contains("content-type: application/x-www-form-urlencoded"));
        QVERIFY(head.contains("connection: close"));
    }

    // Without an https address nothing is sent at all.
    void noAddressNoRequest_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("interactive");
        QTest::addColumn<QString>("message");
        QTest::newRow("none, start-up") << QString() << false << QString();
        QTest::newRow("none, asked") << QString() << true << UpdatesNotConfiguredMessage();
        // PORT is replaced with the live server's port, so a request would reach a listening
        // server; none may be sent.
        QTest::newRow("plain http") << QStringLiteral("http://127.0.0.1:PORT/version") << true
                                    << QStringLiteral("is not an https address");
    }
    void noAddressNoRequest()
    {
        QFETCH(QString, address);
        QFETCH(bool, interactive);
        QFETCH(QString, message);
        LoopbackServer server;
        QVERIFY(server.start(m_tls));
        UpdateCheckRequest request;
        request.interactive = interactive;
        request.settings = settingsFor(server);
        request.settings.versionService = QString(address).replace(QStringLiteral("PORT"), QString::number(server.port()));
        ScriptedPrompter prompter;
        QCOMPARE(CheckForUpdates(request, prompter), UpdateCheckResult::NotConfigured);
        // Lets any connection the check started reach the server before the counts are read.
        QCoreApplication::processEvents();
        QCOMPARE(server.connections, 0);
        QCOMPARE(server.requests.size(), 0);
        // Silent start-up checks say nothing; checks the user asked for give one message.
        QCOMPARE(prompter.messages.size(), message.isEmpty() ? 0 : 1);
        if (!message.isEmpty())
            QVERIFY2(prompter.messages[0].contains(message), qPrintable(prompter.messages[0]));
    }

    // A newer version, the user says Yes: the package is kept only when its signature verifies
    // against the program's key; nothing is kept beside it either way.
    void download_data()
    {
        QTest::addColumn<QString>("signature");
        QTest::addColumn<bool>("saved");
        QTest::newRow("good signature") << "good" << true;
        QTest::newRow("good signature in base64") << "base64" << true;
        QTest::newRow("signed by another key") << "other key" << false;
        QTest::newRow("package changed after signing") << "tampered" << false;
        QTest::newRow("not a signature") << "garbage" << false;
    }
    void download()
    {
        QFETCH(QString, signature);
        QFETCH(bool, saved);
        // The expected file content; lastReceived must end at its full size.
        const QByteArray package = QByteArray("PK\x03\x04 update package ") + QByteArray(300000, 'u');
        QByteArray served = Sign(package, m_secretKey);
        // A signature sent as base64 text with a trailing line break must also verify.
        if (signature == u"base64")
            served = served.toBase64() + '\n';
        // Signed with a key that is not in the settings.
        if (signature == u"other key") {
            unsigned char pk[crypto_sign_PUBLICKEYBYTES], sk[crypto_sign_SECRETKEYBYTES];
            crypto_sign_keypair(pk, sk);
            served = Sign(package, sk);
        }
        // The signature covers a package whose last byte differs, so it does not match what is
        // served.
        if (signature == u"tampered")
            served = Sign(package.left(package.size() - 1) + 'v', m_secretKey);
        // Text that is neither a raw signature nor base64 of one.
        if (signature == u"garbage")
            served = "not a signature";

        LoopbackServer server;
        QVERIFY(server.start(m_tls));
        server.replies.insert("/version", {200, "1\n\n4\n3\n0\n0\n"});
        server.replies.insert("/pkg/fixarium-4.3.0.0.deb", {200, package});
        server.replies.insert("/pkg/fixarium-4.3.0.0.deb.sig", {200, served});
        QTemporaryDir folder;
        ScriptedPrompter prompter;
        prompter.answers = {Answer::Yes};
        UpdateCheckRequest request;
        request.settings = settingsFor(server);
        request.programVersion = ParseVersionNumbers(QStringLiteral("4.2.0.9"));
        UpdateDownload result;
        qint64 lastReceived = 0;
        // The callback the check calls after Yes; a failed download reports its error through the
        // prompter so the message can be checked.
        request.download = [&] {
            result = DownloadUpdatePackage(request.settings, request.network, folder.path(),
                                           [&](qint64 received, qint64) { lastReceived = received; });
            if (!result.saved)
                prompter.message(result.error);
            return result.saved;
        };
        // The check's result follows the callback: PackageSaved when it returns true,
        // NotDownloaded when it returns false.
        QCOMPARE(CheckForUpdates(request, prompter),
                 saved ? UpdateCheckResult::PackageSaved : UpdateCheckResult::NotDownloaded);
        QCOMPARE(result.saved, saved);
        const QString path = folder.filePath(QStringLiteral("fixarium-4.3.0.0.deb"));
        if (saved) {
            QCOMPARE(result.path, path);
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(file.readAll(), package);
            // The progress callback's last count equals the package size.
            QCOMPARE(lastReceived, package.size());
            QVERIFY(prompter.messages.isEmpty());
            // Only the package is in the folder, so no temporary or signature file is kept beside
            // it.
            QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("fixarium-4.3.0.0.deb")});
        } else {
            // Each refused row fails on the signature, and the folder is left empty.
            QVERIFY(result.signatureRefused);
            QCOMPARE(prompter.messages, QStringList{PackageRefusedMessage()});
            QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
        }
    }

    // A server that accepts the connection and never answers: the check ends after the
    // time-out as no answer, and so does a download from it.
    void silentServer()
    {
        // A plain TCP server that never starts TLS or answers, so the client waits until its
        // time-out.
        QTcpServer silent;
        QVERIFY(silent.listen(QHostAddress::LocalHost));
        // Holds the accepted sockets and shows afterwards that a connection was made, so the lack
        // of an answer comes from the time-out and not from a refused connection.
        QList<QTcpSocket *> held;
        connect(&silent, &QTcpServer::newConnection, this, [&] {
            while (QTcpSocket *s = silent.nextPendingConnection())
                held << s;
        });
        const QString base = QStringLiteral("https://127.0.0.1:%1").arg(silent.serverPort());
        UpdateCheckRequest request;
        request.interactive = true;
        request.settings.versionService = base + QStringLiteral("/version");
        request.settings.package = base + QStringLiteral("/pkg.zip");
        request.settings.signature = base + QStringLiteral("/pkg.zip.sig");
        request.settings.publicKey = QByteArray(reinterpret_cast<const char *>(m_publicKey), crypto_sign_PUBLICKEYBYTES);
        // 700 ms keeps the test short; both the check and the download below use it.
        request.network.timeoutMs = 700;
        ScriptedPrompter prompter;
        // Interactive, so the time-out is reported with the usual error message.
        QCOMPARE(CheckForUpdates(request, prompter), UpdateCheckResult::NoAnswer);
        QCOMPARE(prompter.messages, QStringList{UpdateCheckErrorMessage()});
        QVERIFY(!held.isEmpty());

        QTemporaryDir folder;
        const UpdateDownload download = DownloadUpdatePackage(request.settings, request.network, folder.path());
        QVERIFY(!download.saved);
        // The download names the time-out in its error and leaves no file.
        QVERIFY2(download.error.contains(QStringLiteral("did not answer in time")), qPrintable(download.error));
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
    }

    void settingsDefaults()
    {
        // Clears the user-scope INI settings under these names, so the defaults are what gets
        // read.
        QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Fixarium"), QStringLiteral("Fixarium Pro")).clear();
        UpdateSettings s = ReadUpdateSettings();
        QVERIFY(s.versionService.isEmpty());
        QVERIFY(s.package.isEmpty());
        // With nothing stored, the key is the built-in default, parsed to 32 bytes.
        QCOMPARE(s.publicKey, ParsePublicKey(DefaultUpdatePublicKey()));
        QCOMPARE(s.publicKey.size(), 32);

        WriteUpdateAddresses(QStringLiteral("https://updates.example.com/v"), QStringLiteral("https://updates.example.com/p.zip"));
        // Stores text that cannot be parsed as a key.
        WriteSettingText(kUpdateKey, QStringLiteral("Public_Key"), QStringLiteral("not a key"));
        s = ReadUpdateSettings();
        QCOMPARE(s.versionService, QStringLiteral("https://updates.example.com/v"));
        // The signature address is derived by adding ".sig" to the package address.
        QCOMPARE(s.signature, QStringLiteral("https://updates.example.com/p.zip.sig"));
        QVERIFY(s.publicKey.isEmpty()); // an unreadable key verifies nothing
        // The file name is the last path part of the package address.
        QCOMPARE(UpdatePackageFileName(s.package), QStringLiteral("p.zip"));
        // An address ending in a slash, or whose last part begins with a dot, falls back to
        // qvupdate.zip.
        QCOMPARE(UpdatePackageFileName(QStringLiteral("https://h/")), QStringLiteral("qvupdate.zip"));
        QCOMPARE(UpdatePackageFileName(QStringLiteral("https://h/dir/.profile")), QStringLiteral("qvupdate.zip"));
    }
};

FX_TEST_MAIN(TestUpdateCheck)
#include "tst_updatecheck.moc"
