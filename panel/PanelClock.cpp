// SPDX-License-Identifier: MIT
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
    ClockDate = DateText(now);
    DrawSunkenLabel(QString::fromStdString(ClockDate), kDateLine, kUnframed);
    DrawSunkenLabel(QString::fromStdString(TimeText(now)), kTimeLine, kUnframed);
    ClockDrawings = Surface().Drawings();
}

// The two lines split the clock area and each text is cut at its line, so
// while the date stays and nothing has been drawn since the clock, the date
// line already holds what redrawing it would give: restoring and drawing the
// time line alone yields the same pixels, and only that line is shown again.
void PanelWindow::DrawClockTick(const std::tm& now)
{
    if (Surface().Drawings() != ClockDrawings || DateText(now) != ClockDate) {
        DrawClock(now);
        return;
    }
    {
        DrawingSurface surface(Surface());
        FillUncovered(surface, ToQRect(kTimeLine));
        Background.DrawPart(surface, kTimeLine, kTimeLine);
    }
    DrawSunkenLabel(QString::fromStdString(TimeText(now)), kTimeLine, kUnframed);
    ClockDrawings = Surface().Drawings();
}

// A tick redraws only the clock area; folded, it draws nothing. Either way
// the one timer is aimed again, so that after unfolding too the shown
// second changes with the real one.
void PanelWindow::OnTimer(int id)
{
    if (id == kSpringTimerId)
        SpringOpen();
    if (id != kClockTimerId)
        return;
    if (Folded == 0)
        DrawClockTick(Env.Time.LocalNow());
    AimClockTick();
}

// One tick a second, each just after the second begins: a fixed period from
// whenever the panel started would show every second late by that phase.
void PanelWindow::AimClockTick()
{
    SetTimer(kClockTimerId, DelayToNextSecond(Env.Time.WallTime()));
}
