// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

#include <string>

// A reason the system gave for a failed file operation, as the user reads it:
// what happened in Japanese, then the system's own words in brackets,
// "フォルダーです（Is a directory）". `reason` comes from the files'
// layer as "<path>: <system words>"; the path is left out when it is
// `shownPath`, which the message names already. System words that are in
// Japanese already are shown as they are.
QString ExplainFileFailure(const std::string& reason, const QString& shownPath);
