// SPDX-License-Identifier: MIT
#include "PanelWindow.h"

#include "EdgeSnapping.h"
#include "PanelConversions.h"
#include "WindowPlacement.h"

#include <QMetaObject>
#include <QMoveEvent>

namespace {

std::vector<Rect> MonitorGeometries()
{
    std::vector<Rect> monitors;
    for (const MonitorArea& monitor : Monitors())
        monitors.push_back(FromQRect(monitor.Geometry));
    return monitors;
}

}  // namespace

// Each proposal of the move loop sticks to the edges of its monitor's work
// area, taken afresh every time: the panel may be carried onto another monitor.
void PanelWindow::OnMoving(QRect& proposed)
{
    Rect rect = FromQRect(proposed);
    StickToEdges(rect, FromQRect(WorkAreaAt(proposed)), PanelSnapOffsets);
    proposed = ToQRect(KeepGrabAreaOnMonitors(rect, GrabArea(), MonitorGeometries()));
}

// A move that the panel's own loop did not make (the window manager's,
// another client's) is held to the same limit once it is done.
void PanelWindow::moveEvent(QMoveEvent* event)
{
    Dialog::moveEvent(event);
    QMetaObject::invokeMethod(this, [this] { KeepGrabbable(); }, Qt::QueuedConnection);
}

void PanelWindow::KeepGrabbable()
{
    const QRect now = WindowRect();
    const Rect kept = KeepGrabAreaOnMonitors(FromQRect(now), GrabArea(), MonitorGeometries());
    if (kept.Left != now.left() || kept.Top != now.top())
        move(kept.Left, kept.Top);
}

// Where a press starts a move: the body, or the drag band of a folded panel.
Rect PanelWindow::GrabArea() const
{
    return Folded ? kDragBand(PanelWidth) : kBodyArea;
}

// The saved position, brought back onto a monitor when it lies on none.
QPoint PanelWindow::PositionOnMonitors(const QPoint& saved) const
{
    std::vector<Rect> workAreas;
    for (const MonitorArea& monitor : Monitors())
        workAreas.push_back(FromQRect(monitor.WorkArea));
    const Rect panel{saved.x(), saved.y(), saved.x() + kNormalWidth, saved.y() + kPanelHeight};
    const Rect placed = BringOntoMonitors(panel, MonitorGeometries(), workAreas);
    return QPoint(placed.Left, placed.Top);
}
