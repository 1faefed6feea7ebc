// SPDX-License-Identifier: MIT
#include "FolderPart.h"

#include <cstring>

std::size_t FolderPartLength(const char* link)
{
    const std::size_t length = strnlen(link, kLinkSize);
    for (std::size_t i = length; i-- > 1;) {
        if (link[i] == kPathSeparator)
            return i;
    }
    return 0;
}

bool FolderPart(const char* link, char (&folder)[kPathSize])
{
    // A link holds at most kLinkSize - 1 bytes, so its folder part always fits.
    static_assert(kLinkSize <= kPathSize, "the folder buffer holds any link");
    const std::size_t length = FolderPartLength(link);
    std::memcpy(folder, link, length);
    folder[length] = '\0';
    return length != 0;
}
