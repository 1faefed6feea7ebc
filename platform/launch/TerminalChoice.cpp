// SPDX-License-Identifier: MIT
#include "TerminalChoice.h"

// The terminal's name and option come first in Argv, then the command's arguments as separate
// elements, so none is joined or split: {"xterm", "-e", ...}. The order of the table decides
// between installed terminals.
std::optional<ProgramCall> InTerminal(const ProgramCall& command, const ProgramFinder& find)
{
    for (const TerminalProgram& terminal : kTerminalPrograms) {
        const std::optional<std::string> file = find(terminal.Name);
        if (!file)
            continue;
        ProgramCall call{*file, {terminal.Name, terminal.ExecuteOption}, command.WorkDir};
        call.Argv.insert(call.Argv.end(), command.Argv.begin(), command.Argv.end());
        return call;
    }
    return std::nullopt;
}
