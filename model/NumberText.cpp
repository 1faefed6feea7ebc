// SPDX-License-Identifier: MIT
#include "NumberText.h"

#include <cstdlib>

int ParseInt(const char* text)
{
    const long value = std::strtol(text, nullptr, 10);
    return static_cast<int>(static_cast<unsigned long>(value) & 0xFFFFFFFFul);
}
