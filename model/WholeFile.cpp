// SPDX-License-Identifier: MIT
#include "WholeFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr std::size_t kReadChunk = 1 << 16;

// Stands in the place of an errno for a file past kLargestWholeFile.
constexpr int kTooLarge = -2;

// Returns 0, or the errno that kept the descriptor from being read whole. A
// file that grows past the bound while it is read is refused as well.
int ReadAll(int fd, std::string& bytes, std::size_t expected)
{
    if (expected > kLargestWholeFile)
        return kTooLarge;
    bytes.clear();
    // Room for the whole file and one chunk more, so that the read that
    // finds the end does not make the buffer grow.
    bytes.reserve(expected + kReadChunk);
    std::size_t filled = 0;
    for (;;) {
        if (bytes.size() - filled < kReadChunk)
            bytes.resize(filled + kReadChunk);
        const ssize_t got = read(fd, &bytes[filled], bytes.size() - filled);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            const int error = errno;
            bytes.clear();
            return error;
        }
        if (got == 0)
            break;
        filled += static_cast<std::size_t>(got);
        if (filled > kLargestWholeFile) {
            std::string().swap(bytes);
            return kTooLarge;
        }
    }
    bytes.resize(filled);
    return 0;
}

int KindRefusal(const struct stat& status)
{
    if (S_ISREG(status.st_mode))
        return 0;
    return S_ISDIR(status.st_mode) ? EISDIR : kNotRegularFile;
}

}  // namespace

// The kind is tested before opening, so that no device is ever opened (some
// act on an open), and again on the open descriptor, so that nothing can be
// swapped in between; O_NONBLOCK keeps open() from waiting for a FIFO's writer.
int OpenRegularFile(const std::string& path, int& error)
{
    struct stat status;
    if (stat(path.c_str(), &status) != 0) {
        error = errno;
        return -1;
    }
    if ((error = KindRefusal(status)) != 0)
        return -1;
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        error = errno;
        return -1;
    }
    if (fstat(fd, &status) != 0 || (error = KindRefusal(status)) != 0) {
        if (error == 0)
            error = errno;
        close(fd);
        return -1;
    }
    return fd;
}

std::FILE* OpenRegularStream(const std::string& path)
{
    int error = 0;
    const int fd = OpenRegularFile(path, error);
    if (fd < 0)
        return nullptr;
    std::FILE* file = fdopen(fd, "rb");
    if (file == nullptr)
        close(fd);
    return file;
}

std::string FailureText(int error)
{
    if (error == kTooLarge)
        return "larger than " + std::to_string(kLargestWholeFile) + " bytes: not read";
    return error == kNotRegularFile ? std::string("not a regular file") : std::string(std::strerror(error));
}

WholeFileRead ReadWholeFile(const std::string& path, std::string& bytes, std::string& reason)
{
    bytes.clear();
    int error = 0;
    const int fd = OpenRegularFile(path, error);
    if (fd < 0) {
        if (error == ENOENT || error == ENOTDIR)
            return WholeFileRead::Missing;
        reason = path + ": " + FailureText(error);
        return WholeFileRead::Failed;
    }
    struct stat status;
    const std::size_t expected = fstat(fd, &status) == 0 ? static_cast<std::size_t>(status.st_size) : 0;
    error = ReadAll(fd, bytes, expected);
    close(fd);
    if (error != 0) {
        reason = path + ": " + FailureText(error);
        return WholeFileRead::Failed;
    }
    return WholeFileRead::Read;
}
