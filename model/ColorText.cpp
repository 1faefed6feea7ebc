// SPDX-License-Identifier: MIT
#include "ColorText.h"

#include "NumberText.h"

#include <cstdio>
#include <cstring>

// Converts between a ColorRef and comma-separated decimal text, red first; what FormatColor writes
// whole, ParseColor reads back as the same three bytes.
ColorRef ParseColor(const char* text)
{
    constexpr int kComponentCount = 3;
    int components[kComponentCount] = {0, 0, 0};
    const char* field = text;
    for (int i = 0; i < kComponentCount && *field != '\0'; ++i) {
        // Out-of-range numbers wrap rather than clamp: 256 becomes 0, -1 becomes 255.
        components[i] = ParseInt(field) & 0xFF;
        const char* comma = std::strchr(field, ',');
        if (comma == nullptr)
            break;
        field = comma + 1;
    }
    return MakeColor(components[0], components[1], components[2]);
}

void FormatColor(char* buffer, std::size_t size, ColorRef color)
{
    std::snprintf(buffer, size, "%d,%d,%d", RedOf(color), GreenOf(color), BlueOf(color));
}
