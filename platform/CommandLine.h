#pragma once

#include <optional>
#include <string>
#include <vector>

// One word of a command line after quote removal. `Plain` is true when the
// word was written without any quote or backslash, so it may be a piece of
// an unquoted path that contains spaces.
struct CommandWord {
    std::string Text;
    bool Plain;
};

// Splits a (UTF-8) command line into words the way a POSIX shell splits
// words: blanks separate, single quotes keep everything, double quotes keep
// everything but the escapes \" \\ \$ \` and a backslash keeps the next
// character. Nothing is expanded: $, `, ~, globs, ; | & < > are plain text.
// Nothing for an unterminated quote.
std::optional<std::vector<CommandWord>> SplitCommandLine(const std::string& commandLine);
