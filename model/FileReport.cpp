// SPDX-License-Identifier: MIT
#include "FileReport.h"

#include <atomic>

namespace {

// Hands readers' notes to one process-wide report, held by pointer and not owned. Each FileDrops
// picks it once, at construction, so the report must outlive it.
std::atomic<FileReport*> CurrentReport{nullptr};

FileReport* WantedReport()
{
    // Pairs with the release store, so the report's construction is visible here.
    FileReport* report = CurrentReport.load(std::memory_order_acquire);
    return report != nullptr && report->IsWanted() ? report : nullptr;
}

}  // namespace

void SetFileReport(FileReport* report)
{
    CurrentReport.store(report, std::memory_order_release);
}

FileDrops::FileDrops(const std::string& path) : Report(WantedReport())
{
    if (Report != nullptr)
        Path = path;
}

void FileDrops::Line(int line, const std::string& reason) const
{
    if (Report != nullptr)
        Report->Dropped(Path, line, reason);
}

void FileDrops::WholeFile(const std::string& reason) const
{
    Line(kWholeFile, reason);
}
