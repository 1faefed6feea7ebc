// SPDX-License-Identifier: MIT
#pragma once

// Qt reaches for the session bus (accessibility, the desktop's settings).
// Where no bus is known, libdbus would start one through
// "dbus-launch --autolaunch", whose daemon outlives the panel; the panel
// starts none of its own. Must run before the QApplication is made.
void StayOffUnknownSessionBus();
