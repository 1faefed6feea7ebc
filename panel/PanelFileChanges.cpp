// SPDX-License-Identifier: MIT
#include "PanelWindow.h"

#include "MenuFile.h"
#include "SettingsFile.h"

#include <cstring>
#include <utility>

// What changed between the read at start-up and the watch's start counts
// as a change as well.
void PanelWindow::StartFileWatch()
{
    FileWatch.Start([this] { TakeUpFileChanges(); });
    TakeUpFileChanges();
}

void PanelWindow::ReadFilesAgain()
{
    FilesAsked = kBothDataFiles;
    TakeUpFileChanges();
}

// A dialog edits a copy of the data and its 登録 saves it: reading the
// files under it would be undone by that save or lost at its cancel, so
// what changed waits for the dialog to close.
void PanelWindow::TakeUpFileChanges()
{
    if (CommandsRunning > 0)
        return;
    const int files = FileWatch.TakeChanged() | std::exchange(FilesAsked, kNoDataFile);
    if (files == kNoDataFile)
        return;
    ReadDataFiles(files);
    ShowReadFiles(files);
}

// Read as at start-up: from the defaults, so that a key or a line taken out
// of the file, or the whole file gone, gives the default again. The
// position is the panel's own and stays where the panel is.
void PanelWindow::ReadDataFiles(int files)
{
    LauncherDataHolder fresh = NewLauncherData();
    InitLauncherData(*fresh);
    if (files & kSettingsDataFile) {
        LoadSettings(*fresh, Env.Folders.DataFolder);
        for (int page = 0; page < kPageCount; ++page)
            std::memcpy(Data.Pages[page].Name, fresh->Pages[page].Name, sizeof Data.Pages[page].Name);
        std::memcpy(&Data.Display, &fresh->Display, sizeof Data.Display);
        std::memcpy(Data.QuickEntries, fresh->QuickEntries, sizeof Data.QuickEntries);
    }
    if (files & kMenuDataFile) {
        ReadMenuFile(*fresh, Env.Folders.DataFolder);
        for (int page = 0; page < kEntryPageCount; ++page)
            std::memcpy(Data.Pages[page].Entries, fresh->Pages[page].Entries, sizeof Data.Pages[page].Entries);
    }
}

// As after the dialogs: the icons and tooltips of the open page, and the
// display settings as after プロパティ.
void PanelWindow::ShowReadFiles(int files)
{
    if (files & kMenuDataFile) {
        ExtractEntryIcons();
        if (CurrentPage >= 0 && CurrentPage < kEntryPageCount)
            ShowPageIcons(CurrentPage);
    }
    if (files & kSettingsDataFile)
        ShowDisplaySettings();
    PaintDirectly();
}
