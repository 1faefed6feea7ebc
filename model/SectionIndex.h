// SPDX-License-Identifier: MIT
#pragma once

#include "AsciiName.h"

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

// A hash of every section header's name, without regard to ASCII case, each
// taken once as the file is read. A look-up walks these few bytes a section
// in the order of the file and looks at a header only where its hash agrees:
// a straight walk through a small array, where a table of millions of names
// would cost a cache miss a section.
class SectionIndex {
public:
    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

    void Reserve(std::size_t count) { Hashes.reserve(count); }
    // Adds the next section, numbered from 0 in the order of the file.
    void Add(std::string_view name) { Hashes.push_back(NameHash(name)); }
    // The first section from `from` on whose name has the hash `hash`, or
    // kNone. Different names can share a hash: the caller compares the names.
    std::size_t Candidate(std::uint32_t hash, std::size_t from) const;

private:
    std::vector<std::uint32_t> Hashes;  // by section
};
