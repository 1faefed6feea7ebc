// SPDX-License-Identifier: MIT
#include "DateText.h"

#include <cstring>

namespace {

// The panel's own weekday texts; Monday is " MAN".
constexpr const char* const kWeekdayTexts[] = {" SUN", " MAN", " TUE", " WED", " THU", " FRI", " SAT"};
constexpr int kWeekdayCount = 7;

std::string Format(const char* format, const std::tm& time)
{
    char buffer[kDateTextSize] = {};
    if (std::strftime(buffer, sizeof buffer, format, &time) == 0)
        return std::string();
    return buffer;
}

}  // namespace

std::string DateText(const std::tm& time)
{
    std::string text = Format("%Y/%m/%d", time);
    if (time.tm_wday >= 0 && time.tm_wday < kWeekdayCount)
        text += kWeekdayTexts[time.tm_wday];
    return text;
}

std::string TimeText(const std::tm& time)
{
    return Format("%H:%M:%S", time);
}
