#pragma once

namespace fx {

// The run's own temporary folder: made under the system's temporary folder at start, with
// TMPDIR pointing into it so that every scratch file of the run lives there. It goes when the
// program ends, normally or by SIGINT, SIGTERM, SIGHUP or SIGQUIT (a kill by SIGKILL cannot be
// caught). Make one at the top of main, before anything writes a scratch file.
class RunScratchFolder
{
public:
    RunScratchFolder();
    ~RunScratchFolder();
    RunScratchFolder(const RunScratchFolder &) = delete;
    RunScratchFolder &operator=(const RunScratchFolder &) = delete;
};

} // namespace fx
