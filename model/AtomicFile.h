#pragma once

#include <string>

// Replaces `path` with `contents` so that the file holds either its old or
// its new bytes, never a part: a temporary file in the same folder is
// written, synced and renamed over it. The permission bits of an existing
// file are kept. Returns false with "<path>: <cause>" in `reason`, leaving
// the old file and no temporary file behind.
bool ReplaceFile(const std::string& path, const std::string& contents, std::string& reason);
