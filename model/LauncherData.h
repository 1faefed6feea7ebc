// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

// The whole launcher state as one plain record. Every text is a fixed-size
// buffer of code page 932 bytes ending in a zero byte; a size counts the
// terminator.

using ColorRef = std::uint32_t;  // 0x00BBGGRR, red in the lowest byte

constexpr int kPageCount = 6;
constexpr int kEntryPageCount = 5;  // pages stored in the menu file
constexpr int kSettingPage = 5;
constexpr int kEntriesPerPage = 15;
constexpr int kQuickCount = 3;
constexpr int kSettingCommandCount = 6;

constexpr std::size_t kPageNameSize = 64;
constexpr std::size_t kEntryNameSize = 256;
constexpr std::size_t kLinkSize = 500;
constexpr std::size_t kIconFileSize = 500;
constexpr std::size_t kBmpFileSize = 500;
constexpr std::size_t kFontNameSize = 128;
constexpr std::size_t kPathSize = 500;

constexpr std::uint8_t kFontStyleBold = 1;
constexpr std::uint8_t kFontStyleItalic = 2;

struct MenuEntry {
    std::int32_t Flag;
    char Name[kEntryNameSize];
    char Link[kLinkSize];
    char IconFile[kIconFileSize];
};

struct MenuPage {
    char Name[kPageNameSize];
    MenuEntry Entries[kEntriesPerPage];
};

struct DisplaySettings {
    char BmpFile[kBmpFileSize];
    char Font[kFontNameSize];
    std::int32_t FontSize;
    std::uint8_t FontStyle;
    ColorRef FontColor;
    ColorRef TextBkColor;
};

struct QuickEntry {
    std::int32_t Flag;
    char Name[kEntryNameSize];
    char Link[kLinkSize];
};

struct LauncherData {
    MenuPage Pages[kPageCount];
    DisplaySettings Display;
    QuickEntry QuickEntries[kQuickCount];
};

// Code page 932 texts of the defaults (the sources are UTF-8, the model is not).
namespace DefaultText {
constexpr const char kBmpFile[] = "Default.bmp";
constexpr const char kSettingPageName[] = "Setting";
constexpr const char kEmptyPagePrefix[] = "No Entry";
// The six commands of the Setting page, entries 0 to 5.
constexpr const char* const kSettingCommandNames[kSettingCommandCount] = {
    "\x83\x81\x83\x6a\x83\x85\x81\x5b\x93\x6f\x98\x5e",          // メニュー登録
    "\x51\x75\x69\x63\x6b\xd2\xc6\xad\xb0\x93\x6f\x98\x5e",      // Quickﾒﾆｭｰ登録
    "\x83\x76\x83\x8d\x83\x70\x83\x65\x83\x42",                  // プロパティ
    "\xb3\xa8\xdd\xc4\xde\xb3\xbd\xde\x82\xcc\x8f\x49\x97\xb9",  // ｳｨﾝﾄﾞｳｽﾞの終了
    "\xca\xde\xb0\xbc\xde\xae\xdd\x8f\xee\x95\xf1",              // ﾊﾞｰｼﾞｮﾝ情報
    "\x83\x77\x83\x8b\x83\x76",                                  // ヘルプ
};
}  // namespace DefaultText

constexpr std::int32_t kDefaultFontSize = 12;
constexpr ColorRef kDefaultFontColor = 0x000000;
constexpr ColorRef kDefaultTextBkColor = 0xFFFFFF;

// Zero every byte, then set the defaults: display settings, page names
// "No Entry1" to "No Entry5" and "Setting", the six Setting commands
// registered, every other entry and every Quick entry empty.
void InitLauncherData(LauncherData& data);

// A record in zeroed memory of its own, whose pages take memory only once
// something is written to them: the fixed-size records are mostly empty
// (InitLauncherData leaves the zero pages it finds unwritten). Throws
// std::bad_alloc when the system has no memory to give.
struct LauncherDataRelease {
    void operator()(LauncherData* data) const;
};
using LauncherDataHolder = std::unique_ptr<LauncherData, LauncherDataRelease>;
LauncherDataHolder NewLauncherData();

inline bool IsRegistered(std::int32_t flag) { return flag == 1; }
