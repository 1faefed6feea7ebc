// SPDX-License-Identifier: MIT
#pragma once

#include "LauncherData.h"

#include <string>

constexpr const char kSettingsFileName[] = "Kestrapad.ini";
constexpr const char kMissingValue[] = "-1:Error";

struct PanelPosition {
    int X;
    int Y;
};

// `folder` is the folder of the two data files, ending in "/".
// Saves return 1, or 0 with the reason (file and cause) in `reason`.
int LoadSettings(LauncherData& data, const std::string& folder);
int SaveSettings(const LauncherData& data, const std::string& folder, std::string& reason);
PanelPosition LoadPosition(const std::string& folder);
int SavePosition(const PanelPosition& position, const std::string& folder, std::string& reason);
