#pragma once

#include <cerrno>
#include <sys/wait.h>

// Whether the test process has no child left, exited or running. It looks
// without collecting (WNOWAIT), so an exited child stays visible until the
// code under test collects it.
inline bool NoChildLeft()
{
    siginfo_t info{};
    return waitid(P_ALL, 0, &info, WEXITED | WNOHANG | WNOWAIT) == -1 && errno == ECHILD;
}
