// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <string>
#include <vector>

// The program a link names: what starting it runs, which icon it shows, and
// whether it is a desktop entry file. The first word names it; like Windows,
// when that word is unquoted and names nothing, it is joined with the next
// words one at a time, with the blanks the link holds between them, until it
// does ("/home/me/My Apps/tool -x" names "/home/me/My Apps/tool").
struct LinkProgram {
    std::string Name;                    // as the link writes it, quotes removed
    std::string File;                    // the file: Name itself, or found on PATH; empty when none is
    bool IsDesktopEntry = false;         // File is a desktop entry file, started by its Exec
    std::vector<std::string> Arguments;  // the words after Name
};

// Nothing for an empty line or an unterminated quote. When no file is found,
// Name is the first word and File is empty.
std::optional<LinkProgram> FindLinkProgram(const std::string& commandLine);
