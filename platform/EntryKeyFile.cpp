/*
 * Reads the text of a desktop entry in one pass, keeping the raw values of its main group in a
 * map, and decodes them only when asked. A malformed line anywhere makes Parse give nothing, while
 * a value that is not UTF-8 fails only the lookup of its own key. String is the base lookup and
 * LocaleString builds on it; Boolean reads the raw value itself.
 */
#include "EntryKeyFile.h"

namespace {

constexpr const char kEntryGroupName[] = "Desktop Entry";

bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool IsControl(char c)
{
    // Without the cast, bytes of 0x80 and up would be negative where char is signed and count as
    // control characters.
    return static_cast<unsigned char>(c) < 0x20 || c == 0x7f;
}

// "[name]" with nothing but blanks after it; a name holds no brackets or
// control characters.
std::optional<std::string> GroupName(const std::string& line)
{
    const std::size_t close = line.find(']');
    if (line.empty() || line[0] != '[' || close == std::string::npos)
        return std::nullopt;
    // The first ']' closes the name, so "[a]b]" fails here on the "b".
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
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char lead = static_cast<unsigned char>(text[i]);
        int length = 0;
        unsigned int lowest = 0;
        if (lead < 0x80) {
            ++i;
            continue;
        } else if (lead >= 0xc2 && lead <= 0xdf) {
            // 0xc0 and 0xc1 could only begin overlong forms and 0x80 to 0xbf only continue a
            // character, so they fall through to the refusal.
            length = 2, lowest = 0x80;
        } else if (lead >= 0xe0 && lead <= 0xef) {
            length = 3, lowest = 0x800;
        } else if (lead >= 0xf0 && lead <= 0xf4) {
            length = 4, lowest = 0x10000;
        } else {
            return false;
        }
        if (i + length > text.size())
            return false;
        // The mask keeps the lead byte's payload: 0x1f, 0x0f or 0x07 for lengths 2, 3 and 4. For
        // e3 81 82 the code goes 0x3, 0xc1, 0x3042.
        unsigned int code = lead & (0x7f >> length);
        for (int k = 1; k < length; ++k) {
            const unsigned char next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xc0) != 0x80)
                return false;
            code = (code << 6) | (next & 0x3f);
        }
        // The bytes e0 80 80 decode to 0, below the 0x800 a three-byte form must reach, and are
        // refused as overlong.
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

}  // namespace

std::optional<EntryKeyFile> EntryKeyFile::Parse(const std::string& text)
{
    EntryKeyFile file;
    std::optional<std::string> group;
    bool firstGroupIsEntry = false;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        // Only a line that ends in a newline loses its '\r'; a last line without one keeps it.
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
                return std::nullopt;
            // The group is unset only at the first header, so later headers cannot change this
            // answer.
            if (!group)
                firstGroupIsEntry = *name == kEntryGroupName;
            group = name;
            continue;
        }
        const std::size_t equals = line.find('=');
        // This comes before the group check, so a line without '=' or with an empty key spoils the
        // file even in a group that is otherwise skipped.
        if (equals == std::string::npos || equals == 0 || !group)
            return std::nullopt;
        if (*group != kEntryGroupName)
            continue;
        std::size_t keyEnd = equals;
        while (keyEnd > 0 && IsSpace(line[keyEnd - 1]))
            --keyEnd;
        std::size_t valueStart = equals + 1;
        while (valueStart < line.size() && (line[valueStart] == ' ' || line[valueStart] == '\t'))
            ++valueStart;
        // A repeated key takes its last value, also across repeated entry groups. Trailing blanks
        // stay in the value.
        file.values_[line.substr(0, keyEnd)] = line.substr(valueStart);
    }
    if (!firstGroupIsEntry)
        return std::nullopt;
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
    // The order of the languages is the order of preference: with "ja" first, "Name[ja]" is tried
    // first. A value that is not UTF-8 is passed over for the next language, but an empty one is
    // returned.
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
    // Blanks at the end are dropped here because Parse keeps them; escapes are not decoded.
    std::string value = found->second;
    while (!value.empty() && IsSpace(value.back()))
        value.pop_back();
    return value == "true" || value == "1";
}
