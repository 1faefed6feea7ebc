// SPDX-License-Identifier: MIT
#include "PanelWindow.h"

#include "ControlIds.h"
#include "Cp932.h"
#include "IconControl.h"
#include "LaunchFailureText.h"
#include "LaunchNote.h"
#include "StartFolder.h"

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
        if (k < kSettingCommandCount) {
            ++CommandsRunning;
            RunSettingCommand(k);
            --CommandsRunning;
            TakeUpFileChanges();
        }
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
// afterwards (EnterStartFolder).
void PanelWindow::LaunchEntry(int page, int position)
{
    const MenuEntry& entry = Data.Pages[page].Entries[position];
    if (!IsRegistered(entry.Flag))
        return;
    EnterStartFolder(entry.Link, Env.Folders.LaunchFolder);
    const IconControl* control = IconControlAt(position);
    LaunchOrNote(entry.Link, control ? control->geometry() : QRect());
}

void PanelWindow::LaunchOrNote(const char* link, const QRect& anchor)
{
    NoteIfNotStarted(link, Env.Launcher.Launch(link), anchor);
}

// A start that fails looks like success to the user unless it is told: the
// note says which link and why, and the panel goes on.
void PanelWindow::NoteIfNotStarted(const char* link, const LaunchResult& result, const QRect& anchor)
{
    if (result)
        return;
    if (!FailureNote)
        FailureNote = new LaunchNote(this);
    FailureNote->Show(LaunchFailureText(Cp932::ToQString(link), result.Reason),
                      QRect(mapToGlobal(anchor.topLeft()), anchor.size()));
}
