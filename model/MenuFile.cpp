#include "MenuFile.h"

#include "AtomicFile.h"
#include "FixedText.h"
#include "NumberText.h"
#include "WholeFile.h"

#include <cstdint>
#include <cstring>
#include <unistd.h>

namespace {

std::string MenuPath(const std::string& folder) { return folder + kMenuFileName; }

template <std::size_t N>
void AppendField(std::string& line, const char (&field)[N])
{
    line.append(field, strnlen(field, N));
}

// Page and position are read as atoi cut to 16 bits; whatever lies outside
// the five entry pages or the fifteen positions names no entry.
MenuEntry* EntryOfLine(LauncherData& data, char* const (&fields)[kMenuFieldCount])
{
    const int page = static_cast<std::int16_t>(ParseInt(fields[0]));
    const int position = static_cast<std::int16_t>(ParseInt(fields[1]));
    if (page < 0 || page >= kEntryPageCount || position < 0 || position >= kEntriesPerPage)
        return nullptr;
    return &data.Pages[page].Entries[position];
}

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
// ends this line all the same, and the LF is taken with it.
int ReadLine(char* buffer, int size, std::FILE* file)
{
    if (size < 2 || std::fgets(buffer, size, file) == nullptr)
        return -1;
    std::size_t length = std::strlen(buffer);
    if (length > 0 && buffer[length - 1] == '\n') {
        buffer[--length] = '\0';
        if (length > 0 && buffer[length - 1] == '\r')
            buffer[--length] = '\0';
    } else if (length > 0 && buffer[length - 1] == '\r') {
        const int next = std::getc(file);
        if (next == '\n')
            buffer[--length] = '\0';
        else if (next != EOF)
            std::ungetc(next, file);
    }
    return 0;
}

int ReadMenuFile(LauncherData& data, const std::string& folder)
{
    int error = 0;
    const int fd = OpenRegularFile(MenuPath(folder), error);
    if (fd < 0)
        return 0;
    std::FILE* file = fdopen(fd, "rb");
    if (file == nullptr) {
        close(fd);
        return 0;
    }
    char line[kMenuLineBufferSize];
    while (ReadLine(line, sizeof line, file) == 0) {
        char* fields[kMenuFieldCount];
        if (SplitFields(kMenuFieldCount, ',', fields, line) < kMenuFieldCount)
            continue;
        MenuEntry* entry = EntryOfLine(data, fields);
        if (entry == nullptr)
            continue;
        CopyText(entry->Name, fields[2]);
        CopyText(entry->Link, fields[3]);
        CopyText(entry->IconFile, fields[4]);
        entry->Flag = 1;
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
