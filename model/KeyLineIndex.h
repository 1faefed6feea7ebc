// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

// The keys of every section of one section name, taken in one walk of those
// sections: then a look-up in a name given to a million sections costs a
// binary search, about what a single small section costs. Each key is its
// name's hash and its line in one 64-bit number, sorted: keys of one hash stay
// in the order of the file, and the first whose name matches is the one read.
class KeyLineIndex {
public:
    // Lines are kept in 32 bits; a file within the reader's bound has far fewer.
    static constexpr std::size_t kMostLines = UINT32_MAX;

    void Reserve(std::size_t keys) { Keys.reserve(keys); }
    // Adds the key `name` of line `line`, in the order of the file.
    void Add(std::string_view name, std::size_t line);
    // Sorts the keys added; look-ups come after.
    void Seal();

    // The index in `lines` of the first key named `key`, or lines.size().
    std::size_t Find(std::string_view key, const std::vector<std::string_view>& lines) const;

private:
    std::vector<std::uint64_t> Keys;  // hash << 32 | line
};
