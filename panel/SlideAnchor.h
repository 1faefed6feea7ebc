// SPDX-License-Identifier: MIT
#pragma once

#include "PanelGeometry.h"

// Which edge of the panel stays put while the icon area slides. The panel
// keeps its left edge, unless opening would carry it past the right edge of
// its monitor's work area: then it keeps its right edge and grows to the
// left, so the icon area opens on the screen, and the closing that follows
// keeps the right edge too, which gives the panel its old place back.
enum class SlideAnchor { LeftEdge, RightEdge };

// The anchor of an opening from `start` (screen pixels, right excluded) to
// `openWidth` pixels in `workArea`.
SlideAnchor OpeningAnchor(const Rect& start, int openWidth, const Rect& workArea);

// The anchor of a closing from `start`: the opening's while the panel is
// still where the opening left it (`opened`); a panel moved since keeps its
// left edge, as at any other change of its width.
SlideAnchor ClosingAnchor(const Rect& start, const Rect& opened, SlideAnchor openingAnchor);

// The left edge of the panel at `width` pixels during a slide that began at `start`.
int SlideLeft(const Rect& start, int width, SlideAnchor anchor);
