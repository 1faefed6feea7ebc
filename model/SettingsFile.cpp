// SPDX-License-Identifier: MIT
#include "SettingsFile.h"

#include "ColorText.h"
#include "FileIdentity.h"
#include "FileReport.h"
#include "FixedText.h"
#include "MenuFile.h"
#include "NumberText.h"
#include "ProfileFile.h"

#include <cstring>

namespace {

constexpr const char kIndexSection[] = "Index";
constexpr const char kDisplaySection[] = "Display";
constexpr const char kPositionSection[] = "Position";
constexpr const char kQuickSectionPrefix[] = "Quick";

constexpr std::size_t kIndexNameBufferSize = 256;
constexpr std::size_t kNumberBufferSize = 128;
constexpr std::size_t kFlagBufferSize = 10;
constexpr std::size_t kPositionBufferSize = 30;
constexpr const char kFlagOn[] = "ON";
constexpr const char kFlagOff[] = "OFF";
constexpr const char kPositionDefault[] = "00";

std::string SettingsPath(const std::string& folder) { return folder + kSettingsFileName; }

// The position as the last read of the settings found it. The panel is
// shown right after it is set up; with this, a large file is read once.
struct PositionSnapshot {
    std::string Path;
    FileIdentity Identity;
    PanelPosition Position{0, 0};
};
PositionSnapshot LastReadPosition;

PanelPosition ReadPosition(const ProfileFile& profile);

// Reads the file and remembers its position, when the file stayed the same
// version while it was read.
ProfileFile ReadSettingsProfile(const std::string& path)
{
    FileIdentity before;
    FileIdentity after;
    const bool identified = IdentityOf(path, before);
    ProfileFile profile = ProfileFile::Read(path);
    LastReadPosition.Path.clear();
    if (identified && IdentityOf(path, after) && before == after)
        LastReadPosition = PositionSnapshot{path, before, ReadPosition(profile)};
    return profile;
}

std::string QuickSection(int number) { return kQuickSectionPrefix + std::to_string(number); }

// A field's text up to its terminator, never past the end of its buffer.
template <std::size_t N>
std::string FieldText(const char (&field)[N])
{
    return std::string(field, strnlen(field, N));
}

bool IsPresent(const std::string& value) { return value != kMissingValue; }

template <std::size_t N>
void ReadText(const ProfileFile& profile, const char* section, const char* key, char (&field)[N])
{
    const std::string value = profile.Get(section, key, kMissingValue, N);
    if (IsPresent(value))
        CopyText(field, N, value.c_str(), value.size());
}

void ReadPageNames(const ProfileFile& profile, LauncherData& data, const FileDrops& drops)
{
    const std::string value = profile.Get(kIndexSection, "Name", kMissingValue, kIndexNameBufferSize);
    if (!IsPresent(value))
        return;
    char buffer[kIndexNameBufferSize];
    CopyText(buffer, sizeof buffer, value.c_str(), value.size());
    char* fields[kPageCount];
    const int count = SplitFields(kPageCount, ',', fields, buffer);
    for (int i = 0; i < count; ++i) {
        if (drops.IsWanted() && std::strlen(fields[i]) >= kPageNameSize)
            drops.Line(profile.LineOf(kIndexSection, "Name"),
                       std::string("[") + kIndexSection + "] Name: page name " + std::to_string(i + 1) +
                           " longer than " + std::to_string(kPageNameSize - 1) + " bytes: cut");
        CopyText(data.Pages[i].Name, fields[i]);
    }
}

void ReadDisplay(const ProfileFile& profile, DisplaySettings& display)
{
    ReadText(profile, kDisplaySection, "BmpFile", display.BmpFile);
    ReadText(profile, kDisplaySection, "Font", display.Font);

    const std::string fontSize = profile.Get(kDisplaySection, "FontSize", kMissingValue, kNumberBufferSize);
    if (IsPresent(fontSize))
        display.FontSize = ParseInt(fontSize.c_str());
    const std::string fontStyle = profile.Get(kDisplaySection, "FontStyle", kMissingValue, kNumberBufferSize);
    if (IsPresent(fontStyle))
        display.FontStyle = static_cast<std::uint8_t>(ParseInt(fontStyle.c_str()) & 0xFF);

    const std::string fontColor = profile.Get(kDisplaySection, "FontColor", kMissingValue, kColorTextSize);
    if (IsPresent(fontColor))
        display.FontColor = ParseColor(fontColor.c_str());
    const std::string textBkColor = profile.Get(kDisplaySection, "TextBkColor", kMissingValue, kColorTextSize);
    if (IsPresent(textBkColor))
        display.TextBkColor = ParseColor(textBkColor.c_str());
}

// Only the exact text "OFF" leaves an entry unregistered.
void ReadQuickEntry(const ProfileFile& profile, int number, QuickEntry& quick)
{
    const std::string section = QuickSection(number);
    if (profile.Get(section, "Flag", kFlagOff, kFlagBufferSize) == kFlagOff)
        return;
    quick.Flag = 1;
    ReadText(profile, section.c_str(), "Name", quick.Name);
    ReadText(profile, section.c_str(), "Link", quick.Link);
}

std::string JoinedPageNames(const LauncherData& data)
{
    std::string joined;
    for (int i = 0; i < kPageCount; ++i) {
        if (i > 0)
            joined += ',';
        joined += FieldText(data.Pages[i].Name);
    }
    return joined;
}

void WriteDisplay(ProfileFile& profile, const DisplaySettings& display)
{
    char color[kColorTextSize];
    profile.Set(kDisplaySection, "BmpFile", FieldText(display.BmpFile));
    profile.Set(kDisplaySection, "Font", FieldText(display.Font));
    profile.Set(kDisplaySection, "FontSize", std::to_string(display.FontSize));
    profile.Set(kDisplaySection, "FontStyle", std::to_string(static_cast<unsigned>(display.FontStyle)));
    FormatColor(color, sizeof color, display.FontColor);
    profile.Set(kDisplaySection, "FontColor", color);
    FormatColor(color, sizeof color, display.TextBkColor);
    profile.Set(kDisplaySection, "TextBkColor", color);
}

// An unregistered entry writes only its flag; its older keys stay in the file.
void WriteQuickEntry(ProfileFile& profile, int number, const QuickEntry& quick)
{
    const std::string section = QuickSection(number);
    if (!IsRegistered(quick.Flag)) {
        profile.Set(section, "Flag", kFlagOff);
        return;
    }
    profile.Set(section, "Flag", kFlagOn);
    profile.Set(section, "Name", FieldText(quick.Name));
    profile.Set(section, "Link", FieldText(quick.Link));
}

}  // namespace

int LoadSettings(LauncherData& data, const std::string& folder)
{
    const std::string path = SettingsPath(folder);
    const ProfileFile profile = ReadSettingsProfile(path);
    ReadPageNames(profile, data, FileDrops(path));
    ReadDisplay(profile, data.Display);
    for (int n = 1; n <= kQuickCount; ++n)
        ReadQuickEntry(profile, n, data.QuickEntries[n - 1]);
    return 1;
}

// Every key goes into one replacement of the file, so a failure leaves the
// old file whole rather than half of the new keys.
int SaveSettings(const LauncherData& data, const std::string& folder, std::string& reason)
{
    const std::string path = SettingsPath(folder);
    ProfileFile profile;
    if (!ProfileFile::Load(path, profile, reason))
        return 0;
    profile.Set(kIndexSection, "Name", JoinedPageNames(data));
    WriteDisplay(profile, data.Display);
    for (int n = 1; n <= kQuickCount; ++n)
        WriteQuickEntry(profile, n, data.QuickEntries[n - 1]);
    return profile.Write(path, reason) ? 1 : 0;
}

PanelPosition LoadPosition(const std::string& folder)
{
    const std::string path = SettingsPath(folder);
    FileIdentity current;
    if (LastReadPosition.Path == path && IdentityOf(path, current) && current == LastReadPosition.Identity)
        return LastReadPosition.Position;
    return ReadPosition(ReadSettingsProfile(path));
}

namespace {

PanelPosition ReadPosition(const ProfileFile& profile)
{
    const std::string x = profile.Get(kPositionSection, "Pos_X", kPositionDefault, kPositionBufferSize);
    const std::string y = profile.Get(kPositionSection, "Pos_Y", kPositionDefault, kPositionBufferSize);
    return PanelPosition{ParseInt(x.c_str()), ParseInt(y.c_str())};
}

}  // namespace

int SavePosition(const PanelPosition& position, const std::string& folder, std::string& reason)
{
    const std::string path = SettingsPath(folder);
    ProfileFile profile;
    if (!ProfileFile::Load(path, profile, reason))
        return 0;
    profile.Set(kPositionSection, "Pos_X", std::to_string(position.X));
    profile.Set(kPositionSection, "Pos_Y", std::to_string(position.Y));
    return profile.Write(path, reason) ? 1 : 0;
}
