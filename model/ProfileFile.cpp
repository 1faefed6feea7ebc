// SPDX-License-Identifier: MIT
#include "ProfileFile.h"

#include "AsciiName.h"
#include "AtomicFile.h"
#include "FileReport.h"
#include "FixedText.h"
#include "ProfileLine.h"
#include "WholeFile.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <optional>

namespace {

constexpr const char kLineEnd[] = "\r\n";

std::string LowerName(std::string_view name)
{
    std::string lower(name);
    std::transform(lower.begin(), lower.end(), lower.begin(), AsciiLower);
    return lower;
}

}  // namespace

ProfileFile::ProfileFile() : FileText(std::make_unique<std::string>()) {}

ProfileFile ProfileFile::Read(const std::string& path)
{
    ProfileFile profile;
    std::string text;
    std::string reason;
    const WholeFileRead read = ReadWholeFile(path, text, reason);
    if (read == WholeFileRead::Read)
        profile.IndexLines(std::move(text));
    else if (read == WholeFileRead::Failed)
        FileDrops(path).WholeFile(reason + ": read as absent");
    if (FileDrops(path).IsWanted()) {
        profile.ReportedPath = path;
        profile.ReportDroppedLines();
    }
    return profile;
}

// The reader never looks at these lines: Get takes the first key of a name
// in the first section of a name that has it.
void ProfileFile::ReportDroppedLines() const
{
    const FileDrops drops(ReportedPath);
    std::map<std::string, std::size_t> firstLineOfKey;  // "section]key", lower case
    std::string_view section;
    bool inSection = false;
    for (std::size_t i = 0; i < Lines.size(); ++i) {
        const int line = static_cast<int>(i + 1);
        const ParsedLine parsed = ParseLine(Lines[i]);
        if (parsed.Kind == LineKind::Section) {
            section = parsed.Name;
            inSection = true;
        } else if (parsed.Kind == LineKind::Other) {
            if (const char* reason = OtherLineReason(Lines[i]))
                drops.Line(line, reason);
        } else if (!inSection) {
            drops.Line(line, "key before the first section: skipped");
        } else {
            const auto [first, isFirst] = firstLineOfKey.emplace(LowerName(section) + "]" + LowerName(parsed.Name), line);
            if (!isFirst)
                drops.Line(line, "[" + std::string(section) + "] " + std::string(parsed.Name) + " is given on line " +
                                     std::to_string(first->second) + " already: skipped");
        }
    }
}

bool ProfileFile::Load(const std::string& path, ProfileFile& profile, std::string& reason)
{
    profile = ProfileFile();
    std::string text;
    switch (ReadWholeFile(path, text, reason)) {
    case WholeFileRead::Missing:
        return true;
    case WholeFileRead::Failed:
        return false;
    case WholeFileRead::Read:
        break;
    }
    profile.IndexLines(std::move(text));
    return true;
}

// A line ends at LF; a CR right before the LF belongs to the line end.
void ProfileFile::IndexLines(std::string text)
{
    *FileText = std::move(text);
    const std::string_view all(*FileText);
    // One count first spares the index its growth: a large file is never held twice.
    Lines.reserve(static_cast<std::size_t>(std::count(all.begin(), all.end(), '\n')) + 1);
    std::size_t start = 0;
    while (start < all.size()) {
        std::size_t end = all.find('\n', start);
        if (end == std::string_view::npos)
            end = all.size();
        std::size_t contentEnd = end;
        if (contentEnd > start && all[contentEnd - 1] == '\r')
            --contentEnd;
        const std::string_view line = all.substr(start, contentEnd - start);
        if (SectionName(line))
            SectionLines.push_back(Lines.size());
        Lines.push_back(line);
        start = end + 1;
    }
    Sections.Reserve(SectionLines.size());
    for (const std::size_t header : SectionLines)
        Sections.Add(*SectionName(Lines[header]));
}

std::string_view ProfileFile::Own(std::string line)
{
    AddedLines.push_back(std::move(line));
    return AddedLines.back();
}

std::size_t ProfileFile::SectionEnd(std::size_t s) const
{
    return s + 1 < SectionLines.size() ? SectionLines[s + 1] : Lines.size();
}

std::size_t ProfileFile::NextSection(const std::string& section, std::size_t from) const
{
    const std::uint32_t hash = NameHash(section);
    std::size_t s = Sections.Candidate(hash, from);
    while (s != SectionIndex::kNone && !SameName(*SectionName(Lines[SectionLines[s]]), section))
        s = Sections.Candidate(hash, s + 1);
    return s;
}

// Every section of that name counts, in the order of the file: a key is read
// from the first of them that holds it.
std::size_t ProfileFile::FindKey(const std::string& section, const std::string& key) const
{
    const auto repeated = RepeatedKeys.find(LowerName(section));
    if (repeated != RepeatedKeys.end())
        return repeated->second.Find(key, Lines);
    const std::size_t first = NextSection(section, 0);
    if (first == SectionIndex::kNone)
        return Lines.size();
    if (NextSection(section, first + 1) != SectionIndex::kNone && Lines.size() <= KeyLineIndex::kMostLines)
        return RepeatedSectionKeys(section, first).Find(key, Lines);
    // One section, or more lines than the index can number: section by section.
    for (std::size_t s = first; s != SectionIndex::kNone; s = NextSection(section, s + 1)) {
        const std::size_t i = FindKeyIn(s, key);
        if (i < Lines.size())
            return i;
    }
    return Lines.size();
}

std::size_t ProfileFile::FindKeyIn(std::size_t s, const std::string& key) const
{
    for (std::size_t i = SectionLines[s] + 1; i < SectionEnd(s); ++i) {
        if (!MayHoldKey(Lines[i], key))
            continue;
        const ParsedLine parsed = ParseLine(Lines[i]);
        if (parsed.Kind == LineKind::Key && SameName(parsed.Name, key))
            return i;
    }
    return Lines.size();
}

// One walk of the sections of the name, after a count of the lines of every
// section whose hash agrees: a bound that lets the keys be held at once.
const KeyLineIndex& ProfileFile::RepeatedSectionKeys(const std::string& section, std::size_t first) const
{
    const std::uint32_t hash = NameHash(section);
    std::size_t lines = 0;
    for (std::size_t s = first; s != SectionIndex::kNone; s = Sections.Candidate(hash, s + 1))
        lines += SectionEnd(s) - SectionLines[s] - 1;
    KeyLineIndex keys;
    keys.Reserve(lines);
    // Repeats are mostly copies of one header line: those need no parse.
    const std::string_view firstHeader = Lines[SectionLines[first]];
    for (std::size_t s = first; s != SectionIndex::kNone; s = Sections.Candidate(hash, s + 1)) {
        const std::string_view header = Lines[SectionLines[s]];
        if (header != firstHeader && !SameName(*SectionName(header), section))
            continue;
        for (std::size_t i = SectionLines[s] + 1; i < SectionEnd(s); ++i) {
            const ParsedLine parsed = ParseLine(Lines[i]);
            if (parsed.Kind == LineKind::Key)
                keys.Add(parsed.Name, i);
        }
    }
    keys.Seal();
    return RepeatedKeys.emplace(LowerName(section), std::move(keys)).first->second;
}

std::string ProfileFile::Get(const std::string& section, const std::string& key,
                             const std::string& defaultValue, std::size_t bufferSize) const
{
    const std::size_t i = FindKey(section, key);
    const std::string_view found = i < Lines.size() ? ParseLine(Lines[i]).Value : std::string_view(defaultValue);
    if (bufferSize == 0)
        return std::string();
    const std::size_t kept = SafeCutLength(found.data(), found.size(), bufferSize - 1);
    if (kept < found.size() && i < Lines.size() && !ReportedPath.empty())
        FileDrops(ReportedPath).Line(static_cast<int>(i + 1), "[" + section + "] " + key + " longer than " +
                                                                    std::to_string(bufferSize - 1) + " bytes: cut");
    return std::string(found.substr(0, kept));
}

int ProfileFile::LineOf(const std::string& section, const std::string& key) const
{
    const std::size_t i = FindKey(section, key);
    return i < Lines.size() && AddedLines.empty() ? static_cast<int>(i + 1) : 0;
}

// Only the first section of that name is written to, as the Windows writer does.
void ProfileFile::Set(const std::string& section, const std::string& key, const std::string& value)
{
    ReportedPath.clear();
    RepeatedKeys.clear();
    const std::size_t s = NextSection(section, 0);
    if (s == SectionIndex::kNone) {
        SectionLines.push_back(Lines.size());
        Lines.push_back(Own("[" + section + "]"));
        Sections.Add(*SectionName(Lines.back()));
        Lines.push_back(Own(key + "=" + value));
        return;
    }
    std::size_t insertAt = SectionLines[s] + 1;
    for (std::size_t i = insertAt; i < SectionEnd(s); ++i) {
        const ParsedLine parsed = ParseLine(Lines[i]);
        if (parsed.Kind != LineKind::Key)
            continue;
        if (SameName(parsed.Name, key)) {
            Lines[i] = Own(std::string(parsed.Name) + "=" + value);
            return;
        }
        insertAt = i + 1;
    }
    Lines.insert(Lines.begin() + static_cast<std::ptrdiff_t>(insertAt), Own(key + "=" + value));
    for (std::size_t later = s + 1; later < SectionLines.size(); ++later)
        ++SectionLines[later];
}

bool ProfileFile::Write(const std::string& path, std::string& reason) const
{
    return ReplaceFile(path, Text(), reason);
}

std::string ProfileFile::Text() const
{
    std::size_t size = 0;
    for (const std::string_view line : Lines)
        size += line.size() + std::strlen(kLineEnd);
    std::string text;
    text.reserve(size);
    for (const std::string_view line : Lines) {
        text.append(line.data(), line.size());
        text += kLineEnd;
    }
    return text;
}
