#include "ProfileFile.h"

#include "AtomicFile.h"
#include "FixedText.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

constexpr const char kLineEnd[] = "\r\n";

enum class LineKind { Other, Section, Key };

struct ParsedLine {
    LineKind Kind = LineKind::Other;
    std::string Name;
    std::string Value;
};

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string Trim(const std::string& text)
{
    std::size_t first = 0;
    std::size_t last = text.size();
    while (first < last && IsBlank(text[first]))
        ++first;
    while (last > first && IsBlank(text[last - 1]))
        --last;
    return text.substr(first, last - first);
}

bool SameName(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i];
        char y = b[i];
        if (x >= 'A' && x <= 'Z')
            x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z')
            y = static_cast<char>(y - 'A' + 'a');
        if (x != y)
            return false;
    }
    return true;
}

// One pair of surrounding double quotes is dropped, as the Windows reader does.
std::string Unquote(const std::string& value)
{
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
        return value.substr(1, value.size() - 2);
    return value;
}

ParsedLine Parse(const std::string& line)
{
    ParsedLine parsed;
    const std::string text = Trim(line);
    if (text.empty() || text[0] == ';')
        return parsed;
    if (text[0] == '[') {
        const std::size_t close = text.find(']');
        if (close != std::string::npos) {
            parsed.Kind = LineKind::Section;
            parsed.Name = Trim(text.substr(1, close - 1));
        }
        return parsed;
    }
    const std::size_t equals = text.find('=');
    if (equals != std::string::npos) {
        parsed.Kind = LineKind::Key;
        parsed.Name = Trim(text.substr(0, equals));
        parsed.Value = Unquote(Trim(text.substr(equals + 1)));
    }
    return parsed;
}

std::vector<std::string> SplitLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::size_t contentEnd = end;
        if (contentEnd > start && text[contentEnd - 1] == '\r')
            --contentEnd;
        lines.push_back(text.substr(start, contentEnd - start));
        start = end + 1;
    }
    return lines;
}

// Returns 0, or the errno that kept the file from being read whole.
int ReadWholeFile(const std::string& path, std::string& text)
{
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr)
        return errno;
    char chunk[8192];
    std::size_t got;
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0)
        text.append(chunk, got);
    const int error = std::ferror(file) ? (errno != 0 ? errno : EIO) : 0;
    std::fclose(file);
    return error;
}

}  // namespace

ProfileFile ProfileFile::Read(const std::string& path)
{
    ProfileFile profile;
    std::string text;
    if (ReadWholeFile(path, text) == 0)
        profile.Lines = SplitLines(text);
    return profile;
}

bool ProfileFile::Load(const std::string& path, ProfileFile& profile, std::string& reason)
{
    profile.Lines.clear();
    std::string text;
    errno = 0;
    const int error = ReadWholeFile(path, text);
    if (error == ENOENT || error == ENOTDIR)
        return true;
    if (error != 0) {
        reason = path + ": " + std::strerror(error);
        return false;
    }
    profile.Lines = SplitLines(text);
    return true;
}

std::string ProfileFile::Get(const std::string& section, const std::string& key,
                             const std::string& defaultValue, std::size_t bufferSize) const
{
    const std::string* found = &defaultValue;
    std::string value;
    bool inSection = false;
    for (const std::string& line : Lines) {
        const ParsedLine parsed = Parse(line);
        if (parsed.Kind == LineKind::Section) {
            inSection = SameName(parsed.Name, section);
        } else if (inSection && parsed.Kind == LineKind::Key && SameName(parsed.Name, key)) {
            value = parsed.Value;
            found = &value;
            break;
        }
    }
    if (bufferSize == 0)
        return std::string();
    return found->substr(0, SafeCutLength(found->data(), found->size(), bufferSize - 1));
}

void ProfileFile::Set(const std::string& section, const std::string& key, const std::string& value)
{
    bool inSection = false;
    std::size_t insertAt = Lines.size();
    bool sectionFound = false;
    for (std::size_t i = 0; i < Lines.size(); ++i) {
        const ParsedLine parsed = Parse(Lines[i]);
        if (parsed.Kind == LineKind::Section) {
            if (sectionFound && inSection)
                break;
            inSection = SameName(parsed.Name, section);
            if (inSection) {
                sectionFound = true;
                insertAt = i + 1;
            }
        } else if (inSection && parsed.Kind == LineKind::Key) {
            if (SameName(parsed.Name, key)) {
                Lines[i] = parsed.Name + "=" + value;
                return;
            }
            insertAt = i + 1;
        }
    }
    if (!sectionFound) {
        Lines.push_back("[" + section + "]");
        insertAt = Lines.size();
    }
    Lines.insert(Lines.begin() + static_cast<std::ptrdiff_t>(insertAt), key + "=" + value);
}

bool ProfileFile::Write(const std::string& path, std::string& reason) const
{
    return ReplaceFile(path, Text(), reason);
}

std::string ProfileFile::Text() const
{
    std::string text;
    for (const std::string& line : Lines)
        text += line + kLineEnd;
    return text;
}
