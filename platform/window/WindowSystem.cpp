// SPDX-License-Identifier: MIT
#include "WindowSystem.h"

#include "X11Display.h"
#include "X11WindowSystem.h"

WindowSystem& DisplayWindowSystem()
{
    static X11WindowSystem x11;
    static NoWindowSystem none;
    if (RunsOnX11())
        return x11;
    return none;
}
