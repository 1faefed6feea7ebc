// SPDX-License-Identifier: MIT
#include "LocalProcessLauncher.h"

#include "ChildReaper.h"
#include "Cp932.h"
#include "DesktopEntry.h"
#include "LaunchFailure.h"
#include "LinkCommand.h"
#include "LinkProgram.h"
#include "SpawnEnvironment.h"
#include "SpawnSettings.h"

#include <QFile>

#include <cerrno>
#include <optional>
#include <spawn.h>
#include <unistd.h>

namespace {

// posix_spawn shares the panel's memory until the exec instead of copying its
// page tables, and glibc returns a failed chdir or exec as its result (having
// collected that child itself). posix_spawn, not posix_spawnp: a file without
// a known format must not be handed to /bin/sh.
// Returns 0 or the error that kept the program from starting.
int StartDetached(const ProgramCall& call, const std::vector<std::string>& startupVariables)
{
    std::vector<char*> argv;
    for (const std::string& argument : call.Argv)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    SpawnSettings settings(call.WorkDir, ChildEnvironment(startupVariables));
    if (!settings.Ready)
        return ENOMEM;
    pid_t program = 0;
    const int error = posix_spawn(&program, call.Path.c_str(), &settings.Actions, &settings.Attributes,
                                  argv.data(), settings.Environment());
    if (error == 0)
        ReapWhenExited(program);
    return error;
}

// What startup feedback shows for a launch: an entry's name, else the
// program file's. An entry with StartupNotify=false gives none; an entry
// that does not say is treated as a program started from a command line.
struct StartupFeedback {
    bool Wanted = true;
    std::string Name;
};

StartupFeedback FeedbackFor(const ProgramCall& call, const std::string& commandLine)
{
    StartupFeedback feedback{true, call.Path.substr(call.Path.rfind('/') + 1)};
    const std::optional<LinkProgram> program = FindLinkProgram(commandLine);
    if (!program || !program->IsDesktopEntry)
        return feedback;
    if (const std::optional<DesktopEntry> entry = ReadDesktopEntry(program->File)) {
        feedback.Wanted = entry->StartupNotify.value_or(true);
        if (entry->Name && !entry->Name->empty())
            feedback.Name = *entry->Name;
    }
    return feedback;
}

}  // namespace

LaunchResult LocalProcessLauncher::Launch(const char* cp932CommandLine)
{
    const std::string commandLine = Cp932::ToLocal(cp932CommandLine).toStdString();
    const std::optional<ProgramCall> call = LinkCommand(commandLine);
    if (!call)
        return {false, WhyLinkStartsNothing(commandLine)};
    return Start(*call, commandLine);
}

// Each start has a startup sequence of its own, as each may map a window.
// The result is the first failure when no start succeeded.
LaunchResult LocalProcessLauncher::Open(const char* cp932CommandLine, const QStringList& files)
{
    const std::string commandLine = Cp932::ToLocal(cp932CommandLine).toStdString();
    std::vector<std::string> paths;
    for (const QString& file : files)
        paths.push_back(QFile::encodeName(file).toStdString());
    const std::vector<ProgramCall> calls = LinkCommands(commandLine, paths);
    if (calls.empty())
        return {false, WhyLinkStartsNothing(commandLine)};
    LaunchResult first;
    bool started = false;
    for (const ProgramCall& call : calls) {
        const LaunchResult result = Start(call, commandLine);
        started = started || result.Started;
        if (!result.Started && first.Reason.isEmpty())
            first = result;
    }
    return started ? LaunchResult{true, QString()} : first;
}

// A failed start ends its startup sequence at once, so that no busy
// pointer waits for a window that will never come.
LaunchResult LocalProcessLauncher::Start(const ProgramCall& call, const std::string& commandLine)
{
    const StartupFeedback feedback = FeedbackFor(call, commandLine);
    const std::vector<std::string> startupVariables =
        feedback.Wanted ? Notifier.Begin(feedback.Name, call.Path) : std::vector<std::string>{};
    const int error = StartDetached(call, startupVariables);
    if (error == 0)
        return {true, QString()};
    Notifier.Cancel(startupVariables);
    return {false, WhySpawnFailed(call, error)};
}
