// SPDX-License-Identifier: MIT
#include "RunningPanel.h"

#include "ModuleFolder.h"
#include "ProgramArguments.h"
#include "ProgramName.h"

#include <cstdio>
#include <cstdlib>

namespace {

// Asks the panel that holds a data folder to act, and turns the outcome into an exit status with a
// message on stderr. AskPanelOfFolder first makes sure that such a panel exists, then hands over
// to AskRunningPanel, which compares displays before it sends anything. Both display names go
// through WithoutScreen so that they compare equal across screens.
std::string WithoutScreen(std::string display)
{
    const std::size_t colon = display.rfind(':');
    // The search starts at the last colon because a host name may hold dots: "host.example:0.1"
    // becomes "host.example:0".
    const std::size_t dot = display.find('.', colon == std::string::npos ? 0 : colon);
    if (colon != std::string::npos && dot != std::string::npos)
        display.erase(dot);
    return display;
}

}  // namespace

std::string OwnDisplayName()
{
    const char* display = std::getenv("DISPLAY");
    return display ? WithoutScreen(display) : std::string();
}

int AskRunningPanel(const PanelInstance& instance, PanelRequest request, const std::string& dataFolder)
{
    const std::string running = WithoutScreen(instance.RunningDisplay());
    const std::string own = OwnDisplayName();
    // Only coming into view depends on the display; reading again and closing work from anywhere.
    // An empty name on either side proves no difference, so the request is still sent.
    if (request == PanelRequest::ComeIntoView && !running.empty() && !own.empty() && running != own) {
        std::fprintf(stderr, "%s: the panel of %s runs on display %s, not on %s; one panel per data folder\n",
                     kCommandName, dataFolder.c_str(), running.c_str(), own.c_str());
        return kExitRefused;
    }
    if (!instance.AskRunning(request)) {
        std::fprintf(stderr, "%s: the panel of %s does not answer\n", kCommandName, dataFolder.c_str());
        return kExitRefused;
    }
    return kExitSuccess;
}

// The lock is taken as a panel's start takes it, so that a panel starting
// at this moment is either found or not yet there.
int AskPanelOfFolder(PanelRequest request)
{
    const std::string dataFolder = ChooseDataFolder(GetModuleFolder());
    const PanelInstance instance(dataFolder);
    if (instance.IsFirst()) {
        std::fprintf(stderr, "%s: no panel runs for %s\n", kCommandName, dataFolder.c_str());
        return kExitRefused;
    }
    return AskRunningPanel(instance, request, dataFolder);
}
