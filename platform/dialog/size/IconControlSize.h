// SPDX-License-Identifier: MIT
#pragma once

// The icon control's size: a 32 x 32 icon area inside a sunken client edge.
constexpr int kIconControlSize = 36;
constexpr int kIconSize = 32;
constexpr int kClientEdgeWidth = 2;  // the sunken edge around the icon area
