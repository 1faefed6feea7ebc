#include "EdgeSnapping.h"

SnapOffsets PanelSnapOffsets;

namespace {

bool IsNear(int distance)
{
    return distance >= -kSnapDistance && distance <= kSnapDistance;
}

// One edge against its line. A near edge is shifted onto the line with its
// opposite edge, and the offset sums the distances since it came near; once
// that sum leaves the snapping distance the edge goes to line + offset.
void StickEdge(int& edge, int& opposite, int line, int& offset)
{
    const int distance = edge - line;
    if (!IsNear(distance)) {
        offset = 0;
        return;
    }
    offset += distance;
    opposite -= distance;
    if (IsNear(offset)) {
        edge = line;
    } else {
        edge = line + offset;
        opposite += offset;
    }
}

}  // namespace

void StickToEdges(Rect& proposed, const Rect& workArea, SnapOffsets& offsets)
{
    StickEdge(proposed.Left, proposed.Right, 0, offsets.SnapOffsetLeft);
    StickEdge(proposed.Right, proposed.Left, workArea.Right, offsets.SnapOffsetRight);
    StickEdge(proposed.Top, proposed.Bottom, 0, offsets.SnapOffsetTop);
    StickEdge(proposed.Bottom, proposed.Top, workArea.Bottom, offsets.SnapOffsetBottom);
}
