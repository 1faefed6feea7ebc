// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <vector>

// A program to start: the file, its arguments and the folder it runs in.
struct ProgramCall {
    std::string Path;               // the file to execute
    std::vector<std::string> Argv;  // argv[0] is the program as written
    std::string WorkDir;            // empty: the panel's working directory
};
