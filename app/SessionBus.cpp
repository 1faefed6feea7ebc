// SPDX-License-Identifier: MIT
#include "SessionBus.h"

#include "SpawnEnvironment.h"

#include <cstdlib>
#include <string>
#include <sys/stat.h>

namespace {

// Connecting to a device refuses at once, and libdbus never autolaunches
// for an address it was given.
constexpr const char kRefusingAddress[] = "unix:path=/dev/null";

bool HasValue(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr && value[0] != '\0';
}

// The user's bus of a systemd session, which libdbus finds without being told.
bool UserBusRuns()
{
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime == nullptr || runtime[0] != '/')
        return false;
    struct stat status;
    return stat((std::string(runtime) + "/bus").c_str(), &status) == 0 && S_ISSOCK(status.st_mode);
}

}  // namespace

// The address is the panel's alone: programs it starts get the user's
// environment as it was.
void StayOffUnknownSessionBus()
{
    if (!HasValue("DBUS_SESSION_BUS_ADDRESS") && !UserBusRuns())
        SetPanelOnlyVariable("DBUS_SESSION_BUS_ADDRESS", kRefusingAddress);
}
