// SPDX-License-Identifier: MIT
#pragma once

#include "KeyLineIndex.h"
#include "SectionIndex.h"

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// A private profile (INI) file held in memory: the two operations of the
// Windows private profile API, with every line of the file kept in place.
// Section and key names match without regard to ASCII case. Lines are read
// with CR LF or LF and written with CR LF.
//
// The file is read once and kept as it was read; its lines are views into
// that text and the section headers are indexed, so that a large file costs
// little more than its own size and a look-up reads only its own sections.
class ProfileFile {
public:
    ProfileFile();
    ProfileFile(ProfileFile&&) = default;
    ProfileFile& operator=(ProfileFile&&) = default;
    // The lines point into the text this object holds.
    ProfileFile(const ProfileFile&) = delete;
    ProfileFile& operator=(const ProfileFile&) = delete;

    // Reads `path`; a missing or unreadable file gives an empty profile.
    // Lines that hold no section, key or comment, keys before the first
    // section and keys given again go to the file report, and so do the
    // values Get cuts.
    static ProfileFile Read(const std::string& path);

    // Reads `path` for a save that must not lose what the file holds: a
    // missing file gives an empty profile, any other failure returns false
    // with "<path>: <cause>" in `reason`.
    static bool Load(const std::string& path, ProfileFile& profile, std::string& reason);

    // The value of `key` in `section`, cut to `bufferSize` - 1 bytes (never
    // inside a double-byte character); `defaultValue` when the section or
    // the key is missing. An empty value is an empty text.
    std::string Get(const std::string& section, const std::string& key,
                    const std::string& defaultValue, std::size_t bufferSize) const;

    // The line (from 1) of the file that Get reads `key` of `section` from;
    // 0 when no line holds it or lines have been set since the file was read.
    int LineOf(const std::string& section, const std::string& key) const;

    // Sets the key, adding a missing section at the end of the file and a
    // missing key at the end of its section.
    void Set(const std::string& section, const std::string& key, const std::string& value);

    // Replaces `path` atomically (temporary file in the same folder, flush,
    // rename). Returns false and fills `reason` when that fails.
    bool Write(const std::string& path, std::string& reason) const;

    std::string Text() const;

private:
    void IndexLines(std::string text);
    std::string_view Own(std::string line);
    // One past the last line of the section whose header is SectionLines[s].
    std::size_t SectionEnd(std::size_t s) const;
    // The first section named `section` from the section `from` on, or SectionIndex::kNone.
    std::size_t NextSection(const std::string& section, std::size_t from) const;
    // The index in Lines of the line Get reads, or Lines.size().
    std::size_t FindKey(const std::string& section, const std::string& key) const;
    // The index in Lines of the first `key` of the section SectionLines[s], or Lines.size().
    std::size_t FindKeyIn(std::size_t s, const std::string& key) const;
    // The keys of every section named as SectionLines[first], the first section of its name.
    const KeyLineIndex& RepeatedSectionKeys(const std::string& section, std::size_t first) const;
    void ReportDroppedLines() const;

    std::unique_ptr<std::string> FileText;  // the file as read
    std::deque<std::string> AddedLines;     // lines made by Set; a deque keeps them in place
    std::vector<std::string_view> Lines;
    std::vector<std::size_t> SectionLines;  // indices in Lines of the section headers, ascending
    SectionIndex Sections;                  // the hashes of their names
    // By lower-case name, for the names of more than one section; made at the
    // first look-up of the name and dropped by Set, which moves lines. Filled
    // by const look-ups: a profile is read by one thread at a time.
    mutable std::map<std::string, KeyLineIndex> RepeatedKeys;
    std::string ReportedPath;  // the file whose lines Lines still are, when its cuts are reported
};
