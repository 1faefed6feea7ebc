// SPDX-License-Identifier: MIT
#pragma once

#include "ProgramCall.h"
#include "Services.h"
#include "StartupNotification.h"

// WinExec without a shell: the command line is split into words (quotes and
// backslash escapes, nothing expanded), the program is found on PATH when it
// names no folder, and it is started detached in its own session with the
// panel's working directory, the user's environment, default signal
// actions and /dev/null as its input, with startup notification so that the
// window manager gives its window the focus.
// A link naming a .desktop file starts that entry's Exec in its Path,
// inside a terminal when the entry asks for one. The program stays the
// panel's child until it exits; the event loop then collects it.
class LocalProcessLauncher : public ProcessLauncher {
public:
    // Startup notification speaks to the display through `windows`.
    explicit LocalProcessLauncher(WindowSystem& windows) : Notifier(windows) {}

    LaunchResult Launch(const char* cp932CommandLine) override;
    LaunchResult Open(const char* cp932CommandLine, const QStringList& files) override;

private:
    LaunchResult Start(const ProgramCall& call, const std::string& commandLine);

    StartupNotifier Notifier;
};
