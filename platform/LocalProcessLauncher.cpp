#include "LocalProcessLauncher.h"

#include "ChildReaper.h"
#include "CommandLine.h"
#include "Cp932.h"
#include "DesktopEntry.h"
#include "SpawnEnvironment.h"
#include "SpawnSettings.h"

#include <cstdlib>
#include <optional>
#include <spawn.h>
#include <sys/stat.h>
#include <unistd.h>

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

// posix_spawn shares the panel's memory until the exec instead of copying its
// page tables, and glibc returns a failed chdir or exec as its result (having
// collected that child itself). posix_spawn, not posix_spawnp: a file without
// a known format must not be handed to /bin/sh.
bool StartDetached(const ProgramCall& call, const std::vector<std::string>& startupVariables)
{
    std::vector<char*> argv;
    for (const std::string& argument : call.Argv)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    SpawnSettings settings(call.WorkDir, ChildEnvironment(startupVariables));
    if (!settings.Ready)
        return false;
    pid_t program = 0;
    if (posix_spawn(&program, call.Path.c_str(), &settings.Actions, &settings.Attributes, argv.data(),
                    settings.Environment()) != 0)
        return false;
    ReapWhenExited(program);
    return true;
}

// What startup feedback shows for a launch: an entry's name, else the
// program file's. An entry with StartupNotify=false gives none; an entry
// that does not say is treated as a program started from a command line.
struct StartupFeedback {
    bool Wanted = true;
    std::string Name;
};

StartupFeedback FeedbackFor(const ProgramCall& call, const std::optional<std::string>& desktopFile)
{
    StartupFeedback feedback{true, call.Path.substr(call.Path.rfind('/') + 1)};
    if (const std::optional<DesktopEntry> entry = desktopFile ? ReadDesktopEntry(*desktopFile) : std::nullopt) {
        feedback.Wanted = entry->StartupNotify.value_or(true);
        if (!entry->Name.empty())
            feedback.Name = entry->Name;
    }
    return feedback;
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
    if (!call)
        return false;
    const StartupFeedback feedback = FeedbackFor(*call, desktopFile);
    const std::vector<std::string> startupVariables =
        feedback.Wanted ? Notifier.Begin(feedback.Name, call->Path) : std::vector<std::string>{};
    if (StartDetached(*call, startupVariables))
        return true;
    Notifier.Cancel(startupVariables);
    return false;
}
