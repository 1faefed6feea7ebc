// SPDX-License-Identifier: MIT
#include "ChildReaper.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <cerrno>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

// waitpid for this child only: a wait for any child would steal Qt's.
bool CollectIfExited(pid_t child)
{
    pid_t result;
    do {
        result = waitpid(child, nullptr, WNOHANG);
    } while (result < 0 && errno == EINTR);
    return result != 0;
}

int OpenPidFd(pid_t child)
{
    return static_cast<int>(syscall(SYS_pidfd_open, child, 0));
}

void ReapOnThread(pid_t child)
{
    std::thread([child] {
        while (waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
        }
    }).detach();
}

}  // namespace

void ReapWhenExited(pid_t child)
{
    QCoreApplication* application = QCoreApplication::instance();
    const int pidFd = application ? OpenPidFd(child) : -1;
    if (pidFd < 0) {
        ReapOnThread(child);
        return;
    }
    // Owned by the application, so a child still running when the panel
    // closes costs nothing more than the notifier.
    auto* notifier = new QSocketNotifier(pidFd, QSocketNotifier::Read, application);
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [notifier, child, pidFd] {
        if (!CollectIfExited(child))
            return;
        notifier->setEnabled(false);
        close(pidFd);
        notifier->deleteLater();
    });
}
