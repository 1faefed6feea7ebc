// SPDX-License-Identifier: MIT
#include "LogindSessionControl.h"
#include "SessionModule.h"

// The module's one entry point, found by name when the panel first asks for
// the end of the session.
extern "C" Q_DECL_EXPORT SessionControl* KestrapadMakeSessionControl()
{
    return new LogindSessionControl;
}
