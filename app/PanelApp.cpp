// SPDX-License-Identifier: MIT
#include "PanelApp.h"

#include "AtomicFile.h"
#include "FontFactory.h"
#include "HelpWindow.h"
#include "LaunchFolder.h"
#include "LocalPath.h"
#include "LocalProcessLauncher.h"
#include "MenuFile.h"
#include "ModuleFolder.h"
#include "PanelInstance.h"
#include "PanelSignals.h"
#include "PanelWindow.h"
#include "ProgramName.h"
#include "RunningPanel.h"
#include "QtCommonDialogs.h"
#include "QtTranslation.h"
#include "SessionModule.h"
#include "SettingsFile.h"
#include "SpawnEnvironment.h"
#include "SystemClock.h"
#include "WindowPlacement.h"
#include "WindowSystem.h"
#include "X11Display.h"

#include <cstdio>

namespace {

const QString kUnguardedStartText = QStringLiteral(
    "このフォルダーで別のパネルが動いているかを確かめられないため、起動しません。\n"
    "ロック ファイルを読み書きできるようにしてください。");

// Said on stderr too: a start from a menu has no terminal, one from a script no one at the screen.
void RefuseUnguardedStart(CommonDialogs& dialogs, const std::string& failure)
{
    std::fprintf(stderr, "%s: %s: no lock can be taken; not starting a second, unguarded panel\n", kCommandName,
                 failure.c_str());
    dialogs.ReportError(nullptr, kProgramName,
                        kUnguardedStartText + QStringLiteral("\n") + QString::fromLocal8Bit(failure.c_str()));
}

void Answer(PanelWindow& panel, PanelRequest request)
{
    switch (request) {
    case PanelRequest::ComeIntoView: BringIntoView(panel); break;
    case PanelRequest::ReadFilesAgain: panel.ReadFilesAgain(); break;
    case PanelRequest::Close: panel.CloseAsCloseMark(); break;
    }
}

void AfterFirstShow(PanelWindow& panel, PanelInstance& instance, const std::string& dataFolder,
                    const std::vector<StartingCopyFailure>& copyFailures)
{
    // Starting with the built-in defaults in place of the administrator's
    // files is a lost save as far as the user can tell.
    for (const StartingCopyFailure& failure : copyFailures)
        panel.ReportSaveFailure(failure.FileName, failure.Reason);
    instance.Listen([&panel](PanelRequest request) { Answer(panel, request); },
                    [&panel](const AddRequest& request) { return panel.AddProgram(request); });
    // No other panel holds the folder, and no save of ours is under way
    // between two events: what a killed save left there is stale.
    RemoveStaleTemporaries(dataFolder + kSettingsFileName);
    RemoveStaleTemporaries(dataFolder + kMenuFileName);
}

}  // namespace

// On Wayland no window may place itself or stay on top; XWayland can. A
// platform chosen without X11 would end Qt's start-up with an abort where
// no such server runs, and the panel cannot work on it where one does.
void PanelApp::ChooseWindowSystem()
{
    const bool chosen = qEnvironmentVariableIsSet("QT_QPA_PLATFORM");
    if (chosen && !UsesX11Platform() && CanReachX11Display())
        std::fprintf(stderr, "%s: QT_QPA_PLATFORM=%s names no X11 platform; the panel runs on xcb\n", kCommandName,
                     qgetenv("QT_QPA_PLATFORM").constData());
    if ((chosen && !UsesX11Platform()) || (!chosen && OnWaylandSession()))
        SetPanelOnlyVariable("QT_QPA_PLATFORM", "xcb");
}

PanelApp::PanelApp(int& argc, char** argv) : QApplication(argc, argv)
{
    // Qt names the windows' class and an untitled window after it.
    setApplicationName(QString::fromLatin1(kCommandName));
    // Without the translation the stock dialogs stay in English; the panel
    // itself does not depend on it.
    InstallQtJapanese(*this);
}

bool PanelApp::InitInstance(PanelSignals& programSignals)
{
    InstallFontSubstitutions();

    const std::string programFolder = GetModuleFolder();
    LocalProcessLauncher launcher(DisplayWindowSystem());
    LoadedSessionControl session(LocalFilePath(programFolder, kSessionModuleName));
    QtCommonDialogs dialogs;
    SystemClock clock;
    HelpWindowViewer help;
    std::vector<StartingCopyFailure> copyFailures;
    const std::string dataFolder = ChooseDataFolder(programFolder, &copyFailures);
    PanelInstance instance(dataFolder);
    if (!instance.CanGuard()) {
        RefuseUnguardedStart(dialogs, instance.GuardFailure());
        Status = kExitUnguarded;
        return false;
    }
    if (!instance.IsFirst()) {
        Status = AskRunningPanel(instance, PanelRequest::ComeIntoView, dataFolder);
        return false;
    }
    instance.RecordDisplay(OwnDisplayName());

    const Services services{launcher, session, dialogs, clock, help,
                            ProgramFolders{programFolder, dataFolder, ChooseLaunchFolder(programFolder)}};
    {
        PanelWindow panel(services);
        QObject::connect(&programSignals, &PanelSignals::ReadFilesAsked, &panel, &PanelWindow::ReadFilesAgain);
        // Neither answering later starts nor sweeping is needed for the first
        // frame, so both wait for the panel's own loop, which runs once the
        // window has been asked for. The lock above is held from before any
        // file is read: a later start already finds it and keeps asking until
        // the channel answers, and no other panel writes here meanwhile.
        QMetaObject::invokeMethod(
            &panel, [&panel, &instance, &dataFolder, &copyFailures] {
                AfterFirstShow(panel, instance, dataFolder, copyFailures);
            },
            Qt::QueuedConnection);
        panel.DoModal();
    }
    return false;
}

std::string PanelApp::GetModuleFolder()
{
    return ::GetModuleFolder();
}
