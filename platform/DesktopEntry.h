#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

// The keys of a freedesktop desktop entry's [Desktop Entry] group that
// starting it needs. String values have their escapes (\s \n \t \r \\)
// undone; Exec still carries its own quoting and field codes.
struct DesktopEntry {
    std::string Exec;
    std::string Path;
    std::string Icon;
    std::string Name;                   // not localised: startup feedback only
    bool Terminal = false;
    std::optional<bool> StartupNotify;  // unset when the entry does not say
};

constexpr const char kDesktopFileSuffix[] = ".desktop";
constexpr const char kTerminalEmulator[] = "x-terminal-emulator";
constexpr const char kFallbackTerminal[] = "xterm";
constexpr const char kTerminalExecuteOption[] = "-e";

bool IsDesktopFileName(const std::string& name);

// Nothing when the text has no [Desktop Entry] group.
std::optional<DesktopEntry> ParseDesktopEntry(const std::string& text);
std::optional<DesktopEntry> ReadDesktopEntry(const std::string& path);

// The arguments of an Exec value: double-quoted arguments (escapes \" \` \$
// and a doubled backslash), the field codes dropped (an argument of field codes alone
// vanishes) and %% turned into %. Nothing for an unterminated quote or an
// Exec without a program.
std::optional<std::vector<std::string>> SplitExec(const std::string& exec);

// x-terminal-emulator when `isOnPath` finds it, else xterm.
std::string ChooseTerminal(const std::function<bool(const std::string&)>& isOnPath);

// The words to start for the entry: its Exec, run by `terminal` with -e when
// the entry asks for a terminal.
std::optional<std::vector<std::string>> EntryCommand(const DesktopEntry& entry, const std::string& terminal);
