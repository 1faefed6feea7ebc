// SPDX-License-Identifier: MIT
#pragma once

#include <QProcess>

#include <cerrno>
#include <csignal>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

// Whether the test process has no child left, exited or running. It looks
// without collecting (WNOWAIT), so an exited child stays visible until the
// code under test collects it.
inline bool NoChildLeft()
{
    siginfo_t info{};
    return waitid(P_ALL, 0, &info, WEXITED | WNOHANG | WNOWAIT) == -1 && errno == ECHILD;
}

// Ties a helper process (a bus, a mock service) to the test: the kernel kills
// it when the test process dies, even of SIGKILL or a time-out, so a killed
// test leaves nothing running. Call before start().
inline void EndWithTheTest(QProcess& process)
{
    const pid_t test = getpid();
    process.setChildProcessModifier([test] {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (getppid() != test)  // the test died before the line above took effect
            _exit(1);
    });
}
