// SPDX-License-Identifier: MIT
#pragma once

#include "IconControlSize.h"
#include "LauncherData.h"
#include "Rect.h"

// Every place and size of the panel's face, in client pixels. The panel has
// no border, so client and window coincide. Rectangles exclude their right
// and bottom edges; the hit regions built from them include both.

constexpr int kPanelHeight = 260;
constexpr int kNormalWidth = 184;
constexpr int kOpenWidth = 344;
constexpr int kStripWidth = 22;
constexpr int kFoldedWidth = kStripWidth;

// The two width animations: a slide opens or closes the icon area, a fold
// narrows the panel to its strip. Each step pauses before pumping events.
constexpr int kSlideStep = 32;
constexpr int kSlideSteps = 5;
constexpr int kFoldStep = 27;
constexpr int kFoldSteps = 6;
constexpr int kAnimationPauseMs = 5;

constexpr Rect kCloseMark{136, 7, 152, 23};
constexpr Rect kTitleRect{10, 11, 135, 21};
constexpr Rect kCreditRect{25, 245, 135, 255};
constexpr Rect kPageNameRect{184, 10, 306, 20};

// The dark line is drawn first, then the grey one left of it.
constexpr int kDarkSeparatorX = 161;
constexpr int kGreySeparatorX = 160;

constexpr int kTabLeft = 10;
constexpr int kTabRight = 150;
constexpr int kTabFirstTop = 30;
constexpr int kTabPitch = 30;
constexpr int kTabHeight = 25;
constexpr Rect kTabRect(int k)
{
    return Rect{kTabLeft, kTabFirstTop + kTabPitch * k, kTabRight, kTabFirstTop + kTabHeight + kTabPitch * k};
}

// The clock restores its area from the background, then draws two lines.
constexpr Rect kClockArea{10, 215, 150, 235};
constexpr Rect kDateLine{10, 215, 150, 225};
constexpr Rect kTimeLine{10, 225, 150, 235};

// The strip: always the rightmost 22 pixels, whatever the width.
constexpr int kDragBandHeight = 12;
constexpr int kStripButtonBottoms[kQuickCount + 1] = {65, 130, 195, 260};  // fold button, Quick 1, 2, 3
constexpr int StripLeft(int width) { return width - kStripWidth; }
constexpr Rect kDragBand(int width) { return Rect{StripLeft(width), 0, width, kDragBandHeight}; }
constexpr Rect kFoldButtonRect(int width) { return Rect{StripLeft(width), 0, width, kStripButtonBottoms[0]}; }
constexpr Rect kQuickButtonRect(int width, int quick)
{
    return Rect{StripLeft(width), kStripButtonBottoms[quick], width, kStripButtonBottoms[quick + 1]};
}

// A press right of this x is on the icon area or the strip, never a drag.
constexpr int kBodyRight = 160;
// The body, where a press on an unfolded panel can start a move.
constexpr Rect kBodyArea{0, 0, kBodyRight + 1, kPanelHeight};

// The 3 x 5 icon grid: control 1010 + 3i + j at column j, row i. The last
// row step is 39, not 41.
constexpr int kIconColumns = 3;
constexpr int kIconRows = 5;
constexpr int kIconGridLeft = 184;
constexpr int kIconColumnPitch = 41;
constexpr int kIconRowTops[kIconRows] = {30, 71, 112, 153, 192};
constexpr Rect kIconControlRect(int k)
{
    return Rect{kIconGridLeft + kIconColumnPitch * (k % kIconColumns), kIconRowTops[k / kIconColumns],
                kIconGridLeft + kIconColumnPitch * (k % kIconColumns) + kIconControlSize,
                kIconRowTops[k / kIconColumns] + kIconControlSize};
}

// The background is drawn over the whole open panel, whatever the width.
constexpr Rect kBackgroundRect{0, 0, kOpenWidth, kPanelHeight};

constexpr int kClockTimerId = 1;

// A drag resting this long on a tab opens its page, on the fold button
// unfolds the panel, as file managers open folders under a drag.
constexpr int kSpringTimerId = 2;
constexpr int kSpringDelayMs = 700;

constexpr int kSnapDistance = 15;
