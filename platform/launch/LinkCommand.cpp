#include "LinkCommand.h"

#include "DesktopEntry.h"
#include "LinkProgram.h"
#include "ProgramSearch.h"

std::optional<ProgramCall> LinkCommand(const std::string& commandLine)
{
    const std::optional<LinkProgram> program = FindLinkProgram(commandLine);
    if (!program || program->File.empty())
        return std::nullopt;
    if (program->IsDesktopEntry) {
        const std::optional<DesktopEntry> entry = ReadDesktopEntry(program->File);
        return entry ? EntryCommand(*entry, FindExecutable) : std::nullopt;
    }
    ProgramCall call{program->File, {program->Name}, {}};
    call.Argv.insert(call.Argv.end(), program->Arguments.begin(), program->Arguments.end());
    return call;
}
