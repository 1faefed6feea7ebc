// SPDX-License-Identifier: MIT
#include "ProgramResources.h"

#include <QtGlobal>

// Q_INIT_RESOURCE must be named outside any namespace. The window icon's
// bitmaps are rendered by the build, so they come in a resource of their own.
static void RegisterCompiledResources()
{
    Q_INIT_RESOURCE(resources);
    Q_INIT_RESOURCE(window_icons);
}

void InitProgramResources()
{
    static const bool registered = (RegisterCompiledResources(), true);
    (void)registered;
}
