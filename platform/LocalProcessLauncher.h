#pragma once

#include "Services.h"

// WinExec without a shell: the command line is split into words (quotes and
// backslash escapes, nothing expanded), the program is found on PATH when it
// names no folder, and it is started detached in its own session with the
// panel's working directory and environment and /dev/null as its input.
class LocalProcessLauncher : public ProcessLauncher {
public:
    bool Launch(const char* cp932CommandLine) override;
};
