#include "PanelWindow.h"

#include "EdgeSnapping.h"
#include "PanelConversions.h"
#include "WindowPlacement.h"

// Each proposal of the move loop sticks to the edges of its monitor's work
// area, taken afresh every time: the panel may be carried onto another monitor.
void PanelWindow::OnMoving(QRect& proposed)
{
    Rect rect = FromQRect(proposed);
    StickToEdges(rect, FromQRect(WorkAreaAt(proposed)), PanelSnapOffsets);
    proposed = ToQRect(rect);
}

// The saved position, brought back onto a monitor when it lies on none.
QPoint PanelWindow::PositionOnMonitors(const QPoint& saved) const
{
    std::vector<Rect> monitors;
    std::vector<Rect> workAreas;
    for (const MonitorArea& monitor : Monitors()) {
        monitors.push_back(FromQRect(monitor.Geometry));
        workAreas.push_back(FromQRect(monitor.WorkArea));
    }
    const Rect panel{saved.x(), saved.y(), saved.x() + kNormalWidth, saved.y() + kPanelHeight};
    const Rect placed = BringOntoMonitors(panel, monitors, workAreas);
    return QPoint(placed.Left, placed.Top);
}
