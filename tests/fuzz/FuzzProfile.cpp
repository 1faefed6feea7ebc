// SPDX-License-Identifier: MIT
// A private profile file of any shape, looked up by every section and key name
// it holds: each answer must be the one of a plain walk of its lines (the
// first key of that name in the first section of that name holding it), as
// read and again after a Set has moved its lines.
#include "AsciiName.h"
#include "FuzzFolder.h"
#include "ProfileFile.h"
#include "ProfileLine.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Each answer is checked against a walk of every line: a few names keep inputs quick.
constexpr std::size_t kMostNamesAsked = 8;
constexpr std::size_t kWholeValue = 1 << 20;
constexpr const char kAbsent[] = "\x01" "absent";

std::vector<std::string_view> LinesOf(std::string_view text)
{
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = std::min(text.find('\n', start), text.size());
        std::size_t contentEnd = end;
        if (contentEnd > start && text[contentEnd - 1] == '\r')
            --contentEnd;
        lines.push_back(text.substr(start, contentEnd - start));
        start = end + 1;
    }
    return lines;
}

// The index of the line a key is read from, or lines.size().
std::size_t WalkedKey(const std::vector<std::string_view>& lines, std::string_view section, std::string_view key)
{
    bool inSection = false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const ParsedLine parsed = ParseLine(lines[i]);
        if (parsed.Kind == LineKind::Section)
            inSection = SameName(parsed.Name, section);
        else if (inSection && parsed.Kind == LineKind::Key && SameName(parsed.Name, key))
            return i;
    }
    return lines.size();
}

struct Names {
    std::vector<std::string> Sections;
    std::vector<std::string> Keys;
};

// The names the file holds, each also in upper case, and one it lacks.
Names NamesOf(const std::vector<std::string_view>& lines)
{
    Names names;
    for (const std::string_view line : lines) {
        const ParsedLine parsed = ParseLine(line);
        std::vector<std::string>& list = parsed.Kind == LineKind::Section ? names.Sections : names.Keys;
        if (parsed.Kind == LineKind::Other || list.size() >= kMostNamesAsked)
            continue;
        list.emplace_back(parsed.Name);
        std::string upper(parsed.Name);
        std::transform(upper.begin(), upper.end(), upper.begin(), [](char c) {
            return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
        });
        list.push_back(upper);
    }
    names.Keys.emplace_back("absent");
    return names;
}

void RequireWalkedAnswers(const ProfileFile& profile, const std::string& text, bool linesAsRead)
{
    const std::vector<std::string_view> lines = LinesOf(text);
    const Names names = NamesOf(lines);
    for (const std::string& section : names.Sections) {
        for (const std::string& key : names.Keys) {
            const std::size_t walked = WalkedKey(lines, section, key);
            const std::string expected =
                walked < lines.size() ? std::string(ParseLine(lines[walked]).Value) : std::string(kAbsent);
            if (profile.Get(section, key, kAbsent, kWholeValue) != expected)
                std::abort();
            const int line = walked < lines.size() && linesAsRead ? static_cast<int>(walked + 1) : 0;
            if (profile.LineOf(section, key) != line)
                std::abort();
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string path = WriteInput("Fuzz.ini", data, size);
    const std::string text(reinterpret_cast<const char*>(data), size);
    ProfileFile profile = ProfileFile::Read(path);
    RequireWalkedAnswers(profile, text, true);

    // A key set in the first section of the first name moves every line after it.
    const std::vector<std::string_view> lines = LinesOf(text);
    const Names names = NamesOf(lines);
    if (names.Sections.empty())
        return 0;
    profile.Set(names.Sections.front(), names.Keys.front(), "set");
    RequireWalkedAnswers(profile, profile.Text(), false);
    return 0;
}
