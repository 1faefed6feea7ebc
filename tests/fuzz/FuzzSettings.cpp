// SPDX-License-Identifier: MIT
// Kestrapad.ini as written by hand or damaged: loading must stay inside the
// record, and the display and Quick values must keep their invariants; it
// reads the same whether its drops are reported.
#include "FuzzFolder.h"
#include "FuzzReport.h"
#include "SettingsFile.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string path = WriteInput(kSettingsFileName, data, size);
    ReadWithAndWithoutReport(path, size, [](LauncherData& read) { LoadSettings(read, FuzzFolder()); });
    static LauncherData launcher;
    InitLauncherData(launcher);
    LoadSettings(launcher, FuzzFolder());
    RequireTextsTerminated(launcher);
    for (const QuickEntry& quick : launcher.QuickEntries) {
        if (quick.Flag != 0 && quick.Flag != 1)
            std::abort();
    }
    if ((launcher.Display.FontColor | launcher.Display.TextBkColor) > 0xFFFFFF)
        std::abort();
    LoadPosition(FuzzFolder());
    return 0;
}
