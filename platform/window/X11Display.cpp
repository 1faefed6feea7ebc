#include "X11Display.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QtGlobal>

#include <xcb/xcb.h>

bool UsesX11Platform()
{
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    return platform.isEmpty() || platform.startsWith("xcb");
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
