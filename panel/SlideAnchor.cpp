#include "SlideAnchor.h"

SlideAnchor OpeningAnchor(const Rect& start, int openWidth, const Rect& workArea)
{
    return start.Left + openWidth > workArea.Right ? SlideAnchor::RightEdge : SlideAnchor::LeftEdge;
}

int SlideLeft(const Rect& start, int width, SlideAnchor anchor)
{
    return anchor == SlideAnchor::RightEdge ? start.Right - width : start.Left;
}
