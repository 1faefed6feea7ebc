// SPDX-License-Identifier: MIT
#include "AddCommand.h"
#include "FileLog.h"
#include "PanelApp.h"
#include "PanelSignals.h"
#include "ProgramArguments.h"
#include "ProgramName.h"
#include "RunningPanel.h"
#include "SessionBus.h"
#include "X11Display.h"

#include <cstdio>
#include <cstdlib>

namespace {

constexpr const char kNoDisplayText[] =
    "cannot open an X11 display; the panel needs one (XWayland on a Wayland session)\n";

}  // namespace

// The program's folder is found through /proc/self/exe, never entered: the
// working folder the panel was given is where its programs may start.
int main(int argc, char** argv)
{
    const ProgramArguments arguments = ParseProgramArguments(argc, argv);
    switch (arguments.Request) {
    case StartRequest::RunPanel:
    case StartRequest::ShowPanel: break;
    case StartRequest::ReadFilesAgain: return AskPanelOfFolder(PanelRequest::ReadFilesAgain);
    case StartRequest::QuitPanel: return AskPanelOfFolder(PanelRequest::Close);
    case StartRequest::AddProgram: return AddFromCommandLine(arguments.AddFile, arguments.Target);
    default: return AnswerStartRequest(arguments);
    }
    // Programs the panel starts inherit the display along with it.
    if (arguments.Display)
        setenv("DISPLAY", arguments.Display, 1);

    PanelApp::ChooseWindowSystem();
    if (UsesX11Platform() && !CanReachX11Display()) {
        std::fprintf(stderr, "%s: %s", kCommandName, kNoDisplayText);
        return kExitNoDisplay;
    }
    LogFileDrops();
    StayOffUnknownSessionBus();
    // Every argument is taken: Qt is given none of them to read again.
    int qtArgc = 1;
    PanelApp app(qtArgc, argv);
    PanelSignals programSignals;
    app.InitInstance(programSignals);
    return app.ExitStatus();
}
