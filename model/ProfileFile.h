#pragma once

#include <string>
#include <vector>

// A private profile (INI) file held in memory: the two operations of the
// Windows private profile API, with every line of the file kept in place.
// Section and key names match without regard to ASCII case. Lines are read
// with CR LF or LF and written with CR LF.
class ProfileFile {
public:
    // Reads `path`; a missing or unreadable file gives an empty profile.
    static ProfileFile Read(const std::string& path);

    // Reads `path` for a save that must not lose what the file holds: a
    // missing file gives an empty profile, any other failure returns false
    // with "<path>: <cause>" in `reason`.
    static bool Load(const std::string& path, ProfileFile& profile, std::string& reason);

    // The value of `key` in `section`, cut to `bufferSize` - 1 bytes (never
    // inside a double-byte character); `defaultValue` when the section or
    // the key is missing. An empty value is an empty text.
    std::string Get(const std::string& section, const std::string& key,
                    const std::string& defaultValue, std::size_t bufferSize) const;

    // Sets the key, adding a missing section at the end of the file and a
    // missing key at the end of its section.
    void Set(const std::string& section, const std::string& key, const std::string& value);

    // Replaces `path` atomically (temporary file in the same folder, flush,
    // rename). Returns false and fills `reason` when that fails.
    bool Write(const std::string& path, std::string& reason) const;

    std::string Text() const;

private:
    std::vector<std::string> Lines;
};
