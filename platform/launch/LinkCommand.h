// SPDX-License-Identifier: MIT
#pragma once

#include "ProgramCall.h"

#include <optional>
#include <string>
#include <vector>

// What starting a link runs: the program the link names with the words after
// it, or, when it names a desktop entry file, that entry's command (the words
// after the file are not passed). Nothing when nothing may be started.
std::optional<ProgramCall> LinkCommand(const std::string& commandLine);

// What opening `files` (local paths) with a link runs: a desktop entry's
// command with the files in its field codes, one call per file where it
// takes one (EntryCommands); any other program once, the files after its
// words. Empty when nothing may be started.
std::vector<ProgramCall> LinkCommands(const std::string& commandLine, const std::vector<std::string>& files);
