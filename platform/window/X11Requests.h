// SPDX-License-Identifier: MIT
#pragma once

#include <xcb/xcb.h>

#include <cstdint>
#include <vector>

// The small xcb requests the window system's parts share.

// _NET_WM_DESKTOP of a window on every workspace.
constexpr std::uint32_t kAllDesktops = 0xFFFFFFFF;
// The source indication of EWMH requests: a normal application.
constexpr std::uint32_t kSourceApplication = 1;

// The application's X connection; null when Qt is not on X11.
xcb_connection_t* Connection();

xcb_atom_t Atom(xcb_connection_t* connection, const char* name);

// The atoms of a window property of type ATOM; none when it is unset.
std::vector<xcb_atom_t> CurrentAtoms(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t property);

// A CARDINAL window property's first value, or `missing` when it is unset.
std::uint32_t CurrentCardinal(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t property,
                              std::uint32_t missing);

// The work area the window manager publishes (_NET_WORKAREA) for its current
// workspace as left, top, width, height; false when it publishes none.
bool PublishedWorkArea(xcb_connection_t* connection, xcb_window_t root, std::int32_t (&area)[4]);

xcb_window_t RootOf(xcb_connection_t* connection, xcb_window_t window);

// A client message about `window` to the window manager (EWMH's form).
void SendToWindowManager(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t type, std::uint32_t first,
                         std::uint32_t second, std::uint32_t third, std::uint32_t fourth);
