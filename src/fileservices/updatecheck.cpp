/*
 * Asks the configured version service for the newest release with an empty HTTPS post, reads its
 * six-line answer into VersionNumbers and compares that with the program's version. Every message
 * goes through the prompter, and the download itself is left to the request's callback.
 */
#include "fileservices/updatecheck.h"

#include "fileservices/httpsclient.h"
#include "store/folders.h"
#include "store/prompter.h"

#include <QList>

namespace fx {
namespace {

constexpr qint64 kMaxAnswerBytes = 4096;

// Gives 0 for anything that is not an unsigned number up to 65535: " 12 " reads as 12, while
// "70000" and "x" read as 0.
quint16 ReadNumber(const QByteArray &text)
{
    bool ok = false;
    const uint value = text.trimmed().toUInt(&ok);
    return ok && value <= 0xFFFF ? quint16(value) : 0;
}

} // namespace

QString VersionNumbers::text() const
{
    return QStringLiteral("%1.%2.%3.%4").arg(major).arg(minor).arg(release).arg(build);
}

VersionNumbers ParseVersionNumbers(const QString &text)
{
    // Missing parts stay 0 and extra parts are ignored, so "4.2" gives 4.2.0.0.
    const QList<QByteArray> parts = text.toLatin1().split('.');
    VersionNumbers v;
    quint16 *fields[] = {&v.major, &v.minor, &v.release, &v.build};
    for (int i = 0; i < 4 && i < parts.size(); ++i)
        *fields[i] = ReadNumber(parts[i]);
    return v;
}

std::optional<VersionNumbers> ParseVersionAnswer(const QByteArray &answer)
{
    QByteArray text = answer;
    // One final line break is dropped so that a trailing newline adds no seventh line; a second
    // one would add it, and the answer is refused.
    if (text.endsWith("\r\n"))
        text.chop(2);
    else if (text.endsWith('\n'))
        text.chop(1);
    QList<QByteArray> lines = text.split('\n');
    for (QByteArray &line : lines) {
        if (line.endsWith('\r'))
            line.chop(1);
    }
    if (lines.size() != 6 || lines[0] != "1")
        return std::nullopt;
    // The second line is never read: "1\r\nx\r\n4\r\n2\r\n0\r\n10\r\n" gives 4.2.0.10.
    return VersionNumbers{ReadNumber(lines[2]), ReadNumber(lines[3]), ReadNumber(lines[4]), ReadNumber(lines[5])};
}

VersionNumbers RunningProgramVersion()
{
    return ParseVersionNumbers(ProgramVersion());
}

QString UpdateCheckErrorMessage()
{
    return QStringLiteral("There was an error checking for updates.\nCheck your Internet connection");
}

QString LatestVersionMessage()
{
    return QStringLiteral("You already have the latest version");
}

QString NewVersionQuestion()
{
    return QStringLiteral("A new version of Fixarium is available.\nDo you want to download it now?");
}

QString UpdatesNotConfiguredMessage()
{
    return QStringLiteral("No address is set for program updates, so the program cannot check for them.\n"
                          "Enter the update addresses under Setup > Preferences > Internet Access, "
                          "or ask whoever installed the program.");
}

UpdateCheckResult CheckForUpdates(const UpdateCheckRequest &request, Prompter &prompter, VersionNumbers *serviceVersion)
{
    const QString &address = request.settings.versionService;
    if (address.isEmpty()) {
        if (request.interactive)
            prompter.message(UpdatesNotConfiguredMessage(), MessageKind::Warning);
        // An empty address and one that UpdateAddressProblem refuses end the same way, before
        // anything is sent.
        return UpdateCheckResult::NotConfigured;
    }
    if (const QString problem = UpdateAddressProblem(address); !problem.isEmpty()) {
        if (request.interactive)
            prompter.message(problem, MessageKind::Warning);
        return UpdateCheckResult::NotConfigured;
    }

    // The request carries nothing the answer depends on.
    if (request.waiting)
        request.waiting(true);
    const HttpsAnswer answer = HttpsPost(address, QByteArray(), request.network, kMaxAnswerBytes);
    if (request.waiting)
        request.waiting(false);
    const std::optional<VersionNumbers> latest = answer.ok ? ParseVersionAnswer(answer.body) : std::nullopt;
    if (!latest) {
        if (request.interactive)
            prompter.message(UpdateCheckErrorMessage(), MessageKind::Warning);
        return UpdateCheckResult::NoAnswer;
    }
    // Filled as soon as the answer parses, even when no newer version follows.
    if (serviceVersion)
        *serviceVersion = *latest;
    if (*latest <= request.programVersion) {
        if (request.interactive)
            prompter.message(LatestVersionMessage());
        return UpdateCheckResult::UpToDate;
    }
    // This question is asked whether or not the check is interactive; without a download callback,
    // a yes ends as NotDownloaded.
    if (prompter.question(NewVersionQuestion(), Buttons::YesNo) != Answer::Yes)
        return UpdateCheckResult::Declined;
    return request.download && request.download() ? UpdateCheckResult::PackageSaved : UpdateCheckResult::NotDownloaded;
}

} // namespace fx
