// SPDX-License-Identifier: MIT
#include "ProgramSearch.h"

#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// execvp's search path when PATH is unset.
constexpr const char kDefaultSearchPath[] = "/bin:/usr/bin";

}  // namespace

// stat follows symbolic links, so a link to a program counts as one. The regular-file test matters
// because access with X_OK also succeeds for a folder that may be searched.
bool IsExecutableFile(const std::string& path)
{
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && access(path.c_str(), X_OK) == 0;
}

std::optional<std::string> FindExecutable(const std::string& name)
{
    if (name.empty())
        return std::nullopt;
    if (name.find('/') != std::string::npos)
        return IsExecutableFile(name) ? std::optional<std::string>(name) : std::nullopt;

    const char* pathVariable = std::getenv("PATH");
    const std::string searchPath = pathVariable ? pathVariable : kDefaultSearchPath;
    std::size_t start = 0;
    // `<=` lets a trailing colon give one last empty element: for "/bin:" the first pass ends at
    // 4, start becomes 5, which equals the size, and "./name" is tried before start becomes 6.
    while (start <= searchPath.size()) {
        std::size_t end = searchPath.find(':', start);
        if (end == std::string::npos)
            end = searchPath.size();
        const std::string folder = searchPath.substr(start, end - start);
        const std::string candidate = (folder.empty() ? std::string(".") : folder) + "/" + name;
        if (IsExecutableFile(candidate))
            return candidate;
        start = end + 1;
    }
    return std::nullopt;
}
