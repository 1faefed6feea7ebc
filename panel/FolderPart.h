// SPDX-License-Identifier: MIT
#pragma once

#include "LauncherData.h"

#include <cstddef>

constexpr char kPathSeparator = '/';

// The length of the folder part of a link: the index of its last "/",
// searched byte by byte from the end down to index 1 (index 0 is not looked
// at). 0 when there is none.
std::size_t FolderPartLength(const char* link);

// Copies the folder part of `link` (without its "/") into `folder`; false,
// with `folder` empty, when the link has none.
bool FolderPart(const char* link, char (&folder)[kPathSize]);
