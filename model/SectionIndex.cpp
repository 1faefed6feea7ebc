// SPDX-License-Identifier: MIT
#include "SectionIndex.h"

#include "AsciiName.h"

#include <algorithm>

// FNV-1a over the lower-cased bytes, so that names equal but for case meet.
std::uint32_t SectionIndex::HashOf(std::string_view name)
{
    std::uint32_t hash = 2166136261u;
    for (const char c : name) {
        hash ^= static_cast<unsigned char>(AsciiLower(c));
        hash *= 16777619u;
    }
    return hash;
}

std::size_t SectionIndex::Candidate(std::uint32_t hash, std::size_t from) const
{
    if (from >= Hashes.size())
        return kNone;
    const auto found = std::find(Hashes.begin() + static_cast<std::ptrdiff_t>(from), Hashes.end(), hash);
    return found == Hashes.end() ? kNone : static_cast<std::size_t>(found - Hashes.begin());
}
