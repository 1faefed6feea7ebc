// SPDX-License-Identifier: MIT
#pragma once

#include "EntryPlacement.h"

// --add FILE: the running panel of the data folder registers the file and
// says where it went; with none running, the two files are read, changed
// and saved here, under the lock a panel holds, as the panel would. Prints
// where it went on stdout and returns 0, or prints why not on stderr and
// returns 1 with nothing written.
int AddFromCommandLine(const char* file, const PlacementTarget& target);
