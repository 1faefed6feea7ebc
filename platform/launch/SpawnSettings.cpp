// SPDX-License-Identifier: MIT
#include "SpawnSettings.h"

#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {

// sigfillset and sigaddset leave out the two signals glibc keeps for its
// threads (32 and 33), and posix_spawn sets any signal outside the default
// set to ignored in the child when the panel handles it: the program would
// begin with both ignored. Their bits are set by hand so that every signal
// starts at its default action, as after fork and exec.
sigset_t EverySignal()
{
    sigset_t every;
    sigfillset(&every);
    constexpr int kBitsPerWord = 8 * sizeof every.__val[0];
    for (int signal = 1; signal < NSIG; ++signal)
        every.__val[(signal - 1) / kBitsPerWord] |= 1UL << ((signal - 1) % kBitsPerWord);
    return every;
}

}  // namespace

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
    const sigset_t all = EverySignal();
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
