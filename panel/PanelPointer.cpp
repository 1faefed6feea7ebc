// SPDX-License-Identifier: MIT
#include "PanelWindow.h"

#include "Cp932.h"
#include "EdgeSnapping.h"
#include "EventPump.h"
#include "HitRegions.h"
#include "PanelConversions.h"
#include "LaunchFolder.h"
#include "PanelProcessState.h"
#include "SettingsFile.h"
#include "WindowPlacement.h"

int IconAreaOpen = 0;
std::int16_t LastTabPage = -1;

void ResetPanelProcessState()
{
    IconAreaOpen = 0;
    LastTabPage = -1;
    PanelSnapOffsets = SnapOffsets();
}

namespace {

constexpr int kOpen = 1;
constexpr int kClose = 0;
constexpr std::int16_t kNoPage = -1;

}  // namespace

// No handler captures the pointer: a press and a release are judged each on
// its own, the release acting where it happens.
void PanelWindow::OnLButtonDown(const QPoint& client)
{
    if (StartsMove(client.x(), client.y(), PanelWidth, Folded == 1))
        PostSystemMove();
}

void PanelWindow::OnLButtonUp(const QPoint& client)
{
    const Region region = RegionAt(client.x(), client.y(), PanelWidth, Folded == 1);
    switch (region.Kind) {
    case RegionKind::Tab: ReleaseOnTab(region.Index); break;
    case RegionKind::FoldButton:
    case RegionKind::QuickButton: ReleaseOnStrip(region); break;
    case RegionKind::CloseMark: ReleaseOnCloseMark(); break;
    case RegionKind::DragBand:
    case RegionKind::None: break;
    }
}

// Closed: open on the tab's page. The open page's tab closes the area (the
// page stays current); another tab closes it and opens it on that page.
void PanelWindow::ReleaseOnTab(int tab)
{
    const auto page = static_cast<std::int16_t>(tab);
    if (IconAreaOpen == 1 && page != LastTabPage) {
        IconAreaOpen = 0;
        SlideIconArea(page, kClose);
    }
    const int open = IconAreaOpen != 1 ? kOpen : kClose;
    IconAreaOpen = open;
    LastTabPage = page;
    SlideIconArea(page, open);
}

// Quick entries start in the launch folder.
void PanelWindow::ReleaseOnStrip(const Region& region)
{
    if (region.Kind == RegionKind::FoldButton) {
        if (IconAreaOpen == 1)
            SlideIconArea(kNoPage, kClose);
        IconAreaOpen = 0;
        ToggleFold();
        return;
    }
    const QuickEntry& quick = Data.QuickEntries[region.Index];
    if (IsRegistered(quick.Flag)) {
        EnterFolder(Env.Folders.LaunchFolder);
        LaunchOrNote(quick.Link, ToQRect(kQuickButtonRect(PanelWidth, region.Index)));
    }
}

void PanelWindow::ReleaseOnCloseMark()
{
    const QPoint topLeft = WindowRect().topLeft();
    std::string reason;
    if (SavePosition(PanelPosition{topLeft.x(), topLeft.y()}, Env.Folders.DataFolder, reason) == 0)
        ReportSaveFailure(kSettingsFileName, reason);
    else
        SavedAsKnown(kSettingsDataFile);
    EndDialog(IDOK);
}

// The window keeps its top and the anchor's edge; each step pauses and
// lets queued events (paints above all, which skip the background
// meanwhile) run.
void PanelWindow::StepWidth(const QRect& start, int width, SlideAnchor anchor)
{
    MoveWindow(QRect(SlideLeft(FromQRect(start), width, anchor), start.top(), width, kPanelHeight), true);
    SleepMilliseconds(kAnimationPauseMs);
    PumpMessages();
}

void PanelWindow::SlideIconArea(std::int16_t page, int open)
{
    CurrentPage = page;
    PaintEnabled = 0;
    const QRect start = WindowRect();
    if (open == kOpen) {
        OpenAnchor = OpeningAnchor(FromQRect(start), kOpenWidth, FromQRect(WorkAreaAt(start)));
        ShowPageIcons(page);
        for (int k = 1; k <= kSlideSteps; ++k) {
            PanelWidth += kSlideStep;
            StepWidth(start, kNormalWidth + kSlideStep * k, OpenAnchor);
        }
        OpenedRect = WindowRect();
    } else {
        const SlideAnchor anchor = ClosingAnchor(FromQRect(start), FromQRect(OpenedRect), OpenAnchor);
        for (int k = 1; k <= kSlideSteps; ++k) {
            PanelWidth -= kSlideStep;
            StepWidth(start, kOpenWidth - kSlideStep * k, anchor);
        }
        OpenAnchor = SlideAnchor::LeftEdge;
    }
    PaintEnabled = 1;
    PaintDirectly();
    AnnounceChanges();
    PumpMessages();
}

void PanelWindow::ToggleFold()
{
    PaintEnabled = 0;
    const QRect start = WindowRect();
    if (Folded == 0) {
        Folded = 1;
        for (int k = 1; k <= kFoldSteps; ++k) {
            PanelWidth -= kFoldStep;
            StepWidth(start, kNormalWidth - kFoldStep * k, SlideAnchor::LeftEdge);
        }
    } else {
        // The body is drawn from the step that gives it its whole width:
        // on a narrower panel the strip would lie over its tabs and clock.
        for (int k = 1; k <= kFoldSteps; ++k) {
            PanelWidth += kFoldStep;
            if (k == kFoldSteps)
                Folded = 0;
            StepWidth(start, kFoldedWidth + kFoldStep * k, SlideAnchor::LeftEdge);
        }
    }
    PaintEnabled = 1;
    PaintDirectly();
    AnnounceChanges();
    PumpMessages();
}
