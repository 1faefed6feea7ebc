// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

// What the two data files and the pictures are read with: nothing but a
// regular file is ever read, and opening never waits (a FIFO, a device or a
// folder given as a file name is refused at once).

// Stands in the place of an errno for a file of another kind than a regular file.
constexpr int kNotRegularFile = -1;

// Opens `path` for reading; -1 with the errno (or kNotRegularFile) in `error`.
int OpenRegularFile(const std::string& path, int& error);

// The same file as a stream for reading; null when it cannot be opened.
std::FILE* OpenRegularStream(const std::string& path);

// strerror of `error`, or the text for kNotRegularFile.
std::string FailureText(int error);

// Past this a data file is no settings a person keeps: it is not read into
// memory at all, where it could exhaust it (the bound of the pictures too).
constexpr std::size_t kLargestWholeFile = std::size_t{256} * 1024 * 1024;

enum class WholeFileRead { Read, Missing, Failed };

// Reads the whole of `path` into `bytes` with one pass over the file. A
// missing file (or folder) gives Missing; any other failure, a file larger
// than kLargestWholeFile among them, Failed with "<path>: <cause>" in `reason`.
WholeFileRead ReadWholeFile(const std::string& path, std::string& bytes, std::string& reason);
