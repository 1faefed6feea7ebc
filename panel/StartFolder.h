// SPDX-License-Identifier: MIT
#pragma once

#include <string>

// The panel's step before a launch: it enters the folder part of the link
// and stays there. A link without a folder part, one whose folder cannot be
// entered, and a desktop entry start in `launchFolder` instead: an entry
// runs in its Path, else where the launcher runs (as GLib starts it), never
// in the entry's own folder.
void EnterStartFolder(const char* cp932Link, const std::string& launchFolder);
