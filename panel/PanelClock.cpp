#include "PanelWindow.h"

#include "DateText.h"
#include "DrawingSurface.h"
#include "PanelConversions.h"

// The date, the weekday and the time all come from the one `now`. The face
// colour goes first where no picture covers the area, so that the old texts
// never stay under the new ones.
void PanelWindow::DrawClock(const std::tm& now)
{
    {
        DrawingSurface surface(Surface());
        FillUncovered(surface, ToQRect(kClockArea));
        Background.DrawPart(surface, ToDibRect(kClockArea), ToDibRect(kClockArea));
    }
    DrawSunkenLabel(QString::fromStdString(DateText(now)), kDateLine, kUnframed);
    DrawSunkenLabel(QString::fromStdString(TimeText(now)), kTimeLine, kUnframed);
}

// A tick redraws only the clock area; folded, it draws nothing and leaves
// the timer running at its period.
void PanelWindow::OnTimer(int id)
{
    if (id != kClockTimerId || Folded != 0)
        return;
    DrawClock(Env.Time.LocalNow());
    SetTimer(kClockTimerId, kClockPeriodMs);
}
