// SPDX-License-Identifier: MIT
#pragma once

#include <string>

// Where a program starts when its link names no folder it can enter (a
// Quick entry, a bare program name): the folder the panel was started in,
// unless that is the program's own folder (a menu entry or a script that
// entered it), which is no place for the user's programs; then the home
// folder. Ends in "/". Taken once at start-up.
std::string ChooseLaunchFolder(const std::string& programFolder);

// chdir with a path in the locale's encoding; false when it cannot be entered.
bool EnterFolder(const std::string& folder);
