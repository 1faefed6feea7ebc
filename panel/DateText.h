// SPDX-License-Identifier: MIT
#pragma once

#include <ctime>
#include <string>

constexpr std::size_t kDateTextSize = 32;

// "%Y/%m/%d" followed by the weekday text (" SUN", " MAN", ... " SAT");
// a weekday number outside 0 to 6 adds nothing.
std::string DateText(const std::tm& time);

// "%H:%M:%S", 24-hour clock.
std::string TimeText(const std::tm& time);
