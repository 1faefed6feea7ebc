// SPDX-License-Identifier: MIT
// The panel's start-up reads of its two data files, as the panel makes
// them (the settings, the menu, then the position when it is shown), timed
// in one fresh process. Prints the milliseconds and the peak resident memory
// before and after, in KiB:
//   settings-ms <ms>, menu-ms <ms>, position-ms <ms>, read-ms <ms> (all three)
//   peak-before-kib <kib>
//   peak-settings-kib <kib> (once the settings are read)
//   peak-after-kib <kib>
// Usage: bench_large_files <data folder ending in "/">
#include "LauncherData.h"
#include "MenuFile.h"
#include "SettingsFile.h"

#include <chrono>
#include <cstdio>
#include <string>
#include <sys/resource.h>

namespace {

long PeakResidentKib()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <data folder/>\n", argv[0]);
        return 2;
    }
    const std::string folder = argv[1];
    static LauncherData data;
    InitLauncherData(data);
    const long before = PeakResidentKib();
    using Clock = std::chrono::steady_clock;
    const auto ms = [](Clock::time_point from, Clock::time_point to) {
        return std::chrono::duration<double, std::milli>(to - from).count();
    };
    const auto start = Clock::now();
    LoadSettings(data, folder);
    const auto settingsRead = Clock::now();
    const long afterSettings = PeakResidentKib();
    ReadMenuFile(data, folder);
    const auto menuRead = Clock::now();
    const PanelPosition position = LoadPosition(folder);
    const auto end = Clock::now();
    std::printf("settings-ms %.1f\n", ms(start, settingsRead));
    std::printf("menu-ms %.1f\n", ms(settingsRead, menuRead));
    std::printf("position-ms %.1f\n", ms(menuRead, end));
    std::printf("read-ms %.1f\n", ms(start, end));
    std::printf("peak-before-kib %ld\n", before);
    std::printf("peak-settings-kib %ld\n", afterSettings);
    std::printf("peak-after-kib %ld\n", PeakResidentKib());
    // What was read is used, so that nothing of it can be left out.
    std::fprintf(stderr, "position %d,%d font size %d first entry flag %d\n", position.X, position.Y,
                 data.Display.FontSize, data.Pages[0].Entries[0].Flag);
    return 0;
}
