// SPDX-License-Identifier: MIT
#include "ProgramArguments.h"

#include "ProgramName.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

constexpr const char kUsageText[] =
    "Usage: kestrapad [--display=NAME] [--show | --reload | --quit]\n"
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
    "      --display=NAME   the X display to show the panel on (also -display NAME)\n"
    "  -h, --help           print this help and exit\n"
    "  -V, --version        print the version and exit\n";
constexpr const char kDisplayOption[] = "--display";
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
    return StartRequest::BadUsage;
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
    const std::size_t length = sizeof kDisplayOption - 1;
    if (std::strncmp(argument, kDisplayOption, length) == 0 && argument[length] == '=')
        return argument[length + 1] != '\0' ? argument + length + 1 : nullptr;
    if (Is(argument, kXDisplayOption, kDisplayOption) && i + 1 < argc && argv[i + 1][0] != '\0')
        return argv[++i];
    return nullptr;
}

bool IsDisplayOption(const char* argument)
{
    return Is(argument, kXDisplayOption, kDisplayOption) ||
           std::strncmp(argument, kDisplayOption, sizeof kDisplayOption - 1) == 0;
}

int WriteOut(const char* text, std::FILE* stream)
{
    const bool written = std::fputs(text, stream) >= 0 && std::fflush(stream) == 0 && !std::ferror(stream);
    if (written)
        return kExitSuccess;
    std::fprintf(stderr, "%s: cannot write the answer: %s\n", kCommandName, std::strerror(errno));
    return kExitRefused;
}

}  // namespace

// One request at most, and one display; an informational option stands
// alone. Anything else is a mistake, reported rather than ignored, so that
// a typing error never starts another panel.
ProgramArguments ParseProgramArguments(int argc, char** argv)
{
    ProgramArguments parsed;
    for (int i = 1; i < argc; ++i) {
        const char* argument = argv[i];
        if (IsDisplayOption(argument)) {
            const char* display = DisplayOf(argc, argv, i);
            if (!display || parsed.Display)
                return {StartRequest::BadUsage, argument, nullptr};
            parsed.Display = display;
            continue;
        }
        const StartRequest request = RequestOf(argument);
        if (request == StartRequest::BadUsage || parsed.Request != StartRequest::RunPanel)
            return {StartRequest::BadUsage, argument, nullptr};
        parsed.Request = request;
    }
    if (IsInformational(parsed.Request) && (parsed.Display || argc > 2))
        return {StartRequest::BadUsage, argv[argc - 1], nullptr};
    return parsed;
}

int AnswerStartRequest(const ProgramArguments& arguments)
{
    switch (arguments.Request) {
    case StartRequest::ShowHelp: return WriteOut(kUsageText, stdout);
    case StartRequest::ShowVersion: return WriteOut((kVersionLine + QLatin1Char('\n')).toUtf8().constData(), stdout);
    default: break;
    }
    if (arguments.BadArgument)
        std::fprintf(stderr, "%s: unrecognised argument '%s'\n", kCommandName, arguments.BadArgument);
    std::fputs(kUsageText, stderr);
    return kExitBadUsage;
}
