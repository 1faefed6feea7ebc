#include "LocalProcessLauncher.h"

#include "CommandLine.h"
#include "Cp932.h"
#include "DesktopEntry.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <sys/wait.h>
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

[[noreturn]] void ReportErrnoAndExit(int errorPipe)
{
    const int error = errno;
    ssize_t ignored = write(errorPipe, &error, sizeof error);
    (void)ignored;
    _exit(127);
}

// Runs in the grandchild: only async-signal-safe calls between fork and exec.
[[noreturn]] void ExecProgram(const char* path, char* const* argv, const char* workDir, int errorPipe)
{
    if (workDir && chdir(workDir) != 0)
        ReportErrnoAndExit(errorPipe);
    const int nullInput = open("/dev/null", O_RDONLY);
    if (nullInput < 0 || dup2(nullInput, STDIN_FILENO) < 0)
        ReportErrnoAndExit(errorPipe);
    if (nullInput != STDIN_FILENO)
        close(nullInput);
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    // The panel's own descriptors (the display connection, files) stay behind.
    close_range(STDERR_FILENO + 1, ~0U, CLOSE_RANGE_CLOEXEC);
    execv(path, argv);
    ReportErrnoAndExit(errorPipe);
}

// The intermediate child starts a new session, forks the program and exits at
// once; the program is then nobody's child here, so no zombie is left.
[[noreturn]] void RunIntermediate(const char* path, char* const* argv, const char* workDir, int errorPipe)
{
    setsid();
    const pid_t program = fork();
    if (program < 0)
        ReportErrnoAndExit(errorPipe);
    if (program == 0)
        ExecProgram(path, argv, workDir, errorPipe);
    _exit(0);
}

void Reap(pid_t child)
{
    while (waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
    }
}

// The error pipe closes on a successful exec (O_CLOEXEC) and carries errno otherwise.
bool ReadStartResult(int errorPipe)
{
    int error = 0;
    ssize_t got;
    do {
        got = read(errorPipe, &error, sizeof error);
    } while (got < 0 && errno == EINTR);
    return got == 0;
}

bool StartDetached(const ProgramCall& call)
{
    std::vector<char*> argv;
    for (const std::string& argument : call.Argv)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    int errorPipe[2];
    if (pipe2(errorPipe, O_CLOEXEC) != 0)
        return false;
    const pid_t intermediate = fork();
    if (intermediate == 0)
        RunIntermediate(call.Path.c_str(), argv.data(), call.WorkDir.empty() ? nullptr : call.WorkDir.c_str(),
                        errorPipe[1]);
    close(errorPipe[1]);
    if (intermediate < 0) {
        close(errorPipe[0]);
        return false;
    }
    Reap(intermediate);
    const bool started = ReadStartResult(errorPipe[0]);
    close(errorPipe[0]);
    return started;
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
