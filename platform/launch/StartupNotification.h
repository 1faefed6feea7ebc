// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

class WindowSystem;

// The freedesktop startup-notification protocol for the programs the panel
// starts. Focus-stealing prevention (metacity, mutter, KWin) lets a new
// window have the focus only when the launch was later than the last use of
// the focused window; the launch's time travels in the startup id as the X
// server time of the click that started it. Nothing happens where the window
// system takes no such messages (off X11).
class StartupNotifier : public QObject {
    Q_OBJECT
public:
    // How long a sequence waits for its program's window before it is removed,
    // for programs that never map one (or never say that they did).
    static constexpr int kSequenceTimeoutMs = 15000;

    // The messages go to the display through `windows`.
    explicit StartupNotifier(WindowSystem& windows);
    // Sequences still waiting are removed: nothing is left spinning.
    ~StartupNotifier() override;

    // Begins a sequence (the "new:" message) for a program about to start and
    // returns the variables to hand it: DESKTOP_STARTUP_ID and, on a Wayland
    // session, the same id as XDG_ACTIVATION_TOKEN. Empty when off X11.
    std::vector<std::string> Begin(const std::string& name, const std::string& binary);
    // Ends the sequence of `variables` now: its program did not start.
    void Cancel(const std::vector<std::string>& variables);

    // The X server time of the last pointer or key event, 0 before any.
    std::uint32_t LastInputTime() const { return InputTime; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Remove(const std::string& id);

    WindowSystem& Windows;
    std::uint32_t InputTime = 0;
    unsigned Sequence = 0;
    std::set<std::string> Waiting;
};

// "<unique part>_TIME<time>", or without the time part when it is unknown.
std::string MakeStartupId(const std::string& uniquePart, std::uint32_t time);
// A message of the protocol: `kind` ("new", "remove") and its keys, each
// value quoted with " and \ escaped.
std::string StartupMessage(const std::string& kind, const std::vector<std::pair<std::string, std::string>>& keys);
