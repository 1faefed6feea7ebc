// SPDX-License-Identifier: MIT
#include "SlideAnchor.h"

SlideAnchor OpeningAnchor(const Rect& start, int openWidth, const Rect& workArea)
{
    return start.Left + openWidth > workArea.Right ? SlideAnchor::RightEdge : SlideAnchor::LeftEdge;
}

SlideAnchor ClosingAnchor(const Rect& start, const Rect& opened, SlideAnchor openingAnchor)
{
    const bool unmoved = start.Left == opened.Left && start.Top == opened.Top && start.Right == opened.Right;
    return unmoved ? openingAnchor : SlideAnchor::LeftEdge;
}

int SlideLeft(const Rect& start, int width, SlideAnchor anchor)
{
    return anchor == SlideAnchor::RightEdge ? start.Right - width : start.Left;
}
