// SPDX-License-Identifier: MIT
#pragma once

#include "LauncherData.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

// A program folder made once per fuzzing process and reused by every input:
// making one per input would spend the run on mkdir and rmdir. It lies in
// $TMPDIR and goes when the process ends normally (a crash keeps it, with the
// input that caused it).
inline const std::string& FuzzFolder()
{
    static const std::string folder = [] {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && tmp[0] == '/' ? tmp : "/tmp") + "/kestrapad-fuzz-XXXXXX";
        if (mkdtemp(pattern.data()) == nullptr)
            std::abort();
        return pattern + "/";
    }();
    static const bool removedAtExit = std::atexit([] {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }) == 0;
    (void)removedAtExit;
    return folder;
}

// Replaces `name` in the fuzz folder with the input bytes; returns its path.
inline std::string WriteInput(const char* name, const std::uint8_t* data, std::size_t size)
{
    const std::string path = FuzzFolder() + name;
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr || std::fwrite(data, 1, size, file) != size || std::fclose(file) != 0)
        std::abort();
    return path;
}

// A text that runs past its buffer has overwritten the next field of the
// record, which AddressSanitizer cannot see inside one object.
template <std::size_t N>
void RequireTerminated(const char (&field)[N])
{
    if (strnlen(field, N) == N)
        std::abort();
}

inline void RequireTextsTerminated(const LauncherData& data)
{
    for (const MenuPage& page : data.Pages) {
        RequireTerminated(page.Name);
        for (const MenuEntry& entry : page.Entries) {
            RequireTerminated(entry.Name);
            RequireTerminated(entry.Link);
            RequireTerminated(entry.IconFile);
        }
    }
    RequireTerminated(data.Display.BmpFile);
    RequireTerminated(data.Display.Font);
    for (const QuickEntry& quick : data.QuickEntries) {
        RequireTerminated(quick.Name);
        RequireTerminated(quick.Link);
    }
}
