#include "PanelApp.h"

#include "ColorText.h"
#include "EventPump.h"
#include "FontFactory.h"
#include "HelpWindow.h"
#include "LaunchFolder.h"
#include "LocalProcessLauncher.h"
#include "ModuleFolder.h"
#include "PanelWindow.h"
#include "QtCommonDialogs.h"
#include "QtTranslation.h"
#include "SessionModule.h"
#include "SpawnEnvironment.h"
#include "SystemClock.h"

#include <QFileInfo>

namespace {

// On Wayland no window may place itself or stay on top; XWayland can.
bool OnWaylandSession()
{
    return qEnvironmentVariable("XDG_SESSION_TYPE") == QLatin1String("wayland") ||
           qEnvironmentVariableIsSet("WAYLAND_DISPLAY");
}

// The program file's name without folder and extension: the message boxes' caption.
QString ProgramName(const char* argv0)
{
    return QFileInfo(QString::fromLocal8Bit(argv0)).completeBaseName();
}

}  // namespace

void PanelApp::ChooseWindowSystem()
{
    if (OnWaylandSession() && !qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        SetPanelOnlyVariable("QT_QPA_PLATFORM", "xcb");
}

PanelApp::PanelApp(int& argc, char** argv) : QApplication(argc, argv)
{
    if (argc > 0)
        setApplicationName(ProgramName(argv[0]));
    // Without the translation the stock dialogs stay in English; the panel
    // itself does not depend on it.
    InstallQtJapanese(*this);
}

bool PanelApp::InitInstance()
{
    InstallFontSubstitutions();

    const std::string programFolder = GetModuleFolder();
    LocalProcessLauncher launcher;
    LoadedSessionControl session(QString::fromLocal8Bit(programFolder + kSessionModuleName));
    QtCommonDialogs dialogs;
    SystemClock clock;
    HelpWindowViewer help;
    const Services services{launcher, session, dialogs, clock, help,
                            ProgramFolders{programFolder, ChooseDataFolder(programFolder),
                                           ChooseLaunchFolder(programFolder)}};
    {
        PanelWindow panel(services);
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
