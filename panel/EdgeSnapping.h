#pragma once

#include "PanelGeometry.h"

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
// excluded) so that its left and top edges stick to x 0 and y 0 and its
// right and bottom edges to those of `workArea`, within 15 pixels inclusive.
// Left, right, top, bottom in that order; the size never changes.
void StickToEdges(Rect& proposed, const Rect& workArea, SnapOffsets& offsets);
