// SPDX-License-Identifier: MIT
#include "EntryKeyFile.h"

namespace {

// Reads the text of a desktop entry file into a map from key to raw value and answers typed
// lookups from that map. Parse walks the text line by line, checks the syntax in every group but
// stores only the keys of the entry group, and tells a drop recorder what it leaves out. The UTF-8
// check and the undoing of escapes wait until String or LocaleString asks for a key, so a badly
// encoded value loses that key and not the whole file.
constexpr const char kEntryGroupName[] = "Desktop Entry";

// A fixed ASCII set, independent of the locale: a byte of a multi-byte UTF-8 character never
// counts as blank.
bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool IsControl(char c)
{
    // Without the cast, bytes from 0x80 up would be negative where char is signed and would pass
    // as control characters.
    return static_cast<unsigned char>(c) < 0x20 || c == 0x7f;
}

// "[name]" with nothing but blanks after it; a name holds no brackets or
// control characters.
std::optional<std::string> GroupName(const std::string& line)
{
    const std::size_t close = line.find(']');
    if (line.empty() || line[0] != '[' || close == std::string::npos)
        return std::nullopt;
    // `close` is the first bracket, so "[a]b]" is refused here for the "b]" after it.
    if (line.find_first_not_of(" \t", close + 1) != std::string::npos)
        return std::nullopt;
    const std::string name = line.substr(1, close - 1);
    for (const char c : name)
        if (c == '[' || IsControl(c))
            return std::nullopt;
    return name.empty() ? std::nullopt : std::optional<std::string>(name);
}

// Whether `text` is well-formed UTF-8: no overlong forms, surrogates or
// code points past U+10FFFF.
bool IsUtf8(const std::string& text)
{
    // Each pass consumes one whole character; `i` always stands on a lead byte.
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char lead = static_cast<unsigned char>(text[i]);
        int length = 0;
        unsigned int lowest = 0;
        if (lead < 0x80) {
            // 0xc0 and 0xc1 could only begin overlong forms, and leads above 0xf4 only code points
            // past the limit, so the ranges below leave them out.
            ++i;
            continue;
        } else if (lead >= 0xc2 && lead <= 0xdf) {
            length = 2, lowest = 0x80;
        } else if (lead >= 0xe0 && lead <= 0xef) {
            length = 3, lowest = 0x800;
        } else if (lead >= 0xf0 && lead <= 0xf4) {
            length = 4, lowest = 0x10000;
        } else {
            return false;
        }
        // Must come before the loop below, which reads up to text[i + length - 1].
        if (i + length > text.size())
            return false;
        // The mask keeps the lead's payload bits: 0x1f, 0x0f or 0x07 for lengths 2, 3 and 4. E3 81
        // 82 starts as 3, becomes 0xc1, then 0x3042.
        unsigned int code = lead & (0x7f >> length);
        for (int k = 1; k < length; ++k) {
            const unsigned char next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xc0) != 0x80)
                return false;
            code = (code << 6) | (next & 0x3f);
        }
        // Catches what the lead byte alone cannot: E0 80 80 decodes to 0, below 0x800; ED A0 80
        // gives the surrogate 0xd800; F4 90 80 80 gives 0x110000.
        if (code < lowest || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff))
            return false;
        i += length;
    }
    return true;
}

// As the desktops read it: another escape stays as written, and a backslash
// that ends the value is dropped.
std::string Unescaped(const std::string& value)
{
    std::string text;
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] != '\\') {
            text += value[i];
            continue;
        }
        // Steps onto the escaped character, so the second backslash of a pair is not taken as the
        // start of another escape.
        if (++i == value.size())
            break;
        switch (value[i]) {
        case 's': text += ' '; break;
        case 'n': text += '\n'; break;
        case 't': text += '\t'; break;
        case 'r': text += '\r'; break;
        case '\\': text += '\\'; break;
        default: text += {'\\', value[i]}; break;
        }
    }
    return text;
}

// What the reader leaves out of one entry file, for the file report.
class EntryLineDrops {
public:
    // An unwanted report is stored as null, so the methods test one pointer and no line numbers
    // are gathered for nobody.
    explicit EntryLineDrops(const FileDrops* drops) : Drops(drops != nullptr && drops->IsWanted() ? drops : nullptr) {}

    // Returns nullopt so that Parse can report and refuse in one return statement.
    std::nullopt_t Refused(int line, const char* reason) const
    {
        if (Drops != nullptr)
            Drops->Line(line, std::string(reason) + ": the entry is not read");
        return std::nullopt;
    }

    void Key(const std::string& key, const std::string& value, int line)
    {
        if (Drops == nullptr)
            return;
        // emplace leaves an existing key alone and returns its position, which still holds the
        // earlier line.
        const auto [earlier, isFirst] = LineOfKey.emplace(key, line);
        if (!isFirst) {
            Drops->Line(earlier->second, key + " is given again on line " + std::to_string(line) + ": not read");
            earlier->second = line;
        }
        if (!IsUtf8(value))
            Drops->Line(line, key + " is not UTF-8: taken as missing");
    }

private:
    const FileDrops* Drops;
    std::map<std::string, int> LineOfKey;
};

}  // namespace

std::optional<EntryKeyFile> EntryKeyFile::Parse(const std::string& text, const FileDrops* reported)
{
    EntryLineDrops drops(reported);
    EntryKeyFile file;
    // Empty until the first header, which tells "before any group" from "in another group".
    std::optional<std::string> group;
    bool firstGroupIsEntry = false;
    int lineNumber = 0;
    std::size_t start = 0;
    while (start < text.size()) {
        ++lineNumber;
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        // Only a CR before an LF is part of the line end; one at the end of an unterminated last
        // line stays in the value.
        if (end < text.size() && !line.empty() && line.back() == '\r')
            line.pop_back();
        start = end + 1;

        std::size_t first = 0;
        while (first < line.size() && IsSpace(line[first]))
            ++first;
        line.erase(0, first);
        if (line.empty() || line[0] == '#')
            continue;
        if (line[0] == '[') {
            const std::optional<std::string> name = GroupName(line);
            if (!name)
                return drops.Refused(lineNumber, "group header that is not [name]");
            // Decided by the first header alone; later groups may have any name.
            if (!group)
                firstGroupIsEntry = *name == kEntryGroupName;
            if (!firstGroupIsEntry)
                return drops.Refused(lineNumber, "the first group is not [Desktop Entry]");
            group = name;
            continue;
        }
        const std::size_t equals = line.find('=');
        if (equals == std::string::npos)
            return drops.Refused(lineNumber, "neither a group, a key nor a comment");
        if (equals == 0)
            return drops.Refused(lineNumber, "value without a key");
        if (!group)
            return drops.Refused(lineNumber, "key before the first group");
        // Lines of other groups are dropped only after the syntax checks above, so a malformed one
        // still refuses the file. A repeated entry group adds to the same map.
        if (*group != kEntryGroupName)
            continue;
        // The line starts with a non-blank and "=" is not first, so the key keeps at least one
        // character. "Name = a b " gives the key "Name" and the value "a b " with its last blank.
        std::size_t keyEnd = equals;
        while (keyEnd > 0 && IsSpace(line[keyEnd - 1]))
            --keyEnd;
        std::size_t valueStart = equals + 1;
        while (valueStart < line.size() && (line[valueStart] == ' ' || line[valueStart] == '\t'))
            ++valueStart;
        const std::string key = line.substr(0, keyEnd);
        drops.Key(key, line.substr(valueStart), lineNumber);
        // Assignment rather than emplace, so the last value of a repeated key wins.
        file.values_[key] = line.substr(valueStart);
    }
    // Reached only when the text held no header at all, such as an empty file or one of comments.
    if (!firstGroupIsEntry)
        return drops.Refused(kWholeFile, "no group");
    return file;
}

std::optional<std::string> EntryKeyFile::String(const std::string& key) const
{
    const auto found = values_.find(key);
    if (found == values_.end() || !IsUtf8(found->second))
        return std::nullopt;
    return Unescaped(found->second);
}

std::optional<std::string> EntryKeyFile::LocaleString(const std::string& key, const std::vector<std::string>& languages) const
{
    // The caller's order is the priority: with "ja_JP" and "ja", Name[ja_JP] is tried, then
    // Name[ja], then Name. A value that is not UTF-8 counts as missing, so the search goes on.
    for (const std::string& language : languages)
        if (std::optional<std::string> value = String(key + "[" + language + "]"))
            return value;
    return String(key);
}

bool EntryKeyFile::Boolean(const std::string& key) const
{
    const auto found = values_.find(key);
    if (found == values_.end())
        return false;
    // Works on a copy of the raw value, with no escapes undone; Parse keeps blanks at the end, so
    // they are trimmed here.
    std::string value = found->second;
    while (!value.empty() && IsSpace(value.back()))
        value.pop_back();
    return value == "true" || value == "1";
}
