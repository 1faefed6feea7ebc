// SPDX-License-Identifier: MIT
#include "AtomicFile.h"

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// As many links as the kernel itself follows before it gives ELOOP.
constexpr int kMaxLinkHops = 40;
constexpr std::size_t kRandomPartLength = 6;
constexpr mode_t kAnyRead = S_IRUSR | S_IRGRP | S_IROTH;
constexpr mode_t kAnyWrite = S_IWUSR | S_IWGRP | S_IWOTH;
// Marks the copy of a file's old bytes while it is rewritten in place. Not a
// temporary of a save: it is never swept, since it may be all that is left.
constexpr const char kKeptMark[] = ".kestrapad-kept-";

std::string FolderOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string Failure(const std::string& path, int error) { return path + ": " + std::strerror(error); }

// The umask is read from /proc rather than with umask(2), which would have
// to change it for a moment under every thread of the process.
mode_t CreationMode()
{
    mode_t mask = 022;
    if (std::FILE* status = std::fopen("/proc/self/status", "re")) {
        char line[128];
        while (std::fgets(line, sizeof line, status) != nullptr) {
            if (std::strncmp(line, "Umask:", 6) == 0) {
                mask = static_cast<mode_t>(std::strtoul(line + 6, nullptr, 8));
                break;
            }
        }
        std::fclose(status);
    }
    return 0666 & ~mask;
}

// Returns 0 or the errno that forbids replacing `target`. The permission
// check asks the kernel with the effective ids; it passes root everywhere,
// so for root a file whose mode grants no one reading or writing still counts
// as the user's wish to keep it.
int ReplaceRefusal(const std::string& target, const struct stat& existing)
{
    if (S_ISDIR(existing.st_mode))
        return EISDIR;
    if (!S_ISREG(existing.st_mode))
        return EINVAL;
    if (faccessat(AT_FDCWD, target.c_str(), R_OK | W_OK, AT_EACCESS) != 0)
        return errno;
    if (geteuid() == 0 && ((existing.st_mode & kAnyRead) == 0 || (existing.st_mode & kAnyWrite) == 0))
        return EACCES;
    return 0;
}

bool WriteAll(int fd, const std::string& contents)
{
    const char* next = contents.data();
    std::size_t left = contents.size();
    while (left > 0) {
        const ssize_t written = write(fd, next, left);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        next += written;
        left -= static_cast<std::size_t>(written);
    }
    return true;
}

void SyncFolder(const std::string& folder)
{
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        fsync(fd);
        close(fd);
    }
}

// The owner is kept where the process may give it (root, or a group of its
// own); elsewhere the new file belongs to us, as any editor's save would.
void KeepOwner(int fd, const struct stat* existing)
{
    if (existing != nullptr && (existing->st_uid != geteuid() || existing->st_gid != getegid()))
        (void)!fchown(fd, existing->st_uid, existing->st_gid);
}

// Returns 0 or the errno of the first step that failed; the descriptor is
// always closed, since close may report a delayed write error of its own.
int WriteTemporary(int fd, const struct stat* existing, const std::string& contents)
{
    int error = 0;
    KeepOwner(fd, existing);
    const mode_t mode = existing != nullptr ? (existing->st_mode & 07777) : CreationMode();
    if (fchmod(fd, mode) != 0 || !WriteAll(fd, contents) || fsync(fd) != 0)
        error = errno;
    if (close(fd) != 0 && error == 0)
        error = errno;
    return error;
}

std::string TemporaryPrefix(const std::string& target) { return target + kTemporaryMark; }

// "<pid>.XXXXXX" after the prefix; 0 when `rest` is not of that form.
pid_t OwnerOfTemporary(const std::string& rest)
{
    const std::size_t dot = rest.find('.');
    if (dot == 0 || dot == std::string::npos || rest.size() - dot - 1 != kRandomPartLength)
        return 0;
    pid_t pid = 0;
    for (std::size_t i = 0; i < dot; ++i) {
        if (rest[i] < '0' || rest[i] > '9' || pid > (INT_MAX - 9) / 10)
            return 0;
        pid = pid * 10 + (rest[i] - '0');
    }
    return pid;
}

bool ProcessIsGone(pid_t pid) { return kill(pid, 0) != 0 && errno == ESRCH; }

// Returns 0 or the errno of the write; the file then holds `contents` whole.
int WriteInPlace(int fd, const std::string& contents)
{
    // Reserving the room first lets a full disk fail before any byte changes.
    const int reserved = contents.empty() ? 0 : posix_fallocate(fd, 0, static_cast<off_t>(contents.size()));
    if (reserved != 0 && reserved != EOPNOTSUPP && reserved != EINVAL)
        return reserved;
    if (lseek(fd, 0, SEEK_SET) != 0 || !WriteAll(fd, contents) ||
        ftruncate(fd, static_cast<off_t>(contents.size())) != 0 || fsync(fd) != 0)
        return errno;
    return 0;
}

int ReadAllOf(int fd, std::string& bytes)
{
    char chunk[1 << 16];
    for (;;) {
        const ssize_t got = read(fd, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return errno;
        if (got == 0)
            return 0;
        bytes.append(chunk, static_cast<std::size_t>(got));
    }
}

// A file with more than one name cannot be renamed over without splitting
// its names: it is rewritten in place. Its old bytes are first kept in a
// synced copy beside it, which puts them back when the rewrite fails and
// stays (under kKeptMark) should even that fail.
int RewriteInPlace(const std::string& target, const std::string& contents)
{
    const int fd = open(target.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return errno;
    std::string old;
    int error = ReadAllOf(fd, old);
    std::string kept = target + kKeptMark + std::to_string(getpid()) + "." + std::string(kRandomPartLength, 'X');
    const int keptFd = error == 0 ? mkostemp(&kept[0], O_CLOEXEC) : -1;
    if (error == 0 && keptFd < 0)
        error = errno;
    if (error == 0 && (error = WriteTemporary(keptFd, nullptr, old)) == 0) {
        error = WriteInPlace(fd, contents);
        if (error == 0 || WriteInPlace(fd, old) == 0)
            unlink(kept.c_str());
    } else if (keptFd >= 0) {
        unlink(kept.c_str());
    }
    if (close(fd) != 0 && error == 0)
        error = errno;
    return error;
}

}  // namespace

bool FinalTarget(const std::string& path, std::string& target, std::string& reason)
{
    std::string current = path;
    for (int hop = 0; hop <= kMaxLinkHops; ++hop) {
        struct stat status;
        if (lstat(current.c_str(), &status) != 0) {
            if (errno != ENOENT) {
                reason = Failure(path, errno);
                return false;
            }
            target = current;
            return true;
        }
        if (!S_ISLNK(status.st_mode)) {
            target = current;
            return true;
        }
        char link[PATH_MAX];
        const ssize_t length = readlink(current.c_str(), link, sizeof link);
        if (length <= 0 || static_cast<std::size_t>(length) >= sizeof link) {
            reason = Failure(path, length < 0 ? errno : ENAMETOOLONG);
            return false;
        }
        const std::string linked(link, static_cast<std::size_t>(length));
        current = linked[0] == '/' ? linked : FolderOf(current) + "/" + linked;
    }
    reason = Failure(path, ELOOP);
    return false;
}

bool ReplaceFile(const std::string& path, const std::string& contents, std::string& reason)
{
    std::string target;
    if (!FinalTarget(path, target, reason))
        return false;
    struct stat existing;
    const bool exists = stat(target.c_str(), &existing) == 0;
    if (!exists && errno != ENOENT) {
        reason = Failure(path, errno);
        return false;
    }
    if (exists) {
        const int refusal = ReplaceRefusal(target, existing);
        if (refusal != 0) {
            reason = refusal == EINVAL ? path + ": not a regular file" : Failure(path, refusal);
            return false;
        }
        if (existing.st_nlink > 1) {
            const int error = RewriteInPlace(target, contents);
            if (error != 0)
                reason = Failure(path, error);
            return error == 0;
        }
    }

    std::string temporary = TemporaryPrefix(target) + std::to_string(getpid()) + "." +
                            std::string(kRandomPartLength, 'X');
    const int fd = mkostemp(&temporary[0], O_CLOEXEC);
    if (fd < 0) {
        reason = Failure(path, errno);
        return false;
    }
    int error = WriteTemporary(fd, exists ? &existing : nullptr, contents);
    if (error == 0 && rename(temporary.c_str(), target.c_str()) != 0)
        error = errno;
    if (error != 0) {
        unlink(temporary.c_str());
        reason = Failure(path, error);
        return false;
    }
    SyncFolder(FolderOf(target));
    return true;
}

void RemoveStaleTemporaries(const std::string& path)
{
    std::string target;
    std::string reason;
    if (!FinalTarget(path, target, reason))
        return;
    const std::string folder = FolderOf(target);
    const std::string prefix = NameOf(TemporaryPrefix(target));
    DIR* listing = opendir(folder.c_str());
    if (listing == nullptr)
        return;
    while (const dirent* entry = readdir(listing)) {
        const std::string name = entry->d_name;
        if (name.compare(0, prefix.size(), prefix) != 0)
            continue;
        const pid_t owner = OwnerOfTemporary(name.substr(prefix.size()));
        if (owner <= 0 || owner == getpid() || !ProcessIsGone(owner))
            continue;
        const std::string stale = folder + "/" + name;
        struct stat status;
        if (lstat(stale.c_str(), &status) == 0 && S_ISREG(status.st_mode))
            unlink(stale.c_str());
    }
    closedir(listing);
}

// The file is put in place with a rename that refuses to replace, or with
// a hard link where the file system cannot do that; both fail with EEXIST.
bool CreateFileOnce(const std::string& path, const std::string& contents, std::string& reason)
{
    std::string temporary = TemporaryPrefix(path) + std::to_string(getpid()) + "." +
                            std::string(kRandomPartLength, 'X');
    const int fd = mkostemp(&temporary[0], O_CLOEXEC);
    if (fd < 0) {
        reason = Failure(path, errno);
        return false;
    }
    int error = WriteTemporary(fd, nullptr, contents);
    if (error == 0 && renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, path.c_str(), RENAME_NOREPLACE) != 0) {
        error = errno;
        if (error == EINVAL || error == ENOSYS)
            error = link(temporary.c_str(), path.c_str()) == 0 ? 0 : errno;
    }
    unlink(temporary.c_str());
    if (error != 0) {
        reason = Failure(path, error);
        return false;
    }
    SyncFolder(FolderOf(path));
    return true;
}
