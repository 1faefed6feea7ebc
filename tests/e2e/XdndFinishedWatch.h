// SPDX-License-Identifier: MIT
#pragma once

#include <QAbstractNativeEventFilter>
#include <QByteArray>

#include <xcb/xcb.h>

#include <functional>

// Listens on the X connection for the drop target's XdndFinished, its last word
// on a drop: whether it took the drop and the action it performed.
class XdndFinishedWatch : public QAbstractNativeEventFilter {
public:
    // `heard` gets "copy", "link" or "move", or "refused" when the target turned the drop down.
    XdndFinishedWatch(xcb_connection_t* connection, std::function<void(const char*)> heard);

    bool Heard() const { return Answered; }
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    xcb_atom_t Intern(const char* name) const;
    const char* ActionName(xcb_atom_t action) const;

    xcb_connection_t* Connection;
    xcb_atom_t Finished;
    xcb_atom_t Copy;
    xcb_atom_t Link;
    xcb_atom_t Move;
    std::function<void(const char*)> Told;
    bool Answered = false;
};
