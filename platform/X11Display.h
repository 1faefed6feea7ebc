#pragma once

// Whether Qt will run on its X11 platform: no platform is chosen, or xcb is.
// A platform the user chose otherwise (offscreen, a VNC server) is left to Qt.
bool UsesX11Platform();

// Whether the X server named by DISPLAY accepts a connection now. Qt's own
// attempt would abort the process when it does not.
bool CanReachX11Display();
