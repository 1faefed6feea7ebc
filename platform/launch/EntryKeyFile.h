// SPDX-License-Identifier: MIT
#pragma once

#include "FileReport.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

// The [Desktop Entry] group of a desktop entry file, read by the key file
// rules the desktops share, so that a file they refuse is refused here too:
// lines end at LF (a CR before it is dropped) and lose their leading blanks;
// a line is blank, a "#" comment, a [group] header or key=value; blanks
// around "=" are dropped, those at the end of a value are kept; a key given
// twice keeps its last value.
class EntryKeyFile {
public:
    // Nothing when a line is none of the above, a key stands before the
    // first group, or the first group is not [Desktop Entry]. `drops`, when
    // given, hears the line that made the file refused, the entry's keys
    // given again (the earlier line is not read) and its values that are not UTF-8.
    static std::optional<EntryKeyFile> Parse(const std::string& text, const FileDrops* drops = nullptr);

    // The value with the escapes \s \n \t \r \\ undone (another escape stays
    // as written, a backslash that ends it is dropped). Nothing when the key
    // is missing or its value is not UTF-8.
    std::optional<std::string> String(const std::string& key) const;

    // The value of key[language] for the first of `languages` that has a
    // readable one, else String(key).
    std::optional<std::string> LocaleString(const std::string& key, const std::vector<std::string>& languages) const;

    // "true" or "1", blanks at the end ignored; anything else is false.
    bool Boolean(const std::string& key) const;

private:
    std::map<std::string, std::string> values_;  // as written
};
