#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <csignal>
#include <string>
#include <grp.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

// Files of a test folder, read and written as raw bytes.

inline QByteArray ReadFileBytes(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray("<unreadable>");
    return file.readAll();
}

inline bool WriteFileBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// The model's folders are byte strings ending in "/".
inline std::string FolderOf(const QString& path) { return path.toStdString() + "/"; }

// Caps the size of any file this process writes, so that a save fails with
// EFBIG even when the tests run as root and permissions do not hold.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &Saved);
        SavedHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = Saved;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &Saved);
        std::signal(SIGXFSZ, SavedHandler);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit Saved{};
    void (*SavedHandler)(int) = nullptr;
};

// The ids a test drops to when it needs a real permission failure: the
// tests run as root, whom file permissions do not stop.
constexpr uid_t kUnprivilegedUid = 65534;
constexpr gid_t kUnprivilegedGid = 65534;

inline bool RunningAsRoot() { return geteuid() == 0; }

// Runs `work` in a child process, under the unprivileged ids when
// `unprivileged` is set and the test runs as root (an unprivileged test
// process is that already). Returns work's result, or -1 when the child
// could not drop its privileges or did not end normally; the child's text
// comes back in `text`.
template <class Work>
int InChildProcess(bool unprivileged, Work work, std::string& text)
{
    int channel[2];
    if (pipe(channel) != 0)
        return -1;
    const pid_t child = fork();
    if (child == 0) {
        close(channel[0]);
        if (unprivileged && RunningAsRoot()
            && (setgroups(0, nullptr) != 0 || setresgid(kUnprivilegedGid, kUnprivilegedGid, kUnprivilegedGid) != 0
                || setresuid(kUnprivilegedUid, kUnprivilegedUid, kUnprivilegedUid) != 0))
            _exit(255);
        std::string out;
        const int result = work(out);
        (void)!write(channel[1], out.data(), out.size());
        _exit(result);
    }
    close(channel[1]);
    text.clear();
    char chunk[512];
    ssize_t got;
    while ((got = read(channel[0], chunk, sizeof chunk)) > 0)
        text.append(chunk, static_cast<std::size_t>(got));
    close(channel[0]);
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) == 255)
        return -1;
    return WEXITSTATUS(status);
}
