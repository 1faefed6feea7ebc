// SPDX-License-Identifier: MIT
#pragma once

#include <QLoggingCategory>

// What the readers leave out of the files they read (a line skipped, a
// line, a value or a picture cut), one message each: "<file>:<line>: <reason>".
// Off unless the rules turn it on: QT_LOGGING_RULES="kestrapad.files=true".
constexpr char kFilesLogCategory[] = "kestrapad.files";
Q_DECLARE_LOGGING_CATEGORY(FilesLog)

// Sends the readers' file report to FilesLog from now on; call once at start-up.
void LogFileDrops();
