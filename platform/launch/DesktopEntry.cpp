// SPDX-License-Identifier: MIT
#include "DesktopEntry.h"

#include "CommandLine.h"
#include "EntryKeyFile.h"
#include "LocaleNames.h"
#include "TerminalChoice.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace {

constexpr const char* kThemeIconEndings[] = {".png", ".xpm", ".svg"};
// The field codes defined; the deprecated ones give nothing.
constexpr const char kFieldCodes[] = "%ickfFuUdDnNvm";
constexpr const char kOneFileCodes[] = "fu";
constexpr const char kFileListCodes[] = "FU";
constexpr const char kFileUriScheme[] = "file://";

// The part of an Exec line a character stands in.
enum class Quoting { None, Single, Double };

std::string ThemeIconName(std::string icon)
{
    if (icon.empty() || icon[0] == '/')
        return icon;
    for (const char* ending : kThemeIconEndings) {
        const std::size_t length = std::strlen(ending);
        if (icon.size() > length && icon.compare(icon.size() - length, length, ending) == 0) {
            icon.resize(icon.size() - length);
            break;
        }
    }
    return icon;
}

std::string AbsolutePath(const std::string& path)
{
    if (path.empty() || path[0] == '/')
        return path;
    char folder[4096];
    return getcwd(folder, sizeof folder) ? std::string(folder) + "/" + path : path;
}

// `value` written so that, where it is put, the shell's splitting gives it back whole.
std::string QuotedFor(Quoting quoting, const std::string& value)
{
    std::string text;
    for (const char c : value) {
        if (quoting != Quoting::Double && c == '\'')
            text += "'\\''";
        else if (quoting == Quoting::Double && std::strchr("\"\\$`", c))
            text += {'\\', c};
        else
            text += c;
    }
    return quoting == Quoting::None ? "'" + text + "'" : text;
}

// A local path as a file URI: every byte but the unreserved ones and "/" escaped.
std::string FileUri(const std::string& path)
{
    static const char kHex[] = "0123456789ABCDEF";
    std::string uri = kFileUriScheme;
    for (const unsigned char c : path) {
        if (std::isalnum(c) || std::strchr("/-._~", c))
            uri += static_cast<char>(c);
        else
            uri += {'%', kHex[c >> 4], kHex[c & 0xF]};
    }
    return uri;
}

// What %f or %u gives for one file: its path, as GLib gives a local file
// even for %u, unless the entry asks for URIs with X-GIO-NoFuse.
std::string FileArgument(char code, const std::string& path, const DesktopEntry& entry)
{
    return (code == 'u' || code == 'U') && entry.NoFuse ? FileUri(path) : path;
}

// Puts in the files the code takes from the front of `files`: one for %f
// and %u, all for %F and %U.
void AppendFiles(std::string& line, char code, Quoting quoting, const DesktopEntry& entry, FileQueue& files)
{
    const bool all = std::strchr(kFileListCodes, code) != nullptr;
    bool first = true;
    while (!files.empty() && (all || first)) {
        if (!first)
            line += ' ';
        line += QuotedFor(quoting, FileArgument(code, files.front(), entry));
        files.pop_front();
        first = false;
    }
}

// Appends what field code `code` stands for; false for a code not defined.
bool AppendFieldCode(std::string& line, char code, Quoting quoting, const DesktopEntry& entry, FileQueue& files)
{
    if (code == '\0' || !std::strchr(kFieldCodes, code))
        return false;
    if (std::strchr(kOneFileCodes, code) || std::strchr(kFileListCodes, code))
        AppendFiles(line, code, quoting, entry, files);
    else if (code == '%')
        line += '%';
    else if (code == 'i' && !entry.Icon.empty())
        line += std::string(kIconOption) + " " + QuotedFor(quoting, entry.Icon);
    else if (code == 'c' && entry.Name)
        line += QuotedFor(quoting, *entry.Name);
    else if (code == 'k' && !entry.File.empty())
        line += QuotedFor(quoting, entry.File);
    return true;
}

// The field codes are put in before the line is split, so that a value
// becomes one argument or part of one, as the desktops do it; a percent sign
// that ends the line stays itself. A line without a file code that is handed
// files takes the first as %f would at its end, as GLib does.
std::optional<std::string> ExpandFieldCodes(const DesktopEntry& entry, FileQueue& files)
{
    const std::size_t handed = files.size();
    const std::string& exec = entry.Exec;
    std::string line;
    Quoting quoting = Quoting::None;
    bool escaped = false;
    for (std::size_t i = 0; i < exec.size(); ++i) {
        const char c = exec[i];
        if (c == '%' && i + 1 < exec.size()) {
            if (!AppendFieldCode(line, exec[++i], quoting, entry, files))
                return std::nullopt;
            continue;
        }
        line += c;
        if (escaped)
            escaped = false;
        else if (quoting != Quoting::Single && c == '\\')
            escaped = true;
        else if (quoting == Quoting::None && c == '\'')
            quoting = Quoting::Single;
        else if (quoting == Quoting::None && c == '"')
            quoting = Quoting::Double;
        else if ((quoting == Quoting::Single && c == '\'') || (quoting == Quoting::Double && c == '"'))
            quoting = Quoting::None;
    }
    if (handed > 0 && files.size() == handed) {
        line += ' ';
        AppendFiles(line, 'f', Quoting::None, entry, files);
    }
    return line;
}

std::optional<std::vector<std::string>> ProgramWords(const std::string& line)
{
    const std::optional<std::vector<CommandWord>> words = SplitCommandLine(line);
    if (!words || words->empty() || words->front().Text.empty())
        return std::nullopt;
    return WordTexts(*words);
}

// A string list: values each ended by ";" (the last one's may be missing).
std::vector<std::string> ListOf(const std::string& value)
{
    std::vector<std::string> items;
    std::stringstream stream(value);
    for (std::string item; std::getline(stream, item, ';');)
        if (!item.empty())
            items.push_back(item);
    return items;
}

bool NamesAny(const std::vector<std::string>& list, const std::vector<std::string>& desktops)
{
    for (const std::string& desktop : desktops)
        if (std::find(list.begin(), list.end(), desktop) != list.end())
            return true;
    return false;
}

}  // namespace

std::optional<DesktopEntry> ParseDesktopEntry(const std::string& text, const std::vector<std::string>& languages,
                                              const FileDrops* drops)
{
    const std::optional<EntryKeyFile> file = EntryKeyFile::Parse(text, drops);
    if (!file)
        return std::nullopt;
    DesktopEntry entry;
    entry.Type = file->String("Type").value_or("");
    entry.Name = file->LocaleString("Name", languages);
    entry.Icon = ThemeIconName(file->LocaleString("Icon", languages).value_or(""));
    entry.Exec = file->String("Exec").value_or("");
    entry.TryExec = file->String("TryExec").value_or("");
    entry.Path = file->String("Path").value_or("");
    entry.Terminal = file->Boolean("Terminal");
    entry.NoFuse = file->Boolean("X-GIO-NoFuse");
    entry.NoDisplay = file->Boolean("NoDisplay");
    entry.Hidden = file->Boolean("Hidden");
    entry.OnlyShowIn = ListOf(file->String("OnlyShowIn").value_or(""));
    entry.NotShowIn = ListOf(file->String("NotShowIn").value_or(""));
    if (file->String("StartupNotify"))
        entry.StartupNotify = file->Boolean("StartupNotify");
    return entry;
}

std::optional<DesktopEntry> ReadDesktopEntry(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return std::nullopt;
    std::ostringstream text;
    text << file.rdbuf();
    const FileDrops drops(path);
    std::optional<DesktopEntry> entry = ParseDesktopEntry(text.str(), UserLanguages(), &drops);
    if (entry)
        entry->File = AbsolutePath(path);
    return entry;
}

bool IsEntryAvailable(const DesktopEntry& entry, const ProgramFinder& find)
{
    return entry.TryExec.empty() || find(entry.TryExec).has_value();
}

bool IsListedOn(const DesktopEntry& entry, const std::vector<std::string>& desktops, const ProgramFinder& find)
{
    if (entry.NoDisplay || entry.Hidden || !IsEntryAvailable(entry, find))
        return false;
    if (!entry.OnlyShowIn.empty() && !NamesAny(entry.OnlyShowIn, desktops))
        return false;
    return !NamesAny(entry.NotShowIn, desktops);
}

std::optional<std::vector<std::string>> ExecArguments(const DesktopEntry& entry, FileQueue& files)
{
    const std::optional<std::string> line = ExpandFieldCodes(entry, files);
    return line ? ProgramWords(*line) : std::nullopt;
}

std::optional<std::vector<std::string>> ExecArguments(const DesktopEntry& entry)
{
    FileQueue none;
    return ExecArguments(entry, none);
}

std::optional<ProgramCall> EntryCommand(const DesktopEntry& entry, const ProgramFinder& find)
{
    const std::vector<ProgramCall> calls = EntryCommands(entry, find, {});
    return calls.empty() ? std::nullopt : std::optional<ProgramCall>(calls.front());
}

// The program is the first word of the Exec as written, so a field code
// cannot make it another file than the one that was found. Each round takes
// the files its codes use, so a line with %f or %u starts once per file.
std::vector<ProgramCall> EntryCommands(const DesktopEntry& entry, const ProgramFinder& find,
                                       const std::vector<std::string>& files)
{
    if (entry.Type != kApplicationType || !IsEntryAvailable(entry, find))
        return {};
    const std::optional<std::vector<std::string>> written = ProgramWords(entry.Exec);
    if (!written)
        return {};
    const std::optional<std::string> program = find(written->front());
    if (!program)
        return {};
    FileQueue remaining(files.begin(), files.end());
    std::vector<ProgramCall> calls;
    do {
        const std::optional<std::vector<std::string>> arguments = ExecArguments(entry, remaining);
        if (!arguments || arguments->front() != written->front())
            return {};
        const ProgramCall call{*program, *arguments, entry.Path};
        const std::optional<ProgramCall> started = entry.Terminal ? InTerminal(call, find) : call;
        if (!started)
            return {};
        calls.push_back(*started);
    } while (!remaining.empty());
    return calls;
}
