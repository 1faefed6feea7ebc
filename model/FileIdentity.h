// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <sys/types.h>
#include <time.h>

// Tells one version of a file from another: a save replaces the file by a
// new one (a new inode), and an edit in place changes its time of change.
// A missing file is a version of its own.
struct FileIdentity {
    dev_t Device = 0;
    ino_t Inode = 0;
    off_t Size = -1;
    timespec Changed{};
    bool operator==(const FileIdentity& other) const
    {
        return Device == other.Device && Inode == other.Inode && Size == other.Size &&
               Changed.tv_sec == other.Changed.tv_sec && Changed.tv_nsec == other.Changed.tv_nsec;
    }
    bool operator!=(const FileIdentity& other) const { return !(*this == other); }
};

// False, leaving `identity` as it was, when the file cannot be looked at.
bool IdentityOf(const std::string& path, FileIdentity& identity);

// The file's identity now; that of a missing file when it cannot be looked at.
FileIdentity CurrentIdentity(const std::string& path);
