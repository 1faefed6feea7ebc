// SPDX-License-Identifier: MIT
#include "X11Requests.h"

#include "X11Display.h"

#include <QGuiApplication>

#include <cstdlib>
#include <cstring>

xcb_connection_t* Connection()
{
    if (!RunsOnX11())
        return nullptr;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

xcb_atom_t Atom(xcb_connection_t* connection, const char* name)
{
    const xcb_intern_atom_cookie_t cookie = xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name);
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    const xcb_atom_t atom = reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
}

std::vector<xcb_atom_t> CurrentAtoms(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t property)
{
    std::vector<xcb_atom_t> found;
    const xcb_get_property_cookie_t cookie = xcb_get_property(connection, 0, window, property, XCB_ATOM_ATOM, 0, 1024);
    xcb_get_property_reply_t* reply = xcb_get_property_reply(connection, cookie, nullptr);
    if (reply && reply->format == 32 && reply->type == XCB_ATOM_ATOM) {
        const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply));
        found.assign(atoms, atoms + xcb_get_property_value_length(reply) / 4);
    }
    std::free(reply);
    return found;
}

std::uint32_t CurrentCardinal(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t property,
                              std::uint32_t missing)
{
    std::uint32_t value = missing;
    const xcb_get_property_cookie_t cookie = xcb_get_property(connection, 0, window, property, XCB_ATOM_CARDINAL, 0, 1);
    xcb_get_property_reply_t* reply = xcb_get_property_reply(connection, cookie, nullptr);
    if (reply && reply->format == 32 && reply->type == XCB_ATOM_CARDINAL && xcb_get_property_value_length(reply) >= 4)
        value = *static_cast<const std::uint32_t*>(xcb_get_property_value(reply));
    std::free(reply);
    return value;
}

bool PublishedWorkArea(xcb_connection_t* connection, xcb_window_t root, std::int32_t (&area)[4])
{
    constexpr std::uint32_t kMostWorkspaces = 64;
    const std::uint32_t workspace = CurrentCardinal(connection, root, Atom(connection, "_NET_CURRENT_DESKTOP"), 0);
    const xcb_get_property_cookie_t cookie = xcb_get_property(
        connection, 0, root, Atom(connection, "_NET_WORKAREA"), XCB_ATOM_CARDINAL, 0, 4 * kMostWorkspaces);
    xcb_get_property_reply_t* reply = xcb_get_property_reply(connection, cookie, nullptr);
    const bool valid = reply && reply->format == 32 && reply->type == XCB_ATOM_CARDINAL;
    const int count = valid ? xcb_get_property_value_length(reply) / static_cast<int>(sizeof(area)) : 0;
    // One area per workspace; a manager that publishes only one means it for all.
    if (count > 0) {
        const auto* values = static_cast<const std::uint32_t*>(xcb_get_property_value(reply));
        const std::uint32_t chosen = workspace < static_cast<std::uint32_t>(count) ? workspace : 0;
        for (int i = 0; i < 4; ++i)
            area[i] = static_cast<std::int32_t>(values[4 * chosen + i]);
    }
    std::free(reply);
    return count > 0;
}

xcb_window_t RootOf(xcb_connection_t* connection, xcb_window_t window)
{
    xcb_query_tree_reply_t* reply = xcb_query_tree_reply(connection, xcb_query_tree(connection, window), nullptr);
    const xcb_window_t root = reply ? reply->root : xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    std::free(reply);
    return root;
}

void SendToWindowManager(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t type, std::uint32_t first,
                         std::uint32_t second, std::uint32_t third, std::uint32_t fourth)
{
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = type;
    message.data.data32[0] = first;
    message.data.data32[1] = second;
    message.data.data32[2] = third;
    message.data.data32[3] = fourth;
    xcb_send_event(connection, 0, RootOf(connection, window),
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&message));
}
