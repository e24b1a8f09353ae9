#pragma once

// The update check: asks the version service whether a newer release exists and, when the
// user agrees, has the package downloaded. The program never installs or runs what it
// downloads: a package whose signature verifies is saved and the user is told where.

#include "fileservices/updatesettings.h"

#include <QByteArray>
#include <QString>

#include <compare>
#include <functional>
#include <optional>

namespace fx {

class Prompter;

// A program version: major, minor, release and build, each an unsigned 16-bit number.
struct VersionNumbers
{
    quint16 major = 0;
    quint16 minor = 0;
    quint16 release = 0;
    quint16 build = 0;
    QString text() const; // "4.2.0.10"
    friend auto operator<=>(const VersionNumbers &, const VersionNumbers &) = default;
};

// Four numbers joined by points; a part that is not a 16-bit number reads as 0.
VersionNumbers ParseVersionNumbers(const QString &text);

// The version service's answer: exactly six lines (a line break after the last is allowed),
// the first "1", the third to sixth the major, minor, release and build number (a number that
// does not read as an unsigned 16-bit number is 0). Anything else is no answer.
std::optional<VersionNumbers> ParseVersionAnswer(const QByteArray &answer);

enum class UpdateCheckResult {
    NotConfigured,  // no (usable) address: no request was made
    NoAnswer,       // no connection, an error or a malformed answer
    UpToDate,       // the service's version is not newer
    Declined,       // newer, and the user did not want it
    NotDownloaded,  // newer, and the download was cancelled or failed
    PackageSaved,   // newer, and a verified package was saved
};

struct UpdateCheckRequest
{
    bool interactive = false; // asked for by the user: every message is shown
    UpdateSettings settings;
    NetworkOptions network;
    VersionNumbers programVersion;
    // Runs the download once the user agreed (the download dialog); true when a verified
    // package was saved.
    std::function<bool()> download;
    // Told when the program starts and stops waiting for the version service (a wait cursor).
    std::function<void(bool waiting)> waiting;
};

// Runs the check. Without an address nothing is sent at all. Messages go through the
// prompter: the new-version question always, the others only when interactive.
UpdateCheckResult CheckForUpdates(const UpdateCheckRequest &request, Prompter &prompter,
                                  VersionNumbers *serviceVersion = nullptr);

// The running program's version.
VersionNumbers RunningProgramVersion();

QString UpdateCheckErrorMessage();   // "There was an error checking for updates.\nCheck your Internet connection"
QString LatestVersionMessage();      // "You already have the latest version"
QString NewVersionQuestion();        // "A new version of Fixarium is available.\nDo you want to download it now?"
QString UpdatesNotConfiguredMessage();

} // namespace fx
