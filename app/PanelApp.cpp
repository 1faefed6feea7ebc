#include "PanelApp.h"

#include "AtomicFile.h"
#include "ColorText.h"
#include "EventPump.h"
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

namespace {

void Answer(PanelWindow& panel, PanelRequest request)
{
    switch (request) {
    case PanelRequest::ComeIntoView: BringIntoView(panel); break;
    case PanelRequest::ReadFilesAgain: panel.ReadFilesAgain(); break;
    case PanelRequest::Close: panel.CloseAsCloseMark(); break;
    }
}

void AfterFirstShow(PanelWindow& panel, PanelInstance& instance, const std::string& dataFolder)
{
    instance.Listen([&panel](PanelRequest request) { Answer(panel, request); });
    // No other panel holds the folder, and no save of ours is under way
    // between two events: what a killed save left there is stale.
    RemoveStaleTemporaries(dataFolder + kSettingsFileName);
    RemoveStaleTemporaries(dataFolder + kMenuFileName);
}

}  // namespace

// On Wayland no window may place itself or stay on top; XWayland can.
void PanelApp::ChooseWindowSystem()
{
    if (OnWaylandSession() && !qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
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
    const std::string dataFolder = ChooseDataFolder(programFolder);
    PanelInstance instance(dataFolder);
    if (!instance.IsFirst()) {
        StartStatus = AskRunningPanel(instance, PanelRequest::ComeIntoView, dataFolder);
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
            &panel, [&panel, &instance, &dataFolder] { AfterFirstShow(panel, instance, dataFolder); },
            Qt::QueuedConnection);
        panel.DoModal();
    }
    return false;
}

void PanelApp::PumpMessages()
{
    ::PumpMessages();
}

std::string PanelApp::GetModuleFolder()
{
    return ::GetModuleFolder();
}

ColorRef PanelApp::ParseColor(const char* text)
{
    return ::ParseColor(text);
}

void PanelApp::FormatColor(char* buffer, std::size_t size, ColorRef color)
{
    ::FormatColor(buffer, size, color);
}
