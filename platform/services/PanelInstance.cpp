// SPDX-License-Identifier: MIT
#include "PanelInstance.h"

#include "ProgramName.h"

#include <QSocketNotifier>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <list>
#include <poll.h>
#include <string_view>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

namespace {

constexpr const char kLockFileName[] = ".kestrapad.lock";
struct RequestText {
    PanelRequest Request;
    std::string_view Text;
};
constexpr RequestText kRequestTexts[] = {
    {PanelRequest::ComeIntoView, "kestrapad: come into view\n"},
    {PanelRequest::ReadFilesAgain, "kestrapad: read the files again\n"},
    {PanelRequest::Close, "kestrapad: close\n"},
};
constexpr std::size_t kReadChunk = 1024;
constexpr std::size_t kLongestAnswerText = kLongestAnswerLine + 64;
constexpr std::size_t kLargestDisplayName = 256;
// A later start may find the first one still setting itself up.
constexpr auto kRequestTimeout = std::chrono::seconds(5);
constexpr auto kRequestRetryPause = std::chrono::milliseconds(50);
// Adding reads a desktop entry and saves a file before the panel answers.
constexpr auto kAnswerTimeout = std::chrono::seconds(10);
constexpr int kListenBacklog = 4;
constexpr std::size_t kLargestPendingRequests = 8;

// The folder for the channel, made when missing; empty unless it is a
// folder of ours that no one else may enter.
std::string ChannelFolder()
{
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime == nullptr || runtime[0] != '/')
        return std::string();
    const std::string folder = std::string(runtime) + "/" + kCommandName;
    if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        return std::string();
    struct stat status;
    if (lstat(folder.c_str(), &status) != 0 || !S_ISDIR(status.st_mode) || status.st_uid != geteuid() ||
        (status.st_mode & 077) != 0)
        return std::string();
    return folder;
}

// Named after the data folder's device and inode, so that every path that
// leads to the same folder meets the same panel.
std::string ChannelPathFor(const std::string& dataFolder)
{
    struct stat status;
    if (stat(dataFolder.c_str(), &status) != 0)
        return std::string();
    const std::string folder = ChannelFolder();
    if (folder.empty())
        return std::string();
    char name[64];
    std::snprintf(name, sizeof name, "/panel-%llx-%llx", static_cast<unsigned long long>(status.st_dev),
                  static_cast<unsigned long long>(status.st_ino));
    const std::string path = folder + name;
    return path.size() < sizeof(sockaddr_un::sun_path) ? path : std::string();
}

sockaddr_un AddressOf(const std::string& path)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    return address;
}

bool PeerIsOurUser(int fd)
{
    ucred peer{};
    socklen_t size = sizeof peer;
    return getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.uid == geteuid();
}

std::string_view TextOf(PanelRequest request)
{
    for (const RequestText& known : kRequestTexts) {
        if (known.Request == request)
            return known.Text;
    }
    return {};
}

// A connection to the panel at `path`, or -1; its end must be of our own
// user as well, or a socket put there by someone else would be told paths.
int ConnectTo(const std::string& path)
{
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    const sockaddr_un address = AddressOf(path);
    if (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 || !PeerIsOurUser(fd)) {
        close(fd);
        return -1;
    }
    return fd;
}

bool SendAll(int fd, std::string_view text)
{
    while (!text.empty()) {
        const ssize_t sent = send(fd, text.data(), text.size(), MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR)
            continue;
        if (sent <= 0)
            return false;
        text.remove_prefix(static_cast<std::size_t>(sent));
    }
    return true;
}

bool SendRequest(const std::string& path, std::string_view text)
{
    const int fd = ConnectTo(path);
    if (fd < 0)
        return false;
    const bool sent = SendAll(fd, text);
    close(fd);
    return sent;
}

// What the panel sends until it closes the connection; false past the
// bound or the deadline.
bool ReceiveAll(int fd, std::string& received, std::chrono::steady_clock::time_point deadline)
{
    char chunk[kReadChunk];
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return false;
        pollfd readable{fd, POLLIN, 0};
        const int ready = poll(&readable, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            return false;
        const ssize_t got = recv(fd, chunk, sizeof chunk, 0);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return got == 0;
        received.append(chunk, static_cast<std::size_t>(got));
        if (received.size() > kLongestAnswerText)
            return false;
    }
}

// What the lock file holds: the holder's display name, read up to a bound.
std::string ReadHolderDisplay(int fd)
{
    char name[kLargestDisplayName];
    const ssize_t got = pread(fd, name, sizeof name, 0);
    return got > 0 ? std::string(name, static_cast<std::size_t>(got)) : std::string();
}

}  // namespace

// One accepted connection is read without blocking until it has given the
// whole request, something else, or its end.
struct PanelInstance::Listener {
    struct Pending {
        int Fd = -1;
        std::string Received;
        std::unique_ptr<QSocketNotifier> Readable;
    };

    int Fd = -1;
    std::unique_ptr<QSocketNotifier> Connections;
    std::list<Pending> Requests;
    std::function<void(PanelRequest)> Answer;
    std::function<AddAnswer(const AddRequest&)> Add;

    ~Listener()
    {
        for (Pending& pending : Requests)
            close(pending.Fd);
        Connections.reset();
        if (Fd >= 0)
            close(Fd);
    }

    void Accept()
    {
        const int fd = accept4(Fd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0)
            return;
        if (!PeerIsOurUser(fd) || Requests.size() >= kLargestPendingRequests) {
            close(fd);
            return;
        }
        Requests.push_back(Pending{fd, std::string(), std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read)});
        auto pending = std::prev(Requests.end());
        QObject::connect(pending->Readable.get(), &QSocketNotifier::activated, [this, pending] { Read(pending); });
    }

    // The fixed request `received` is, whole; whether more may still make one.
    static const RequestText* Match(const std::string& received, bool& stillPossible)
    {
        stillPossible = false;
        for (const RequestText& known : kRequestTexts) {
            if (received == known.Text)
                return &known;
            stillPossible = stillPossible || known.Text.substr(0, received.size()) == received;
        }
        return nullptr;
    }

    void Read(std::list<Pending>::iterator pending)
    {
        char chunk[kReadChunk];
        const ssize_t got = recv(pending->Fd, chunk, sizeof chunk, 0);
        if (got < 0 && (errno == EAGAIN || errno == EINTR))
            return;
        if (got > 0)
            pending->Received.append(chunk, static_cast<std::size_t>(got));
        bool stillPossible = false;
        const RequestText* complete = Match(pending->Received, stillPossible);
        AddRequest adding;
        const MessageState addState = complete ? MessageState::Malformed : ReadAddRequest(pending->Received, adding);
        if (!complete && got > 0 && (stillPossible || addState == MessageState::Incomplete))
            return;
        pending->Readable->setEnabled(false);
        // The answer goes back before the connection closes; the socket's
        // buffer takes a line this short whole.
        if (addState == MessageState::Complete && Add)
            SendAll(pending->Fd, AddAnswerText(Add(adding)));
        close(pending->Fd);
        // The notifier is deleted later: this runs inside its own signal.
        pending->Readable.release()->deleteLater();
        Requests.erase(pending);
        if (complete && Answer)
            Answer(complete->Request);
    }
};

PanelInstance::PanelInstance(const std::string& dataFolder) : ChannelPath(ChannelPathFor(dataFolder))
{
    const std::string lockPath = dataFolder + kLockFileName;
    LockFd = open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (LockFd < 0 && (errno == EACCES || errno == EPERM || errno == EROFS))
        LockFd = open(lockPath.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (LockFd < 0) {
        LockFailure = lockPath + ": " + std::strerror(errno);
        return;
    }
    if (flock(LockFd, LOCK_EX | LOCK_NB) != 0) {
        HeldElsewhere = errno == EWOULDBLOCK;
        if (HeldElsewhere)
            HolderDisplay = ReadHolderDisplay(LockFd);
        else
            LockFailure = lockPath + ": " + std::strerror(errno);
        close(LockFd);
        LockFd = -1;
    }
}

PanelInstance::~PanelInstance()
{
    if (Answering && !ChannelPath.empty())
        unlink(ChannelPath.c_str());
    Answering.reset();
    if (LockFd >= 0)
        close(LockFd);
}

bool PanelInstance::AskRunning(PanelRequest request) const
{
    if (ChannelPath.empty())
        return false;
    const auto deadline = std::chrono::steady_clock::now() + kRequestTimeout;
    while (!SendRequest(ChannelPath, TextOf(request))) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(kRequestRetryPause);
    }
    return true;
}

bool PanelInstance::AskToAdd(const AddRequest& request, AddAnswer& answer) const
{
    const std::string text = AddRequestText(request);
    if (ChannelPath.empty() || text.empty())
        return false;
    const auto deadline = std::chrono::steady_clock::now() + kRequestTimeout;
    int fd;
    while ((fd = ConnectTo(ChannelPath)) < 0) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(kRequestRetryPause);
    }
    std::string received;
    const bool answered = SendAll(fd, text) && shutdown(fd, SHUT_WR) == 0 &&
                          ReceiveAll(fd, received, std::chrono::steady_clock::now() + kAnswerTimeout);
    close(fd);
    return answered && ReadAddAnswer(received, answer) == MessageState::Complete;
}

// Written after the lock is held, so a later start reads it whole unless it
// comes in the moment between the two.
void PanelInstance::RecordDisplay(const std::string& display)
{
    if (LockFd < 0 || ftruncate(LockFd, 0) != 0)
        return;
    const std::string name = display.substr(0, kLargestDisplayName);
    [[maybe_unused]] const ssize_t written = pwrite(LockFd, name.data(), name.size(), 0);
}

// Whatever socket is left at the path belonged to a panel that has ended:
// the lock says no other panel holds this folder.
void PanelInstance::Listen(std::function<void(PanelRequest)> answer, std::function<AddAnswer(const AddRequest&)> add)
{
    if (LockFd < 0 || ChannelPath.empty())
        return;
    auto listener = std::make_unique<Listener>();
    listener->Answer = std::move(answer);
    listener->Add = std::move(add);
    listener->Fd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (listener->Fd < 0)
        return;
    unlink(ChannelPath.c_str());
    const sockaddr_un address = AddressOf(ChannelPath);
    if (bind(listener->Fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        listen(listener->Fd, kListenBacklog) != 0)
        return;
    listener->Connections = std::make_unique<QSocketNotifier>(listener->Fd, QSocketNotifier::Read);
    Listener* answering = listener.get();
    QObject::connect(answering->Connections.get(), &QSocketNotifier::activated, [answering] { answering->Accept(); });
    Answering = std::move(listener);
}

const char* PanelInstance::LockFileName() { return kLockFileName; }
