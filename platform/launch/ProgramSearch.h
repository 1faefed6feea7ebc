// SPDX-License-Identifier: MIT
#pragma once

#include <functional>
#include <optional>
#include <string>

// A regular file that the user may execute.
bool IsExecutableFile(const std::string& path);

// The file that starting `name` executes, as execvp finds it: a name with a
// "/" is that path; any other name is looked up on PATH (/bin:/usr/bin when
// PATH is unset), where an empty element stands for the working directory.
std::optional<std::string> FindExecutable(const std::string& name);

// FindExecutable, or a stand-in for it in tests.
using ProgramFinder = std::function<std::optional<std::string>(const std::string& name)>;
