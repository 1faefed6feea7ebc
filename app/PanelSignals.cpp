// SPDX-License-Identifier: MIT
#include "PanelSignals.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {

// Carries Unix signals into the Qt event loop through a pipe shared by the whole process.
// WriteToSignalPipe sends the signal number as one byte, and the notifier on the read end has
// OnSignalArrived drain the bytes and decide between exit and ReadFilesAsked. The pipe must exist
// before a handler is installed, and handlers are taken down before it closes.
constexpr int kReadFilesSignal = SIGUSR1;
constexpr int kHandledSignals[] = {SIGTERM, SIGINT, SIGHUP, kReadFilesSignal};

int SignalPipe[2] = {-1, -1};

extern "C" void WriteToSignalPipe(int number)
{
    // The interrupted code may be about to read errno, which write can change.
    const int savedErrno = errno;
    const char byte = static_cast<char>(number);
    [[maybe_unused]] const ssize_t written = write(SignalPipe[1], &byte, 1);
    errno = savedErrno;
}

bool IgnoredAtStart(int number)
{
    struct sigaction current {};
    return sigaction(number, nullptr, &current) == 0 && current.sa_handler == SIG_IGN;
}

void SetHandler(int number, void (*handler)(int))
{
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(number, &action, nullptr);
}

}  // namespace

PanelSignals::PanelSignals()
{
    // Without a pipe no handler is installed and Notifier stays null, which tells the destructor
    // there is nothing to undo.
    if (pipe2(SignalPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    Notifier = new QSocketNotifier(SignalPipe[0], QSocketNotifier::Read, this);
    connect(Notifier, &QSocketNotifier::activated, this, &PanelSignals::OnSignalArrived);
    for (const int number : kHandledSignals) {
        if (!IgnoredAtStart(number))
            SetHandler(number, WriteToSignalPipe);
    }
}

PanelSignals::~PanelSignals()
{
    if (!Notifier)
        return;
    for (const int number : kHandledSignals) {
        struct sigaction current {};
        // A signal left ignored at the start, or given another handler since, keeps its
        // disposition.
        if (sigaction(number, nullptr, &current) == 0 && current.sa_handler == WriteToSignalPipe)
            SetHandler(number, SIG_DFL);
    }
    delete Notifier;
    close(SignalPipe[0]);
    close(SignalPipe[1]);
    SignalPipe[0] = SignalPipe[1] = -1;
}

// exit() leaves every event loop now running and makes any started later
// return at once, so a dialog open at the moment ends unaccepted, as a
// cancel would, and nothing is saved.
void PanelSignals::OnSignalArrived()
{
    bool end = false;
    bool readFiles = false;
    char drained[16];
    // The read end does not block, so an empty pipe ends the loop with -1.
    for (ssize_t got; (got = read(SignalPipe[0], drained, sizeof drained)) > 0;) {
        for (ssize_t i = 0; i < got; ++i) {
            const bool isReadFiles = drained[i] == static_cast<char>(kReadFilesSignal);
            readFiles = readFiles || isReadFiles;
            end = end || !isReadFiles;
        }
    }
    // Ending wins: SIGUSR1 and SIGTERM drained together only exit, and several SIGUSR1 give one
    // reading.
    if (end)
        QCoreApplication::exit(0);
    else if (readFiles)
        emit ReadFilesAsked();
}
