// SPDX-License-Identifier: MIT
#include "SystemClock.h"

// Not time(): it reads a copy of the clock that the kernel refreshes only at
// its own tick, up to a few milliseconds behind, so a tick aimed just past a
// second boundary could still read the second before.
std::tm SystemClock::LocalNow() const
{
    const std::time_t now = std::chrono::system_clock::to_time_t(WallTime());
    std::tm local{};
    localtime_r(&now, &local);
    return local;
}

std::chrono::system_clock::time_point SystemClock::WallTime() const
{
    return std::chrono::system_clock::now();
}
