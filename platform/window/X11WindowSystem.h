// SPDX-License-Identifier: MIT
#pragma once

#include "WindowSystem.h"

// The window system of an X display: EWMH and Motif hints, the frame
// extents the manager sets, the window's background pixmap, and the
// startup-notification messages to the root window.
class X11WindowSystem : public WindowSystem {
public:
    void SetFrame(QWidget& window, WindowFrame frame) override;
    void SetPanelStates(QWidget& window) override;
    void MapWithdrawn(QWidget& window) override;
    QMargins FrameExtents(QWidget& window, int waitMs) override;
    bool HasBackground(const QWidget& window) const override;
    void SetBackground(QWidget& window, const QImage& frame) override;
    void WaitForSize(QWidget& window, const QSize& size, int waitMs) override;
    void WhenFrameExtentsChange(QWidget& window, int withinMs, std::function<void()> changed) override;
    void ActivateModalOnBlockedClicks() override;
    bool TakesStartupMessages() const override;
    void BroadcastStartupMessage(int screen, const std::string& message) override;

private:
    static QMargins FrameExtentsOnScreen(QWidget& window, int waitMs);
};
