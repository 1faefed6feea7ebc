#pragma once

#include <QMargins>

#include <functional>

class QImage;
class QWidget;

// On an X11 display: asks for the panel's window states (above all others,
// no taskbar or pager entry) and for every workspace, both on the window
// before it is mapped and from the window manager once it is. A window that
// accepts no focus also stops offering to take it (no WM_TAKE_FOCUS).
// Elsewhere nothing happens.
void ApplyPanelWindowHints(QWidget& window);

// What the window manager may draw around a window and let the user do with
// it (the Motif hints, decorations and functions both: some managers read
// only one of them). No frame at all, or a title bar with or without a close
// box; never a minimise or maximise box, never a resizing border. Set before
// the window is mapped; elsewhere than on X11 nothing happens.
enum class WindowFrame { None, Title, TitleWithClose };
void ApplyFrameHints(QWidget& window, WindowFrame frame);

// The window manager's frame around `window` (_NET_FRAME_EXTENTS). When it
// has none yet and `waitMs` is positive (before the window is mapped), the
// manager is asked for it (_NET_REQUEST_FRAME_EXTENTS) and given up to
// `waitMs` to answer. No answer, or not on X11: no margins.
QMargins FrameExtents(QWidget& window, int waitMs);
// Calls `changed` once, the first time within `withinMs` that the window
// manager sets or changes the frame extents of `window`: a manager that
// frames a window only after its map tells them only then. Not on X11: never.
void WhenFrameExtentsChange(QWidget& window, int withinMs, std::function<void()> changed);

// The X server fills what a resize uncovers with the window's background,
// before the program can paint. With `frame` (the window's next whole
// picture, device pixels) as that background and the old contents dropped
// on every resize, a window that changes size shows only complete frames:
// no uncovered strip and no part of the old picture left at its old place.
void SetWindowBackground(QWidget& window, const QImage& frame);
// Whether SetWindowBackground can act on `window` (an X11 window).
bool HasWindowBackground(const QWidget& window);
