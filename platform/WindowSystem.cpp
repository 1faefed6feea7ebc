#include "WindowSystem.h"

#include "X11WindowSystem.h"

#include <QGuiApplication>

WindowSystem& DisplayWindowSystem()
{
    static X11WindowSystem x11;
    static NoWindowSystem none;
    if (QGuiApplication::platformName() == QLatin1String("xcb"))
        return x11;
    return none;
}
