// SPDX-License-Identifier: MIT
// Menu.dat of any content: reading must touch only pages 0 to 4 and keep
// every text inside its field, and read the same whether its drops are reported.
#include "FuzzFolder.h"
#include "FuzzReport.h"
#include "MenuFile.h"

#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string path = WriteInput(kMenuFileName, data, size);
    ReadWithAndWithoutReport(path, size, [](LauncherData& read) { ReadMenuFile(read, FuzzFolder()); });
    static LauncherData launcher;
    static LauncherData defaults;
    InitLauncherData(launcher);
    InitLauncherData(defaults);
    ReadMenuFile(launcher, FuzzFolder());
    RequireTextsTerminated(launcher);
    const MenuPage& setting = launcher.Pages[kSettingPage];
    if (std::memcmp(&setting, &defaults.Pages[kSettingPage], sizeof setting) != 0)
        std::abort();
    for (int page = 0; page < kEntryPageCount; ++page) {
        if (std::memcmp(launcher.Pages[page].Name, defaults.Pages[page].Name, kPageNameSize) != 0)
            std::abort();
    }
    return 0;
}
