#pragma once

#include <string>

// The folder of the running executable (readlink of /proc/self/exe), ending in "/".
std::string GetModuleFolder();

// The folder of the two data files: `programFolder` when it can be written,
// else $XDG_CONFIG_HOME/kestrapad/ (or ~/.config/kestrapad/), made when missing,
// with a copy of each data file of `programFolder` that it lacks.
std::string ChooseDataFolder(const std::string& programFolder);

// _chdir with a code page 932 path; false when the folder cannot be entered.
bool ChangeDirectory(const char* cp932Folder);
