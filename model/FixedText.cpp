// SPDX-License-Identifier: MIT
#include "FixedText.h"

#include <cstring>

bool IsLeadByte(unsigned char byte)
{
    return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

// Character boundaries are only known from the start: a trail byte may lie in
// the lead byte range, so the walk never looks backwards.
std::size_t SafeCutLength(const char* text, std::size_t length, std::size_t maxBytes)
{
    std::size_t cut = 0;
    while (cut < length) {
        const bool doubleByte = IsLeadByte(static_cast<unsigned char>(text[cut])) && cut + 1 < length;
        const std::size_t next = cut + (doubleByte ? 2 : 1);
        if (next > maxBytes)
            break;
        cut = next;
    }
    return cut;
}

void CopyText(char* target, std::size_t size, const char* source, std::size_t length)
{
    if (size == 0)
        return;
    const std::size_t kept = SafeCutLength(source, length, size - 1);
    std::memmove(target, source, kept);
    target[kept] = '\0';
}

void CopyText(char* target, std::size_t size, const char* source)
{
    CopyText(target, size, source, std::strlen(source));
}
