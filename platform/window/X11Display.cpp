// SPDX-License-Identifier: MIT
#include "X11Display.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QtGlobal>

#include <xcb/xcb.h>

// Each entry of the list may carry options after a colon ("xcb:nodbus").
bool UsesX11Platform()
{
    const QByteArray platforms = qgetenv("QT_QPA_PLATFORM");
    if (platforms.isEmpty())
        return true;
    for (const QByteArray& platform : platforms.split(';')) {
        if (platform.split(':').constFirst().trimmed() == "xcb")
            return true;
    }
    return false;
}

bool CanReachX11Display()
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        return false;
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    const bool reached = xcb_connection_has_error(connection) == 0;
    xcb_disconnect(connection);
    return reached;
}

bool RunsOnX11()
{
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

bool OnWaylandSession()
{
    return qgetenv("XDG_SESSION_TYPE") == "wayland" || qEnvironmentVariableIsSet("WAYLAND_DISPLAY");
}
