// SPDX-License-Identifier: MIT
#include "ProgramArguments.h"

#include "ProgramName.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

// Turns the command line into one ProgramArguments value and answers the requests that need no
// panel. ParseProgramArguments walks argv once, trying target options, then --add, then display
// options, then the plain requests; helpers that consume a following argument advance the shared
// index. The first mistake ends the walk with a BadUsage value, which AnswerStartRequest later
// reports with the usage text. The strings kept in the result point into argv and are not copied.
constexpr const char kUsageText[] =
    "Usage: kestrapad [--display=NAME] [--show | --reload | --quit]\n"
    "       kestrapad --add FILE [--page N | --quick N]\n"
    "       kestrapad --help | --version\n"
    "\n"
    "Shows the Kestrapad launcher panel, a small panel above all windows that\n"
    "starts programs. Its settings are kept in Kestrapad.ini and Menu.dat, beside\n"
    "the program or in ~/.config/kestrapad/; one panel runs per data folder, and a\n"
    "later start asks that panel for what it wants.\n"
    "\n"
    "      --show           bring the running panel into view (start it when none runs)\n"
    "      --reload         have the running panel read its two files again\n"
    "      --quit           close the running panel, keeping its position\n"
    "      --add FILE       register a program or desktop entry in the first empty\n"
    "                       slot of the first page with room\n"
    "      --page N         with --add: in the first empty slot of page N (1 to 5)\n"
    "      --quick N        with --add: as Quick button N (1 to 3), when it is empty\n"
    "      --display=NAME   the X display to show the panel on (also -display NAME)\n"
    "  -h, --help           print this help and exit\n"
    "  -V, --version        print the version and exit\n";
constexpr const char kDisplayOption[] = "--display";
constexpr const char kAddOption[] = "--add";
constexpr const char kPageOption[] = "--page";
constexpr const char kQuickOption[] = "--quick";
constexpr const char kXDisplayOption[] = "-display";

bool Is(const char* argument, const char* shortForm, const char* longForm)
{
    return std::strcmp(argument, shortForm) == 0 || std::strcmp(argument, longForm) == 0;
}

StartRequest RequestOf(const char* argument)
{
    if (Is(argument, "-h", "--help"))
        return StartRequest::ShowHelp;
    if (Is(argument, "-V", "--version"))
        return StartRequest::ShowVersion;
    if (std::strcmp(argument, "--reload") == 0)
        return StartRequest::ReadFilesAgain;
    if (std::strcmp(argument, "--show") == 0)
        return StartRequest::ShowPanel;
    if (std::strcmp(argument, "--quit") == 0)
        return StartRequest::QuitPanel;
    // Also reached by stray words and by an empty argument, so nothing unknown passes as a
    // request.
    return StartRequest::BadUsage;
}

// A page or Quick number as the user counts, digits alone; 0 for anything else.
int NumberOf(const char* text)
{
    // One digit from 1 to 9 passes, so "3" gives 3 while "0", "12", "+3" and an empty text give 0.
    // The limit for the kind of target is left to IsValid.
    if (std::strlen(text) != 1 || text[0] < '1' || text[0] > '9')
        return 0;
    return text[0] - '0';
}

// "--page N" or "--quick N", taking the next argument; false for anything
// else or a number out of range.
bool TargetOf(int argc, char** argv, int& i, PlacementTarget& target)
{
    // The caller has already checked IsTargetOption, so whatever is not --page is --quick.
    const PlacementKind kind = std::strcmp(argv[i], kPageOption) == 0 ? PlacementKind::Page : PlacementKind::Quick;
    // The index stays on the option here, so the caller's message names the option that lacks its
    // number.
    if (i + 1 >= argc)
        return false;
    // The index moves on before the check: for "--page x" the caller then reports "x", not
    // "--page".
    target = PlacementTarget{kind, NumberOf(argv[++i])};
    return target.IsValid();
}

bool IsTargetOption(const char* argument)
{
    return std::strcmp(argument, kPageOption) == 0 || std::strcmp(argument, kQuickOption) == 0;
}

ProgramArguments BadUsage(const char* argument)
{
    // A fresh value, so that nothing parsed before the mistake, such as a display or a file,
    // reaches the caller.
    ProgramArguments bad;
    bad.Request = StartRequest::BadUsage;
    bad.BadArgument = argument;
    return bad;
}

bool IsInformational(StartRequest request)
{
    return request == StartRequest::ShowHelp || request == StartRequest::ShowVersion;
}

// "--display=NAME", or "--display NAME" and "-display NAME" taking the next
// argument; null when `argument` is no display option. An empty name is
// no name.
const char* DisplayOf(int argc, char** argv, int& i)
{
    const char* argument = argv[i];
    // The terminating null is not counted: 9 characters for "--display". In "--display=:1" the '='
    // is then at index 9 and the name ":1" starts at index 10.
    const std::size_t length = sizeof kDisplayOption - 1;
    if (std::strncmp(argument, kDisplayOption, length) == 0 && argument[length] == '=')
        return argument[length + 1] != '\0' ? argument + length + 1 : nullptr;
    // The index moves only when a name is really taken. A missing or empty one falls through to
    // null.
    if (Is(argument, kXDisplayOption, kDisplayOption) && i + 1 < argc && argv[i + 1][0] != '\0')
        return argv[++i];
    return nullptr;
}

bool IsDisplayOption(const char* argument)
{
    // The prefix test is wider than what DisplayOf accepts: "--display=" and "--displays" both
    // count as display options here, get null from DisplayOf, and so end as bad usage.
    return Is(argument, kXDisplayOption, kDisplayOption) ||
           std::strncmp(argument, kDisplayOption, sizeof kDisplayOption - 1) == 0;
}

int WriteOut(const char* text, std::FILE* stream)
{
    // The text may still sit in the stream's buffer after fputs. The flush forces it out, so that
    // a full disk shows here and not after the status has been chosen.
    const bool written = std::fputs(text, stream) >= 0 && std::fflush(stream) == 0 && !std::ferror(stream);
    if (written)
        return kExitSuccess;
    std::fprintf(stderr, "%s: cannot write the answer: %s\n", kCommandName, std::strerror(errno));
    return kExitRefused;
}

}  // namespace

// One request at most, and one display; an informational option stands
// alone; a target goes with --add alone. Anything else is a mistake,
// reported rather than ignored, so that a typing error never starts another
// panel. The file of --add is the next argument, whatever it looks like.
ProgramArguments ParseProgramArguments(int argc, char** argv)
{
    ProgramArguments parsed;
    // Keeps the option as typed, both to refuse a second target and to name it if no --add turns
    // up.
    const char* targetOption = nullptr;
    for (int i = 1; i < argc; ++i) {
        const char* argument = argv[i];
        if (IsTargetOption(argument)) {
            // A second target is refused before TargetOf runs, so "--page 2 --quick 1" reports
            // "--quick" with the index unmoved.
            if (targetOption || !TargetOf(argc, argv, i, parsed.Target))
                return BadUsage(argv[i]);
            targetOption = argument;
            continue;
        }
        if (std::strcmp(argument, kAddOption) == 0) {
            // RunPanel doubles as "no request yet": anything else means an earlier argument
            // already made one, so "--show --add f" is refused at --add.
            if (parsed.Request != StartRequest::RunPanel || i + 1 >= argc || argv[i + 1][0] == '\0')
                return BadUsage(argument);
            parsed.Request = StartRequest::AddProgram;
            // Stepping over the file keeps the loop from reading it as an option: "--add --quit"
            // registers a file named "--quit".
            parsed.AddFile = argv[++i];
            continue;
        }
        if (IsDisplayOption(argument)) {
            const char* display = DisplayOf(argc, argv, i);
            // DisplayOf may have moved the index, so the message uses the option saved in
            // argument. A second display is refused even when it repeats the first.
            if (!display || parsed.Display)
                return BadUsage(argument);
            parsed.Display = display;
            continue;
        }
        const StartRequest request = RequestOf(argument);
        // Repeating a request is refused as well: "--show --show" fails at the second one.
        if (request == StartRequest::BadUsage || parsed.Request != StartRequest::RunPanel)
            return BadUsage(argument);
        parsed.Request = request;
    }
    // Checked after the loop, since the extra argument may stand on either side. "--help
    // --display=:1" reports "--display=:1", the last argument.
    if (IsInformational(parsed.Request) && (parsed.Display || argc > 2))
        return BadUsage(argv[argc - 1]);
    // Waiting until the end lets the target come first: "--page 2 --add f" means the same as
    // "--add f --page 2".
    if (targetOption && parsed.Request != StartRequest::AddProgram)
        return BadUsage(targetOption);
    return parsed;
}

int AnswerStartRequest(const ProgramArguments& arguments)
{
    switch (arguments.Request) {
    case StartRequest::ShowHelp: return WriteOut(kUsageText, stdout);
    case StartRequest::ShowVersion: return WriteOut((kVersionLine + QLatin1Char('\n')).toUtf8().constData(), stdout);
    default: break;
    }
    // The argument is null unless parsing failed, and a null must not reach %s.
    if (arguments.BadArgument)
        std::fprintf(stderr, "%s: unrecognised argument '%s'\n", kCommandName, arguments.BadArgument);
    std::fputs(kUsageText, stderr);
    return kExitBadUsage;
}
