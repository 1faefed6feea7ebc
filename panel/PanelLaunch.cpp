#include "PanelWindow.h"

#include "ControlIds.h"
#include "FolderPart.h"
#include "LaunchFolder.h"
#include "ModuleFolder.h"

namespace {

enum SettingCommand { kRegisterMenu, kRegisterQuick, kEditProperties, kEndSession, kShowVersion, kShowHelp };

}  // namespace

// Control 1010 + k: a setting command on the Setting page, an entry on the
// others, nothing while no page is current (an area closing).
void PanelWindow::OnCommand(int id)
{
    if (id < IDC_ICON_FIRST || id > IDC_ICON_LAST) {
        Dialog::OnCommand(id);
        return;
    }
    const int k = id - IDC_ICON_FIRST;
    if (CurrentPage == kSettingPage) {
        if (k < kSettingCommandCount)
            RunSettingCommand(k);
    } else if (CurrentPage >= 0 && CurrentPage < kEntryPageCount) {
        LaunchEntry(CurrentPage, k);
    }
}

void PanelWindow::RunSettingCommand(int command)
{
    switch (command) {
    case kRegisterMenu: RegisterMenu(); break;
    case kRegisterQuick: RegisterQuick(); break;
    case kEditProperties: EditProperties(); break;
    case kEndSession: EndSession(); break;
    case kShowVersion: ShowVersion(); break;
    case kShowHelp: ShowHelp(); break;
    }
}

// The program starts in the folder of its link, and the panel stays there
// afterwards. A link without a folder, or with one that cannot be entered,
// starts in the launch folder instead of wherever the last launch left the
// panel. A program that does not start is not reported.
void PanelWindow::LaunchEntry(int page, int position)
{
    const MenuEntry& entry = Data.Pages[page].Entries[position];
    if (!IsRegistered(entry.Flag))
        return;
    EnterEntryFolder(entry.Link);
    Env.Launcher.Launch(entry.Link);
}

void PanelWindow::EnterEntryFolder(const char* link)
{
    char folder[kPathSize];
    if (!FolderPart(link, folder) || !ChangeDirectory(folder))
        EnterFolder(Env.Folders.LaunchFolder);
}
