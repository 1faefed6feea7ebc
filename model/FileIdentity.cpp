// SPDX-License-Identifier: MIT
#include "FileIdentity.h"

#include <sys/stat.h>

// Takes a file's identity from stat, which follows symbolic links, so a link is identified by its
// target.
bool IdentityOf(const std::string& path, FileIdentity& identity)
{
    struct stat status;
    if (stat(path.c_str(), &status) != 0)
        return false;
    identity = FileIdentity{status.st_dev, status.st_ino, status.st_size, status.st_ctim};
    return true;
}

FileIdentity CurrentIdentity(const std::string& path)
{
    FileIdentity identity;
    // On failure the defaults stay, with Size -1.
    IdentityOf(path, identity);
    return identity;
}
