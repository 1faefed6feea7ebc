// SPDX-License-Identifier: MIT
#include "ProfileLine.h"

#include "AsciiName.h"

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view Trim(std::string_view text)
{
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

// One pair of surrounding double quotes is dropped, as the Windows reader does.
std::string_view Unquote(std::string_view value)
{
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
        return value.substr(1, value.size() - 2);
    return value;
}

}  // namespace

std::optional<std::string_view> SectionName(std::string_view line)
{
    const std::string_view text = Trim(line);
    if (text.empty() || text[0] != '[')
        return std::nullopt;
    const std::size_t close = text.find(']');
    if (close == std::string_view::npos)
        return std::nullopt;
    return Trim(text.substr(1, close - 1));
}

ParsedLine ParseLine(std::string_view line)
{
    ParsedLine parsed;
    const std::string_view text = Trim(line);
    if (text.empty() || text[0] == ';')
        return parsed;
    if (text[0] == '[') {
        if (const std::optional<std::string_view> name = SectionName(text)) {
            parsed.Kind = LineKind::Section;
            parsed.Name = *name;
        }
        return parsed;
    }
    const std::size_t equals = text.find('=');
    if (equals != std::string_view::npos) {
        parsed.Kind = LineKind::Key;
        parsed.Name = Trim(text.substr(0, equals));
        parsed.Value = Unquote(Trim(text.substr(equals + 1)));
    }
    return parsed;
}

bool MayHoldKey(std::string_view line, std::string_view key)
{
    std::size_t start = 0;
    while (start < line.size() && IsBlank(line[start]))
        ++start;
    return line.size() - start > key.size() && SameName(line.substr(start, key.size()), key);
}

const char* OtherLineReason(std::string_view line)
{
    const std::string_view text = Trim(line);
    if (text.empty() || text[0] == ';')
        return nullptr;
    if (text[0] == '[')
        return "section header without a closing ']': skipped";
    return "neither a section, a key nor a comment: skipped";
}
