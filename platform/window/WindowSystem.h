// SPDX-License-Identifier: MIT
#pragma once

#include <QMargins>
#include <QSize>

#include <functional>
#include <string>

class QImage;
class QWidget;

// What a window manager may draw around a window and let the user do with
// it: no frame at all, or a title bar with or without a close box; never a
// minimise or maximise box, never a resizing border.
enum class WindowFrame { None, Title, TitleWithClose };

// The window manager's side of a top-level window: what it is asked before
// the map and what it tells afterwards. Dialog asks it for what every
// dialog needs; the panel asks it for its own kind. Dialogs owned by a
// Dialog use their owner's.
class WindowSystem {
public:
    virtual ~WindowSystem() = default;
    // Asks for `frame` around `window`; set before the map.
    virtual void SetFrame(QWidget& window, WindowFrame frame) = 0;
    // Asks for the panel's states: above all others, no taskbar or pager
    // entry, on every workspace, no offers of the focus; set before the map.
    virtual void SetPanelStates(QWidget& window) = 0;
    // Maps `window` again when it has been withdrawn (unmapped, not
    // iconified) while the program still shows it, with the states it asked
    // for before its first map.
    virtual void MapWithdrawn(QWidget& window) = 0;
    // The frame the manager puts around `window`, in the window's own pixels
    // (the screen's divided by its device pixel ratio). Before the map, with
    // a positive `waitMs`, the manager is given that long to tell it. No
    // margins when it is not known.
    virtual QMargins FrameExtents(QWidget& window, int waitMs) = 0;
    // Calls `changed` once, the first time within `withinMs` that the
    // manager sets or changes the frame around `window`: a manager that
    // frames a window only after its map tells the frame only then.
    virtual void WhenFrameExtentsChange(QWidget& window, int withinMs, std::function<void()> changed) = 0;
    // From now on a click on a window that a modal dialog blocks asks for
    // the modal dialog's activation: some managers do not do it themselves.
    virtual void ActivateModalOnBlockedClicks() = 0;
    // Whether SetBackground acts on `window`.
    virtual bool HasBackground(const QWidget& window) const = 0;
    // Shows `frame` (the window's next whole picture, device pixels) where a
    // resize uncovers the window, before the program can paint there.
    virtual void SetBackground(QWidget& window, const QImage& frame) = 0;
    // Returns once the server holds `window` at `size` (the window's own
    // pixels), as the window manager's answer to a resize, or after `waitMs`.
    virtual void WaitForSize(QWidget& window, const QSize& size, int waitMs) = 0;
    // Whether BroadcastStartupMessage reaches anyone.
    virtual bool TakesStartupMessages() const = 0;
    // Sends a message of the startup-notification protocol to the root
    // window of X screen `screen`, for the window manager and launch feedback.
    virtual void BroadcastStartupMessage(int screen, const std::string& message) = 0;
};

// For displays without a window manager to speak to, and for tests: asks
// nothing and knows no frame.
class NoWindowSystem : public WindowSystem {
public:
    void SetFrame(QWidget&, WindowFrame) override {}
    void SetPanelStates(QWidget&) override {}
    void MapWithdrawn(QWidget&) override {}
    QMargins FrameExtents(QWidget&, int) override { return QMargins(); }
    void WhenFrameExtentsChange(QWidget&, int, std::function<void()>) override {}
    void ActivateModalOnBlockedClicks() override {}
    bool HasBackground(const QWidget&) const override { return false; }
    void SetBackground(QWidget&, const QImage&) override {}
    void WaitForSize(QWidget&, const QSize&, int) override {}
    bool TakesStartupMessages() const override { return false; }
    void BroadcastStartupMessage(int, const std::string&) override {}
};

// The window system of the display the application runs on: X11 on an X
// display, NoWindowSystem elsewhere (offscreen, Wayland without XWayland).
WindowSystem& DisplayWindowSystem();
