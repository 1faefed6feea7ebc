#pragma once

// What the command line asks of this start. The panel itself takes no
// arguments; the two informational options answer and end without a window.
enum class StartRequest { RunPanel, ShowHelp, ShowVersion, BadUsage };

// Exit statuses, as command-line programs give them.
constexpr int kExitSuccess = 0;
constexpr int kExitNoDisplay = 1;
constexpr int kExitBadUsage = 2;

struct ProgramArguments {
    StartRequest Request = StartRequest::RunPanel;
    const char* BadArgument = nullptr;  // the argument that made the usage bad
};

ProgramArguments ParseProgramArguments(int argc, char** argv);

// Prints what `arguments` ask for (--help and --version on stdout, the usage
// after a bad argument on stderr) and returns the exit status.
int AnswerStartRequest(const ProgramArguments& arguments);
