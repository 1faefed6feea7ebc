// SPDX-License-Identifier: MIT
#pragma once

#include "LauncherData.h"

// Where a program named on the command line is registered: the first empty
// slot of a page, or a Quick button. Numbers count from 1, as the user does.
enum class PlacementKind { FirstPageWithRoom, Page, Quick };

struct PlacementTarget {
    PlacementKind Kind = PlacementKind::FirstPageWithRoom;
    int Number = 0;  // the page (1 to kEntryPageCount) or the Quick button (1 to kQuickCount)
    bool IsValid() const;
};

enum class PlacementRefusal {
    None,
    PageFull,         // the page asked for has no empty slot
    NoPageWithRoom,   // every page is full
    QuickRegistered,  // the Quick button asked for holds an entry: nobody is there to say it may go
    NoSuchPlace,      // a page or Quick number out of range
};

// The slot found, counted from 0 as the data counts; Position is -1 for a Quick button.
struct Placement {
    PlacementRefusal Refusal = PlacementRefusal::None;
    int Page = -1;
    int Position = -1;
    int Quick = -1;
    bool Found() const { return Refusal == PlacementRefusal::None; }
    bool IsQuick() const { return Quick >= 0; }
};

// Where `target` puts a program in `data`; nothing is changed.
Placement FindPlacement(const LauncherData& data, const PlacementTarget& target);

// Registers `name` and `link` (code page 932, cut to their fields) at a
// found `place`; a page entry gets no icon file of its own.
void RegisterAt(LauncherData& data, const Placement& place, const char* name, const char* link);
