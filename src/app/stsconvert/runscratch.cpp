#include "runscratch.h"

#include <QByteArray>
#include <QDir>
#include <QFile>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <sys/wait.h>
#include <unistd.h>

namespace fx {
namespace {

constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

// The folder's path, written once before the handlers can see it; empty until then.
char g_folder[4096];

// Removes the folder from a signal handler: only async-signal-safe calls, so the tree is
// removed by rm in a child process; then the signal ends the program as it would have.
void onSignal(int signal)
{
    if (g_folder[0] != '\0') {
        const pid_t child = _Fork();
        if (child == 0) {
            char rm[] = "/bin/rm", flags[] = "-rf", end[] = "--";
            char *const argv[] = {rm, flags, end, g_folder, nullptr};
            char *const envp[] = {nullptr};
            execve(rm, argv, envp);
            _exit(127);
        }
        if (child > 0) {
            int status = 0;
            while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
            }
        }
    }
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

} // namespace

RunScratchFolder::RunScratchFolder()
{
    QByteArray pattern = QFile::encodeName(QDir::tempPath() + QStringLiteral("/stsconvert-XXXXXX"));
    if (pattern.size() >= qsizetype(sizeof g_folder) || !mkdtemp(pattern.data()))
        return; // no folder of its own: scratch files go to the system's folder as before
    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    for (int s : kSignals)
        sigaddset(&action.sa_mask, s);
    std::memcpy(g_folder, pattern.constData(), std::size_t(pattern.size()) + 1);
    for (int s : kSignals)
        sigaction(s, &action, nullptr);
    qputenv("TMPDIR", pattern);
}

RunScratchFolder::~RunScratchFolder()
{
    if (g_folder[0] == '\0')
        return;
    for (int s : kSignals)
        std::signal(s, SIG_DFL);
    QDir(QFile::decodeName(g_folder)).removeRecursively();
    g_folder[0] = '\0';
}

} // namespace fx
