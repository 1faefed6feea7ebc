// SPDX-License-Identifier: MIT
#include "XdndFinishedWatch.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <utility>

XdndFinishedWatch::XdndFinishedWatch(xcb_connection_t* connection, std::function<void(const char*)> heard)
    : Connection(connection),
      Finished(Intern("XdndFinished")),
      Copy(Intern("XdndActionCopy")),
      Link(Intern("XdndActionLink")),
      Move(Intern("XdndActionMove")),
      Told(std::move(heard))
{
}

// Only looks: Qt's own drag needs the message too, to let go of its data.
bool XdndFinishedWatch::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    if (eventType != "xcb_generic_event_t")
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if ((event->response_type & 0x7f) != XCB_CLIENT_MESSAGE)
        return false;
    const auto* client = static_cast<const xcb_client_message_event_t*>(message);
    if (client->type != Finished || client->format != 32 || Answered)
        return false;
    Answered = true;
    // Bit 0 of the second word: the drop was taken; the third word names the action.
    const bool accepted = client->data.data32[1] & 1;
    Told(accepted ? ActionName(client->data.data32[2]) : "refused");
    return false;
}

xcb_atom_t XdndFinishedWatch::Intern(const char* name) const
{
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        Connection, xcb_intern_atom(Connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr);
    xcb_atom_t atom = XCB_ATOM_NONE;
    if (reply)
        atom = reply->atom;
    std::free(reply);
    return atom;
}

const char* XdndFinishedWatch::ActionName(xcb_atom_t action) const
{
    if (action == Copy)
        return "copy";
    if (action == Link)
        return "link";
    if (action == Move)
        return "move";
    return "other";
}
