// SPDX-License-Identifier: MIT
#include "TitleBarType.h"

#include "X11Requests.h"

#include <cstdlib>

namespace {

constexpr std::uint32_t kLongestName = 256;

std::string Utf8Property(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t property)
{
    std::string text;
    const xcb_get_property_cookie_t cookie =
        xcb_get_property(connection, 0, window, property, Atom(connection, "UTF8_STRING"), 0, kLongestName / 4);
    xcb_get_property_reply_t* reply = xcb_get_property_reply(connection, cookie, nullptr);
    if (reply && reply->format == 8)
        text.assign(static_cast<const char*>(xcb_get_property_value(reply)),
                    static_cast<std::size_t>(xcb_get_property_value_length(reply)));
    std::free(reply);
    return text;
}

xcb_window_t CheckWindow(xcb_connection_t* connection, xcb_window_t window)
{
    xcb_window_t check = XCB_NONE;
    const xcb_get_property_cookie_t cookie =
        xcb_get_property(connection, 0, window, Atom(connection, "_NET_SUPPORTING_WM_CHECK"), XCB_ATOM_WINDOW, 0, 1);
    xcb_get_property_reply_t* reply = xcb_get_property_reply(connection, cookie, nullptr);
    if (reply && reply->format == 32 && reply->type == XCB_ATOM_WINDOW && xcb_get_property_value_length(reply) >= 4)
        check = *static_cast<const xcb_window_t*>(xcb_get_property_value(reply));
    std::free(reply);
    return check;
}

}  // namespace

// EWMH's check: the root names a window that names itself; a stale one (a
// manager that ended) does not point back to itself.
std::string WindowManagerName(xcb_connection_t* connection, xcb_window_t root)
{
    const xcb_window_t check = CheckWindow(connection, root);
    if (check == XCB_NONE || CheckWindow(connection, check) != check)
        return std::string();
    return Utf8Property(connection, check, Atom(connection, "_NET_WM_NAME"));
}

// openbox decorates from the window type: it reads the Motif decorations only
// as all or nothing and never lets the Motif functions drop a box. Of the
// types it gives a title bar, only a menu's has no minimise or maximise box;
// its close box it draws on every titled window.
void SetTitleBarType(xcb_connection_t* connection, xcb_window_t window, const std::string& managerName)
{
    if (managerName != "Openbox")
        return;
    const xcb_atom_t types[] = {Atom(connection, "_NET_WM_WINDOW_TYPE_MENU"),
                                Atom(connection, "_NET_WM_WINDOW_TYPE_DIALOG")};
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, Atom(connection, "_NET_WM_WINDOW_TYPE"),
                        XCB_ATOM_ATOM, 32, 2, types);
}
