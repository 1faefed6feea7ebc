#include "ProgramArguments.h"

#include "ProgramName.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr const char kUsageText[] =
    "Usage: kestrapad [--help | --version]\n"
    "\n"
    "Shows the Kestrapad launcher panel, a small panel above all windows that\n"
    "starts programs. The panel takes no arguments; its settings are kept in\n"
    "Kestrapad.ini and Menu.dat, beside the program or in ~/.config/kestrapad/.\n"
    "\n"
    "  -h, --help     print this help and exit\n"
    "  -V, --version  print the version and exit\n";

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
    return StartRequest::BadUsage;
}

}  // namespace

// One informational option alone; anything else is a mistake, reported
// rather than ignored, so that a typing error never starts another panel.
ProgramArguments ParseProgramArguments(int argc, char** argv)
{
    if (argc <= 1)
        return {};
    const StartRequest first = RequestOf(argv[1]);
    if (first == StartRequest::BadUsage)
        return {StartRequest::BadUsage, argv[1]};
    if (argc > 2)
        return {StartRequest::BadUsage, argv[2]};
    return {first, nullptr};
}

int AnswerStartRequest(const ProgramArguments& arguments)
{
    switch (arguments.Request) {
    case StartRequest::ShowHelp:
        std::fputs(kUsageText, stdout);
        return kExitSuccess;
    case StartRequest::ShowVersion:
        std::printf("%s\n", kVersionLine.toUtf8().constData());
        return kExitSuccess;
    case StartRequest::BadUsage:
    case StartRequest::RunPanel:
        break;
    }
    if (arguments.BadArgument)
        std::fprintf(stderr, "%s: unrecognised argument '%s'\n", kCommandName, arguments.BadArgument);
    std::fputs(kUsageText, stderr);
    return kExitBadUsage;
}
