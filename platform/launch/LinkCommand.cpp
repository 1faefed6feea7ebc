// SPDX-License-Identifier: MIT
#include "LinkCommand.h"

#include "DesktopEntry.h"
#include "LinkProgram.h"
#include "ProgramSearch.h"

// Turns a link's command line into the calls that start it. A desktop entry gives whatever calls
// EntryCommands builds from it; another program gives one call. LinkCommand takes the same path
// with no files and keeps only the first call.
std::optional<ProgramCall> LinkCommand(const std::string& commandLine)
{
    const std::vector<ProgramCall> calls = LinkCommands(commandLine, {});
    return calls.empty() ? std::nullopt : std::optional<ProgramCall>(calls.front());
}

std::vector<ProgramCall> LinkCommands(const std::string& commandLine, const std::vector<std::string>& files)
{
    const std::optional<LinkProgram> program = FindLinkProgram(commandLine);
    if (!program || program->File.empty())
        return {};
    if (program->IsDesktopEntry) {
        const std::optional<DesktopEntry> entry = ReadDesktopEntry(program->File);
        return entry ? EntryCommands(*entry, FindExecutable, files) : std::vector<ProgramCall>{};
    }
    // Path is the file found, while argv[0] stays the name as written.
    ProgramCall call{program->File, {program->Name}, {}};
    call.Argv.insert(call.Argv.end(), program->Arguments.begin(), program->Arguments.end());
    call.Argv.insert(call.Argv.end(), files.begin(), files.end());
    return {call};
}
