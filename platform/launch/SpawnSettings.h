// SPDX-License-Identifier: MIT
#pragma once

#include <spawn.h>

#include <string>
#include <vector>

// How a program starts, whatever the panel itself inherited: its own session
// (so it outlives the panel), every signal at its default action and none
// blocked (a panel started from a script with "&" ignores SIGINT and SIGQUIT,
// and a program must not inherit that), /dev/null as input, none of the
// panel's descriptors past stderr (the display connection, files), the
// entry's folder if it names one, and the given environment.
class SpawnSettings {
public:
    SpawnSettings(const std::string& workDir, std::vector<std::string> environment);
    ~SpawnSettings();
    SpawnSettings(const SpawnSettings&) = delete;
    SpawnSettings& operator=(const SpawnSettings&) = delete;

    // The environment in posix_spawn's form, ending in null.
    char* const* Environment() { return EnvironmentPointers.data(); }

    posix_spawnattr_t Attributes;
    posix_spawn_file_actions_t Actions;
    bool Ready = false;

private:
    std::vector<std::string> EnvironmentTexts;
    std::vector<char*> EnvironmentPointers;
};
