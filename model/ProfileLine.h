// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <string_view>

// One line of a private profile file, as the reader takes it.
enum class LineKind { Other, Section, Key };

struct ParsedLine {
    LineKind Kind = LineKind::Other;
    std::string_view Name;
    std::string_view Value;
};

ParsedLine ParseLine(std::string_view line);

// The name of a section header line: what stands between "[" and the first "]".
std::optional<std::string_view> SectionName(std::string_view line);

// Whether `line` can be a key line of `key`: its first bytes past the blanks
// are the name. Spares a large section the parse of every line.
bool MayHoldKey(std::string_view line, std::string_view key);

// Why a line that is no section header, key or comment is left out; null for
// the lines the reader takes and for blank lines and comments.
const char* OtherLineReason(std::string_view line);
