// SPDX-License-Identifier: MIT
#pragma once

#include "PanelWindow.h"

// The widget tests' view into the panel's state and handlers.
struct PanelProbe {
    // The readers hand out the panel's own state; the references Data and PanelFont give must not
    // be used after the panel is gone.
    static std::int16_t CurrentPage(const PanelWindow& p) { return p.CurrentPage; }
    static int PanelWidth(const PanelWindow& p) { return p.PanelWidth; }
    static int Folded(const PanelWindow& p) { return p.Folded; }
    static const LauncherData& Data(const PanelWindow& p) { return p.Data; }
    static const QFont& PanelFont(const PanelWindow& p) { return p.PanelFont.Get(); }

    // Only writes the two fields; no handler runs, so a test that wants to see the effect calls
    // Paint afterwards.
    static void SetPaintState(PanelWindow& p, int paintEnabled, int folded)
    {
        p.PaintEnabled = paintEnabled;
        p.Folded = folded;
    }
    static void Paint(PanelWindow& p) { p.OnPaint(); }
    static void Refresh(PanelWindow& p, const char* path) { p.RefreshBackground(path); }
    static void Tick(PanelWindow& p, int id) { p.OnTimer(id); }
    static void Command(PanelWindow& p, int id) { p.OnCommand(id); }
    // The handler gets the caller's own rectangle, so an adjustment it makes can be checked after
    // the call.
    static void Moving(PanelWindow& p, QRect& proposed) { p.OnMoving(proposed); }
    static void SetCurrentPage(PanelWindow& p, std::int16_t page) { p.CurrentPage = page; }
};
