// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <vector>

// Sets a variable for the panel's own use, such as the platform it asks Qt
// for, that the programs it starts must not inherit: they start with the
// user's environment, not with the panel's choices.
void SetPanelOnlyVariable(const char* name, const char* value);

// The environment of a program about to start ("NAME=value" texts): the
// panel's own without the variables set by SetPanelOnlyVariable and without
// the startup tokens of the panel's own launch (each is for one launch
// only), then `additions`, which replace any variable of the same name.
std::vector<std::string> ChildEnvironment(const std::vector<std::string>& additions);
