// SPDX-License-Identifier: MIT
#pragma once

#include "FileReport.h"
#include "ProgramCall.h"
#include "ProgramSearch.h"

#include <deque>
#include <optional>
#include <string>
#include <vector>

// The keys of a freedesktop desktop entry's [Desktop Entry] group that
// starting it and showing its icon need, read as the desktops read them
// (EntryKeyFile): escapes undone, Name and Icon in the user's language, a
// value that is not UTF-8 taken as missing.
struct DesktopEntry {
    std::string Type;
    std::optional<std::string> Name;
    std::string Icon;  // a relative name loses a .png, .xpm or .svg ending: the theme's name is meant
    std::string Exec;  // still with its quoting and field codes
    std::string TryExec;
    std::string Path;
    bool Terminal = false;
    std::string File;  // where the entry was read from: what %k gives
    std::optional<bool> StartupNotify;  // unset when the entry does not say
    bool NoFuse = false;  // X-GIO-NoFuse: %u and %U give file URIs rather than paths
    // What the desktops' menus read to hide an entry.
    bool NoDisplay = false;
    bool Hidden = false;
    std::vector<std::string> OnlyShowIn;
    std::vector<std::string> NotShowIn;
};

// Files handed to an entry's Exec, taken from the front as its codes use them.
using FileQueue = std::deque<std::string>;

constexpr const char kDesktopFileSuffix[] = ".desktop";
constexpr const char kApplicationType[] = "Application";
constexpr const char kIconOption[] = "--icon";

// Nothing when the text is no desktop entry file (EntryKeyFile::Parse, which
// tells `drops` what it leaves out). Name and Icon are taken for the first
// of `languages` that has them.
std::optional<DesktopEntry> ParseDesktopEntry(const std::string& text, const std::vector<std::string>& languages,
                                              const FileDrops* drops = nullptr);

// The file parsed for the user's languages; File is its absolute path. What
// the reader leaves out goes to the file report.
std::optional<DesktopEntry> ReadDesktopEntry(const std::string& path);

// Whether the entry is there at all: a TryExec must name an executable.
bool IsEntryAvailable(const DesktopEntry& entry, const ProgramFinder& find);

// Whether the desktops' menus list the entry on a desktop named by any of
// `desktops` (XDG_CURRENT_DESKTOP's names): not NoDisplay or Hidden, its
// TryExec there, shown by OnlyShowIn and not hidden by NotShowIn.
bool IsListedOn(const DesktopEntry& entry, const std::vector<std::string>& desktops, const ProgramFinder& find);

// The arguments of the entry's Exec: the field codes expanded (%i gives
// --icon and the Icon, nothing without one; %c the Name; %k the File; %% a
// percent sign; %f and %u the first of `files`, %F and %U all of them, each
// taken off the queue; the deprecated ones nothing), then
// split as a shell splits words, so that single quotes and sh -c '…' work as
// on the desktops. A value put in where the Exec quotes is quoted to match.
// Nothing for an unknown field code, an unterminated quote or no program.
std::optional<std::vector<std::string>> ExecArguments(const DesktopEntry& entry, FileQueue& files);
std::optional<std::vector<std::string>> ExecArguments(const DesktopEntry& entry);

// What starting the entry runs: its Exec in its Path, inside a terminal when
// it asks for one. Nothing when the entry may not run: its Type is not
// Application, its TryExec or its program is not found, its Exec is invalid,
// or it wants a terminal and none is found.
std::optional<ProgramCall> EntryCommand(const DesktopEntry& entry, const ProgramFinder& find);

// What opening `files` (local paths) with the entry runs, as GLib runs it:
// one call while the Exec has %F or %U, one per file with %f or %u, and the
// files put in as %f at the end of a line without any file code. Empty when
// the entry may not run.
std::vector<ProgramCall> EntryCommands(const DesktopEntry& entry, const ProgramFinder& find,
                                       const std::vector<std::string>& files);
