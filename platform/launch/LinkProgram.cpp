// SPDX-License-Identifier: MIT
#include "LinkProgram.h"

#include "CommandLine.h"
#include "DesktopEntryLink.h"
#include "ProgramSearch.h"

namespace {

// A desktop entry file before a program, so that an entry made executable by
// a file manager is still started by its Exec.
std::optional<LinkProgram> ProgramNamed(const std::string& name)
{
    if (IsDesktopEntryLink(name))
        return LinkProgram{name, name, true, {}};
    if (const std::optional<std::string> file = FindExecutable(name))
        return LinkProgram{name, *file, false, {}};
    return std::nullopt;
}

// How many words may name the program: all of them when the first is unquoted.
std::size_t JoinableWords(const std::vector<CommandWord>& words)
{
    return words.front().Plain ? words.size() : 1;
}

}  // namespace

std::optional<LinkProgram> FindLinkProgram(const std::string& commandLine)
{
    const std::optional<std::vector<CommandWord>> words = SplitCommandLine(commandLine);
    if (!words || words->empty())
        return std::nullopt;

    std::string name;
    for (std::size_t taken = 0; taken < JoinableWords(*words); ++taken) {
        if (taken > 0)
            name.append(commandLine, (*words)[taken - 1].End, (*words)[taken].Begin - (*words)[taken - 1].End);
        name += (*words)[taken].Text;
        if (std::optional<LinkProgram> program = ProgramNamed(name)) {
            for (std::size_t i = taken + 1; i < words->size(); ++i)
                program->Arguments.push_back((*words)[i].Text);
            return program;
        }
    }
    return LinkProgram{words->front().Text, {}, false, WordTexts({words->begin() + 1, words->end()})};
}
