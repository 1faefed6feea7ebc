#include "LauncherData.h"

#include "FixedText.h"

#include <cstdio>
#include <cstring>

void InitLauncherData(LauncherData& data)
{
    std::memset(&data, 0, sizeof data);

    DisplaySettings& display = data.Display;
    CopyText(display.BmpFile, DefaultText::kBmpFile);
    CopyText(display.Font, DefaultText::kPanelFontFace);
    display.FontSize = kDefaultFontSize;
    display.FontStyle = 0;
    display.FontColor = kDefaultFontColor;
    display.TextBkColor = kDefaultTextBkColor;

    for (int n = 1; n <= kPageCount; ++n) {
        MenuPage& page = data.Pages[n - 1];
        std::snprintf(page.Name, sizeof page.Name, "%s%d", DefaultText::kEmptyPagePrefix, n);
        for (MenuEntry& entry : page.Entries)
            entry.Flag = 0;
    }

    MenuPage& settings = data.Pages[kSettingPage];
    CopyText(settings.Name, DefaultText::kSettingPageName);
    for (int k = 0; k < kSettingCommandCount; ++k) {
        CopyText(settings.Entries[k].Name, DefaultText::kSettingCommandNames[k]);
        settings.Entries[k].Flag = 1;
    }

    for (QuickEntry& quick : data.QuickEntries)
        quick.Flag = 0;
}
