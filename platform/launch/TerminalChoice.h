// SPDX-License-Identifier: MIT
#pragma once

#include "ProgramCall.h"
#include "ProgramSearch.h"

#include <optional>

// A terminal emulator and the option after which it takes the command to run.
struct TerminalProgram {
    const char* Name;
    const char* ExecuteOption;
};

// Debian's x-terminal-emulator first, the user's chosen terminal, which takes
// -e as xterm does; then the terminals GLib looks for, in its order.
inline constexpr TerminalProgram kTerminalPrograms[] = {
    {"x-terminal-emulator", "-e"},
    {"kgx", "-e"},
    {"gnome-terminal", "--"},
    {"mate-terminal", "-x"},
    {"xfce4-terminal", "-x"},
    {"tilix", "-e"},
    {"konsole", "-e"},
    {"nxterm", "-e"},
    {"color-xterm", "-e"},
    {"rxvt", "-e"},
    {"dtterm", "-e"},
    {"xterm", "-e"},
};

// `command` run by the first of kTerminalPrograms that `find` finds, in the
// same folder; nothing when none is found.
std::optional<ProgramCall> InTerminal(const ProgramCall& command, const ProgramFinder& find);
