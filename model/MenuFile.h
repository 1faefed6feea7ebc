// SPDX-License-Identifier: MIT
#pragma once

#include "LauncherData.h"

#include <cstdio>
#include <string>

constexpr const char kMenuFileName[] = "Menu.dat";
constexpr int kMenuLineBufferSize = 1270;
constexpr int kMenuFieldCount = 5;

// Splits `text` in place at `separator` into at most `maxFields` fields;
// the last field keeps the rest, separators included. Returns the count.
int SplitFields(int maxFields, char separator, char** fields, char* text);

// Reads one line (at most size - 1 bytes) without its line end (LF or CR LF).
// Returns 0, or -1 at the end of the file or on a read error.
int ReadLine(char* buffer, int size, std::FILE* file);

// Reads "Menu.dat" of `folder` into pages 0 to 4; returns 1 when the file
// was opened, 0 otherwise. Lines that would reach outside the model are skipped.
int ReadMenuFile(LauncherData& data, const std::string& folder);

// Replaces "Menu.dat" atomically with the registered entries of pages 0 to 4.
// Returns 1, or 0 with the reason in `reason`.
int WriteMenuFile(const LauncherData& data, const std::string& folder, std::string& reason);
