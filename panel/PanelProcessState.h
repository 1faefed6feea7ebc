// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

// State of the process rather than of one panel: whether the icon area is
// open (or opening) and which tab was released last.
extern int IconAreaOpen;
extern std::int16_t LastTabPage;

// Back to the program's start: area closed, no tab, no edge held.
void ResetPanelProcessState();
