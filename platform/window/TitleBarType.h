// SPDX-License-Identifier: MIT
#pragma once

#include <xcb/xcb.h>

#include <string>

// The name the running window manager gives itself (_NET_WM_NAME of its
// _NET_SUPPORTING_WM_CHECK window); empty when it names none.
std::string WindowManagerName(xcb_connection_t* connection, xcb_window_t root);

// Types a titled window, before its map, so that the manager `managerName`
// draws no minimise or maximise box on it where the Motif hints alone do not
// keep them away; leaves the window's type as it is under every other manager.
void SetTitleBarType(xcb_connection_t* connection, xcb_window_t window, const std::string& managerName);
