#include "PanelWindow.h"

#include "DateText.h"
#include "DrawingSurface.h"
#include "PanelConversions.h"
#include "TickAiming.h"

// The date, the weekday and the time all come from the one `now`. The face
// colour goes first where no picture covers the area, so that the old texts
// never stay under the new ones.
void PanelWindow::DrawClock(const std::tm& now)
{
    {
        DrawingSurface surface(Surface());
        FillUncovered(surface, ToQRect(kClockArea));
        Background.DrawPart(surface, kClockArea, kClockArea);
    }
    DrawSunkenLabel(QString::fromStdString(DateText(now)), kDateLine, kUnframed);
    DrawSunkenLabel(QString::fromStdString(TimeText(now)), kTimeLine, kUnframed);
}

// A tick redraws only the clock area; folded, it draws nothing. Either way
// the one timer is aimed again, so that after unfolding too the shown
// second changes with the real one.
void PanelWindow::OnTimer(int id)
{
    if (id != kClockTimerId)
        return;
    if (Folded == 0)
        DrawClock(Env.Time.LocalNow());
    AimClockTick();
}

// One tick a second, each just after the second begins: a fixed period from
// whenever the panel started would show every second late by that phase.
void PanelWindow::AimClockTick()
{
    SetTimer(kClockTimerId, DelayToNextSecond(Env.Time.WallTime()));
}
