// SPDX-License-Identifier: MIT
#include "LaunchFolder.h"

#include <climits>
#include <cstdlib>
#include <unistd.h>

namespace {

// The folder with every link resolved, or empty when it does not exist.
std::string CanonicalFolder(const std::string& folder)
{
    char resolved[PATH_MAX];
    return realpath(folder.c_str(), resolved) ? std::string(resolved) : std::string();
}

std::string WithSlash(std::string folder)
{
    // The root folder already ends in a slash and is not given a second one.
    if (folder.empty() || folder.back() != '/')
        folder += '/';
    return folder;
}

std::string HomeFolder()
{
    // A HOME that is unset, empty or relative gives the root folder instead.
    const char* home = std::getenv("HOME");
    return WithSlash(home && home[0] == '/' ? home : "/");
}

}  // namespace

std::string ChooseLaunchFolder(const std::string& programFolder)
{
    char current[PATH_MAX];
    if (!getcwd(current, sizeof current))
        return HomeFolder();
    // Both sides are resolved before comparing, so a symbolic link to the program's folder still
    // counts as that folder.
    const std::string startFolder = CanonicalFolder(current);
    if (startFolder.empty() || startFolder == CanonicalFolder(programFolder))
        return HomeFolder();
    return WithSlash(startFolder);
}

bool EnterFolder(const std::string& folder)
{
    // On success this moves the whole process, so relative paths used afterwards resolve from the
    // new folder.
    return !folder.empty() && chdir(folder.c_str()) == 0;
}
