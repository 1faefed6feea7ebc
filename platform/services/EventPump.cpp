// SPDX-License-Identifier: MIT
#include "EventPump.h"

#include <QCoreApplication>

#include <chrono>
#include <thread>

namespace {
constexpr int kPumpAttempts = 20;
}

void PumpMessages()
{
    // The fixed count keeps events that post further events from holding the caller forever.
    // Handlers may re-enter the caller's code meanwhile.
    for (int attempt = 0; attempt < kPumpAttempts; ++attempt)
        QCoreApplication::processEvents();
}

void SleepMilliseconds(int milliseconds)
{
    // Blocks the calling thread, so no events are dispatched during the wait.
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}
