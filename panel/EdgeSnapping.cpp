// SPDX-License-Identifier: MIT
#include "EdgeSnapping.h"

#include <algorithm>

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

bool Overlap(const Rect& a, const Rect& b)
{
    return a.Left < b.Right && b.Left < a.Right && a.Top < b.Bottom && b.Top < a.Bottom;
}

// The squared distance between two rectangles that do not meet.
long long SquaredGap(const Rect& a, const Rect& b)
{
    const long long dx = std::max({0, b.Left - a.Right, a.Left - b.Right});
    const long long dy = std::max({0, b.Top - a.Bottom, a.Top - b.Bottom});
    return dx * dx + dy * dy;
}

// Prefers `low` when the range is too small to hold the panel.
int Clamp(int value, int low, int high)
{
    return std::max(low, std::min(value, high));
}

int Shared(int firstLow, int firstHigh, int secondLow, int secondHigh)
{
    return std::min(firstHigh, secondHigh) - std::max(firstLow, secondLow);
}

bool KeepsGrabMargin(const Rect& grab, const Rect& monitor)
{
    return Shared(grab.Left, grab.Right, monitor.Left, monitor.Right) >= kGrabMargin &&
           Shared(grab.Top, grab.Bottom, monitor.Top, monitor.Bottom) >= kGrabMargin;
}

}  // namespace

void StickToEdges(Rect& proposed, const Rect& workArea, SnapOffsets& offsets)
{
    StickEdge(proposed.Left, proposed.Right, workArea.Left, offsets.SnapOffsetLeft);
    StickEdge(proposed.Right, proposed.Left, workArea.Right, offsets.SnapOffsetRight);
    StickEdge(proposed.Top, proposed.Bottom, workArea.Top, offsets.SnapOffsetTop);
    StickEdge(proposed.Bottom, proposed.Top, workArea.Bottom, offsets.SnapOffsetBottom);
}

Rect BringOntoMonitors(const Rect& rect, const std::vector<Rect>& monitors, const std::vector<Rect>& workAreas)
{
    if (monitors.empty() || monitors.size() != workAreas.size())
        return rect;
    std::size_t nearest = 0;
    long long nearestDistance = -1;
    for (std::size_t i = 0; i < monitors.size(); ++i) {
        if (Overlap(rect, monitors[i]))
            return rect;
        const long long distance = SquaredGap(rect, monitors[i]);
        if (nearestDistance < 0 || distance < nearestDistance) {
            nearest = i;
            nearestDistance = distance;
        }
    }
    const Rect& area = workAreas[nearest];
    const int left = Clamp(rect.Left, area.Left, area.Right - rect.Width());
    const int top = Clamp(rect.Top, area.Top, area.Bottom - rect.Height());
    return Rect{left, top, left + rect.Width(), top + rect.Height()};
}

Rect KeepGrabAreaOnMonitors(const Rect& rect, const Rect& grabArea, const std::vector<Rect>& monitors)
{
    const Rect grab{rect.Left + grabArea.Left, rect.Top + grabArea.Top, rect.Left + grabArea.Right,
                    rect.Top + grabArea.Bottom};
    const Rect* nearest = nullptr;
    long long nearestDistance = -1;
    for (const Rect& monitor : monitors) {
        if (KeepsGrabMargin(grab, monitor))
            return rect;
        const long long distance = SquaredGap(grab, monitor);
        if (nearestDistance < 0 || distance < nearestDistance) {
            nearest = &monitor;
            nearestDistance = distance;
        }
    }
    if (!nearest)
        return rect;
    const int dx = Clamp(grab.Left, nearest->Left + kGrabMargin - grab.Width(), nearest->Right - kGrabMargin) - grab.Left;
    const int dy = Clamp(grab.Top, nearest->Top + kGrabMargin - grab.Height(), nearest->Bottom - kGrabMargin) - grab.Top;
    return Rect{rect.Left + dx, rect.Top + dy, rect.Right + dx, rect.Bottom + dy};
}
