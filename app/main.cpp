#include "PanelApp.h"

#include <unistd.h>

int main(int argc, char** argv)
{
    // Like a desktop shortcut, start in the program's folder, so that the
    // default background "Default.bmp" (a name without folder) is found. If
    // it cannot be entered, pictures are looked for where we were started.
    const bool inProgramFolder = chdir(PanelApp::GetModuleFolder().c_str()) == 0;
    Q_UNUSED(inProgramFolder);

    PanelApp::ChooseWindowSystem();
    PanelApp app(argc, argv);
    app.InitInstance();
    return 0;
}
