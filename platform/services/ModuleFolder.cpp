// SPDX-License-Identifier: MIT
#include "ModuleFolder.h"

#include "AtomicFile.h"
#include "Cp932.h"
#include "MenuFile.h"
#include "ProgramName.h"
#include "SettingsFile.h"
#include "WholeFile.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr const char* const kDataFileNames[] = {kSettingsFileName, kMenuFileName};

// The kernel answers for the effective ids, read-only mounts included;
// start-up writes nothing to find out.
bool CanCreateFilesIn(const std::string& folder)
{
    return faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) == 0;
}

bool Exists(const std::string& path)
{
    struct stat status;
    return lstat(path.c_str(), &status) == 0 || errno != ENOENT;
}

// The files beside an install the user cannot write are the user's starting
// copy (an administrator's defaults, a portable copy moved to /opt): each
// one the user's folder lacks is copied there, and nothing of the user's is
// ever replaced.
void CopyStartingFiles(const std::string& programFolder, const std::string& dataFolder,
                       std::vector<StartingCopyFailure>* failures)
{
    for (const char* name : kDataFileNames) {
        const std::string copy = dataFolder + name;
        if (Exists(copy))
            continue;
        std::string contents;
        std::string reason;
        if (ReadWholeFile(programFolder + name, contents, reason) == WholeFileRead::Read &&
            !CreateFileOnce(copy, contents, reason) && failures != nullptr)
            failures->push_back({name, reason});
    }
}

// XDG_CONFIG_HOME counts only when absolute, as the XDG base directory rules say.
std::string UserConfigFolder()
{
    const char* configHome = std::getenv("XDG_CONFIG_HOME");
    if (configHome && configHome[0] == '/')
        return std::string(configHome) + "/";
    const char* home = std::getenv("HOME");
    return std::string(home ? home : "") + "/.config/";
}

// mkdir -p; existing folders are fine.
void MakeFolders(const std::string& folder)
{
    for (std::size_t slash = folder.find('/', 1); slash != std::string::npos; slash = folder.find('/', slash + 1))
        mkdir(folder.substr(0, slash).c_str(), 0700);
}

}  // namespace

std::string GetModuleFolder()
{
    char path[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0)
        return "./";
    const std::string program(path, static_cast<std::size_t>(length));
    return program.substr(0, program.rfind('/') + 1);
}

std::string ChooseDataFolder(const std::string& programFolder, std::vector<StartingCopyFailure>* failures)
{
    if (CanCreateFilesIn(programFolder))
        return programFolder;
    const std::string folder = UserConfigFolder() + kCommandName + "/";
    MakeFolders(folder);
    CopyStartingFiles(programFolder, folder, failures);
    return folder;
}

bool ChangeDirectory(const char* cp932Folder)
{
    const QByteArray folder = Cp932::ToLocal(cp932Folder);
    return !folder.isEmpty() && chdir(folder.constData()) == 0;
}
