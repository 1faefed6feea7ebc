// SPDX-License-Identifier: MIT
#pragma once

#include "WindowSystem.h"

#include <QWidget>
#include <QWindow>

#include <vector>

// For tests: records what a window asks of the window manager, and whether
// the window was mapped by then; tells the frame extents it is given.
class FakeWindowSystem : public NoWindowSystem {
public:
    struct Request {
        const QWidget* Window;
        bool Mapped;
    };
    struct FrameRequest : Request {
        WindowFrame Frame;
    };

    void SetFrame(QWidget& window, WindowFrame frame) override { Frames.push_back({{&window, IsMapped(window)}, frame}); }
    void SetPanelStates(QWidget& window) override { PanelStates.push_back({&window, IsMapped(window)}); }
    QMargins FrameExtents(QWidget&, int) override { return Extents; }

    std::vector<FrameRequest> Frames;
    std::vector<Request> PanelStates;
    QMargins Extents;

private:
    static bool IsMapped(const QWidget& window) { return window.windowHandle() && window.windowHandle()->isVisible(); }
};
