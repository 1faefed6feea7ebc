#pragma once

class QWidget;

// On an X11 display: asks for the panel's window states (above all others,
// no taskbar or pager entry) and for every workspace, both on the window
// before it is mapped and from the window manager once it is. A window that
// accepts no focus also stops offering to take it (no WM_TAKE_FOCUS).
// Elsewhere nothing happens.
void ApplyPanelWindowHints(QWidget& window);
