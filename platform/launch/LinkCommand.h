#pragma once

#include "ProgramCall.h"

#include <optional>
#include <string>

// What starting a link runs: the program the link names with the words after
// it, or, when it names a desktop entry file, that entry's command (the words
// after the file are not passed). Nothing when nothing may be started.
std::optional<ProgramCall> LinkCommand(const std::string& commandLine);
