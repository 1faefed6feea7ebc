// SPDX-License-Identifier: MIT
#pragma once

#include "EntryPlacement.h"

// What the command line asks of this start: the panel, an answer without a
// window, or a request to the panel already running for the data folder.
enum class StartRequest {
    RunPanel,
    ShowHelp,
    ShowVersion,
    ReadFilesAgain,
    ShowPanel,
    QuitPanel,
    AddProgram,
    BadUsage,
};

// Exit statuses, as command-line programs give them.
constexpr int kExitSuccess = 0;
constexpr int kExitNoDisplay = 1;
constexpr int kExitRefused = 1;
constexpr int kExitBadUsage = 2;

struct ProgramArguments {
    StartRequest Request = StartRequest::RunPanel;
    const char* BadArgument = nullptr;  // the argument that made the usage bad
    const char* Display = nullptr;      // --display=NAME or -display NAME
    const char* AddFile = nullptr;      // --add FILE, as given
    PlacementTarget Target;             // --page N or --quick N
};

ProgramArguments ParseProgramArguments(int argc, char** argv);

// Prints what `arguments` ask for (--help and --version on stdout, the usage
// after a bad argument on stderr) and returns the exit status: a failed
// write is a failure too (a full disk, a closed pipe).
int AnswerStartRequest(const ProgramArguments& arguments);
