// SPDX-License-Identifier: MIT
#pragma once

#include "PanelInstance.h"

#include <string>

// The display this start shows its panel on, as X names it without the
// screen number (":0" for ":0.0"); empty when there is none.
std::string OwnDisplayName();

// What a start for a data folder that another panel holds does: asks that
// panel for `request` and returns the exit status. A panel on another display
// is not brought here: one panel per data folder holds across displays.
int AskRunningPanel(const PanelInstance& instance, PanelRequest request, const std::string& dataFolder);

// --reload and --quit: the panel of the data folder, if one runs, is asked;
// with none running there is nothing to read again or to close.
int AskPanelOfFolder(PanelRequest request);
