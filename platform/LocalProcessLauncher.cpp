#include "LocalProcessLauncher.h"

#include "ChildReaper.h"
#include "CommandLine.h"
#include "Cp932.h"
#include "DesktopEntry.h"

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <optional>
#include <spawn.h>
#include <sys/stat.h>
#include <unistd.h>

extern char** environ;

namespace {

// execvp's search path when PATH is unset.
constexpr const char kDefaultSearchPath[] = "/bin:/usr/bin";

struct ProgramCall {
    std::string Path;               // the file to execute
    std::vector<std::string> Argv;  // argv[0] is the program as written
    std::string WorkDir;            // empty: the panel's working directory
};

bool IsExecutableFile(const std::string& path)
{
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && access(path.c_str(), X_OK) == 0;
}

// A name with a "/" is a path; any other name is looked up on PATH, where an
// empty element stands for the working directory, as for execvp.
std::optional<std::string> FindExecutable(const std::string& name)
{
    if (name.empty())
        return std::nullopt;
    if (name.find('/') != std::string::npos)
        return IsExecutableFile(name) ? std::optional<std::string>(name) : std::nullopt;

    const char* pathVariable = std::getenv("PATH");
    const std::string searchPath = pathVariable ? pathVariable : kDefaultSearchPath;
    std::size_t start = 0;
    while (start <= searchPath.size()) {
        std::size_t end = searchPath.find(':', start);
        if (end == std::string::npos)
            end = searchPath.size();
        const std::string folder = searchPath.substr(start, end - start);
        const std::string candidate = (folder.empty() ? std::string(".") : folder) + "/" + name;
        if (IsExecutableFile(candidate))
            return candidate;
        start = end + 1;
    }
    return std::nullopt;
}

// Like Windows, an unquoted first word that names no program takes the next
// unquoted words one at a time, so "/home/me/My Apps/tool -x" finds its tool.
std::optional<ProgramCall> ChooseProgram(const std::vector<CommandWord>& words)
{
    std::string name;
    for (std::size_t taken = 0; taken < words.size(); ++taken) {
        if (taken > 0 && !(words[0].Plain && words[taken].Plain))
            break;
        name += (taken > 0 ? " " : "") + words[taken].Text;
        if (const std::optional<std::string> path = FindExecutable(name)) {
            ProgramCall call{*path, {name}, {}};
            for (std::size_t i = taken + 1; i < words.size(); ++i)
                call.Argv.push_back(words[i].Text);
            return call;
        }
    }
    return std::nullopt;
}

// A link whose first word (with the same joining of unquoted words) names a
// desktop entry file starts that entry.
std::optional<std::string> ChooseDesktopFile(const std::vector<CommandWord>& words)
{
    std::string name;
    for (std::size_t taken = 0; taken < words.size(); ++taken) {
        if (taken > 0 && !(words[0].Plain && words[taken].Plain))
            break;
        name += (taken > 0 ? " " : "") + words[taken].Text;
        struct stat info {};
        if (IsDesktopFileName(name) && stat(name.c_str(), &info) == 0 && S_ISREG(info.st_mode))
            return name;
    }
    return std::nullopt;
}

std::optional<ProgramCall> ChooseEntryProgram(const std::string& desktopFile)
{
    const std::optional<DesktopEntry> entry = ReadDesktopEntry(desktopFile);
    if (!entry)
        return std::nullopt;
    const std::string terminal = ChooseTerminal([](const std::string& name) { return FindExecutable(name).has_value(); });
    const std::optional<std::vector<std::string>> command = EntryCommand(*entry, terminal);
    if (!command)
        return std::nullopt;
    const std::optional<std::string> path = FindExecutable(command->front());
    if (!path)
        return std::nullopt;
    return ProgramCall{*path, *command, entry->Path};
}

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
    const QByteArray commandLine = Cp932::ToLocal(cp932CommandLine);
    const std::optional<std::vector<CommandWord>> words = SplitCommandLine(commandLine.toStdString());
    if (!words || words->empty())
        return false;
    const std::optional<std::string> desktopFile = ChooseDesktopFile(*words);
    const std::optional<ProgramCall> call = desktopFile ? ChooseEntryProgram(*desktopFile) : ChooseProgram(*words);
    return call && StartDetached(*call);
}
