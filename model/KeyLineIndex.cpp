// SPDX-License-Identifier: MIT
#include "KeyLineIndex.h"

#include "AsciiName.h"
#include "ProfileLine.h"

#include <algorithm>
#include <array>
#include <utility>

namespace {

constexpr unsigned kLineBits = 32;
constexpr unsigned kDigitBits = 8;
constexpr std::size_t kDigits = std::size_t{1} << kDigitBits;

std::uint64_t KeyOf(std::uint32_t hash, std::size_t line) { return std::uint64_t{hash} << kLineBits | line; }
std::uint32_t HashOfKey(std::uint64_t key) { return static_cast<std::uint32_t>(key >> kLineBits); }
std::size_t LineOfKey(std::uint64_t key) { return static_cast<std::uint32_t>(key); }

}  // namespace

void KeyLineIndex::Add(std::string_view name, std::size_t line)
{
    Keys.push_back(KeyOf(NameHash(name), line));
}

// A stable radix sort on the hash, a byte at a time: the keys come in the
// order of their lines and keep it within a hash, at a few sequential passes
// where a comparison sort of millions of keys would take several times as long.
void KeyLineIndex::Seal()
{
    std::vector<std::uint64_t> sorted(Keys.size());
    for (unsigned shift = kLineBits; shift < 64; shift += kDigitBits) {
        std::array<std::size_t, kDigits> start{};
        for (const std::uint64_t key : Keys)
            ++start[(key >> shift) & (kDigits - 1)];
        std::size_t next = 0;
        for (std::size_t& digit : start)
            next += std::exchange(digit, next);
        for (const std::uint64_t key : Keys)
            sorted[start[(key >> shift) & (kDigits - 1)]++] = key;
        Keys.swap(sorted);
    }
}

std::size_t KeyLineIndex::Find(std::string_view key, const std::vector<std::string_view>& lines) const
{
    const std::uint32_t hash = NameHash(key);
    for (auto at = std::lower_bound(Keys.begin(), Keys.end(), KeyOf(hash, 0)); at != Keys.end() && HashOfKey(*at) == hash; ++at) {
        const std::size_t line = LineOfKey(*at);
        if (SameName(ParseLine(lines[line]).Name, key))
            return line;
    }
    return lines.size();
}
