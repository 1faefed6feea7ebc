// SPDX-License-Identifier: MIT
#include "HitRegions.h"

#include "PanelGeometry.h"

namespace {

bool Contains(const Rect& rect, int x, int y)
{
    return x >= rect.Left && x <= rect.Right && y >= rect.Top && y <= rect.Bottom;
}

bool InStrip(int x, int width)
{
    return x >= StripLeft(width) && x <= width;
}

// Rows 0 to 12 are the drag band, 13 to 65 the fold button (the band is
// painted over its top), then the three Quick buttons.
Region StripRegionAt(int y)
{
    if (y < 0)
        return {RegionKind::None, kNoIndex};
    if (y <= kDragBandHeight)
        return {RegionKind::DragBand, kNoIndex};
    if (y <= kStripButtonBottoms[0])
        return {RegionKind::FoldButton, kNoIndex};
    for (int quick = 0; quick < kQuickCount; ++quick) {
        if (y <= kStripButtonBottoms[quick + 1])
            return {RegionKind::QuickButton, quick};
    }
    return {RegionKind::None, kNoIndex};
}

}  // namespace

int TabAt(int x, int y)
{
    for (int k = 0; k < kPageCount; ++k) {
        if (Contains(kTabRect(k), x, y))
            return k;
    }
    return kNoIndex;
}

Region RegionAt(int x, int y, int width, bool folded)
{
    if (!folded) {
        const int tab = TabAt(x, y);
        if (tab != kNoIndex)
            return {RegionKind::Tab, tab};
    }
    if (InStrip(x, width)) {
        const Region strip = StripRegionAt(y);
        if (strip.Kind != RegionKind::None)
            return strip;
    }
    if (Contains(kCloseMark, x, y))
        return {RegionKind::CloseMark, kNoIndex};
    return {RegionKind::None, kNoIndex};
}

bool IsOnControl(int x, int y)
{
    return TabAt(x, y) != kNoIndex || x > kBodyRight || Contains(kCloseMark, x, y);
}

bool StartsMove(int x, int y, int width, bool folded)
{
    if (!folded)
        return !IsOnControl(x, y);
    return InStrip(x, width) && StripRegionAt(y).Kind == RegionKind::DragBand;
}

DropSpot DropSpotAt(int x, int y, int width, bool folded)
{
    const Region region = RegionAt(x, y, width, folded);
    switch (region.Kind) {
    case RegionKind::Tab: return {DropKind::Tab, region.Index};
    case RegionKind::FoldButton: return {DropKind::FoldButton, kNoIndex};
    case RegionKind::QuickButton: return {DropKind::QuickButton, region.Index};
    default: break;
    }
    if (width == kOpenWidth) {
        for (int k = 0; k < kEntriesPerPage; ++k) {
            const Rect slot = kIconControlRect(k);
            if (x >= slot.Left && x < slot.Right && y >= slot.Top && y < slot.Bottom)
                return {DropKind::IconSlot, k};
        }
    }
    return {DropKind::None, kNoIndex};
}
