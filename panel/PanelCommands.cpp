// SPDX-License-Identifier: MIT
#include "PanelWindow.h"

#include "IconControl.h"
#include "LocalPath.h"
#include "MenuFile.h"
#include "MenuRegisterDialog.h"
#include "PanelConversions.h"
#include "ProgramName.h"
#include "PropertyDialog.h"
#include "QuickRegisterDialog.h"
#include "SettingsFile.h"
#include "SystemReason.h"
#include "ShutdownDialog.h"
#include "VersionDialog.h"

#include <cstring>

namespace {

const QString kSaveFailedText = QStringLiteral("ファイルに書き込めませんでした。");

}  // namespace

// Each dialog edits a byte copy; only an accepted dialog's copy comes back.
void PanelWindow::RegisterMenu()
{
    MenuRegisterDialog dialog(Env.Dialogs, this);
    std::memcpy(dialog.Pages, Data.Pages, sizeof Data.Pages);
    if (dialog.DoModal() != IDOK)
        return;
    std::memcpy(Data.Pages, dialog.Pages, sizeof Data.Pages);
    SaveSettingsOrReport();
    WriteMenuFileOrReport();
    ExtractEntryIcons();
}

void PanelWindow::RegisterQuick()
{
    QuickRegisterDialog dialog(Env.Dialogs, this);
    std::memcpy(dialog.QuickEntries, Data.QuickEntries, sizeof Data.QuickEntries);
    if (dialog.DoModal() != IDOK)
        return;
    std::memcpy(Data.QuickEntries, dialog.QuickEntries, sizeof Data.QuickEntries);
    SaveSettingsOrReport();
}

// The new font, text background and picture show at once.
void PanelWindow::EditProperties()
{
    PropertyDialog dialog(Env.Dialogs, Env.Folders.ProgramFolder, this);
    std::memcpy(&dialog.Display, &Data.Display, sizeof Data.Display);
    if (dialog.DoModal() != IDOK)
        return;
    std::memcpy(&Data.Display, &dialog.Display, sizeof Data.Display);
    SaveSettingsOrReport();
    ShowDisplaySettings();
    PaintDirectly();
}

// An accepted session end ends the panel without saving its position.
void PanelWindow::EndSession()
{
    ShutdownDialog dialog(Env.Dialogs, Env.Session, this);
    if (dialog.DoModal() == IDOK)
        EndDialog(IDOK);
}

void PanelWindow::ShowVersion()
{
    VersionDialog dialog(this);
    dialog.DoModal();
}

// Closes a help window already showing the file, then opens it again.
void PanelWindow::ShowHelp()
{
    const QString helpFile = LocalFilePath(Env.Folders.ProgramFolder, kHelpFileName);
    Env.Help.Quit(helpFile);
    Env.Help.ShowContents(this, helpFile);
}

// A failed save keeps the edited data in memory and tells the user which
// file could not be written and why.
void PanelWindow::SaveSettingsOrReport()
{
    std::string reason;
    if (SaveSettings(Data, Env.Folders.DataFolder, reason) == 0)
        ReportSaveFailure(kSettingsFileName, reason);
    else
        SavedAsKnown(kSettingsDataFile);
}

void PanelWindow::WriteMenuFileOrReport()
{
    std::string reason;
    if (WriteMenuFile(Data, Env.Folders.DataFolder, reason) == 0)
        ReportSaveFailure(kMenuFileName, reason);
    else
        SavedAsKnown(kMenuDataFile);
}

void PanelWindow::ReportSaveFailure(const char* fileName, const std::string& reason)
{
    const QString path = LocalFilePath(Env.Folders.DataFolder, fileName);
    Env.Dialogs.ReportError(this, kProgramName,
                            kSaveFailedText + QStringLiteral("\n") + path + QStringLiteral("\n") +
                                ExplainFileFailure(reason, path));
}
