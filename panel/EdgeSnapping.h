// SPDX-License-Identifier: MIT
#pragma once

#include "PanelGeometry.h"

#include <vector>

// Where each edge would lie without holding, as a distance from its line,
// while that edge is held. Kept from one move to the next.
struct SnapOffsets {
    int SnapOffsetLeft = 0;
    int SnapOffsetRight = 0;
    int SnapOffsetTop = 0;
    int SnapOffsetBottom = 0;
};

// The process's one set of offsets, used by every move of the panel.
extern SnapOffsets PanelSnapOffsets;

// Adjusts a proposed window rectangle (screen pixels, right and bottom
// excluded) so that its four edges stick to those of `workArea`, the work
// area of the monitor the panel is on, within 15 pixels inclusive. Left,
// right, top, bottom in that order; the size never changes.
void StickToEdges(Rect& proposed, const Rect& workArea, SnapOffsets& offsets);

// A saved position may lie on no monitor any more (a screen unplugged since):
// a rectangle that meets none of `monitors` is moved, keeping its size, into
// the work area of the nearest one (`workAreas` holds one per monitor).
// Any other rectangle is left where it is.
Rect BringOntoMonitors(const Rect& rect, const std::vector<Rect>& monitors, const std::vector<Rect>& workAreas);

// How much of the part of the panel that starts a move stays on a monitor,
// across and down, however the panel is moved: less, and it could not be
// taken hold of again.
constexpr int kGrabMargin = 8;

// `rect` moved the least so that `grabArea` (panel pixels: the part that
// starts a move) keeps kGrabMargin pixels both ways on one of `monitors`, the
// nearest one when it keeps them on none. Partly off-screen places stay.
Rect KeepGrabAreaOnMonitors(const Rect& rect, const Rect& grabArea, const std::vector<Rect>& monitors);
