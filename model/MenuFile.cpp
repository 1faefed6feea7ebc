// SPDX-License-Identifier: MIT
#include "MenuFile.h"

#include "AtomicFile.h"
#include "FileReport.h"
#include "FixedText.h"
#include "NumberText.h"
#include "WholeFile.h"

#include <cstdint>
#include <cstring>

namespace {

std::string MenuPath(const std::string& folder) { return folder + kMenuFileName; }

template <std::size_t N>
void AppendField(std::string& line, const char (&field)[N])
{
    line.append(field, strnlen(field, N));
}

struct EntryPlace {
    int Page;
    int Position;
    bool IsEntry() const { return Page >= 0 && Page < kEntryPageCount && Position >= 0 && Position < kEntriesPerPage; }
};

// Page and position are read as atoi cut to 16 bits; whatever lies outside
// the five entry pages or the fifteen positions names no entry.
EntryPlace PlaceOfLine(char* const (&fields)[kMenuFieldCount])
{
    return EntryPlace{static_cast<std::int16_t>(ParseInt(fields[0])), static_cast<std::int16_t>(ParseInt(fields[1]))};
}

std::string PlaceText(const EntryPlace& place)
{
    return "page " + std::to_string(place.Page) + ", position " + std::to_string(place.Position);
}

// What the reader leaves out of the lines of one menu file, for the file report.
class MenuLineDrops {
public:
    explicit MenuLineDrops(const std::string& path) : Drops(path) {}
    bool IsWanted() const { return Drops.IsWanted(); }

    void LineCut(int line) const
    {
        Drops.Line(line, "longer than " + std::to_string(kMenuLineBufferSize - 1) +
                             " bytes: cut, the rest is read as a line of its own");
    }
    void TooFewFields(int line) const
    {
        Drops.Line(line, "fewer than " + std::to_string(kMenuFieldCount) + " fields: skipped");
    }
    void NoEntry(int line, const EntryPlace& place) const
    {
        Drops.Line(line, PlaceText(place) + " names no entry (pages 0 to " + std::to_string(kEntryPageCount - 1) +
                             ", positions 0 to " + std::to_string(kEntriesPerPage - 1) + "): skipped");
    }
    // A later line for the same place replaces the entry an earlier one made.
    void PlaceTaken(int line, const EntryPlace& place)
    {
        int& earlier = LineOfPlace[place.Page][place.Position];
        if (earlier != 0)
            Drops.Line(earlier, PlaceText(place) + " is given again on line " + std::to_string(line) + ": replaced");
        earlier = line;
    }
    template <std::size_t N>
    void FieldCut(int line, const char* name, const char (&)[N], const char* value) const
    {
        if (std::strlen(value) > N - 1)
            Drops.Line(line, std::string(name) + " longer than " + std::to_string(N - 1) + " bytes: cut");
    }

private:
    FileDrops Drops;
    int LineOfPlace[kEntryPageCount][kEntriesPerPage] = {};
};

std::string MenuLine(int page, int position, const MenuEntry& entry)
{
    std::string line = std::to_string(page) + "," + std::to_string(position) + ",";
    AppendField(line, entry.Name);
    line += ',';
    AppendField(line, entry.Link);
    line += ',';
    AppendField(line, entry.IconFile);
    line += "\r\n";
    return line;
}

}  // namespace

int SplitFields(int maxFields, char separator, char** fields, char* text)
{
    int count = 1;
    fields[0] = text;
    for (char* p = text; count < maxFields && *p != '\0'; ++p) {
        if (*p == separator) {
            *p = '\0';
            fields[count++] = p + 1;
        }
    }
    return count;
}

// The file is read in binary, so a CR before the LF is removed here. When
// the buffer fills up just after a CR, the LF is still in the file: the CR
// ends this line all the same, and the LF is taken with it. `ended` tells
// whether the file's line ended here; when not, the next read goes on with it.
// fgets stops early only at an LF or the end of the file, so a buffer not
// filled to its last byte ends the line, even after a NUL byte in it.
int ReadLine(char* buffer, int size, std::FILE* file, bool& ended)
{
    if (size < 2)
        return -1;
    buffer[size - 1] = '\n';  // fgets puts the terminator there only when it fills the buffer
    if (std::fgets(buffer, size, file) == nullptr)
        return -1;
    const bool filled = buffer[size - 1] == '\0';
    ended = !filled || buffer[size - 2] == '\n';
    std::size_t length = std::strlen(buffer);
    if (length > 0 && buffer[length - 1] == '\n') {
        buffer[--length] = '\0';
        if (length > 0 && buffer[length - 1] == '\r')
            buffer[--length] = '\0';
    } else if (length > 0 && buffer[length - 1] == '\r') {
        const int next = std::getc(file);
        if (next == '\n') {
            buffer[--length] = '\0';
            ended = true;
        } else if (next != EOF) {
            std::ungetc(next, file);
        }
    }
    return 0;
}

int ReadLine(char* buffer, int size, std::FILE* file)
{
    bool ended = true;
    return ReadLine(buffer, size, file, ended);
}

namespace {

// Takes one line of the file into its entry, or leaves it out (telling why).
void TakeMenuLine(LauncherData& data, char* line, int lineNumber, MenuLineDrops& drops)
{
    const bool blank = line[0] == '\0';
    char* fields[kMenuFieldCount];
    if (SplitFields(kMenuFieldCount, ',', fields, line) < kMenuFieldCount) {
        if (!blank)
            drops.TooFewFields(lineNumber);
        return;
    }
    const EntryPlace place = PlaceOfLine(fields);
    if (!place.IsEntry()) {
        drops.NoEntry(lineNumber, place);
        return;
    }
    MenuEntry& entry = data.Pages[place.Page].Entries[place.Position];
    if (drops.IsWanted()) {
        drops.PlaceTaken(lineNumber, place);
        drops.FieldCut(lineNumber, "name", entry.Name, fields[2]);
        drops.FieldCut(lineNumber, "link", entry.Link, fields[3]);
        drops.FieldCut(lineNumber, "icon file", entry.IconFile, fields[4]);
    }
    CopyText(entry.Name, fields[2]);
    CopyText(entry.Link, fields[3]);
    CopyText(entry.IconFile, fields[4]);
    entry.Flag = 1;
}

}  // namespace

int ReadMenuFile(LauncherData& data, const std::string& folder)
{
    std::FILE* file = OpenRegularStream(MenuPath(folder));
    if (file == nullptr)
        return 0;
    MenuLineDrops drops(MenuPath(folder));
    char line[kMenuLineBufferSize];
    int lineNumber = 0;  // of the file's lines: the rest of a cut line keeps its number
    bool ended = true;
    for (;;) {
        const bool goesOn = !ended;
        if (ReadLine(line, sizeof line, file, ended) != 0)
            break;
        if (goesOn && line[0] != '\0')
            drops.LineCut(lineNumber);
        else if (!goesOn)
            ++lineNumber;
        TakeMenuLine(data, line, lineNumber, drops);
    }
    std::fclose(file);
    return 1;
}

int WriteMenuFile(const LauncherData& data, const std::string& folder, std::string& reason)
{
    std::string contents;
    for (int page = 0; page < kEntryPageCount; ++page) {
        for (int position = 0; position < kEntriesPerPage; ++position) {
            const MenuEntry& entry = data.Pages[page].Entries[position];
            if (IsRegistered(entry.Flag))
                contents += MenuLine(page, position, entry);
        }
    }
    return ReplaceFile(MenuPath(folder), contents, reason) ? 1 : 0;
}
