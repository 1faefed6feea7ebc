// SPDX-License-Identifier: MIT
#include "AddCommand.h"

#include "AddRequest.h"
#include "LauncherData.h"
#include "MenuFile.h"
#include "ModuleFolder.h"
#include "PanelInstance.h"
#include "ProgramAddition.h"
#include "ProgramArguments.h"
#include "ProgramName.h"
#include "SettingsFile.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

// The running panel has a working folder of its own: a relative name is
// made absolute here, against the caller's.
std::string AbsolutePath(const char* file)
{
    return QFile::encodeName(QFileInfo(QFile::decodeName(file)).absoluteFilePath()).toStdString();
}

int Refuse(const std::string& line)
{
    std::fprintf(stderr, "%s: %s\n", kCommandName, line.c_str());
    return kExitRefused;
}

int Tell(const std::string& line)
{
    const bool written = std::printf("%s\n", line.c_str()) >= 0 && std::fflush(stdout) == 0;
    if (written)
        return kExitSuccess;
    return Refuse(std::string("cannot write the answer: ") + std::strerror(errno));
}

int AnswerWith(const ProgramAddition& addition)
{
    const std::string line = addition.Line.toUtf8().toStdString();
    return addition.Added ? Tell(line) : Refuse(line);
}

// As the panel reads its files at start-up, and saves them after a drop.
int AddToFiles(const std::string& path, const PlacementTarget& target, const std::string& dataFolder)
{
    LauncherDataHolder data = NewLauncherData();
    InitLauncherData(*data);
    LoadSettings(*data, dataFolder);
    ReadMenuFile(*data, dataFolder);
    const ProgramAddition addition = AddProgram(*data, QFile::decodeName(path.c_str()), target);
    if (!addition.Added)
        return AnswerWith(addition);
    const bool quick = addition.Place.IsQuick();
    std::string reason;
    const bool saved = quick ? SaveSettings(*data, dataFolder, reason) != 0 : WriteMenuFile(*data, dataFolder, reason) != 0;
    if (!saved)
        return Refuse(SaveFailureLine(quick ? kSettingsFileName : kMenuFileName, reason).toUtf8().toStdString());
    return AnswerWith(addition);
}

int AddThroughPanel(const PanelInstance& instance, const std::string& path, const PlacementTarget& target,
                    const std::string& dataFolder)
{
    // No such file can be opened, and the channel carries no longer path.
    if (path.size() > kLongestAddPath)
        return Refuse(path.substr(0, kLongestAddPath) + "...: " + std::strerror(ENAMETOOLONG));
    AddAnswer answer;
    if (!instance.AskToAdd(AddRequest{path, target}, answer))
        return Refuse("the panel of " + dataFolder + " does not answer");
    return answer.Added ? Tell(answer.Line) : Refuse(answer.Line);
}

}  // namespace

int AddFromCommandLine(const char* file, const PlacementTarget& target)
{
    const std::string path = AbsolutePath(file);
    const std::string dataFolder = ChooseDataFolder(GetModuleFolder());
    PanelInstance instance(dataFolder);
    if (!instance.CanGuard())
        return Refuse(instance.GuardFailure() + ": no lock can be taken; the files are not changed");
    if (!instance.IsFirst())
        return AddThroughPanel(instance, path, target, dataFolder);
    // Held by no panel now: the display a former panel wrote there is no one's.
    instance.RecordDisplay(std::string());
    return AddToFiles(path, target, dataFolder);
}
