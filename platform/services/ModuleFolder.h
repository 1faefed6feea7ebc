// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <vector>

// A data file of a read-only install that could not be copied to the user's
// folder: `Reason` is "<path>: <cause>", as a failed save gives it.
struct StartingCopyFailure {
    const char* FileName;
    std::string Reason;
};

// The folder of the running executable (readlink of /proc/self/exe), ending in "/".
std::string GetModuleFolder();

// The folder of the two data files: `programFolder` when it can be written,
// else $XDG_CONFIG_HOME/kestrapad/ (or ~/.config/kestrapad/), made when missing,
// with a copy of each data file of `programFolder` that it lacks. Each copy
// that fails goes to `failures`; it is tried again at the next start.
std::string ChooseDataFolder(const std::string& programFolder, std::vector<StartingCopyFailure>* failures = nullptr);

// _chdir with a code page 932 path; false when the folder cannot be entered.
bool ChangeDirectory(const char* cp932Folder);
