#include "PanelWindow.h"

#include "EdgeSnapping.h"
#include "PanelConversions.h"
#include "WindowPlacement.h"

// Each proposal of the move loop sticks to the screen's edges; the work
// area is taken afresh every time.
void PanelWindow::OnMoving(QRect& proposed)
{
    Rect rect = FromQRect(proposed);
    StickToEdges(rect, FromQRect(WorkArea(*this)), PanelSnapOffsets);
    proposed = ToQRect(rect);
}
