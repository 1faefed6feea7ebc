// SPDX-License-Identifier: MIT
#pragma once

#include "LauncherData.h"

#include <cstddef>

constexpr std::size_t kColorTextSize = 32;

// "r,g,b" as decimal numbers; each field's atoi value is cut to 8 bits, a
// missing field is 0, anything after the third is ignored.
ColorRef ParseColor(const char* text);

// Writes "%d,%d,%d" of the red, green and blue bytes into `buffer`.
void FormatColor(char* buffer, std::size_t size, ColorRef color);

inline int RedOf(ColorRef c) { return static_cast<int>(c & 0xFF); }
inline int GreenOf(ColorRef c) { return static_cast<int>((c >> 8) & 0xFF); }
inline int BlueOf(ColorRef c) { return static_cast<int>((c >> 16) & 0xFF); }
inline ColorRef MakeColor(int r, int g, int b)
{
    return static_cast<ColorRef>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}
