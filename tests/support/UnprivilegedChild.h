// SPDX-License-Identifier: MIT
#pragma once

#include <grp.h>
#include <string>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

// The ids a test drops to when it needs a real permission failure: the
// tests run as root, whom file permissions do not stop.
constexpr uid_t kUnprivilegedUid = 65534;
constexpr gid_t kUnprivilegedGid = 65534;

inline bool RunningAsRoot() { return geteuid() == 0; }

// Runs `work` in a child process, under the unprivileged ids when
// `unprivileged` is set and the test runs as root (an unprivileged test
// process is that already). Returns work's result, or -1 when the child
// could not drop its privileges or did not end normally; the child's text
// comes back in `text`.
template <class Work>
int InChildProcess(bool unprivileged, Work work, std::string& text)
{
    int channel[2];
    if (pipe(channel) != 0)
        return -1;
    const pid_t child = fork();
    if (child == 0) {
        close(channel[0]);
        if (unprivileged && RunningAsRoot()
            && (setgroups(0, nullptr) != 0 || setresgid(kUnprivilegedGid, kUnprivilegedGid, kUnprivilegedGid) != 0
                || setresuid(kUnprivilegedUid, kUnprivilegedUid, kUnprivilegedUid) != 0))
            _exit(255);
        std::string out;
        const int result = work(out);
        (void)!write(channel[1], out.data(), out.size());
        _exit(result);
    }
    close(channel[1]);
    text.clear();
    char chunk[512];
    ssize_t got;
    while ((got = read(channel[0], chunk, sizeof chunk)) > 0)
        text.append(chunk, static_cast<std::size_t>(got));
    close(channel[0]);
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) == 255)
        return -1;
    return WEXITSTATUS(status);
}
