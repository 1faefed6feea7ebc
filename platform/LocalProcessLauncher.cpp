#include "LocalProcessLauncher.h"

#include "ChildReaper.h"
#include "Cp932.h"
#include "LinkCommand.h"

#include <csignal>
#include <fcntl.h>
#include <optional>
#include <spawn.h>
#include <unistd.h>

extern char** environ;

namespace {

// How the program starts: its own session (so it outlives the panel), no
// blocked signals, /dev/null as input, none of the panel's descriptors past
// stderr (the display connection, files), and the entry's folder if it names one.
class SpawnSettings {
public:
    explicit SpawnSettings(const std::string& workDir)
    {
        posix_spawnattr_init(&Attributes);
        posix_spawn_file_actions_init(&Actions);
        sigset_t none;
        sigemptyset(&none);
        Ready = posix_spawnattr_setflags(&Attributes, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK) == 0
                && posix_spawnattr_setsigmask(&Attributes, &none) == 0
                && (workDir.empty() || posix_spawn_file_actions_addchdir_np(&Actions, workDir.c_str()) == 0)
                && posix_spawn_file_actions_addopen(&Actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0) == 0
                && posix_spawn_file_actions_addclosefrom_np(&Actions, STDERR_FILENO + 1) == 0;
    }
    ~SpawnSettings()
    {
        posix_spawn_file_actions_destroy(&Actions);
        posix_spawnattr_destroy(&Attributes);
    }
    SpawnSettings(const SpawnSettings&) = delete;
    SpawnSettings& operator=(const SpawnSettings&) = delete;

    posix_spawnattr_t Attributes;
    posix_spawn_file_actions_t Actions;
    bool Ready = false;
};

// posix_spawn shares the panel's memory until the exec instead of copying its
// page tables, and glibc returns a failed chdir or exec as its result (having
// collected that child itself). posix_spawn, not posix_spawnp: a file without
// a known format must not be handed to /bin/sh.
bool StartDetached(const ProgramCall& call)
{
    std::vector<char*> argv;
    for (const std::string& argument : call.Argv)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    SpawnSettings settings(call.WorkDir);
    if (!settings.Ready)
        return false;
    pid_t program = 0;
    if (posix_spawn(&program, call.Path.c_str(), &settings.Actions, &settings.Attributes, argv.data(), environ) != 0)
        return false;
    ReapWhenExited(program);
    return true;
}

}  // namespace

bool LocalProcessLauncher::Launch(const char* cp932CommandLine)
{
    const std::optional<ProgramCall> call = LinkCommand(Cp932::ToLocal(cp932CommandLine).toStdString());
    return call && StartDetached(*call);
}
