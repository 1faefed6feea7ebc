// SPDX-License-Identifier: MIT
#pragma once

#include "AddRequest.h"

#include <functional>
#include <memory>
#include <string>

class QSocketNotifier;

// What a later start may ask of the running panel.
enum class PanelRequest { ComeIntoView, ReadFilesAgain, Close };

// One panel per data folder: two panels on the same files would undo each
// other's saves. The first start for a folder holds an flock on a file in
// it, which dies with the process (a crash or kill -9 leaves no stale
// lock), and writes its display's name there. A later start asks that
// panel to come into view, read its files again or close, and ends. flock
// works on a descriptor open for reading alone, so a lock file this user may
// only read (left by another user's run) still guards the folder.
//
// A request is one of a few fixed messages over a Unix socket in
// $XDG_RUNTIME_DIR/kestrapad/ (a folder of mode 0700), from a peer of our
// own user id; it carries no command or data, and anything else arriving
// there is dropped. The one request with an argument, a file to add, holds
// an absolute path of bounded length and one of a fixed set of targets, and
// is answered with one line (AddRequest.h).
class PanelInstance {
public:
    explicit PanelInstance(const std::string& dataFolder);
    ~PanelInstance();
    PanelInstance(const PanelInstance&) = delete;
    PanelInstance& operator=(const PanelInstance&) = delete;

    // False when another panel holds the data folder, or when no lock could
    // be taken there at all (CanGuard).
    bool IsFirst() const { return !HeldElsewhere && LockFailure.empty(); }

    // False when the lock file can be opened neither for reading and writing
    // nor for reading alone (another user's file of mode 0600): a panel that
    // cannot tell whether another one runs must not start, or the two would
    // save over each other. LockFailure then says why, with the file's path.
    bool CanGuard() const { return LockFailure.empty(); }
    const std::string& GuardFailure() const { return LockFailure; }

    // Asks the panel that holds the folder for `request`; false when it
    // could not be reached in a few seconds (it may still be starting).
    bool AskRunning(PanelRequest request) const;
    // Asks the running panel to add a file and waits for its answer; false
    // when it could not be reached or gave no well-formed answer in time.
    bool AskToAdd(const AddRequest& request, AddAnswer& answer) const;

    // Answers requests from later starts by calling `answer`, or `add` for
    // a file to add, on the GUI thread; only for the first start.
    void Listen(std::function<void(PanelRequest)> answer, std::function<AddAnswer(const AddRequest&)> add = {});

    // The first start's display, for later starts to compare theirs with:
    // written by the first, read by a later one (empty when it wrote none).
    void RecordDisplay(const std::string& display);
    const std::string& RunningDisplay() const { return HolderDisplay; }

    // The name of the lock file in the data folder.
    static const char* LockFileName();

private:
    struct Listener;

    std::string ChannelPath;
    int LockFd = -1;
    bool HeldElsewhere = false;
    std::string LockFailure;
    std::string HolderDisplay;
    std::unique_ptr<Listener> Answering;
};
