#pragma once

class QWidget;

// On an X11 display: asks for the panel's window states (above all others,
// no taskbar or pager entry) and for every workspace, both on the window
// before it is mapped and from the window manager once it is. Elsewhere
// nothing happens.
void ApplyPanelWindowHints(QWidget& window);
