// SPDX-License-Identifier: MIT
#include "SectionIndex.h"

#include <algorithm>

std::size_t SectionIndex::Candidate(std::uint32_t hash, std::size_t from) const
{
    if (from >= Hashes.size())
        return kNone;
    const auto found = std::find(Hashes.begin() + static_cast<std::ptrdiff_t>(from), Hashes.end(), hash);
    return found == Hashes.end() ? kNone : static_cast<std::size_t>(found - Hashes.begin());
}
