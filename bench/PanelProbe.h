// SPDX-License-Identifier: MIT
#pragma once

#include "PanelWindow.h"

// The benchmarks' access to the panel's handlers, as the window tests have
// theirs (each program defines the one friend it needs).
struct PanelProbe {
    static void Paint(PanelWindow& p) { p.OnPaint(); }
    static void Tick(PanelWindow& p) { p.OnTimer(kClockTimerId); }
    static void Command(PanelWindow& p, int id) { p.OnCommand(id); }
    static void ReleaseOnTab(PanelWindow& p, int tab) { p.ReleaseOnTab(tab); }
    static int PanelWidth(const PanelWindow& p) { return p.PanelWidth; }
    static MenuEntry& Entry(PanelWindow& p, int page, int position) { return p.Data.Pages[page].Entries[position]; }
};
