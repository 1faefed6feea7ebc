// SPDX-License-Identifier: MIT
#include "PanelWindow.h"

#include "EntryIcons.h"
#include "MenuFile.h"
#include "ProgramAddition.h"
#include "SettingsFile.h"

#include <QFile>

#include <string>

namespace {

AddAnswer AnswerOf(bool added, const QString& line)
{
    return AddAnswer{added, line.toUtf8().toStdString()};
}

}  // namespace

// A later start's --add: registered as a drop registers, saved through the
// same writer, shown at once; the answer tells that start where it went.
// A failed save takes the registration back, so the panel shows what the
// file holds.
AddAnswer PanelWindow::AddProgram(const AddRequest& request)
{
    if (CommandsRunning > 0)
        return AnswerOf(false, DialogOpenLine());
    // A change made elsewhere first, so that the save does not undo it.
    TakeUpFileChanges();
    const LauncherDataHolder before = NewLauncherData();
    *before = Data;
    const ProgramAddition addition = ::AddProgram(Data, QFile::decodeName(request.Path.c_str()), request.Target);
    if (!addition.Added)
        return AnswerOf(false, addition.Line);

    const Placement& place = addition.Place;
    std::string reason;
    const bool saved = place.IsQuick() ? SaveSettings(Data, Env.Folders.DataFolder, reason) != 0
                                       : WriteMenuFile(Data, Env.Folders.DataFolder, reason) != 0;
    const char* fileName = place.IsQuick() ? kSettingsFileName : kMenuFileName;
    if (!saved) {
        Data = *before;
        return AnswerOf(false, SaveFailureLine(fileName, reason));
    }
    SavedAsKnown(place.IsQuick() ? kSettingsDataFile : kMenuDataFile);
    if (!place.IsQuick()) {
        EntryIcons[place.Page][place.Position] = ExtractIconA(Data.Pages[place.Page].Entries[place.Position].Link);
        if (CurrentPage == place.Page)
            ShowPageIcons(CurrentPage);
    }
    return AnswerOf(true, addition.Line);
}
