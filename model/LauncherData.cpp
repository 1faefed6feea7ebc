// SPDX-License-Identifier: MIT
#include "LauncherData.h"

#include "FixedText.h"
#include "FontFaces.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>
#include <sys/mman.h>

namespace {

constexpr std::size_t kPageBytes = 4096;

bool AllZero(const unsigned char* bytes, std::size_t size)
{
    return size == 0 || (bytes[0] == 0 && std::memcmp(bytes, bytes + 1, size - 1) == 0);
}

// Every byte zero, page by page, writing only the pages that are not zero
// already: reading a page never written costs no memory, writing one does.
void ZeroEveryByte(void* record, std::size_t size)
{
    auto* bytes = static_cast<unsigned char*>(record);
    for (std::size_t done = 0; done < size; done += kPageBytes) {
        const std::size_t count = std::min(kPageBytes, size - done);
        if (!AllZero(bytes + done, count))
            std::memset(bytes + done, 0, count);
    }
}

}  // namespace

void InitLauncherData(LauncherData& data)
{
    ZeroEveryByte(&data, sizeof data);

    DisplaySettings& display = data.Display;
    CopyText(display.BmpFile, DefaultText::kBmpFile);
    CopyText(display.Font, FontFaces::kPGothic);
    display.FontSize = kDefaultFontSize;
    display.FontStyle = 0;
    display.FontColor = kDefaultFontColor;
    display.TextBkColor = kDefaultTextBkColor;

    // Every entry's flag, and every Quick entry's, is 0 from the zeroing: no
    // entry is written again here, so that the pages of empty entries stay
    // unwritten.
    for (int n = 1; n <= kPageCount; ++n) {
        MenuPage& page = data.Pages[n - 1];
        std::snprintf(page.Name, sizeof page.Name, "%s%d", DefaultText::kEmptyPagePrefix, n);
    }

    MenuPage& settings = data.Pages[kSettingPage];
    CopyText(settings.Name, DefaultText::kSettingPageName);
    for (int k = 0; k < kSettingCommandCount; ++k) {
        CopyText(settings.Entries[k].Name, DefaultText::kSettingCommandNames[k]);
        settings.Entries[k].Flag = 1;
    }
}

// Anonymous memory straight from the system: zero, and given page by page
// as it is written. The allocator would hand out reused, written pages.
LauncherDataHolder NewLauncherData()
{
    void* memory = mmap(nullptr, sizeof(LauncherData), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED)
        throw std::bad_alloc();
    return LauncherDataHolder(new (memory) LauncherData);
}

void LauncherDataRelease::operator()(LauncherData* data) const
{
    if (data != nullptr)
        munmap(data, sizeof(LauncherData));
}
