#include "FileLog.h"
#include "PanelApp.h"
#include "PanelSignals.h"
#include "ProgramArguments.h"
#include "ProgramName.h"
#include "X11Display.h"

#include <cstdio>

namespace {

constexpr const char kNoDisplayText[] =
    "cannot open an X11 display; the panel needs one (XWayland on a Wayland session)\n";

}  // namespace

// The program's folder is found through /proc/self/exe, never entered: the
// working folder the panel was given is where its programs may start.
int main(int argc, char** argv)
{
    const ProgramArguments arguments = ParseProgramArguments(argc, argv);
    if (arguments.Request != StartRequest::RunPanel)
        return AnswerStartRequest(arguments);

    PanelApp::ChooseWindowSystem();
    if (UsesX11Platform() && !CanReachX11Display()) {
        std::fprintf(stderr, "%s: %s", kCommandName, kNoDisplayText);
        return kExitNoDisplay;
    }
    LogFileDrops();
    PanelApp app(argc, argv);
    PanelSignals programSignals;
    app.InitInstance(programSignals);
    return kExitSuccess;
}
