// SPDX-License-Identifier: MIT
#include "TickAiming.h"

int DelayToNextSecond(std::chrono::system_clock::time_point now)
{
    using std::chrono::nanoseconds;
    constexpr nanoseconds::rep kSecond = std::chrono::duration_cast<nanoseconds>(std::chrono::seconds(1)).count();
    constexpr nanoseconds::rep kMillisecond = kSecond / 1000;
    const nanoseconds::rep sinceEpoch = std::chrono::duration_cast<nanoseconds>(now.time_since_epoch()).count();
    // Times before the epoch count down to their boundary too.
    nanoseconds::rep intoSecond = sinceEpoch % kSecond;
    if (intoSecond < 0)
        intoSecond += kSecond;
    const nanoseconds::rep toBoundary = kSecond - intoSecond;
    return static_cast<int>((toBoundary + kMillisecond - 1) / kMillisecond) + kTickAfterSecondMs;
}
