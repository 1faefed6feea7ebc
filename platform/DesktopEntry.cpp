/*
 * Turns desktop entry text into a DesktopEntry, and its Exec value into the words of a command.
 * ParseDesktopEntry walks the lines and passes the keys of the entry group to TakeKey, which
 * undoes the string escapes; ReadDesktopEntry feeds it a whole file. EntryCommand takes the result
 * through SplitExec, where SplitQuoted removes the quotes before WithoutFieldCodes looks at the
 * words. Exec thus passes two layers of escapes: one backslash inside a quoted argument is written
 * as four in the file.
 */
#include "DesktopEntry.h"

#include <cstring>
#include <fstream>
#include <sstream>

namespace {

constexpr const char kEntryGroup[] = "[Desktop Entry]";
// Field codes that stand for files, URLs, the name, icon or location; the
// panel hands none of them over, and the deprecated ones are dropped anyway.
constexpr const char kFieldCodes[] = "fFuUdDnNickvm";

std::string Trimmed(const std::string& text)
{
    const std::size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// The string escapes of every value; an unknown escape stays as written.
std::string UnescapeString(const std::string& value)
{
    std::string text;
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] != '\\' || i + 1 == value.size()) {
            text += value[i];
            continue;
        }
        switch (value[i + 1]) {
        case 's': text += ' '; break;
        case 'n': text += '\n'; break;
        case 't': text += '\t'; break;
        case 'r': text += '\r'; break;
        case '\\': text += '\\'; break;
        default: text += value.substr(i, 2); break;
        }
        // Both characters are consumed, so the second backslash of \\n cannot start a new escape:
        // the result is a backslash and an n.
        ++i;
    }
    return text;
}

void TakeKey(DesktopEntry& entry, const std::string& key, const std::string& value)
{
    // Keys must match exactly, so a localised Name[de] is passed over. A repeated key overwrites
    // the earlier value, and for the two booleans anything but true counts as false.
    if (key == "Exec")
        entry.Exec = UnescapeString(value);
    else if (key == "Path")
        entry.Path = UnescapeString(value);
    else if (key == "Icon")
        entry.Icon = UnescapeString(value);
    else if (key == "Name")
        entry.Name = UnescapeString(value);
    else if (key == "Terminal")
        entry.Terminal = value == "true";
    else if (key == "StartupNotify")
        entry.StartupNotify = value == "true";
}

struct ExecWord {
    std::string Text;
    bool Quoted = false;
};

bool EscapableInExecQuotes(char c)
{
    return c == '"' || c == '`' || c == '$' || c == '\\';
}

// Quote removal only; field codes are looked at per word afterwards.
std::optional<std::vector<ExecWord>> SplitQuoted(const std::string& exec)
{
    std::vector<ExecWord> words;
    ExecWord word;
    bool inWord = false;
    for (std::size_t i = 0; i < exec.size(); ++i) {
        const char c = exec[i];
        if (c == ' ' || c == '\t' || c == '\n') {
            if (inWord)
                words.push_back(word);
            word = ExecWord{};
            inWord = false;
        } else if (c == '"') {
            inWord = word.Quoted = true;
            // Stops on the closing quote, which the outer loop then steps over; text that follows
            // without a blank joins the same word. Reaching the end of the string instead means
            // the quote was never closed.
            for (++i; i < exec.size() && exec[i] != '"'; ++i) {
                if (exec[i] == '\\' && i + 1 < exec.size() && EscapableInExecQuotes(exec[i + 1]))
                    ++i;
                word.Text += exec[i];
            }
            if (i == exec.size())
                return std::nullopt;
        } else if (c == '\\' && i + 1 < exec.size()) {
            inWord = true;
            word.Text += exec[++i];
        } else {
            inWord = true;
            word.Text += c;
        }
    }
    if (inWord)
        words.push_back(word);
    return words;
}

// Drops the field codes and turns %% into %; an unknown code stays as written.
std::string WithoutFieldCodes(const std::string& text, bool& onlyFieldCodes)
{
    std::string result;
    // An empty word, written as "", has no field codes to drop and must not count as made of them.
    onlyFieldCodes = !text.empty();
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 1 < text.size() && std::strchr(kFieldCodes, text[i + 1])) {
            ++i;
            continue;
        }
        onlyFieldCodes = false;
        // Skips the first % so that the second is added: 100%% gives 100%.
        if (text[i] == '%' && i + 1 < text.size() && text[i + 1] == '%')
            ++i;
        result += text[i];
    }
    return result;
}

}  // namespace

bool IsDesktopFileName(const std::string& name)
{
    // The name must be longer than the suffix, so .desktop alone does not count.
    const std::size_t suffixLength = std::strlen(kDesktopFileSuffix);
    return name.size() > suffixLength && name.compare(name.size() - suffixLength, suffixLength, kDesktopFileSuffix) == 0;
}

std::optional<DesktopEntry> ParseDesktopEntry(const std::string& text)
{
    std::istringstream lines(text);
    std::string line;
    bool inEntryGroup = false;
    bool sawEntryGroup = false;
    DesktopEntry entry;
    while (std::getline(lines, line)) {
        line = Trimmed(line);
        if (line.empty() || line[0] == '#')
            continue;
        if (line[0] == '[') {
            // Another group's header switches key reading off until an entry group header comes
            // again, so an action's own Exec cannot replace the main one.
            inEntryGroup = line == kEntryGroup;
            sawEntryGroup = sawEntryGroup || inEntryGroup;
            continue;
        }
        // Only the first = separates: Exec=env A=1 prog has the value env A=1 prog.
        const std::size_t equals = line.find('=');
        // Trimming comes before TakeKey unescapes, so a leading \s survives as a space.
        if (inEntryGroup && equals != std::string::npos)
            TakeKey(entry, Trimmed(line.substr(0, equals)), Trimmed(line.substr(equals + 1)));
    }
    return sawEntryGroup ? std::optional<DesktopEntry>(entry) : std::nullopt;
}

std::optional<DesktopEntry> ReadDesktopEntry(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return std::nullopt;
    std::ostringstream text;
    text << file.rdbuf();
    return ParseDesktopEntry(text.str());
}

std::optional<std::vector<std::string>> SplitExec(const std::string& exec)
{
    const std::optional<std::vector<ExecWord>> quoted = SplitQuoted(exec);
    if (!quoted)
        return std::nullopt;
    std::vector<std::string> arguments;
    for (const ExecWord& word : *quoted) {
        bool onlyFieldCodes = false;
        std::string text = WithoutFieldCodes(word.Text, onlyFieldCodes);
        // A bare %f disappears, but a quoted "%f" stays as an empty argument.
        if (!onlyFieldCodes || word.Quoted)
            arguments.push_back(std::move(text));
    }
    // The first word is the program, so an empty one cannot be started.
    if (arguments.empty() || arguments.front().empty())
        return std::nullopt;
    return arguments;
}

std::string ChooseTerminal(const std::function<bool(const std::string&)>& isOnPath)
{
    // Only the preferred terminal is looked up; the fallback is returned without asking.
    return isOnPath(kTerminalEmulator) ? kTerminalEmulator : kFallbackTerminal;
}

std::optional<std::vector<std::string>> EntryCommand(const DesktopEntry& entry, const std::string& terminal)
{
    std::optional<std::vector<std::string>> command = SplitExec(entry.Exec);
    if (!command || !entry.Terminal)
        return command;
    // With xterm as the terminal, vim %F becomes xterm -e vim.
    command->insert(command->begin(), {terminal, kTerminalExecuteOption});
    return command;
}
