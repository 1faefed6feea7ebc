// SPDX-License-Identifier: MIT
#pragma once

#include <string>

// Marks the temporary files of a save: "<file><mark><pid>.XXXXXX" beside the
// file it replaces, so that one left by a killed process can be told apart.
constexpr const char kTemporaryMark[] = ".kestrapad-save-";

// Replaces `path` with `contents` so that the file holds either its old or
// its new bytes, never a part: a temporary file in the same folder is
// written, synced and renamed over it. A symbolic link is kept: its final
// target is replaced, in the target's own folder. The permission bits (and,
// where allowed, the owner) of an existing file are kept. A file with more
// than one hard link keeps them all: it is rewritten in place instead, its
// old bytes kept in a synced copy until the new ones are whole and put back
// should the rewrite fail.
//
// A file that may not be read or written is refused, never replaced: its
// mode, its owner or a read-only mount keep it as it is (root, whom no
// permission stops, still leaves a file that grants no one reading or
// writing). Returns false with "<path>: <cause>" in `reason`, leaving the
// old file and no temporary file behind.
bool ReplaceFile(const std::string& path, const std::string& contents, std::string& reason);

// The file a save of `path` replaces: `path`, or the end of the chain of
// symbolic links it names (which need not exist yet). False with the reason
// when the chain cannot be followed.
bool FinalTarget(const std::string& path, std::string& target, std::string& reason);

// Removes the temporaries that saves of `path` left behind when their
// process died (a process that still runs keeps its own).
void RemoveStaleTemporaries(const std::string& path);

// Creates `path` with `contents` as a whole, new file (mode from the
// umask), never replacing anything that exists there, a dangling link
// included. Returns false with the reason otherwise.
bool CreateFileOnce(const std::string& path, const std::string& contents, std::string& reason);
