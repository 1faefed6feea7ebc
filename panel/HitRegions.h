// SPDX-License-Identifier: MIT
#pragma once

// Which part of the panel a client point falls in. Every bound is inclusive,
// so the right and bottom edges of a painted rectangle count as inside: row
// 65 of the strip is the fold button, 130 Quick 1, 195 Quick 2.

enum class RegionKind { None, Tab, CloseMark, DragBand, FoldButton, QuickButton };

struct Region {
    RegionKind Kind;
    int Index;  // the tab's page or the Quick entry; -1 for the others
};

constexpr int kNoIndex = -1;

// The tab whose row holds (x, y), or -1 (also in the gaps between tabs).
int TabAt(int x, int y);

// Where a release at (x, y) acts, for a panel `width` pixels wide. Tabs are
// looked at only while the panel is not folded.
Region RegionAt(int x, int y, int width, bool folded);

// A press on a tab, on the close mark or right of the body is on a control.
bool IsOnControl(int x, int y);

// Whether a press at (x, y) starts moving the panel: anywhere else on the
// body when unfolded, only the drag band when folded.
bool StartsMove(int x, int y, int width, bool folded);

// Where a drag over the panel is: a slot of the fully open icon area or a
// Quick button, which take drops, or a tab or the fold button, which open
// when the drag rests on them. The slots are the icon controls' own pixels,
// right and bottom edges excluded as they are drawn.
enum class DropKind { None, IconSlot, QuickButton, Tab, FoldButton };

struct DropSpot {
    DropKind Kind;
    int Index;  // the slot's position, the Quick entry or the tab's page; -1 for the fold button
    bool operator==(const DropSpot& other) const { return Kind == other.Kind && Index == other.Index; }
};

DropSpot DropSpotAt(int x, int y, int width, bool folded);
