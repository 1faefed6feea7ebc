// SPDX-License-Identifier: MIT
#pragma once

#include "FileReport.h"
#include "LauncherData.h"

#include <cstdlib>
#include <cstring>
#include <string>

// A file report that listens while `ReadWithReport` runs and checks what it
// hears: the file read, a line number the file can have, a reason.
class CheckedReport final : public FileReport {
public:
    bool IsWanted() const override { return true; }
    void Dropped(const std::string& path, int line, const std::string& reason) override
    {
        if (path != ExpectedPath || line < 0 || static_cast<std::size_t>(line) > MostLines || reason.empty())
            std::abort();
    }

    std::string ExpectedPath;
    std::size_t MostLines = 0;
};

// Reads `data` of `size` bytes (the file at `path`) with `read` twice, once
// without a report and once with one: what is read must be the same.
template <typename Read>
void ReadWithAndWithoutReport(const std::string& path, std::size_t size, Read read)
{
    static LauncherData silent;
    static LauncherData reported;
    static CheckedReport report;
    InitLauncherData(silent);
    InitLauncherData(reported);
    read(silent);
    report.ExpectedPath = path;
    report.MostLines = size + 1;
    SetFileReport(&report);
    read(reported);
    SetFileReport(nullptr);
    if (std::memcmp(&silent, &reported, sizeof silent) != 0)
        std::abort();
}
