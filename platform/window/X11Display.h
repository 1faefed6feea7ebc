// SPDX-License-Identifier: MIT
#pragma once

// What the program asks of the display before and after Qt opens it. Every
// question of the kind "are we on X11" is answered here, once.

// Whether Qt will run on its X11 platform: no platform is chosen, or xcb is
// (alone, or in a list of platforms to try such as "wayland;xcb").
bool UsesX11Platform();

// Whether the X server named by DISPLAY accepts a connection now. Qt's own
// attempt would abort the process when it does not.
bool CanReachX11Display();

// Whether the running application is on Qt's X11 platform.
bool RunsOnX11();

// Whether the desktop session is a Wayland one (the program itself may
// still be on X11, through XWayland).
bool OnWaylandSession();
