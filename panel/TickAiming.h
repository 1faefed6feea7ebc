// SPDX-License-Identifier: MIT
#pragma once

#include <chrono>

// The clock ticks just after each second begins, so the second it shows
// changes with the real one. A timer never fires before its delay, and the
// delay is rounded up to whole milliseconds; the margin covers a wall clock
// that is being slewed against the timer's monotonic one.
constexpr int kTickAfterSecondMs = 1;

// Milliseconds from `now` to kTickAfterSecondMs past the next second
// boundary of the wall clock; a time exactly on a boundary waits a whole second.
int DelayToNextSecond(std::chrono::system_clock::time_point now);
