#include "ModuleFolder.h"

#include "Cp932.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr const char kConfigFolderName[] = "kestrapad/";
constexpr const char kProbeFileName[] = ".kestrapad-write-test";

// access() alone says yes to root everywhere and knows nothing of read-only
// mounts, so a file is really made (and removed) to be sure.
bool CanCreateFilesIn(const std::string& folder)
{
    if (access(folder.c_str(), W_OK) != 0)
        return false;
    const std::string probe = folder + kProbeFileName + std::to_string(getpid());
    const int fd = open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    close(fd);
    unlink(probe.c_str());
    return true;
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

std::string ChooseDataFolder(const std::string& programFolder)
{
    if (CanCreateFilesIn(programFolder))
        return programFolder;
    const std::string folder = UserConfigFolder() + kConfigFolderName;
    MakeFolders(folder);
    return folder;
}

bool ChangeDirectory(const char* cp932Folder)
{
    const QByteArray folder = Cp932::ToLocal(cp932Folder);
    return !folder.isEmpty() && chdir(folder.constData()) == 0;
}
