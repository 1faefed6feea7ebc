// SPDX-License-Identifier: MIT
#pragma once

#include <string>

// Whether `path` (in the locale's encoding) names a desktop entry: a regular
// file, links followed, whose name ends in ".desktop" in any ASCII case, as
// the desktop's file kinds match it. Starting a link, its icon and the
// program picker all ask this one question.
bool IsDesktopEntryLink(const std::string& path);
