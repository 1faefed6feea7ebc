#include "SpawnSettings.h"

#include <csignal>
#include <fcntl.h>
#include <unistd.h>

SpawnSettings::SpawnSettings(const std::string& workDir, std::vector<std::string> environment)
    : EnvironmentTexts(std::move(environment))
{
    for (std::string& text : EnvironmentTexts)
        EnvironmentPointers.push_back(text.data());
    EnvironmentPointers.push_back(nullptr);

    posix_spawnattr_init(&Attributes);
    posix_spawn_file_actions_init(&Actions);
    sigset_t none;
    sigemptyset(&none);
    sigset_t all;
    sigfillset(&all);
    const short flags = POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF;
    Ready = posix_spawnattr_setflags(&Attributes, flags) == 0
            && posix_spawnattr_setsigmask(&Attributes, &none) == 0
            && posix_spawnattr_setsigdefault(&Attributes, &all) == 0
            && (workDir.empty() || posix_spawn_file_actions_addchdir_np(&Actions, workDir.c_str()) == 0)
            && posix_spawn_file_actions_addopen(&Actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0) == 0
            && posix_spawn_file_actions_addclosefrom_np(&Actions, STDERR_FILENO + 1) == 0;
}

SpawnSettings::~SpawnSettings()
{
    posix_spawn_file_actions_destroy(&Actions);
    posix_spawnattr_destroy(&Attributes);
}
