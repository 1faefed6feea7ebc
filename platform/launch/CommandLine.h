// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

// One word of a command line after quote removal, and where it stands in the
// line. `Plain` is true when the word was written without any quote or
// backslash, so it may be a piece of an unquoted path that contains spaces.
struct CommandWord {
    std::string Text;
    std::size_t Begin = 0;  // offset of its first character in the line
    std::size_t End = 0;    // one past its last character
    bool Plain = true;
};

// Splits a (UTF-8) command line into words the way a POSIX shell splits
// words: space, tab and newline separate (a carriage return is part of a
// word), single quotes keep everything, double quotes keep everything but the
// escapes \" \\ \$ \` and a backslash keeps the next character; a backslash
// before a newline removes both. Nothing is expanded: $, `, ~, #, globs,
// ; | & < > are plain text. Nothing for an unterminated quote.
std::optional<std::vector<CommandWord>> SplitCommandLine(const std::string& commandLine);

// The words' texts alone.
std::vector<std::string> WordTexts(const std::vector<CommandWord>& words);
